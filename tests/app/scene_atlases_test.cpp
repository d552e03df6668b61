#include "app/scene_atlases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "data/data_manager.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "framework/scene_names.h"
#include "game/game_scene.h"
#include "support/headless_run.h"
#include "support/temp_folder.h"

namespace vf {
namespace {

bool AnyMentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

class SceneAtlasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "art");
        for (const char* atlas : {"ui", "menu", "spare"})
            test::WriteTextFile(folder.File("art/") + atlas + ".json", "{}");
        engine.scenes().Register("Menu", [](engine::Engine&) {});
    }
    std::vector<std::string> Load(const std::string& text) {
        if (!text.empty()) test::WriteTextFile(folder.File("scene_atlases.json"), text);
        return LoadSceneAtlases(folder.File("scene_atlases.json"), folder.File("art"), engine.scenes());
    }
    // What the loaded Menu scene keeps; {"*"} for every atlas.
    std::vector<std::string> KeptInMenu() {
        engine.scenes().LoadSceneAsync("Menu", engine::LoadSceneMode::Single);
        engine.CompleteSceneLoadsNow();
        std::vector<std::string> kept;
        if (!engine.scenes().WantedAtlases(kept)) return {"*"};
        return kept;
    }

    test::TempFolder folder;
    engine::FakeClock clock;
    engine::Engine engine{clock};
};

// Bad entries are named by file and place and left out; an atlas no list names is kept throughout.
TEST_F(SceneAtlasesTest, BadEntriesAreNamedAndLeftOutAndUnlistedAtlasesStay) {
    const std::vector<std::string> problems =
        Load(R"({"persistent": ["ui"], "scenes": {"Menu": ["menu", "nope", 3], "Ghost": ["ui"]}})");
    EXPECT_TRUE(AnyMentions(problems, "scene_atlases.json: scenes.Menu[1]: no atlas \"nope\""));
    EXPECT_TRUE(AnyMentions(problems, "scenes.Menu[2]: not an atlas name"));
    EXPECT_TRUE(AnyMentions(problems, "scenes.Ghost: no scene of that name"));
    EXPECT_TRUE(AnyMentions(problems, "\"spare\" is in no list"));
    EXPECT_EQ(problems.size(), 4u);
    EXPECT_EQ(KeptInMenu(), (std::vector<std::string>{"ui", "spare", "menu"}));
}

// A file that cannot be used sets no lists: every atlas stays loaded, and the file is named.
TEST_F(SceneAtlasesTest, AnUnusableFileKeepsEveryAtlas) {
    const struct {
        const char* name;
        const char* text;  // empty: no file
    } cases[] = {{"missing", ""}, {"not JSON", "{\"scenes\": "}, {"no scenes", R"({"persistent": ["ui"]})"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.File("scene_atlases.json"));
        const std::vector<std::string> problems = Load(c.text);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_TRUE(AnyMentions(problems, "scene_atlases.json")) << problems[0];
        EXPECT_EQ(KeptInMenu(), std::vector<std::string>{"*"});
    }
}

// The game's own lists name only scenes and atlases that exist, and every atlas is in one.
TEST(SceneAtlases, TheGamesListsMatchItsScenesAndAtlases) {
    engine::FakeClock clock;
    engine::Engine engine{clock};
    for (const char* scene : {kLogoSceneName, kStaticLoadSceneName, kMainSceneName, kGameSceneName})
        engine.scenes().Register(scene, [](engine::Engine&) {});
    const std::vector<std::string> problems =
        LoadSceneAtlases(std::string(VF_SOURCE_ASSETS) + "/data/scene_atlases.json",
                         std::string(VF_BUILD_ASSETS) + "/art", engine.scenes());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Each character's frames are an atlas of their own: a run holds the chosen character's only, and
// the first character's come with the game's own atlas.
TEST(SceneAtlases, ARunHoldsOnlyTheFramesOfItsCharacter) {
    const char* characters[] = {"squirrel", "sloth", "cat",    "ninja",
                                "explorer", "robot", "dragon", "goldmonkey"};
    for (const int chosen : {0, 3}) {  // the monkey, the cat
        SCOPED_TRACE(chosen);
        test::TempFolder folder;
        Options options = test::HeadlessRun(folder);
        options.screenshot = folder.File("unused.png");  // drawn, so that pictures are loaded
        GameApp app(options);
        std::string error;
        ASSERT_TRUE(app.Init(error)) << error;
        DataManager::instance()->m_SelectedCharacterSkinIndex = chosen;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.StepFrame());
        const engine::Renderer& renderer = *app.renderer();
        for (const char* character : characters) {
            const engine::AtlasId atlas = renderer.FindAtlas(std::string("characters_") + character);
            ASSERT_TRUE(atlas.IsValid()) << character;
            EXPECT_EQ(renderer.IsAtlasLoaded(atlas), chosen == 3 && std::string(character) == "cat")
                << character;
        }
        EXPECT_TRUE(renderer.IsAtlasLoaded(renderer.FindAtlas("game")));
    }
}

}  // namespace
}  // namespace vf
