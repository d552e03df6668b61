#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_system.h"
#include "framework/popup.h"
#include "framework/popup_manager.h"
#include "framework/sprite_number.h"
#include "menu/main_cloud_doing_popup.h"
#include "menu/menu_fixture.h"
#include "platform/game_services.h"
#include "platform/http_client_fake.h"
#include "services/platform_service_manager.h"

namespace vf::test {

// The menu scene with the game services' manager of the static scene, an HTTP client for the
// coupons and taps on the UI elements by name, as a player would make them.
class SettingFixture : public MenuFixture {
protected:
    platform::FakeHttpClient fakeHttp;

    SettingFixture() { device.SetNow(2026, 3, 5, 9, 4, 7); }

    // `services` signs in at once; results come two frames after a request.
    void BuildSettingsMenu(platform::IGameServices* services, platform::IHttpClient* http = nullptr) {
        {
            engine::Engine::Construction construction(engine);
            auto* manager =
                engine.CreateObject("PlatformServiceManager")->AddComponent<PlatformServiceManager>();
            manager->m_IsCloudSaveEnable = true;
            manager->m_CloudSaveFileName = "vinefall_save";
            manager->SetServices({services, &device});
        }
        content.http = http ? http : &fakeHttp;
        content.coupon = {"https://coupons.test", "0123456789abcdef"};
        BuildMenu();
        StepFrames(4);  // the dialogs are set up and the sign-in is through
    }

    // Presses and releases `finger` at the centre of the active UI element `name`; false when none.
    bool Tap(std::string_view name, int64_t finger = engine::kMousePointerId) {
        const std::optional<engine::UiRect> rect = engine::FindActiveUiElement(engine.ui(), name);
        if (!rect) return false;
        engine.ui().pointers().Feed(engine::PointerEvent::Down(finger, rect->center()));
        engine.ui().pointers().Feed(engine::PointerEvent::Up(finger, rect->center()));
        return true;
    }
    // Taps and runs the frame.
    bool TapAndStep(std::string_view name) {
        const bool found = Tap(name);
        Step();
        return found;
    }

    static bool Shown(const Popup* popup) {
        return popup && popup->gameObject().activeSelf() && !popup->isOpening() && !popup->isClosing();
    }
    template <class Done>
    bool StepUntil(Done done, int frames = 120) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    bool WaitOpen(const Popup* popup) {
        return StepUntil([&] { return Shown(popup); });
    }
    bool WaitClosed(const Popup* popup) {
        return StepUntil([&] { return !popup->gameObject().activeSelf(); });
    }
    static bool OnStack(const Popup* popup) {
        const PopupManager& manager = *PopupManager::instance();
        for (int i = 0; i < manager.openPopupCount(); ++i)
            if (manager.m_OpenPopup[static_cast<size_t>(i)] == popup) return true;
        return false;
    }
    static const Popup* Topmost() {
        const PopupManager& manager = *PopupManager::instance();
        return manager.openPopupCount() > 0
                   ? manager.m_OpenPopup[static_cast<size_t>(manager.openPopupCount() - 1)]
                   : nullptr;
    }
    // The whole number a sprite number shows (with its decimals as whole digits).
    static long long Shows(const SpriteNumber* number) {
        long long value = 0;
        for (int i = number->m_FontLength - 1; i >= 0; --i)
            value = value * 10 + number->m_FontIndex[static_cast<size_t>(i)];
        return value;
    }
};

}  // namespace vf::test
