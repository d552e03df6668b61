#pragma once

#include <string>

#include "app/start_scenes.h"
#include "data/data_store_fixture.h"
#include "framework/scene_change_animation.h"
#include "framework/scene_changer.h"

namespace vf::test {

// The static scene on the fake clock, with two plain scenes to change between that count their
// loads. Loading the static scene again makes a second copy of every persistent singleton.
class SceneFlowFixture : public DataStoreFixture {
protected:
    int mainLoads = 0;
    int gameLoads = 0;
    float fakeLoadTime = 0.5f;

    void RegisterScenes() {
        if (!prefs) OpenPrefs();
        StaticSceneSettings settings;
        settings.data = {.preferences = prefs.get(),
                         .device = &device,
                         .assetFolder = VF_SOURCE_ASSETS,
                         .leaderboard = nullptr,
                         .leaderBoardID = "board"};
        settings.fakeLoadTime = fakeLoadTime;
        engine.scenes().Register(kStaticLoadSceneName,
                                 [settings](engine::Engine& e) { BuildStaticLoadScene(e, settings); });
        engine.scenes().Register(kMainSceneName, [this](engine::Engine& e) {
            ++mainLoads;
            e.CreateObject("Menu");
        });
        engine.scenes().Register("GameScene", [this](engine::Engine& e) {
            ++gameLoads;
            e.CreateObject("Run");
        });
    }

    void LoadStaticScene() {
        engine.scenes().LoadSceneAsync(kStaticLoadSceneName, engine::LoadSceneMode::Additive);
        engine.CompleteSceneLoadsNow();
    }

    SceneChangeAnimation* Loading() const { return SceneChanger::instance()->m_SceneChangeAnimation; }

    // Steps frames until the running change has ended (at most `limit` frames).
    void StepUntilIdle(int limit = 600) {
        for (int i = 0; i < limit && Loading()->isChanging(); ++i) Step();
    }
};

}  // namespace vf::test
