#pragma once

#include <string>
#include <string_view>

#include "engine/ui/image.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "framework/popup_manager.h"
#include "framework/sprite_number.h"
#include "game/run_fixture.h"
#include "game_ui/game_resume_timer.h"
#include "game_ui/game_retire_popup.h"
#include "game_ui/game_retry_popup.h"
#include "game_ui/game_score_popup.h"
#include "game_ui/game_ui_scene.h"
#include "game_ui/service_stand_ins.h"

// A run of the game scene with its HUD and dialogs, the store, and stand-ins of the ad, analytics
// and game services; pointers are fed at the centres of the buttons the player would press.
class RunUiFixture : public RunFixture {
protected:
    void SetUp() override {
        RegisterTemplates({{600}}, {0});
        services.Create(engine, &device);
        StartRun();
    }

    // Real seconds in frames of 1/60 s; gives the frames stepped.
    int StepSeconds(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        StepFrames(frames);
        return frames;
    }
    // Steps until `done` holds, at most `limit` seconds; gives the real seconds it took.
    template <class Pred>
    double StepUntil(Pred done, double limit = 10) {
        double elapsed = 0;
        while (!done() && elapsed < limit) {
            Step();
            elapsed += 1.0 / 60.0;
        }
        return elapsed;
    }

    static engine::Vec2 Centre(const engine::GameObject* object) {
        return object->GetComponent<engine::RectTransform>()->rect().center();
    }
    engine::GameObject* Hud(std::string_view name) const { return ui->gameObject().Find(name); }
    static engine::GameObject* InFrame(const vf::Popup* popup, std::string_view path) {
        return popup->gameObject().Find(std::string("Frame/") + std::string(path));
    }
    void Down(const engine::GameObject* o, int64_t finger = 1) {
        engine.ui().pointers().Feed(engine::PointerEvent::Down(finger, Centre(o)));
    }
    void Up(const engine::GameObject* o, int64_t finger = 1) {
        engine.ui().pointers().Feed(engine::PointerEvent::Up(finger, Centre(o)));
    }
    void Tap(const engine::GameObject* o, int64_t finger = 1) {
        Down(o, finger);
        Up(o, finger);
    }
    void TapJump() { Tap(Hud(vf::kHudJumpGrabButton)); }
    void TapPause() { Tap(Hud(vf::kHudPauseButton)); }

    static bool Shown(const vf::Popup* popup) {
        return popup && popup->gameObject().activeSelf() && !popup->isOpening() && !popup->isClosing();
    }
    // Steps until the popup is fully open (its animation lasts 0.2 s of real time).
    void WaitOpen(const vf::Popup* popup) {
        StepUntil([&] { return Shown(popup); }, 1);
    }
    bool Paused() const { return gm->m_IsStopped && engine.timeScale() == 0; }
    // Taps a dialog button once its dialog is fully open.
    void Press(const vf::Popup* popup, std::string_view button) {
        WaitOpen(popup);
        Tap(InFrame(popup, button));
    }

    // The digits a SpriteNumber shows, most significant first ("" when none).
    static std::string Digits(const vf::SpriteNumber* number) {
        std::string shown;
        for (const auto& slot : number->m_NumberImage) {
            const engine::Image* image = slot.Get();
            if (image && image->enabled()) shown.insert(shown.begin(), image->sprite().back());
        }
        return shown;
    }

    vf::GameResumeTimer* countdown() const { return vf::GameResumeTimer::instance(); }
    vf::GameRetirePopup* retire() const { return vf::GameRetirePopup::instance(); }
    vf::GameRetryPopup* offer() const { return vf::GameRetryPopup::instance(); }
    vf::GameScorePopup* results() const { return vf::GameScorePopup::instance(); }

    vf::test::ServiceStandIns services;
};
