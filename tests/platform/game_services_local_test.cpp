/*
 * Drives LocalGameServices through sign-in, scores, saved games and achievements, all stored in a
 * temporary folder. Requests are answered through callbacks that run during later Update calls, so
 * the tests count frames instead of waiting for time to pass. Several tests end one service and
 * build another over the same folder to prove that the state came from disk. Sign-in comes before
 * scores and saved games, and saved games also need Initialize; the tests check the answer given
 * when a step is left out. Storage names are tried both through the services and directly.
 */
#include "platform/game_services_local.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using vf::platform::IsSafeStorageName;
using vf::platform::LocalGameServices;
using vf::platform::LocalGameServicesSettings;
using vf::platform::SavedGame;
using vf::platform::SavedGameConflict;
using vf::platform::SavedGameSource;
using vf::platform::ServiceStatus;
using vf::test::ReadTextFile;
using vf::test::TempFolder;
using vf::test::WriteTextFile;

class LocalGameServicesTest : public ::testing::Test {
protected:
    // Lives as long as one test, so services built one after another within a test share their
    // files while separate tests share nothing.
    TempFolder folder;

    // Settings not named here keep their defaults, including the number of delivery frames that
    // the frame counts below rely on. The player name is derived from the id, so an entry can be
    // checked for carrying the right name.
    LocalGameServicesSettings Settings(const std::string& player = "local") const {
        LocalGameServicesSettings s;
        s.dataFolder = folder.path().string();
        s.playerId = player;
        s.playerName = "Name of " + player;
        return s;
    }
    static void Frames(LocalGameServices& gs, int n) {
        for (int i = 0; i < n; ++i) gs.Update();
    }
    // Signs in without a callback and judges by the service's state. A failed ASSERT ends only
    // this helper, so the calling test runs on and may report further failures.
    static void SignIn(LocalGameServices& gs) {
        gs.Authenticate(nullptr);
        Frames(gs, 10);
        ASSERT_TRUE(gs.IsSignedIn());
    }
    // Returns nothing if no answer came, which equals neither true nor false in the callers'
    // comparisons. The callback writes to a local variable by reference, so it must run within
    // these ten frames and not after the return.
    static std::optional<bool> Report(LocalGameServices& gs, const std::string& board, std::int64_t score) {
        std::optional<bool> result;
        gs.ReportScore(board, score, [&](bool ok) { result = ok; });
        Frames(gs, 10);
        return result;
    }
    // Opens a saved game and checks the status on the spot, so callers that expect a refusal can
    // ignore the result. The game is copied out of the callback, because the reference is only the
    // callback's argument. Like Report, it depends on the answer coming within ten frames.
    static SavedGame Open(LocalGameServices& gs, const std::string& name,
                          ServiceStatus expected = ServiceStatus::Success) {
        std::optional<ServiceStatus> status;
        SavedGame game;
        gs.OpenSavedGame(name, SavedGameSource::ReadCacheOrNetwork, SavedGameConflict::KeepBase,
                         [&](ServiceStatus s, const SavedGame& g) {
                             status = s;
                             game = g;
                         });
        Frames(gs, 10);
        EXPECT_EQ(status, expected) << name;
        return game;
    }
    std::string Board(const std::string& id) const { return folder.File("leaderboards/" + id + ".json"); }
};

TEST_F(LocalGameServicesTest, SignInAnswersAfterTheDeliveryFrames) {
    for (int frames : {1, 2, 5}) {
        for (bool fails : {false, true}) {
            SCOPED_TRACE(testing::Message() << frames << " frames, fails " << fails);
            LocalGameServicesSettings s = Settings();
            s.deliveryFrames = frames;
            s.signInFails = fails;
            LocalGameServices gs(s);
            std::optional<bool> result;
            gs.Authenticate([&](bool ok) { result = ok; });
            // One update short of the delivery there must be no answer yet. With 5 frames, four
            // updates stay silent and the fifth, made below, delivers; with 1 frame this loop does
            // nothing.
            Frames(gs, frames - 1);
            EXPECT_FALSE(result.has_value());
            EXPECT_FALSE(gs.IsSignedIn());
            gs.Update();
            EXPECT_EQ(result, !fails);
            EXPECT_EQ(gs.IsSignedIn(), !fails);
            // A failed sign-in leaves the player id empty.
            EXPECT_EQ(gs.localPlayerId(), fails ? "" : "local");
        }
    }
}

TEST_F(LocalGameServicesTest, LeaderboardKeepsEachPlayersBestScoreOnDisk) {
    {
        LocalGameServices gs(Settings("alice"));
        SignIn(gs);
        EXPECT_EQ(Report(gs, "high", 500), true);
        // A score below the player's best is still answered with success.
        EXPECT_EQ(Report(gs, "high", 300), true);
    }
    {
        LocalGameServices gs(Settings("bob"));
        SignIn(gs);
        EXPECT_EQ(Report(gs, "high", 450), true);
    }
    // The services of both blocks are gone, so the entries found here were read from the files
    // they left behind.
    LocalGameServices gs(Settings("alice"));
    SignIn(gs);
    EXPECT_EQ(Report(gs, "high", 700), true);
    const auto entries = gs.LeaderboardEntries("high");
    // Alice's 700 replaces her earlier entry instead of adding a third, and the list runs from the
    // highest score down.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].playerId, "alice");
    EXPECT_EQ(entries[0].score, 700);
    EXPECT_EQ(entries[0].playerName, "Name of alice");
    EXPECT_EQ(entries[1].playerId, "bob");
    EXPECT_EQ(entries[1].score, 450);

    gs.ShowLeaderboard("high");
    EXPECT_TRUE(gs.leaderboardView().open);
    EXPECT_EQ(gs.leaderboardView().entries.size(), 2u);
    EXPECT_EQ(gs.leaderboardView().entries[0].score, 700);
    // An empty name asks for the list of boards instead of the entries of one.
    gs.ShowLeaderboard("");
    EXPECT_EQ(gs.leaderboardView().leaderboards, std::vector<std::string>{"high"});
    gs.CloseLeaderboard();
    EXPECT_FALSE(gs.leaderboardView().open);
}

// A best score without its replay is refused at every start, so the log of refusals is kept
// within its limit.
TEST_F(LocalGameServicesTest, TheLogOfRefusedScoresIsMovedAsideOnceFull) {
    // Stands in for a verifier that must not be reached: a score that comes without a replay has
    // to be refused before Verify, so any call to it fails the test.
    struct NeverAsked final : vf::platform::IReplayVerifier {
        void Verify(std::string, Done) override { ADD_FAILURE() << "no replay to verify"; }
        void Poll() override {}
    };
    LocalGameServicesSettings settings = Settings();
    // The last refusal alone, "high local 40: no replay comes with it" with its newline, takes 39
    // bytes, so forty such lines fill 400 bytes more than once.
    settings.refusedLogLimitBytes = 400;
    LocalGameServices gs(settings);
    gs.SetReplayVerifier(std::make_unique<NeverAsked>());
    SignIn(gs);
    for (int score = 1; score <= 40; ++score) EXPECT_EQ(Report(gs, "high", score), false);

    const std::string log = folder.File("leaderboards/refused.log");
    // A line is written whole, so a log may run past the limit by part of its last line; the 100
    // bytes allow for that. The lower bound on the ".1" file shows that a log is moved only once
    // it has reached the limit.
    EXPECT_LT(fs::file_size(log), settings.refusedLogLimitBytes + 100);
    EXPECT_GE(fs::file_size(log + ".1"), settings.refusedLogLimitBytes);
    EXPECT_LT(fs::file_size(log + ".1"), settings.refusedLogLimitBytes + 100);
    // The newest refusal has to be in the current log, not in the one moved aside.
    EXPECT_NE(ReadTextFile(log).find("high local 40: no replay comes with it\n"), std::string::npos);
}

TEST_F(LocalGameServicesTest, SignedOutScoresFailAndWriteNothing) {
    LocalGameServices gs(Settings());
    // The answer is an actual false, not a callback left out: an empty optional would not compare
    // equal.
    EXPECT_EQ(Report(gs, "high", 500), false);
    EXPECT_FALSE(fs::exists(Board("high")));
    gs.ShowLeaderboard("high");
    EXPECT_FALSE(gs.leaderboardView().open);
}

TEST_F(LocalGameServicesTest, DamagedLeaderboardIsSetAsideAndStartsAfresh) {
    // Three kinds of damage: text that is not JSON, valid JSON whose entry has the wrong type, and
    // a list where an object belongs.
    for (const char* damaged : {"{not json", R"({"scores": [{"player": 5}]})", R"([1, 2])"}) {
        SCOPED_TRACE(damaged);
        // Clearing the folder in each round makes the file set aside number 1 again, as expected
        // below.
        fs::remove_all(folder.path());
        fs::create_directories(folder.path() / "leaderboards");
        WriteTextFile(Board("high"), damaged);
        LocalGameServices gs(Settings());
        SignIn(gs);
        EXPECT_EQ(Report(gs, "high", 42), true);
        // The damaged text is kept byte for byte beside the new board.
        EXPECT_EQ(ReadTextFile(Board("high") + ".damaged-1"), damaged);
        ASSERT_EQ(gs.LeaderboardEntries("high").size(), 1u);
        EXPECT_EQ(gs.LeaderboardEntries("high")[0].score, 42);
    }
}

TEST_F(LocalGameServicesTest, SavedGameKeepsItsTextAndDescriptionAcrossSessions) {
    LocalGameServicesSettings s = Settings();
    {
        LocalGameServices gs(s);
        gs.Initialize({.savedGamesEnabled = true});
        SignIn(gs);
        const SavedGame fresh = Open(gs, "save");
        EXPECT_EQ(fresh.description, "");
        std::optional<ServiceStatus> committed;
        // Quotes and Hangul have to survive being stored inside a JSON file.
        gs.CommitSavedGame(fresh, "2026-03-05 09:04:07", "text \"quoted\" 한글",
                           [&](ServiceStatus st) { committed = st; });
        // With the default settings the answer comes on the second update, so after one there must
        // be none.
        Frames(gs, 1);
        EXPECT_FALSE(committed.has_value());
        Frames(gs, 1);
        EXPECT_EQ(committed, ServiceStatus::Success);
    }
    LocalGameServices gs(s);
    gs.Initialize({.savedGamesEnabled = true});
    SignIn(gs);
    const SavedGame opened = Open(gs, "save");
    EXPECT_EQ(opened.description, "2026-03-05 09:04:07");
    std::optional<std::string> data;
    gs.ReadSavedGame(opened, [&](ServiceStatus st, const std::string& bytes) {
        EXPECT_EQ(st, ServiceStatus::Success);
        data = bytes;
    });
    Frames(gs, 2);
    EXPECT_EQ(data, "text \"quoted\" 한글");
    EXPECT_TRUE(fs::exists(folder.File("cloud/save.json")));
}

TEST_F(LocalGameServicesTest, SavedGamesNeedSignInConfigurationAndAnOpenGame) {
    LocalGameServices gs(Settings());
    // Sign-in and configuration are both missing here, and the missing sign-in is reported first.
    // Once signed in, the same call reports the configuration.
    Open(gs, "save", ServiceStatus::NotSignedIn);
    SignIn(gs);
    Open(gs, "save", ServiceStatus::NotConfigured);
    gs.Initialize({.savedGamesEnabled = true});
    const SavedGame game = Open(gs, "save");
    SavedGame stale = game;
    // An id that belongs to no open game makes the handle stale, although its other fields are
    // right.
    stale.id += 100;
    std::optional<ServiceStatus> status;
    gs.CommitSavedGame(stale, "d", "x", [&](ServiceStatus st) { status = st; });
    Frames(gs, 2);
    EXPECT_EQ(status, ServiceStatus::NotOpen);
    EXPECT_FALSE(fs::exists(folder.File("cloud/save.json")));
}

TEST_F(LocalGameServicesTest, UnsafeSavedGameNamesAreRefused) {
    LocalGameServices gs(Settings());
    gs.Initialize({.savedGamesEnabled = true});
    SignIn(gs);
    for (const char* name : {"../escape", "..", "a/b", "a\\b", "/abs", ".hidden", "", "c:x", "a\nb"}) {
        Open(gs, name, ServiceStatus::BadName);
        // The same names are refused as leaderboard ids, since a board's id becomes a file name
        // too.
        EXPECT_EQ(Report(gs, name, 1), false) << name;
    }
    // From the cloud folder, "../escape" would land directly in the data folder; the second check
    // looks one level further up.
    EXPECT_FALSE(fs::exists(folder.path() / "escape.json"));
    EXPECT_FALSE(fs::exists(folder.path().parent_path() / "escape.json"));
}

TEST(StorageName, SafeNamesStayInsideTheirFolder) {
    struct Case {
        std::string name;
        bool safe;
    };
    // A name may have 100 characters but not 101. Two dots in a row are refused even inside a
    // name, as in "a..b", and so are a leading dot, separators, colons and control characters
    // including 0x7f, while UTF-8 letters pass. The name with a NUL needs its explicit length of
    // 3, as the plain literal would end after the "a".
    const Case cases[] = {
        {"vinefall_save", true},
        {"save-2.v1", true},
        {"한글", true},
        {std::string(100, 'a'), true},
        {std::string(101, 'a'), false},
        {"", false},
        {".", false},
        {"..", false},
        {"a..b", false},
        {"../x", false},
        {"x/..", false},
        {"a/b", false},
        {"a\\b", false},
        {"C:", false},
        {".bashrc", false},
        {std::string("a\0b", 3), false},
        {"tab\there", false},
        {"del\x7f", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSafeStorageName(c.name), c.safe) << c.name;
}

TEST_F(LocalGameServicesTest, AchievementsKeepTheHighestProgress) {
    LocalGameServices gs(Settings());
    std::optional<bool> signedOut;
    gs.ReportAchievement("a", 50, [&](bool ok) { signedOut = ok; });
    Frames(gs, 2);
    EXPECT_EQ(signedOut, false);
    SignIn(gs);
    // No update follows these three reports, yet the second service finds them on disk, so they
    // are stored during the call and not at the delivery. The 25 does not lower the 50, and 250 is
    // cut to 100.
    gs.ReportAchievement("a", 50, nullptr);
    gs.ReportAchievement("a", 25, nullptr);
    gs.ReportAchievement("b", 250, nullptr);
    LocalGameServices later(Settings());
    const auto list = later.achievements();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, "a");
    EXPECT_DOUBLE_EQ(list[0].percent, 50);
    EXPECT_DOUBLE_EQ(list[1].percent, 100);
}

}  // namespace
