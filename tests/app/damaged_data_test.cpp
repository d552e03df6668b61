// The game started on a data folder that was damaged in one way or another: it must start a
// usable game (a run plays to its end), keep the damaged text aside where it was damaged, and never
// overwrite a good record.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/save_inspector.h"
#include "data/base64.h"
#include "data/save_cipher.h"
#include "data/save_cipher_settings.h"
#include "data/save_crypto.h"
#include "engine/atomic_file.h"
#include "engine/preferences.h"
#include "engine/preferences_format.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace vf {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGoodRecord =
    R"({"gold":1234,"highscore":56.5,"CharacterSkinSelect":1,"CharacterSkinHave":"yynnnnnnn"})";

// Where the damaged text must turn up after the game has started on it.
enum class KeptAside {
    Nothing,     // nothing was damaged, or there is no text to keep
    File,        // the whole preferences file, copied next to it
    StoredText,  // the stored record's text, under its own key in the preferences
};

// What must survive of the record that was stored before.
enum class Survives {
    Nothing,      // there was no good record
    GoodKeys,     // the keys of a partly damaged record that were right: the characters
    WholeRecord,  // a good record: a run adds to it and takes nothing from it
};

// What the folder needs from the machine.
enum class Needs { Nothing, ReadOnlyFolder, SmallFileSystem };

struct Folder {
    std::string dir;
    std::string prefs;
    std::string damaged;  // the damaged bytes that must be kept
};

struct DamageCase {
    const char* name;
    void (*damage)(Folder&, int);
    int arg = 0;
    KeptAside kept = KeptAside::Nothing;
    Survives survives = Survives::Nothing;
    Needs needs = Needs::Nothing;
    // Set while the game is known not to start on this folder: the case is skipped with this
    // message as long as the game does not start, and checked in full once it does.
    const char* knownFailure = nullptr;
};

std::string ReadAll(const std::string& path) {
    return test::ReadTextFile(path);
}

SaveCipher& Cipher() {
    static SaveCipher cipher(SaveCipherSettings::Default());
    return cipher;
}

void StoreGoodRecord(Folder& f) {
    std::istringstream in(kGoodRecord);
    ASSERT_EQ(EncodeSave(f.prefs, in), kSaveInspectorOk);
}

void StoreText(Folder& f, const std::string& stored) {
    engine::Preferences prefs(f.prefs);
    prefs.SetInt("DataVersion", 1);
    prefs.SetString("THE_Data", stored);
    ASSERT_TRUE(prefs.Flush());
    f.damaged = stored;
}

void WriteDamagedFile(Folder& f, const std::string& bytes) {
    test::WriteTextFile(f.prefs, bytes);
    f.damaged = bytes;
}

// --- the kinds of damage ------------------------------------------------------------------------

void Truncated(Folder& f, int) {
    StoreGoodRecord(f);
    const std::string good = ReadAll(f.prefs);
    WriteDamagedFile(f, good.substr(0, good.size() / 2));
}

void Empty(Folder& f, int) {
    WriteDamagedFile(f, "");
}

void ZeroFilled(Folder& f, int) {
    WriteDamagedFile(f, std::string(4096, '\0'));
}

// One byte of block `block` of the enciphered record changed.
void CipherBlockChanged(Folder& f, int block) {
    auto bytes = Base64Decode(Cipher().AESEncrypt(kGoodRecord));
    ASSERT_TRUE(bytes && bytes->size() >= (block + 1) * kAesBlockBytes);
    (*bytes)[block * kAesBlockBytes + 7] ^= 0x20;
    StoreText(f, Base64Encode(*bytes));
}

void BadBase64(Folder& f, int) {
    std::string stored = Cipher().AESEncrypt(kGoodRecord);
    stored[5] = '*';
    StoreText(f, stored);
}

// Whole blocks enciphered without padding: the last block does not end in valid padding.
void BadPadding(Folder& f, int) {
    const std::string plain = std::string(kGoodRecord).substr(0, 4 * kAesBlockBytes);
    const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
    const auto enciphered = AesCbcEncipher(Cipher().Keys(), Cipher().Iv(), bytes, CbcPadding::None);
    ASSERT_TRUE(enciphered);
    StoreText(f, Base64Encode(enciphered.Value()));
}

void JsonGarbageInValidCipher(Folder& f, int) {
    StoreText(f, Cipher().AESEncrypt(R"({"gold":12,"highscore":)"));
}

// A stored record whose keys hold values of the wrong kind, or beyond their range: the good keys
// beside them are kept.
void RecordWrongTypedKey(Folder& f, int) {
    StoreText(
        f, Cipher().AESEncrypt(
               R"({"gold":"1234","highscore":56.5,"CharacterSkinSelect":1,"CharacterSkinHave":"yynnnnnn"})"));
}

void RecordOutOfRangeKey(Folder& f, int) {
    StoreText(
        f, Cipher().AESEncrypt(
               R"({"gold":1234,"highscore":1e300,"CharacterSkinSelect":1,"CharacterSkinHave":"yynnnnnn"})"));
}

// Settings of the wrong type or beyond the range of their type beside a good record.
void PreferenceWrongTyped(Folder& f, int) {
    StoreGoodRecord(f);
    engine::Preferences prefs(f.prefs);
    prefs.SetString("SettingBGM", "loud");
    prefs.SetFloat("SettingLanguage", 22.5f);
    ASSERT_TRUE(prefs.Flush());
}

void PreferenceOutOfRange(Folder& f, int) {
    StoreGoodRecord(f);
    auto doc = nlohmann::json::parse(ReadAll(f.prefs));
    doc["entries"]["SettingSE"] = {{"t", "i"}, {"v", 4294967296LL}};
    WriteDamagedFile(f, doc.dump(2));
}

// "THE_Data" holding a number instead of the stored text.
void StoredRecordWrongTyped(Folder& f, int) {
    engine::Preferences prefs(f.prefs);
    prefs.SetInt("THE_Data", 1234);
    ASSERT_TRUE(prefs.Flush());
    f.damaged = "1234";
}

void StaleTemporaryFile(Folder& f, int) {
    StoreGoodRecord(f);
    test::WriteTextFile(engine::TemporaryPathFor(f.prefs), R"({"version": 1, "entries": {"THE_D)");
}

void FolderInPlaceOfFile(Folder& f, int) {
    fs::create_directories(fs::path(f.prefs) / "inside");
    test::WriteTextFile((fs::path(f.prefs) / "inside" / "note").string(), "kept");
}

// Folders where the game keeps its leaderboard and its best run's replay.
void FoldersInPlaceOfServiceFiles(Folder& f, int) {
    StoreGoodRecord(f);
    for (const char* name : {"leaderboards/vinefall_depth.json", "best_run.vfr"})
        fs::create_directories(fs::path(f.dir) / name / "inside");
}

void GoodRecordOnly(Folder& f, int) {
    StoreGoodRecord(f);
}

void GoodRecordOnAFullDisk(Folder& f, int) {
    StoreGoodRecord(f);
    std::ofstream filler(f.dir + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
}

const DamageCase kCases[] = {
    {"TruncatedPreferences", Truncated, 0, KeptAside::File},
    {"EmptyPreferences", Empty, 0, KeptAside::File},
    {"ZeroFilledPreferences", ZeroFilled, 0, KeptAside::File},
    {"CipherBlock0Changed", CipherBlockChanged, 0, KeptAside::StoredText},
    {"CipherBlock1Changed", CipherBlockChanged, 1, KeptAside::StoredText},
    {"CipherBlock2Changed", CipherBlockChanged, 2, KeptAside::StoredText},
    {"CipherBlock3Changed", CipherBlockChanged, 3, KeptAside::StoredText},
    {"CipherBlock4Changed", CipherBlockChanged, 4, KeptAside::StoredText},
    {"CipherBlock5Changed", CipherBlockChanged, 5, KeptAside::StoredText},
    {"BadBase64", BadBase64, 0, KeptAside::StoredText},
    {"BadPadding", BadPadding, 0, KeptAside::StoredText},
    {"JsonGarbageInsideAValidCipher", JsonGarbageInValidCipher, 0, KeptAside::StoredText},
    {"RecordKeyOfTheWrongType", RecordWrongTypedKey, 0, KeptAside::StoredText, Survives::GoodKeys},
    {"RecordKeyOutOfRange", RecordOutOfRangeKey, 0, KeptAside::StoredText, Survives::GoodKeys},
    {"StoredRecordOfTheWrongType", StoredRecordWrongTyped, 0, KeptAside::StoredText},
    {"PreferenceOutOfRange", PreferenceOutOfRange, 0, KeptAside::File, Survives::WholeRecord},
    {"PreferenceOfTheWrongType", PreferenceWrongTyped, 0, KeptAside::Nothing, Survives::WholeRecord},
    {"StaleTemporaryFile", StaleTemporaryFile, 0, KeptAside::Nothing, Survives::WholeRecord},
    {"FolderInPlaceOfTheFile", FolderInPlaceOfFile},
    {"FoldersInPlaceOfTheServiceFiles", FoldersInPlaceOfServiceFiles, 0, KeptAside::Nothing,
     Survives::WholeRecord},
    {"ReadOnlyFolder", GoodRecordOnly, 0, KeptAside::Nothing, Survives::WholeRecord, Needs::ReadOnlyFolder},
    {"FullDisk", GoodRecordOnAFullDisk, 0, KeptAside::Nothing, Survives::WholeRecord, Needs::SmallFileSystem},
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// --- the machine --------------------------------------------------------------------------------

// A small file system mounted for one test (a tmpfs, which needs the right to mount).
class SmallFileSystem {
public:
    explicit SmallFileSystem(std::string dir) : m_Dir(std::move(dir)) {
        m_Mounted = ::mount("tmpfs", m_Dir.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
        if (!m_Mounted) m_Why = std::strerror(errno);
    }
    ~SmallFileSystem() {
        if (m_Mounted) ::umount2(m_Dir.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_Mounted; }
    const std::string& why() const { return m_Why; }
    bool MakeReadOnly() {
        return ::mount("tmpfs", m_Dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    }

private:
    std::string m_Dir;
    bool m_Mounted = false;
    std::string m_Why;
};

// --- what the folder holds after the game ran ----------------------------------------------------

engine::PreferenceEntries StoredEntries(const std::string& prefs) {
    engine::PreferenceEntries entries;
    std::string error;
    engine::DecodePreferences(ReadAll(prefs), entries, error);
    return entries;
}

// The damaged stored value under a key of its own: the text as it was (a number kept as a number
// or as its text).
bool KeptUnderDamagedKey(const std::string& prefs, const std::string& text) {
    for (const auto& [key, value] : StoredEntries(prefs)) {
        if (!key.starts_with("THE_Data_Damaged_")) continue;
        if (const auto* s = std::get_if<std::string>(&value); s && *s == text) return true;
        if (const auto* i = std::get_if<std::int32_t>(&value); i && std::to_string(*i) == text) return true;
    }
    return false;
}

bool FileKeptAside(const std::string& dir, const std::string& bytes) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("preferences.json.damaged-") && ReadAll(entry.path().string()) == bytes)
            return true;
    }
    return false;
}

// The record stored now, read the way the save inspector reads it; empty when there is none.
nlohmann::json StoredRecord(const std::string& prefs) {
    std::ostringstream out;
    if (DecodeSave(prefs, out) != kSaveInspectorOk) return {};
    return nlohmann::json::parse(out.str(), nullptr, false);
}

class DamagedDataTest : public ::testing::TestWithParam<DamageCase> {
protected:
    test::TempFolder temp;
};

TEST_P(DamagedDataTest, StartsAUsableGameKeepsTheDamagedTextAndNeverLosesAGoodRecord) {
    const DamageCase& c = GetParam();
    const std::string dir = temp.File("data");
    fs::create_directories(dir);
    Folder folder{dir, dir + "/preferences.json", {}};

    std::unique_ptr<SmallFileSystem> small;
    if (c.needs != Needs::Nothing) {
        if (c.needs == Needs::ReadOnlyFolder && ::geteuid() != 0) {
            c.damage(folder, c.arg);
            ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
        } else {
            small = std::make_unique<SmallFileSystem>(dir);
            if (!small->mounted()) {
                GTEST_SKIP() << "cannot mount a small file system here (" << small->why() << ")"
                             << (c.needs == Needs::ReadOnlyFolder
                                     ? "; running as root, a read-only mode would not be enforced"
                                     : "");
            }
            c.damage(folder, c.arg);
            if (c.needs == Needs::ReadOnlyFolder) {
                ASSERT_TRUE(small->MakeReadOnly());
            }
        }
    } else {
        c.damage(folder, c.arg);
    }
    if (HasFatalFailure()) return;
    const std::string before = fs::is_regular_file(folder.prefs) ? ReadAll(folder.prefs) : "";

    // One jump and no input after it: the run meets its traps and ends within seconds.
    const test::GameRun run = test::RunHeadlessGame(
        "--data-dir " + dir + " --scene GameScene --autoplay=fall --seed 7 --frames 3000");
    if (c.needs == Needs::ReadOnlyFolder && ::geteuid() != 0) ::chmod(dir.c_str(), 0755);

    if (c.knownFailure && run.status != 0) {
        GTEST_SKIP() << "known failure: " << c.knownFailure << "\n" << run.output;
    }
    // A usable game: a run plays to its end (the bot jumps once and falls) and is scored.
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(R"("started": true)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(R"("stopped": true)"), std::string::npos) << run.output;

    switch (c.kept) {
        case KeptAside::File:
            EXPECT_TRUE(FileKeptAside(dir, folder.damaged)) << "the damaged file was not copied aside";
            break;
        case KeptAside::StoredText:
            EXPECT_TRUE(KeptUnderDamagedKey(folder.prefs, folder.damaged))
                << "the damaged record text is not kept in " << ReadAll(folder.prefs);
            break;
        case KeptAside::Nothing:
            break;
    }

    const nlohmann::json good = nlohmann::json::parse(kGoodRecord);
    const nlohmann::json now = StoredRecord(folder.prefs);
    if (c.needs != Needs::Nothing) {
        // Nothing can be written: the good record stays exactly as it was.
        EXPECT_EQ(ReadAll(folder.prefs), before);
        EXPECT_EQ(now, good);
    } else if (c.survives != Survives::Nothing) {
        ASSERT_TRUE(now.is_object()) << "no readable record after the run: " << ReadAll(folder.prefs);
        EXPECT_EQ(now["CharacterSkinHave"], good["CharacterSkinHave"]) << "the characters owned were lost";
        EXPECT_EQ(now["CharacterSkinSelect"], good["CharacterSkinSelect"]);
        if (c.survives == Survives::WholeRecord) {
            EXPECT_GE(now["gold"].get<int>(), good["gold"].get<int>());
            EXPECT_GE(now["highscore"].get<double>(), good["highscore"].get<double>());
        }
    } else if (fs::is_directory(folder.prefs)) {
        EXPECT_EQ(ReadAll(folder.prefs + "/inside/note"), "kept") << "the folder in the way was touched";
    } else {
        // The game saved the run over the damage, in a record that reads back.
        EXPECT_TRUE(now.is_object()) << "no readable record after the run: " << ReadAll(folder.prefs);
    }
    EXPECT_FALSE(fs::exists(engine::TemporaryPathFor(folder.prefs))) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedDataTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vf
