#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/base_util.h"
#include "data/data_manager.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "platform/device_fake.h"

namespace vf {
namespace {

// DataManager::Save() of a mid-game record with the real preferences file: write the JSON,
// encipher it, store it and flush the file (temporary file, sync, rename).
void BM_DataManagerSave(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "vf-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) std::abort();
    engine::FakeClock clock;
    platform::FakeDevice device;
    engine::Preferences prefs(folder + "/prefs.json");
    {
        engine::Engine engine(clock);
        DataManager* store = nullptr;
        {
            engine::Engine::Construction construction(engine);
            auto* util = engine.CreateObject("BaseUtil")->AddComponent<BaseUtil>();
            store = engine.CreateObject("DataManager")->AddComponent<DataManager>();
            DataManagerSettings settings;
            settings.preferences = &prefs;
            settings.device = &device;
            settings.assetFolder = VF_BUILD_ASSETS;
            store->Configure(settings);
            store->m_BaseUtil = util;
        }
        store->AddGold(48210);
        store->SetHighScore(1234.567f);
        store->AddCharacterSkin(3);
        store->UseCharacterSkin(3);
        int gold = 0;
        for (auto _ : state) {
            store->AddGold(++gold & 1 ? 1 : -1);  // a real change, so the flush writes the file
            store->Save();
        }
        engine.Shutdown();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DataManagerSave)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vf
