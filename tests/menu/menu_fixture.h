/*
 * Puts the whole menu scene into a test engine, over the data store and fake ad and analytics
 * services, and gives tests ways to tap and press keys. BuildMenu registers the templates, starts
 * the store and then creates the managers and the scene. It reads the fields of the fixture as it
 * runs, so a test changes them before the call. Tap leaves running the next frame to the caller,
 * while PressKey and PressEscape run one themselves.
 */
#pragma once

#include <string>
#include <vector>

#include "data/data_store_fixture.h"
#include "engine/sprite_renderer.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_system.h"
#include "framework/scene_music.h"
#include "game//game_item_gold.h"
#include "game/game_item_time.h"
#include "game/game_rope.h"
#include "game/game_scene.h"
#include "game/game_trap.h"
#include "game/shaft_templates.h"
#include "menu/main_background_manager.h"
#include "menu/main_scene.h"
#include "platform/analytics_service_fake.h"
#include "platform/video_ad_service_fake.h"
#include "services/analytics_manager.h"
#include "services/video_ad_manager.h"

namespace vf::test {

// The menu scene with the store and plain shaft templates: ropes with a line, items, a spear
// piece and empty trap patterns of the given heights.
class MenuFixture : public DataStoreFixture {
protected:
    // BuildMenu overwrites the device and the trap patterns; other values set here beforehand
    // reach the scene.
    MainSceneContent content;
    platform::FakeVideoAdService ads;
    platform::FakeAnalyticsService analytics;
    bool videoAdsEnable = false;                 // off: every video reports Finished at once
    std::string assetFolder = VF_SOURCE_ASSETS;  // the character and translation tables

    void BuildMenu(const std::vector<float>& patternHeights = {100}) {
        auto& t = engine.templates();
        RegisterMusicTemplates(t);
        t.Register(kRopeTemplatePath, [](engine::GameObject& root) {
            auto* rope = root.AddComponent<GameRope>();
            // The line sits on a child object of its own, so the template has to create it and
            // hand it to the rope.
            rope->m_LineImage =
                root.engine().CreateObject("Line", &root)->AddComponent<engine::SpriteRenderer>();
            rope->m_LineImage->SetSize({24, 100});
        });
        t.Register(kItemGoldTemplatePath,
                   [](engine::GameObject& root) { root.AddComponent<GameItemGold>(); });
        t.Register(kItemTimeTemplatePath,
                   [](engine::GameObject& root) { root.AddComponent<GameItemTime>(); });
        // The empty builder still makes the path known, so the piece can be created as a bare
        // object.
        t.Register(kTrapPieceTemplatePaths[0], [](engine::GameObject&) {});
        content.device = &device;
        // Drops patterns already in the content, so the scene uses just the given heights: {100,
        // 50} gives Test/Pattern0 and Test/Pattern1.
        content.trapPatterns.clear();
        for (size_t i = 0; i < patternHeights.size(); ++i) {
            const std::string path = "Test/Pattern" + std::to_string(i);
            // Copied so that the lambda can hold it by value. The template may be built after
            // BuildMenu returns, when a default list of heights no longer exists.
            const float height = patternHeights[i];
            t.Register(path, [height](engine::GameObject& root) {
                root.AddComponent<GameTrap>()->m_TrapPatternHeight = height;
            });
            content.trapPatterns.push_back(path);
        }
        Start(assetFolder);
        // Lives to the end of BuildMenu, so the managers receive their services and flags, and the
        // scene is built, within one construction.
        engine::Engine::Construction construction(engine);
        auto* videoAds = engine.CreateObject("VideoAdManager")->AddComponent<VideoAdManager>();
        videoAds->SetService(&ads);
        videoAds->m_IsVideoAdsEnable = videoAdsEnable;
        engine.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>()->SetService(&analytics);
        BuildMainScene(engine, content);
    }

    // Presses and releases the pointer at the centre of the active UI element `name` (before the
    // next frame runs); false when there is none.
    bool Tap(const std::string& name, int64_t pointer = engine::kMousePointerId) {
        const std::optional<engine::UiRect> rect = engine::FindActiveUiElement(engine.ui(), name);
        if (!rect) return false;
        // Down and up land on the same point with no frame between them. Calls with different
        // pointer numbers act as several fingers within one frame.
        engine.ui().pointers().Feed(engine::PointerEvent::Down(pointer, rect->center()));
        engine.ui().pointers().Feed(engine::PointerEvent::Up(pointer, rect->center()));
        return true;
    }
    void PressKey(engine::Key key) {
        // The key is down for exactly one frame, and its release is left for the next frame to
        // see.
        engine.input().KeyDown(key);
        Step();
        engine.input().KeyUp(key);
    }

    MainBackgroundManager& Shaft() const { return *MainBackgroundManager::instance(); }

    void PressEscape() {
        engine.input().KeyDown(engine::Key::Escape);
        Step();
        engine.input().KeyUp(engine::Key::Escape);
    }
};

}  // namespace vf::test
