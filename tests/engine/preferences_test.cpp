#include "engine/preferences.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/atomic_file.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using vf::test::ReadTextFile;
using vf::test::TempFolder;
using vf::test::WriteTextFile;

std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Files next to the store whose names start with "<store name>.damaged-".
std::vector<fs::path> DamagedCopies(const TempFolder& folder, const std::string& storeName) {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        if (entry.path().filename().string().rfind(storeName + ".damaged-", 0) == 0)
            copies.push_back(entry.path());
    }
    return copies;
}

class PreferencesTest : public ::testing::Test {
protected:
    TempFolder m_Folder;
    std::string m_File = m_Folder.File("prefs.json");
};

const std::string kGoodFile =
    R"({"version":1,"entries":{"gold":{"t":"i","v":120},"name":{"t":"s","v":"kim"}}})";

TEST_F(PreferencesTest, AllThreeTypesSurviveAReloadExactly) {
    const std::vector<int> ints = {0, -1, 600, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       -600.25f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    const std::vector<std::string> texts = {"",
                                            "638448479990000000",
                                            "한국어 日本語 English",
                                            "quote \" backslash \\ newline \n tab \t",
                                            std::string("nul\0inside", 10),
                                            std::string(100000, 'x')};
    {
        Preferences prefs(m_File);
        for (size_t i = 0; i < ints.size(); ++i) prefs.SetInt("int" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) prefs.SetFloat("float" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < texts.size(); ++i) prefs.SetString("text" + std::to_string(i), texts[i]);
        prefs.SetInt("키 with spaces / and \"quotes\"", 7);
        ASSERT_TRUE(prefs.Flush()) << prefs.lastError();
    }
    Preferences reloaded(m_File);
    EXPECT_FALSE(reloaded.damagedCopyPath());
    EXPECT_EQ(reloaded.damageReason(), "");
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(reloaded.GetInt("int" + std::to_string(i), 42), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) {
        const float read = reloaded.GetFloat("float" + std::to_string(i), 42.0f);
        if (std::isnan(floats[i])) {
            EXPECT_TRUE(std::isnan(read)) << "float" << i;
        } else {
            EXPECT_EQ(Bits(read), Bits(floats[i])) << "float" << i << ": " << read << " vs " << floats[i];
        }
    }
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(reloaded.GetString("text" + std::to_string(i)), texts[i]);
    EXPECT_EQ(reloaded.GetInt("키 with spaces / and \"quotes\""), 7);
}

TEST_F(PreferencesTest, MissingFileIsAnEmptyStoreThatAnswersDefaults) {
    Preferences prefs(m_File);
    EXPECT_EQ(prefs.path(), m_File);
    EXPECT_FALSE(prefs.HasKey("FreeGoldTimer"));
    EXPECT_EQ(prefs.GetInt("DataVersion"), 0);
    EXPECT_EQ(prefs.GetInt("SettingBGM", 1), 1);
    EXPECT_EQ(prefs.GetFloat("FreeGoldTimer", 600.0f), 600.0f);
    EXPECT_EQ(prefs.GetString("LastedSec", "600"), "600");
    EXPECT_EQ(prefs.GetString("THE_Data"), "");
    EXPECT_FALSE(prefs.damagedCopyPath());
    EXPECT_EQ(prefs.damageReason(), "");
    // Nothing changed, so nothing is written.
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(fs::exists(m_File));
}

TEST_F(PreferencesTest, AKeyHoldsOneTypeAndReadsOfAnotherTypeGiveTheDefault) {
    Preferences prefs(m_File);
    prefs.SetInt("k", 5);
    EXPECT_EQ(prefs.GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetString("k", "def"), "def");

    prefs.SetString("k", "text");
    EXPECT_EQ(prefs.GetInt("k", -1), -1);
    EXPECT_EQ(prefs.GetString("k"), "text");

    prefs.SetFloat("k", 2.5f);
    EXPECT_EQ(prefs.GetString("k", "def"), "def");
    ASSERT_TRUE(prefs.Flush());

    Preferences reloaded(m_File);
    EXPECT_EQ(reloaded.GetFloat("k"), 2.5f);
    EXPECT_EQ(reloaded.GetInt("k", -1), -1);
    EXPECT_EQ(reloaded.GetString("k", "def"), "def");
}

TEST_F(PreferencesTest, DeletionsPersist) {
    {
        Preferences prefs(m_File);
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetString("c", "3");
        ASSERT_TRUE(prefs.Flush());
        prefs.DeleteKey("a");
        prefs.DeleteKey("never-set");
        EXPECT_FALSE(prefs.HasKey("a"));
        ASSERT_TRUE(prefs.Flush());
    }
    {
        Preferences prefs(m_File);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetInt("b"), 2);
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_FALSE(prefs.HasKey("c"));
        ASSERT_TRUE(prefs.Flush());
    }
    Preferences prefs(m_File);
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_FALSE(prefs.HasKey("c"));
}

TEST_F(PreferencesTest, FlushWritesOnlyAfterAChange) {
    Preferences prefs(m_File);
    prefs.SetInt("gold", 10);
    prefs.SetFloat("zero", 0.0f);
    ASSERT_TRUE(prefs.Flush());

    // Replace the file behind the store's back: a flush that writes would overwrite this.
    WriteTextFile(m_File, "sentinel");
    prefs.SetInt("gold", 10);  // same value: no change
    prefs.DeleteKey("absent");
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(ReadTextFile(m_File), "sentinel");

    prefs.SetFloat("zero", -0.0f);  // a different float, though it compares equal
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(Bits(Preferences(m_File).GetFloat("zero", 1.0f)), Bits(-0.0f));
}

TEST_F(PreferencesTest, LeftoverTemporaryFileIsIgnoredAndRemoved) {
    WriteTextFile(m_File, kGoodFile);
    const std::string temporary = engine::TemporaryPathFor(m_File);
    WriteTextFile(temporary, kGoodFile.substr(0, kGoodFile.size() / 2));

    Preferences prefs(m_File);
    EXPECT_EQ(prefs.GetInt("gold"), 120);
    EXPECT_EQ(prefs.GetString("name"), "kim");
    EXPECT_FALSE(prefs.damagedCopyPath());
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_TRUE(DamagedCopies(m_Folder, "prefs.json").empty());
}

TEST_F(PreferencesTest, TruncatedFileIsSetAsideAndReplacedByTheNextFlush) {
    const std::string truncated = kGoodFile.substr(0, kGoodFile.size() - 7);
    WriteTextFile(m_File, truncated);

    Preferences prefs(m_File);
    EXPECT_FALSE(prefs.HasKey("gold"));
    EXPECT_EQ(prefs.GetInt("gold", -5), -5);
    ASSERT_TRUE(prefs.damagedCopyPath());
    EXPECT_EQ(fs::path(*prefs.damagedCopyPath()).parent_path(), m_Folder.path());
    EXPECT_EQ(ReadTextFile(*prefs.damagedCopyPath()), truncated);
    EXPECT_NE(prefs.damageReason().find(m_File), std::string::npos) << prefs.damageReason();
    // The original stays until a flush replaces it.
    EXPECT_EQ(ReadTextFile(m_File), truncated);

    // Even without a change, the first flush puts a good file in place of the damaged one.
    ASSERT_TRUE(prefs.Flush()) << prefs.lastError();
    Preferences reloaded(m_File);
    EXPECT_FALSE(reloaded.damagedCopyPath());
    EXPECT_EQ(ReadTextFile(*prefs.damagedCopyPath()), truncated);
    EXPECT_EQ(DamagedCopies(m_Folder, "prefs.json").size(), 1u);
}

TEST_F(PreferencesTest, EveryKindOfDamageIsSetAsideWithDefaults) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"garbage bytes", std::string("\xff\xfe\x00\x01 not json", 14)},
        {"invalid UTF-8 in a text", "{\"version\":1,\"entries\":{\"k\":{\"t\":\"s\",\"v\":\"\xc3\x28\"}}}"},
        {"top level is an array", R"([1,2,3])"},
        {"version missing", R"({"entries":{}})"},
        {"unknown version", R"({"version":2,"entries":{}})"},
        {"entries not an object", R"({"version":1,"entries":[]})"},
        {"entry not an object", R"({"version":1,"entries":{"k":5}})"},
        {"unknown type tag", R"({"version":1,"entries":{"k":{"t":"b","v":true}}})"},
        {"value missing", R"({"version":1,"entries":{"k":{"t":"i"}}})"},
        {"int given as text", R"({"version":1,"entries":{"k":{"t":"i","v":"5"}}})"},
        {"int with a fraction", R"({"version":1,"entries":{"k":{"t":"i","v":1.5}}})"},
        {"int past int32", R"({"version":1,"entries":{"k":{"t":"i","v":2147483648}}})"},
        {"int below int32", R"({"version":1,"entries":{"k":{"t":"i","v":-2147483649}}})"},
        {"float past the float range", R"({"version":1,"entries":{"k":{"t":"f","v":1e300}}})"},
        {"float given as other text", R"({"version":1,"entries":{"k":{"t":"f","v":"abc"}}})"},
        {"text given as a number", R"({"version":1,"entries":{"k":{"t":"s","v":5}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string file = folder.File("prefs.json");
        WriteTextFile(file, c.text);

        Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("k"));
        EXPECT_EQ(prefs.GetInt("k", 3), 3);
        ASSERT_TRUE(prefs.damagedCopyPath());
        EXPECT_EQ(ReadTextFile(*prefs.damagedCopyPath()), c.text);
        EXPECT_NE(prefs.damageReason().find(file), std::string::npos) << prefs.damageReason();
    }
}

TEST_F(PreferencesTest, AnEntryThatDoesNotReadCostsThatEntryAloneAndTheFileIsKeptAside) {
    const std::string text = R"({"version":1,"entries":{
        "THE_Data":{"t":"s","v":"record"},
        "SettingSE":{"t":"i","v":"on"},
        "FreeGoldTimer":{"t":"f","v":1e300},
        "DataVersion":{"t":"i","v":1}}})";
    WriteTextFile(m_File, text);
    Preferences prefs(m_File);
    EXPECT_EQ(prefs.GetString("THE_Data"), "record");
    EXPECT_EQ(prefs.GetInt("DataVersion"), 1);
    EXPECT_FALSE(prefs.HasKey("SettingSE"));
    EXPECT_FALSE(prefs.HasKey("FreeGoldTimer"));
    EXPECT_FALSE(prefs.isWholeFileDamaged());
    EXPECT_NE(prefs.damageReason().find("SettingSE"), std::string::npos) << prefs.damageReason();
    EXPECT_NE(prefs.damageReason().find("FreeGoldTimer"), std::string::npos) << prefs.damageReason();
    ASSERT_TRUE(prefs.damagedCopyPath());
    EXPECT_EQ(ReadTextFile(*prefs.damagedCopyPath()), text);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(Preferences(m_File).GetString("THE_Data"), "record") << "the good entries are written back";
}

TEST_F(PreferencesTest, AFileBeyondTheSizeBoundIsRefusedAndKeptAside) {
    {
        std::ofstream big(m_File, std::ios::binary);
        big << R"({"version":1,"entries":{"k":{"t":"s","v":")";
        big << std::string(Preferences::kMaxFileBytes, 'x') << R"("}}})";
    }
    Preferences prefs(m_File);
    EXPECT_FALSE(prefs.HasKey("k"));
    EXPECT_TRUE(prefs.isWholeFileDamaged());
    EXPECT_NE(prefs.damageReason().find("bytes"), std::string::npos) << prefs.damageReason();
    ASSERT_TRUE(prefs.damagedCopyPath());
    EXPECT_EQ(fs::file_size(*prefs.damagedCopyPath()), fs::file_size(m_File));
}

TEST_F(PreferencesTest, AReadOnlyStoreReadsADamagedFolderAsItStands) {
    WriteTextFile(m_File, "{broken");
    WriteTextFile(engine::TemporaryPathFor(m_File), "half-written");
    Preferences prefs(m_File, Preferences::Access::ReadOnly);
    EXPECT_TRUE(prefs.isWholeFileDamaged());
    EXPECT_FALSE(prefs.damagedCopyPath());
    prefs.SetInt("k", 1);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(ReadTextFile(m_File), "{broken");
    EXPECT_EQ(ReadTextFile(engine::TemporaryPathFor(m_File)), "half-written");
    EXPECT_TRUE(DamagedCopies(m_Folder, "prefs.json").empty());
}

TEST_F(PreferencesTest, AcceptsHandWrittenValuesOfTheDocumentedFormat) {
    WriteTextFile(m_File, R"({"version": 1, "extra": true, "entries": {
        "whole float": {"t": "f", "v": 600},
        "inf": {"t": "f", "v": "-inf"},
        "negative": {"t": "i", "v": -2147483648},
        "empty text": {"t": "s", "v": ""}}})");
    Preferences prefs(m_File);
    EXPECT_FALSE(prefs.damagedCopyPath()) << prefs.damageReason();
    EXPECT_EQ(prefs.GetFloat("whole float"), 600.0f);
    EXPECT_EQ(prefs.GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetInt("negative"), std::numeric_limits<int>::min());
    EXPECT_TRUE(prefs.HasKey("empty text"));
}

TEST_F(PreferencesTest, AnEarlierDamagedCopyIsNeverOverwritten) {
    WriteTextFile(m_File, "first damage");
    const Preferences first(m_File);
    ASSERT_TRUE(first.damagedCopyPath());

    WriteTextFile(m_File, "second damage");
    const Preferences second(m_File);
    ASSERT_TRUE(second.damagedCopyPath());

    EXPECT_NE(*first.damagedCopyPath(), *second.damagedCopyPath());
    EXPECT_EQ(ReadTextFile(*first.damagedCopyPath()), "first damage");
    EXPECT_EQ(ReadTextFile(*second.damagedCopyPath()), "second damage");
}

TEST_F(PreferencesTest, FailedFlushKeepsEveryValueAndALaterFlushSucceeds) {
    struct Case {
        const char* what;
        void (*block)(const fs::path& folder);  // makes "<folder>/sub/prefs.json" unwritable
        void (*unblock)(const fs::path& folder);
    };
    const std::vector<Case> cases = {
        {"the folder is a regular file", [](const fs::path& f) { WriteTextFile((f / "sub").string(), "x"); },
         [](const fs::path& f) { fs::remove(f / "sub"); }},
        {"the file is a folder that is not empty",
         [](const fs::path& f) {
             fs::create_directories(f / "sub" / "prefs.json");
             WriteTextFile((f / "sub" / "prefs.json" / "inside").string(), "x");
         },
         [](const fs::path& f) { fs::remove_all(f / "sub" / "prefs.json"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string file = (folder.path() / "sub" / "prefs.json").string();
        c.block(folder.path());

        Preferences prefs(file);
        EXPECT_FALSE(prefs.damagedCopyPath()) << "nothing of ours to copy";
        prefs.SetInt("gold", 77);
        prefs.SetFloat("FreeGoldTimer", 12.5f);
        prefs.SetString("THE_Data", "record");
        EXPECT_FALSE(prefs.Flush());
        EXPECT_NE(prefs.lastError(), "");
        EXPECT_EQ(prefs.GetInt("gold"), 77);
        EXPECT_EQ(prefs.GetFloat("FreeGoldTimer"), 12.5f);
        EXPECT_EQ(prefs.GetString("THE_Data"), "record");
        EXPECT_FALSE(prefs.Flush()) << "still blocked";

        c.unblock(folder.path());
        ASSERT_TRUE(prefs.Flush()) << prefs.lastError();
        EXPECT_EQ(prefs.lastError(), "");
        const Preferences reloaded(file);
        EXPECT_EQ(reloaded.GetInt("gold"), 77);
        EXPECT_EQ(reloaded.GetFloat("FreeGoldTimer"), 12.5f);
        EXPECT_EQ(reloaded.GetString("THE_Data"), "record");
        EXPECT_FALSE(fs::exists(engine::TemporaryPathFor(file)));
    }
}

TEST_F(PreferencesTest, InvalidUtf8IsReplacedTheSameWayForKeysAndTexts) {
    const std::string badKey = "key\xff";
    Preferences prefs(m_File);
    prefs.SetString(badKey, "caf\xe9");
    EXPECT_TRUE(prefs.HasKey(badKey));
    EXPECT_TRUE(prefs.HasKey("key\xEF\xBF\xBD"));
    EXPECT_EQ(prefs.GetString(badKey), "caf\xEF\xBF\xBD");
    ASSERT_TRUE(prefs.Flush()) << prefs.lastError();

    Preferences reloaded(m_File);
    EXPECT_EQ(reloaded.GetString(badKey), "caf\xEF\xBF\xBD");
    reloaded.DeleteKey(badKey);
    EXPECT_FALSE(reloaded.HasKey("key\xEF\xBF\xBD"));
}

}  // namespace
