/*
 * Exercises the player data store through its settings and its character table. Most tests use the
 * fixture: Start() wires a store to a real preferences file, Step() runs a frame, and Restart()
 * shuts the engine down and builds a new store on the same file. Settings are judged both through
 * the store and by opening the file again, so a value held only in memory is noticed. The last two
 * tests need no engine and hand character rows straight to the table parser.
 */
#include <gtest/gtest.h>

#include "data/character_table.h"
#include "data/data_manager.h"
#include "data_store_fixture.h"
#include "framework/game_bgm.h"
#include "platform/system_language.h"

namespace vf {
namespace {

using test::DataStoreFixture;

// The language must be answered without being written: if the first read stored Japanese, the
// restart below would still give Japanese.
TEST_F(DataStoreFixture, FirstStartTurnsEverythingOnAndFollowsTheSystemLanguageWithoutStoringIt) {
    device.SetSystemLanguage(platform::language::Japanese);
    DataManager* store = Start();
    Step();
    EXPECT_TRUE(store->settingBGM());
    EXPECT_TRUE(store->settingSE());
    EXPECT_TRUE(store->settingTutorial());
    EXPECT_EQ(store->settingLanaguage(), platform::language::Japanese);
    EXPECT_FALSE(prefs->HasKey("SettingLanguage"));

    // The next start follows the device again until the player picks a language.
    device.SetSystemLanguage(platform::language::Korean);
    // Restart() runs the shutdown save first, so this also proves that saving leaves the language
    // key alone. The old store pointer is dead from here on.
    EXPECT_EQ(Restart()->settingLanaguage(), platform::language::Korean);
}

TEST_F(DataStoreFixture, StoredSwitchValuesReadOnOnlyWhenOne) {
    struct Case {
        int stored;
        bool on;
    };
    // Only the exact value 1 means on. With 2 or -1 stored, a plain non-zero test would answer
    // true and fail here.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        // Replaces the preferences object that the previous store was given a pointer to, which is
        // why each round ends with a shutdown.
        engine::Preferences& p = OpenPrefs();
        p.SetInt("SettingBGM", c.stored);
        p.SetInt("SettingSE", c.stored);
        p.SetInt("SettingTutorial", c.stored);
        DataManager* store = Start();
        // No Step() comes before these checks: the values must be loaded by the time Start()
        // returns.
        EXPECT_EQ(store->settingBGM(), c.on) << c.stored;
        EXPECT_EQ(store->m_SettingSE, c.on) << c.stored;
        EXPECT_EQ(store->m_SettingTutorial, c.on) << c.stored;
        engine.Shutdown();
    }
}

TEST_F(DataStoreFixture, SettersWriteTheirKeysAtOnceAndSurviveAKill) {
    DataManager* store = Start();
    store->settingBGM(false);
    store->settingSE(false);
    store->settingTutorial(false);
    store->settingLanaguage(platform::language::Korean);

    // No shutdown step: the file alone must hold the settings.
    engine::Preferences reread(prefsPath);
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(reread.GetInt("SettingBGM", -1), 0);
    EXPECT_EQ(reread.GetInt("SettingSE", -1), 0);
    EXPECT_EQ(reread.GetInt("SettingTutorial", -1), 0);
    EXPECT_EQ(reread.GetInt("SettingLanguage", -1), platform::language::Korean);

    store->settingSE(true);
    // Opens the file once more, so the answer comes from what the latest setter left on disk.
    EXPECT_EQ(engine::Preferences(prefsPath).GetInt("SettingSE", -1), 1);
}

// Takes the music player's place and counts notifications instead of acting on them.
class CountingMusic : public GameBGM {
public:
    int calls = 0;
    void UpdateOnOff() override { ++calls; }
};

TEST_F(DataStoreFixture, MusicSettingTellsTheMusicPlayerWhenOneExists) {
    DataManager* store = Start();
    store->settingBGM(false);  // no player: only the key
    EXPECT_EQ(prefs->GetInt("SettingBGM", -1), 0);

    // The player appears only after the store has started and one change was made. A count of 1
    // shows that the store still finds it and that the earlier change is not replayed.
    auto* music = engine.CreateObject("Music")->AddComponent<CountingMusic>();
    store->settingBGM(true);
    EXPECT_EQ(music->calls, 1);
    EXPECT_TRUE(store->settingBGM());
}

TEST_F(DataStoreFixture, SecondStoreDestroysItselfAndCallersKeepTheFirst) {
    DataManager* first = Start();
    first->settingSE(false);
    DataManager* second = Start();
    // The first store must win already at construction, before a frame has run, so no caller can
    // pick up the copy in between.
    EXPECT_EQ(DataManager::instance(), first);
    Step();
    EXPECT_EQ(DataManager::instance(), first);
    EXPECT_FALSE(first->settingSE());
    // The copies (store and utility object) are gone; the first store with its two holders stays.
    EXPECT_EQ(engine.objectCount(), 2U + first->gameObject().children().size());
    // With two children the expected total above is 4: the BaseUtil object, the store object and
    // these two.
    EXPECT_EQ(first->gameObject().children().size(), 2U);
    (void)second;
}

TEST_F(DataStoreFixture, CharacterTableComesFromTheShippedFileAndHandsOutCopies) {
    DataManager* store = Start();
    // Stops the test on a wrong count, since the loop below indexes all nine rows.
    ASSERT_EQ(store->characterSkinCount(), 9);
    const char* ids[] = {"Char_Monkey",   "Char_Squirrel", "Char_Sloth",  "Char_Cat",         "Char_Ninja",
                         "Char_Explorer", "Char_Robot",    "Char_Dragon", "Char_GoldenMonkey"};
    // Order matters as much as content, because callers address a character by its index.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(store->GetCharacterSkinData(i).id, ids[i]);
    const DataManager::SkinDataStruct monkey = store->GetCharacterSkinData(0);
    EXPECT_EQ(monkey.path, "Characters/Monkey/");
    EXPECT_EQ(monkey.preview, "monkey_preview");
    EXPECT_EQ(monkey.cost, 0);
    EXPECT_EQ(store->GetCharacterSkinData(7).rare, 3);

    // Changing the returned struct must not reach the table, so the second lookup still gives the
    // cost of 500 and the old id.
    DataManager::SkinDataStruct copy = store->GetCharacterSkinData(1);
    copy.cost = 1;
    copy.id = "changed";
    EXPECT_EQ(store->GetCharacterSkinData(1).cost, 500);
    EXPECT_EQ(store->GetCharacterSkinData(1).id, "Char_Squirrel");
}

TEST(CharacterTable, ShippedFileLoadsWithoutErrors) {
    const CharacterTableLoad load =
        LoadCharacterTable(std::string(VF_SOURCE_ASSETS) + "/data/characters.json");
    // Joins all errors into one text, so a single run lists every faulty row.
    std::string errors;
    for (const auto& e : load.errors) errors += e.ToString() + "\n";
    EXPECT_TRUE(load.errors.empty()) << errors;
    EXPECT_EQ(load.rows.size(), 9U);
    EXPECT_TRUE(load.rows.back().isDonateCharacter) << "the donate face is reachable in the game";
}

TEST(CharacterTable, FaultyRowsAreNamedAndKeptInPlace) {
    struct Case {
        const char* name;
        const char* row;
        const char* message;
    };
    const Case cases[] = {
        {"not an object", R"(3)", "a row must be a JSON object"},
        {"missing id", R"({"path":"P/","rare":0,"cost":0,"preview":"p"})", "missing \"id\""},
        {"duplicate id", R"({"path":"P/","id":"A","rare":0,"cost":0,"preview":"p"})",
         "used by an earlier row"},
        {"path without slash", R"({"path":"P","id":"B","rare":0,"cost":0,"preview":"p"})", "must end in '/'"},
        {"rare out of range", R"({"path":"P/","id":"B","rare":4,"cost":0,"preview":"p"})", "outside 0..3"},
        {"cost as text", R"({"path":"P/","id":"B","rare":0,"cost":"9","preview":"p"})", "must be an integer"},
        {"negative cost", R"({"path":"P/","id":"B","rare":0,"cost":-1,"preview":"p"})", "outside 0.."},
        {"donate without link",
         R"({"path":"P/","id":"B","rare":0,"cost":0,"preview":"p","isDonateCharacter":true})",
         "needs a \"donateLink\""},
        {"misspelt field", R"({"path":"P/","id":"B","rare":0,"cots":0,"preview":"p"})",
         "unknown field \"cots\""},
    };
    const std::string good = R"({"path":"P/","id":"A","rare":1,"cost":5,"preview":"p"})";
    for (const Case& c : cases) {
        // Puts the faulty row between two good ones: A is row 0, the faulty row is row 1 and Z is
        // row 2. The duplicate case clashes with A.
        const std::string text =
            "[" + good + "," + c.row + R"(,{"path":"Z/","id":"Z","rare":1,"cost":5,"preview":"z"}])";
        const CharacterTableLoad load = ParseCharacterTable(text, "chars.json");
        ASSERT_EQ(load.rows.size(), 3U) << c.name;  // indexes of later rows never shift
        // Z's cost of 5 proves that reading went on properly after the fault.
        EXPECT_EQ(load.rows[2].cost, 5) << c.name;
        ASSERT_FALSE(load.errors.empty()) << c.name;
        // One row can break several rules, as the misspelt field also leaves the cost out, so the
        // expected message is searched for in all errors together.
        std::string message;
        for (const CharacterTableError& e : load.errors) message += e.ToString() + "\n";
        EXPECT_NE(message.find("chars.json: row 1"), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    }
    // A document that is not an array has no row to name, so the message carries only the file
    // name.
    EXPECT_EQ(ParseCharacterTable("{}", "chars.json").errors.at(0).ToString(),
              "chars.json: not a JSON array of character rows");
}

}  // namespace
}  // namespace vf
