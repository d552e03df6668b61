/*
 * Runs DataManager against a preferences file on disk, a settable device clock and hand-stepped
 * frames, to pin down how the player record is loaded, changed, repaired and saved. A typical test
 * puts an enciphered record in the preferences, calls Start, acts on the returned store, then
 * steps a frame or shuts the engine down and deciphers what was kept. Gold, score and skin changes
 * reach the preferences only at the end of a frame or at shutdown, so the open preferences and the
 * file are checked separately. Tests that loop over cases share one fixture, so they shut the
 * engine down between starts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/data_listener.h"
#include "data/data_manager.h"
#include "data/leaderboard.h"
#include "data/player_record.h"
#include "data/save_cipher.h"
#include "data/save_cipher_settings.h"
#include "data_store_fixture.h"

namespace vf {
namespace {

// Compared as exact text, so key order and number format matter as well as the values. The nine
// ownership letters stand for the nine rows of the full character table, and only the first skin
// is owned at the start.
constexpr const char* kFreshRecord =
    R"({"gold":0,"highscore":0,"CharacterSkinSelect":0,"CharacterSkinHave":"ynnnnnnnn"})";

class DataRecordTest : public test::DataStoreFixture {
protected:
    // Must use the same settings as the store, or the records written here could not be read by it
    // and its own could not be checked.
    SaveCipher cipher{SaveCipherSettings::Default()};

    // Puts a record on the "device" as an earlier start would have left it.
    void StoreRecord(const std::string& json, int version = 1) {
        // OpenPrefs also replaces what prefs refers to, so a test can go on adding keys through
        // prefs after this helper returns. The flush at the end puts the record on disk, and its
        // ASSERT leaves only this helper, not the calling test.
        engine::Preferences& p = OpenPrefs();
        p.SetString("THE_Data", cipher.AESEncrypt(json));
        if (version >= 0) p.SetInt("DataVersion", version);
        ASSERT_TRUE(p.Flush());
    }
    // Reads the open preferences object, so it sees a save even before that is flushed. The
    // fallback text makes a failed decipher show up as a plain mismatch in the comparison.
    std::string StoredJson() {
        auto plain = cipher.AESDecrypt(prefs->GetString("THE_Data"));
        return plain ? plain.Value() : "<not decipherable>";
    }
    // Opens a second Preferences on the same path, so only what was really flushed to the file can
    // appear here.
    std::string StoredJsonOnDisk() {
        auto plain = cipher.AESDecrypt(engine::Preferences(prefsPath).GetString("THE_Data"));
        return plain ? plain.Value() : "<not decipherable>";
    }
    // Asks the store once per table row, so the length follows the loaded character table and not
    // the stored string: nine letters for the full table, none when no table could be read.
    std::string OwnedFlags(const DataManager& store) {
        std::string flags;
        for (int i = 0; i < store.characterSkinCount(); ++i)
            flags += store.GetCharacterSkinHave(i) ? 'y' : 'n';
        return flags;
    }
    // Serves as a sign that the file was written: a save that puts a new file in place of the old
    // one changes the inode, while writing into the existing file would not. Gives 0 when the file
    // does not exist.
    ino_t PrefsFileInode() {
        struct stat info {};
        return ::stat(prefsPath.c_str(), &info) == 0 ? info.st_ino : 0;
    }
};

TEST_F(DataRecordTest, FreshInstallSavesTheDefaultRecordAtOnceWithFreeGoldReady) {
    DataManager* store = Start();
    EXPECT_TRUE(store->firstConnect());
    EXPECT_TRUE(store->isFreeGold());
    EXPECT_EQ(store->freeGoldTimer(), 0.0f);
    EXPECT_EQ(StoredJsonOnDisk(), kFreshRecord);  // written and flushed before the first frame
    EXPECT_EQ(prefs->GetInt("DataVersion"), 1);
    EXPECT_EQ(store->GetUserID(), "fake-device-0001");

    // The first start has already stored a record, so the second one no longer counts as a first
    // connection.
    EXPECT_FALSE(Restart()->firstConnect());
}

// Missing keys take their defaults, and the ownership string is fitted to the table. For example
// "yYx?yyyy" has eight letters: only a lowercase y counts as owned, and the absent ninth reads as
// n, which gives "ynnnyyyyn". A stored leading n wins over the default y of the first skin, and
// selection 99 is shown as 0.
TEST_F(DataRecordTest, StoredRecordsReadBackWithDefaultsForWhatIsMissing) {
    struct Case {
        const char* name;
        std::string json;
        int version;  // -1: no "DataVersion" key
        int gold;
        float highScore;
        int selected;
        const char* owned;
    };
    const Case cases[] = {
        {"all keys",
         R"({"gold":1234,"highscore":12.5,"CharacterSkinSelect":3,"CharacterSkinHave":"ynnyynnn"})", 1, 1234,
         12.5f, 3, "ynnyynnnn"},
        {"no CharacterSkinHave", R"({"gold":7,"highscore":0,"CharacterSkinSelect":0})", 1, 7, 0.0f, 0,
         "ynnnnnnnn"},
        {"shorter string", R"({"CharacterSkinHave":"yy"})", 1, 0, 0.0f, 0, "yynnnnnnn"},
        {"longer string, first from the string", R"({"CharacterSkinHave":"nyyyyyyyyyyy"})", 1, 0, 0.0f, 0,
         "nyyyyyyyy"},
        {"other letters count as not owned", R"({"CharacterSkinHave":"yYx?yyyy"})", 1, 0, 0.0f, 0,
         "ynnnyyyyn"},
        {"integral high score", R"({"highscore":0})", 1, 0, 0.0f, 0, "ynnnnnnnn"},
        {"unknown keys ignored", R"({"gold":3,"pets":["cat"],"highscore":99.25})", 1, 3, 99.25f, 0,
         "ynnnnnnnn"},
        {"version 0", R"({"gold":42,"highscore":12.5})", 0, 42, 12.5f, 0, "ynnnnnnnn"},
        {"no version key", R"({"gold":43})", -1, 43, 0.0f, 0, "ynnnnnnnn"},
        {"selection outside the table", R"({"CharacterSkinSelect":99})", 1, 0, 0.0f, 0, "ynnnnnnnn"},
    };
    for (const Case& c : cases) {
        StoreRecord(c.json, c.version);
        DataManager* store = Start();
        EXPECT_FALSE(store->firstConnect()) << c.name;
        EXPECT_EQ(store->GetGold(), c.gold) << c.name;
        EXPECT_EQ(store->GetHighScore(), c.highScore) << c.name;
        EXPECT_EQ(store->GetSelectedCharacterSkinIndex(), c.selected) << c.name;
        EXPECT_EQ(OwnedFlags(*store), c.owned) << c.name;
        // Ends this store before the next pass, where StoreRecord opens the preferences anew.
        engine.Shutdown();
    }
}

TEST_F(DataRecordTest, ChangesAreSavedOnceAtTheEndOfTheFrame) {
    DataManager* store = Start();
    const ino_t before = PrefsFileInode();
    Step();
    // Start has already flushed the default record, so a quiet frame has nothing left to save.
    EXPECT_EQ(PrefsFileInode(), before) << "a frame without changes wrote the file";

    store->AddGold(100);
    EXPECT_TRUE(store->UseGold(30));
    EXPECT_TRUE(store->SetHighScore(12.5f));
    store->AddCharacterSkin(2);
    store->UseCharacterSkin(2);
    // Reads the open preferences and not the file, so a save that was made early but not yet
    // flushed would be caught too.
    EXPECT_EQ(StoredJson(), kFreshRecord) << "saved at the change instead of the end of the frame";
    Step();
    // Five changes end up in one record: 100 - 30 leaves 70 gold, and skin 2 turns the third
    // letter into y.
    EXPECT_EQ(StoredJsonOnDisk(),
              R"({"gold":70,"highscore":12.5,"CharacterSkinSelect":2,"CharacterSkinHave":"ynynnnnnn"})");
    const ino_t afterSave = PrefsFileInode();
    Step();
    // The save must also clear the pending state, or each later frame would write the file again.
    EXPECT_EQ(PrefsFileInode(), afterSave);
}

// Gold stays within 0 and INT_MAX. A refused UseGold returns false and leaves the amount alone,
// and spending exactly what is there is allowed.
TEST_F(DataRecordTest, GoldSaturatesAndUseGoldNeedsEnough) {
    DataManager* store = Start();
    EXPECT_FALSE(store->UseGold(1));
    store->AddGold(50);
    EXPECT_FALSE(store->UseGold(51));
    EXPECT_EQ(store->GetGold(), 50);
    EXPECT_TRUE(store->UseGold(50));
    EXPECT_EQ(store->GetGold(), 0);

    store->AddGold(INT_MAX);
    store->AddGold(1);
    EXPECT_EQ(store->GetGold(), INT_MAX);
    store->AddGold(INT_MAX);
    EXPECT_EQ(store->GetGold(), INT_MAX);
    // Taking -5 from INT_MAX would be INT_MAX + 5, which overflows a signed int. The call still
    // reports success and the amount stays at the limit.
    EXPECT_TRUE(store->UseGold(-5));  // a negative price must not wrap either
    EXPECT_EQ(store->GetGold(), INT_MAX);
    Step();
    EXPECT_NE(StoredJsonOnDisk().find(R"("gold":2147483647)"), std::string::npos);
}

TEST_F(DataRecordTest, HighScoreKeepsOnlyABetterDepth) {
    DataManager* store = Start();
    EXPECT_TRUE(store->SetHighScore(12.5f));
    // An equal depth is refused as well, so the return value is true only for a real improvement.
    EXPECT_FALSE(store->SetHighScore(12.5f));
    EXPECT_FALSE(store->SetHighScore(3.0f));
    EXPECT_EQ(store->GetHighScore(), 12.5f);
}

TEST_F(DataRecordTest, LeaderboardScoreIsHundredthsCutTowardZero) {
    // The last two pairs fix the rounding: 0.129 gives 12.9 and is cut to 12, and -1.005 gives
    // about -100.5 and is cut to -100, where rounding down would give -101.
    const std::pair<float, int> cases[] = {
        {12.5f, 1250}, {45.5f, 4550}, {0.0f, 0}, {0.129f, 12}, {-1.005f, -100}};
    for (const auto& [meters, score] : cases)
        EXPECT_EQ(DataManager::GetLeaderBoardScore(meters), score) << meters;
    // Far outside the leaderboard's range the score stays at its end instead of wrapping.
    EXPECT_GE(DataManager::GetLeaderBoardScore(1e30f), 2000000000);
    // Converting a float outside the int range is undefined in C++, so the limit has to be applied
    // before the conversion. The bound is loose on purpose of the check: any result near the end
    // of the int range passes.
    EXPECT_LE(DataManager::GetLeaderBoardScore(-1e30f), -2000000000);
}

// Keeps each submitted score in order, so a test can check how often the store submits as well as
// what.
struct RecordingLeaderboard : ILeaderboard {
    std::vector<std::pair<std::string, int>> calls;
    void SetLeaderBoardScore(const std::string& leaderBoardID, int data) override {
        calls.emplace_back(leaderBoardID, data);
    }
};

TEST_F(DataRecordTest, FirstFrameSubmitsTheHighScoreOnce) {
    RecordingLeaderboard board;
    // Set before Start, so that the store starts with the leaderboard in place.
    leaderboard = &board;
    StoreRecord(R"({"highscore":12.5})");
    Start();
    // Start alone submits nothing; the score goes out with the first frame. The two frames after
    // it must not repeat the call, and 12.5 arrives as 1250.
    EXPECT_TRUE(board.calls.empty());
    StepFrames(3);
    ASSERT_EQ(board.calls.size(), 1U);
    EXPECT_EQ(board.calls[0], std::make_pair(std::string("board"), 1250));

    leaderboard = nullptr;  // without a leaderboard the first frame does nothing more
    Restart();
    StepFrames(2);
    EXPECT_EQ(board.calls.size(), 1U);
}

// --- the free-gold timer across starts --------------------------------------------------------------

TEST_F(DataRecordTest, FreeGoldTimerCountsTheTimeAwayOnTheLocalClock) {
    struct Case {
        const char* name;
        double awaySeconds;
        float expected;
    };
    // The time away is taken off the stored 300 seconds: 300 - 100 = 200, and 300 - 1000 = -700,
    // which counts as ready. With the clock set back an hour, 300 + 3600 would be 3900, but the
    // timer is held at 600, so a wrong clock cannot make the wait longer than a full one.
    const Case cases[] = {
        {"100 s later", 100, 200.0f},
        {"1000 s later", 1000, -700.0f},
        {"clock set back an hour", -3600, 600.0f},
        {"restarted at once", 0, 300.0f},
    };
    for (const Case& c : cases) {
        StoreRecord(R"({"gold":1})");
        prefs->SetFloat("FreeGoldTimer", 300.0f);
        // The moment of leaving is stored as the decimal text of the clock's ticks, and must be
        // taken before the clock is advanced below.
        prefs->SetString("LastedSec", std::to_string(device.Now().ticks));
        ASSERT_TRUE(prefs->Flush());
        device.AdvanceSeconds(c.awaySeconds);
        DataManager* store = Start();
        EXPECT_EQ(store->freeGoldTimer(), c.expected) << c.name;
        EXPECT_EQ(store->isFreeGold(), c.expected <= 0) << c.name;
        engine.Shutdown();
    }
}

TEST_F(DataRecordTest, MissingOrGarbledLastedSecLeavesTheFreeGoldReady) {
    // The empty string stands for a key that is not set at all. The last value has 23 digits and
    // fits no 64-bit integer. In each case the 300 seconds stored beside it must not keep the
    // player waiting.
    for (const char* lasted : {"", "yesterday", "12abc", "99999999999999999999999"}) {
        StoreRecord(R"({"gold":1})");
        prefs->SetFloat("FreeGoldTimer", 300.0f);
        if (*lasted) prefs->SetString("LastedSec", lasted);
        ASSERT_TRUE(prefs->Flush());
        DataManager* store = Start();
        EXPECT_TRUE(store->isFreeGold()) << '"' << lasted << '"' << " gave " << store->freeGoldTimer();
        engine.Shutdown();
    }
}

TEST_F(DataRecordTest, ShutdownKeepsTheTimerAndTheRecordForTheNextStart) {
    DataManager* store = Start();
    store->AddFreeGold(450);
    // Claiming the free gold adds the 450 and also restarts the timer at 600 seconds.
    EXPECT_EQ(store->freeGoldTimer(), 600.0f);
    StepFrames(10, 0.1);  // one second of game time
    engine.SetTimeScale(0);
    StepFrames(10, 0.1);  // paused: the timer stands still
    EXPECT_FLOAT_EQ(store->freeGoldTimer(), 599.0f);
    store->AddGold(5);  // not saved by a frame: the shutdown save must keep it

    engine.Shutdown();
    device.AdvanceSeconds(100);
    // Reads the file again, so the new store gets only what the shutdown wrote. Gold is 450 + 5 =
    // 455, and the timer is 599 less the 100 seconds away.
    OpenPrefs();
    store = Start();
    EXPECT_EQ(store->GetGold(), 455);
    EXPECT_NEAR(store->freeGoldTimer(), 499.0f, 1e-3);
}

// A page is closed or reloaded without any shutdown: what its storage holds after the last save is
// all the next start gets, and the free gold just claimed must not be ready again.
TEST_F(DataRecordTest, APageKeepsTheTimerWithEverySaveForTheStartAfterItIsClosed) {
    // Has to be set before Start. Without it the test could not rely on the frame's save carrying
    // the timer, since no shutdown write survives here.
    timerWithEverySave = true;
    DataManager* store = Start();
    store->AddFreeGold(450);
    StepFrames(1, 0.1);  // the frame's save
    const std::string closedPage = folder.File("closed-page.json");
    // Taken right after the frame's save, when 0.1 of the 600 seconds has run. After 100 seconds
    // away, 499.9 must remain.
    std::filesystem::copy_file(prefsPath, closedPage);

    engine.Shutdown();  // stands for the page going away: its own writes are not kept
    std::filesystem::copy_file(closedPage, prefsPath, std::filesystem::copy_options::overwrite_existing);
    device.AdvanceSeconds(100);
    OpenPrefs();
    store = Start();
    EXPECT_EQ(store->GetGold(), 450);
    EXPECT_FALSE(store->isFreeGold());
    EXPECT_NEAR(store->freeGoldTimer(), 499.9f, 1e-3);
}

// Writes each call as "name.Method" into a log shared between listeners, so one comparison covers
// who was told, what, and in which order. The log is only pointed to and must outlive the
// listener.
struct RecordingListener : IDataListener {
    std::string name;
    std::vector<std::string>* log;
    RecordingListener(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(&l) {}
    void UpdateGold() override { log->push_back(name + ".UpdateGold"); }
    void UpdateHighScore() override { log->push_back(name + ".UpdateHighScore"); }
    void UpdateCharacter() override { log->push_back(name + ".UpdateCharacter"); }
    void UpdateFreeGold() override { log->push_back(name + ".UpdateFreeGold"); }
};

TEST_F(DataRecordTest, ScreensHearOfExactlyTheChangesTheyShow) {
    RecordingListener home("home", log);
    RecordingListener dialog("dialog", log);
    DataManager* store = Start();
    // The role decides what a listener hears: the home screen gets gold, high score, selection and
    // free gold, while the dialog gets only character changes. The connection is kept non-const
    // because it is disconnected later.
    engine::Connection homeConnection = store->RegisterListener(DataListenerRole::HomeScreen, &home);
    const engine::Connection dialogConnection =
        store->RegisterListener(DataListenerRole::CharacterDialog, &dialog);
    struct Case {
        const char* name;
        void (*change)(DataManager&);
        std::vector<std::string> calls;
    };
    // The cases run in order on one store and build on each other: 10 gold less 5 leaves too
    // little for 500, the score 3 makes 1 a refusal, and skin 1 is added before it is used. An
    // empty list means nobody may be told.
    const Case cases[] = {
        {"AddGold", [](DataManager& s) { s.AddGold(10); }, {"home.UpdateGold"}},
        {"UseGold", [](DataManager& s) { s.UseGold(5); }, {"home.UpdateGold"}},
        {"UseGold refused", [](DataManager& s) { s.UseGold(500); }, {}},
        {"SetHighScore", [](DataManager& s) { s.SetHighScore(3.0f); }, {"home.UpdateHighScore"}},
        {"SetHighScore refused", [](DataManager& s) { s.SetHighScore(1.0f); }, {}},
        {"AddCharacterSkin", [](DataManager& s) { s.AddCharacterSkin(1); }, {"dialog.UpdateCharacter"}},
        {"UseCharacterSkin",
         [](DataManager& s) { s.UseCharacterSkin(1); },
         {"home.UpdateCharacter", "dialog.UpdateCharacter"}},
        {"AddFreeGold",
         [](DataManager& s) { s.AddFreeGold(450); },
         {"home.UpdateGold", "home.UpdateFreeGold"}},
        {"Load",
         [](DataManager& s) { s.Load(); },
         {"home.UpdateGold", "home.UpdateHighScore", "home.UpdateCharacter", "dialog.UpdateCharacter"}},
        {"settings",
         [](DataManager& s) {
             s.settingSE(false);
             s.ChangeLanguage();
         },
         {}},
    };
    for (const Case& c : cases) {
        log.clear();
        c.change(*store);
        EXPECT_EQ(log, c.calls) << c.name;
    }

    // After this only the dialog is still registered, so the same change that reached both before
    // is logged once.
    homeConnection.Disconnect();
    log.clear();
    store->UseCharacterSkin(0);
    EXPECT_EQ(log, std::vector<std::string>{"dialog.UpdateCharacter"});
}

TEST_F(DataRecordTest, HomeScreenHearsOnceWhenTheFreeGoldTimerRunsOut) {
    RecordingListener home("home", log);
    StoreRecord(R"({"gold":1})");
    prefs->SetFloat("FreeGoldTimer", 0.25f);
    // LastedSec is the current time, so nothing is taken off for time away. These values are not
    // flushed, so the test counts on Start reading the open preferences.
    prefs->SetString("LastedSec", std::to_string(device.Now().ticks));
    DataManager* store = Start();
    const engine::Connection connection = store->RegisterListener(DataListenerRole::HomeScreen, &home);
    // Two frames of 0.1 leave about 0.05 of the 0.25 seconds. The next frame passes zero and tells
    // the home screen; the four after it must stay silent although the timer is still at or below
    // zero.
    StepFrames(2, 0.1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(store->isFreeGold());
    StepFrames(5, 0.1);
    EXPECT_EQ(log, std::vector<std::string>{"home.UpdateFreeGold"});
    EXPECT_TRUE(store->isFreeGold());
}

// --- damaged data ----------------------------------------------------------------------------------

TEST_F(DataRecordTest, UnreadableRecordStartsWithDefaultsAndIsKeptAside) {
    // Enciphers validly but with other settings, so its output is proper stored text that this
    // build's cipher cannot turn back into a record.
    SaveCipher otherBuild("anotherpasswordofthirtythreechars",
                          std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
    const std::pair<const char*, std::string> cases[] = {
        {"not Base64", "this is not base64!"},
        {"another build's key", otherBuild.AESEncrypt(R"({"gold":5})")},
        {"not JSON", cipher.AESEncrypt("gold=5")},
        {"wrong value type", cipher.AESEncrypt(R"({"gold":"lots"})")},
        {"not an object", cipher.AESEncrypt("[1,2,3]")},
    };
    for (const auto& [name, stored] : cases) {
        engine::Preferences& p = OpenPrefs();
        p.SetString("THE_Data", stored);
        p.SetInt("DataVersion", 1);
        // A setting that differs from its default, to show that a damaged record does not reset
        // the settings kept beside it.
        p.SetInt("SettingSE", 0);
        ASSERT_TRUE(p.Flush());
        // The copy's key ends in the clock's ticks at the start. The test can work it out
        // beforehand because the clock does not move until it is advanced.
        const std::string backupKey = "THE_Data_Damaged_" + std::to_string(device.Now().ticks);

        DataManager* store = Start();
        EXPECT_EQ(store->GetGold(), 0) << name;
        EXPECT_EQ(OwnedFlags(*store), "ynnnnnnnn") << name;
        EXPECT_FALSE(store->settingSE()) << name;
        EXPECT_EQ(store->GetCurrentTranslation("Char_Monkey_Name"), "Monkey") << name;
        EXPECT_EQ(store->GetCharacterSkinData(0).name.eng, "Monkey") << name;

        engine::Preferences onDisk(prefsPath);
        EXPECT_EQ(onDisk.GetString(backupKey), stored) << name;
        EXPECT_EQ(StoredJsonOnDisk(), kFreshRecord) << name;

        // The next start reads the repaired record and makes no second copy.
        device.AdvanceSeconds(1);
        // The clock has moved on by a second, so a second copy would get a key of its own and be
        // found by the check below rather than be mistaken for the first.
        Restart();
        EXPECT_FALSE(prefs->HasKey("THE_Data_Damaged_" + std::to_string(device.Now().ticks))) << name;
        engine.Shutdown();
        // Removes the repaired record and its copy, so the next case begins with an empty file.
        std::filesystem::remove(prefsPath);
    }
}

// Each key is judged alone. 12.0 is no integer, so gold falls back to 0 while the other keys are
// kept. 4294967301 is 2^32 + 5 and would become 5 if cut to 32 bits; it is held at INT_MAX
// instead, and -20 is raised to 0.
TEST_F(DataRecordTest, ABadKeyKeepsTheKeysThatReadAndTheTextAside) {
    struct Case {
        const char* name;
        const char* json;
        int gold;
        int selected;
        const char* owned;
        const char* saved;
    };
    const Case cases[] = {
        {"gold as a decimal",
         R"({"gold":12.0,"highscore":5,"CharacterSkinSelect":2,"CharacterSkinHave":"yyy"})", 0, 2,
         "yyynnnnnn", R"({"gold":0,"highscore":5,"CharacterSkinSelect":2,"CharacterSkinHave":"yyynnnnnn"})"},
        {"ownership as a number", R"({"gold":40,"highscore":5,"CharacterSkinHave":5})", 40, 0, "ynnnnnnnn",
         R"({"gold":40,"highscore":5,"CharacterSkinSelect":0,"CharacterSkinHave":"ynnnnnnnn"})"},
        {"gold beyond 32 bits", R"({"gold":4294967301,"highscore":5})", 2147483647, 0, "ynnnnnnnn",
         R"({"gold":2147483647,"highscore":5,"CharacterSkinSelect":0,"CharacterSkinHave":"ynnnnnnnn"})"},
        {"negative gold", R"({"gold":-20,"highscore":5,"CharacterSkinHave":"yy"})", 0, 0, "yynnnnnnn",
         R"({"gold":0,"highscore":5,"CharacterSkinSelect":0,"CharacterSkinHave":"yynnnnnnn"})"},
        // What a changed block of the enciphered text can leave: a key turned into another.
        {"a key garbled into one of no meaning",
         R"({"gold":40,"highscore":5,"Cha\u00ed\u0095ct\u00e7rSkinSelect":1,"CharacterSkinHave":"yy"})", 40,
         0, "yynnnnnnn",
         R"({"gold":40,"highscore":5,"CharacterSkinSelect":0,"CharacterSkinHave":"yynnnnnnn"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRecord(c.json);
        // Taken before Start, because Start replaces this entry with the repaired record and moves
        // the old text to the copy.
        const std::string stored = prefs->GetString("THE_Data");
        DataManager* store = Start();
        EXPECT_EQ(store->GetGold(), c.gold);
        // Each case stores a high score of 5, so this one check shows that a good key survives its
        // bad neighbour.
        EXPECT_EQ(store->GetHighScore(), 5.0f);
        EXPECT_EQ(store->GetSelectedCharacterSkinIndex(), c.selected);
        EXPECT_EQ(OwnedFlags(*store), c.owned);
        engine::Preferences onDisk(prefsPath);
        EXPECT_EQ(onDisk.GetString("THE_Data_Damaged_" + std::to_string(device.Now().ticks)), stored);
        EXPECT_EQ(StoredJsonOnDisk(), c.saved);
        engine.Shutdown();
        std::filesystem::remove(prefsPath);
    }
}

TEST_F(DataRecordTest, ABadSettingElsewhereInThePreferencesLeavesTheRecordIntact) {
    StoreRecord(R"({"gold":77,"highscore":5,"CharacterSkinSelect":1,"CharacterSkinHave":"yy"})");
    std::string text = test::ReadTextFile(prefsPath);
    const std::string entries = "\"entries\": {";
    ASSERT_NE(text.find(entries), std::string::npos) << text;
    // Puts two bad entries in front of the existing ones, hence the trailing comma. "off" is no
    // integer, and 1e300 is far beyond the largest float, about 3.4e38.
    text.insert(text.find(entries) + entries.size(),
                R"("SettingSE": {"t": "i", "v": "off"}, "FreeGoldTimer": {"t": "f", "v": 1e300}, )");
    test::WriteTextFile(prefsPath, text);
    OpenPrefs();
    DataManager* store = Start();
    EXPECT_FALSE(store->firstConnect());
    EXPECT_EQ(store->GetGold(), 77);
    EXPECT_EQ(store->GetSelectedCharacterSkinIndex(), 1);
    EXPECT_TRUE(store->settingSE()) << "the bad setting reads as its default";
    // Ownership is still "yy" and not filled up to nine letters as in the repaired records, which
    // shows that the record was left as it was.
    EXPECT_EQ(StoredJsonOnDisk(),
              R"({"gold":77,"highscore":5,"CharacterSkinSelect":1,"CharacterSkinHave":"yy"})");
}

TEST_F(DataRecordTest, ARecordEntryOfAnotherTypeIsKeptAsideNotTakenForAFreshInstall) {
    engine::Preferences& p = OpenPrefs();
    p.SetInt("THE_Data", 1234);
    ASSERT_TRUE(p.Flush());
    DataManager* store = Start();
    // An entry under the key exists, even if it is not text, so this is no first connection. Its
    // value goes into the copy as the text "1234".
    EXPECT_FALSE(store->firstConnect());
    engine::Preferences onDisk(prefsPath);
    EXPECT_EQ(onDisk.GetString("THE_Data_Damaged_" + std::to_string(device.Now().ticks)), "1234");
    EXPECT_EQ(StoredJsonOnDisk(), kFreshRecord);
}

// A broken install, a partial update or a downgrade: whatever table the store finds, what the
// player owns beyond it and the selection stay in the record as stored.
TEST_F(DataRecordTest, OwnershipAndSelectionSurviveAnyCharacterTable) {
    const std::string record =
        R"({"gold":50,"highscore":12.5,"CharacterSkinSelect":6,"CharacterSkinHave":"yynnnnyyn"})";
    StoreRecord(record);
    const std::string shipped = test::ReadTextFile(std::string(VF_SOURCE_ASSETS) + "/data/characters.json");
    const std::string translations =
        test::ReadTextFile(std::string(VF_SOURCE_ASSETS) + "/data/translations.tsv");
    // Cuts the first n rows out of the shipped table by looking for braces. It needs flat rows
    // with no brace inside a string, and n must not exceed the number of rows, or the search would
    // start over from the front.
    const auto firstRows = [&](int n) {
        std::string rows = "[";
        size_t at = shipped.find('{');
        for (int i = 0; i < n; ++i) {
            const size_t end = shipped.find('}', at) + 1;
            rows += (i ? "," : "") + shipped.substr(at, end - at);
            at = shipped.find('{', end);
        }
        return rows + "]";
    };
    struct Case {
        const char* name;
        std::optional<std::string> table;  // none: the file is missing
        bool readable;
        int shown;
        const char* owned;
    };
    // The record is not stored again between cases, so a loss under one table would still be there
    // in the next. With three rows, selection 6 is shown as 0 and only "yyn" is visible; the full
    // table comes last and must show 6 again.
    const Case cases[] = {
        {"missing table", std::nullopt, false, 0, ""},
        {"unreadable table", std::string("[{\"path\": \"Characters/Monkey/\""), false, 0, ""},
        {"three-row table", firstRows(3), true, 0, "yyn"},
        {"full table", shipped, true, 6, "yynnnnyyn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder assets;
        std::filesystem::create_directories(assets.path() / "data");
        test::WriteTextFile(assets.File("data/translations.tsv"), translations);
        if (c.table) test::WriteTextFile(assets.File("data/characters.json"), *c.table);

        DataManager* store = Start(assets.path().string());
        EXPECT_EQ(store->isCharacterTableReadable(), c.readable);
        EXPECT_EQ(store->GetSelectedCharacterSkinIndex(), c.shown);
        EXPECT_EQ(OwnedFlags(*store), c.owned);
        store->AddGold(1);  // a change, saved at the end of the frame and again at shutdown
        Step();
        engine.Shutdown();
        // Parses the saved text directly, because the store's own getters only show what the
        // loaded table covers.
        const auto saved = ReadPlayerRecord(StoredJsonOnDisk(), 0);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved.Value().characterSkinHave, u"yynnnnyyn");
        EXPECT_EQ(saved.Value().characterSkinSelect, 6);
        OpenPrefs();
    }
}

TEST_F(DataRecordTest, DamagedPreferencesFileStartsWithDefaultsAndKeepsTheBadText) {
    const std::string garbage = "{\"version\":1,\"entries\":{\"THE_Data\":{\"t\":\"s\",\"v\":";
    test::WriteTextFile(prefsPath, garbage);
    DataManager* store = Start();
    // With the whole file unreadable no record entry is found, so this counts as a first
    // connection, unlike a damaged record inside a readable file.
    EXPECT_TRUE(store->firstConnect());
    EXPECT_EQ(store->GetGold(), 0);
    EXPECT_TRUE(store->settingBGM());
    ASSERT_TRUE(prefs->damagedCopyPath().has_value());
    EXPECT_EQ(test::ReadTextFile(*prefs->damagedCopyPath()), garbage);
    EXPECT_EQ(StoredJsonOnDisk(), kFreshRecord);
}

// --- cloud copy ------------------------------------------------------------------------------------

TEST_F(DataRecordTest, CloudCopyIsTheStoredTextAndLoadingOneReplacesTheRecord) {
    const std::string cloudRecord =
        R"({"gold":900,"highscore":77.5,"CharacterSkinSelect":1,"CharacterSkinHave":"yy"})";
    DataManager* store = Start();
    store->settingTutorial(false);
    store->AddFreeGold(10);
    // The cloud text is compared with the stored entry, which takes in the 10 gold only at the end
    // of the frame.
    Step();
    EXPECT_EQ(store->GetCloudSaveData(), prefs->GetString("THE_Data"));
    const float timer = store->freeGoldTimer();

    // Text that is empty or cannot be read as a record is ignored, and the current record stays in
    // place.
    store->CloudLoadData("");
    store->CloudLoadData("garbage that is no record");
    EXPECT_EQ(store->GetGold(), 10);
    EXPECT_EQ(StoredJson(),
              R"({"gold":10,"highscore":0,"CharacterSkinSelect":0,"CharacterSkinHave":"ynnnnnnnn"})");

    store->CloudLoadData(cipher.AESEncrypt(cloudRecord));
    EXPECT_EQ(store->GetGold(), 900);
    EXPECT_EQ(store->GetHighScore(), 77.5f);
    EXPECT_EQ(store->GetSelectedCharacterSkinIndex(), 1);
    EXPECT_EQ(OwnedFlags(*store), "yynnnnnnn");
    EXPECT_FALSE(store->firstConnect());
    EXPECT_FALSE(store->settingTutorial());
    // Exact equality works because no frame has run since the value was read. The timer and the
    // tutorial setting are not part of the record, so loading one leaves them alone.
    EXPECT_EQ(store->freeGoldTimer(), timer);
    // The file holds the loaded text without a frame in between, so this save does not wait. The
    // comparison needs enciphering to give the same output for the same text.
    EXPECT_EQ(engine::Preferences(prefsPath).GetString("THE_Data"), cipher.AESEncrypt(cloudRecord));
}

TEST_F(DataRecordTest, BothDecipherRoutinesReadWhatBaseUtilWrites) {
    DataManager* store = Start();
    // An empty text must come back as an empty value and not as a failure, and the last one covers
    // characters of several bytes.
    for (const char* text : {"", "{\"gold\":1}", "한국어 日本語"}) {
        const std::string stored = BaseUtil::instance()->AESEncrypt(text);
        EXPECT_EQ(store->Decypt(stored).Value(), text);
        EXPECT_EQ(BaseUtil::instance()->AESDecrypt(stored).Value(), text);
    }
    EXPECT_FALSE(store->Decypt("%%%"));
}

// --- translations ----------------------------------------------------------------------------------

TEST_F(DataRecordTest, TextsFollowTheLanguageAndCharacterNamesComeFromTheTable) {
    device.SetSystemLanguage(platform::language::French);
    DataManager* store = Start();
    EXPECT_EQ(store->GetCurrentTranslation("Char_Monkey_Name"), "Monkey");
    // An unknown key is returned as its own text, and as all three languages in the full entry, so
    // a gap in the table shows up as the key.
    EXPECT_EQ(store->GetCurrentTranslation("No_Such_Key"), "No_Such_Key");
    EXPECT_EQ(store->GetTranslation("No_Such_Key"),
              TranslationDataStruct("No_Such_Key", "No_Such_Key", "No_Such_Key"));
    const DataManager::SkinDataStruct monkey = store->GetCharacterSkinData(0);
    EXPECT_EQ(monkey.name, store->GetTranslation("Char_Monkey_Name"));
    EXPECT_EQ(monkey.explain, store->GetTranslation("Char_Monkey_Explain"));

    // The first change goes from the French device setting to Korean; after that the order is
    // Korean, English, Japanese and back. Each change is in the preferences at once, without
    // waiting for a frame.
    const int expected[] = {platform::language::Korean, platform::language::English,
                            platform::language::Japanese, platform::language::Korean};
    for (const int language : expected) {
        store->ChangeLanguage();
        EXPECT_EQ(store->settingLanaguage(), language);
        EXPECT_EQ(prefs->GetInt("SettingLanguage"), language);
    }
    // The loop ended on Korean, so the entry read earlier now gives its Korean text: it carries
    // the three languages, and the choice is made at the call.
    EXPECT_EQ(store->GetCurrentTranslation(monkey.name), "몽키");
    EXPECT_EQ(DataManager::RemoveQuotes("\"a\""), "a");
}

}  // namespace
}  // namespace vf
