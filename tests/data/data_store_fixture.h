#pragma once

#include <memory>
#include <string>

#include "data/base_util.h"
#include "data/data_manager.h"
#include "engine/engine.h"
#include "engine/engine_fixture.h"
#include "engine/preferences.h"
#include "platform/device_fake.h"
#include "support/temp_folder.h"

namespace vf::test {

// A store on the fake clock with a real preferences file in a temporary folder. Start() builds
// the store as the static scene would; Restart() ends the application (shutdown save included)
// and starts it again on the same file.
class DataStoreFixture : public EngineFixture {
protected:
    TempFolder folder;
    std::string prefsPath = folder.File("prefs.json");
    platform::FakeDevice device;
    std::unique_ptr<engine::Preferences> prefs;
    ILeaderboard* leaderboard = nullptr;
    bool timerWithEverySave = false;  // as a page's store is configured

    ~DataStoreFixture() override { engine.Shutdown(); }

    engine::Preferences& OpenPrefs() {
        prefs = std::make_unique<engine::Preferences>(prefsPath);
        return *prefs;
    }

    // Builds what the static scene holds of the player data: a BaseUtil and a store wired to it.
    // Called again it makes copies; the first ones created stay.
    DataManager* Start(const std::string& assetFolder = VF_SOURCE_ASSETS) {
        if (!prefs) OpenPrefs();
        engine::Engine::Construction construction(engine);
        auto* util = engine.CreateObject("BaseUtil")->AddComponent<BaseUtil>();
        auto* store = engine.CreateObject("DataManager")->AddComponent<DataManager>();
        store->Configure({.preferences = prefs.get(),
                          .device = &device,
                          .assetFolder = assetFolder,
                          .leaderboard = leaderboard,
                          .leaderBoardID = "board",
                          .timerWithEverySave = timerWithEverySave});
        store->m_BaseUtil = util;
        return store;
    }

    // Ends every object (the store saves on its way out), flushes nothing else, and starts anew
    // with the preferences read back from the file.
    DataManager* Restart() {
        engine.Shutdown();
        OpenPrefs();
        return Start();
    }
};

}  // namespace vf::test
