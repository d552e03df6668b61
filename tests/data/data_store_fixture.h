#pragma once

#include <memory>
#include <string>

#include "data/data_manager.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/engine_fixture.h"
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

    ~DataStoreFixture() override { engine.Shutdown(); }

    engine::Preferences& OpenPrefs() {
        prefs = std::make_unique<engine::Preferences>(prefsPath);
        return *prefs;
    }

    // Creates one more store object; the first one created stays the store.
    DataManager* Start(const std::string& assetFolder = VF_SOURCE_ASSETS) {
        if (!prefs) OpenPrefs();
        engine::Engine::Construction construction(engine);
        engine::GameObject* object = engine.CreateObject("DataManager");
        auto* store = object->AddComponent<DataManager>();
        store->Configure({prefs.get(), &device, assetFolder});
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
