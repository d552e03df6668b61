/*
 * Checks that EncodeSave turns JSON text into the enciphered record of a preferences file and that
 * DecodeSave prints it back. Both work on one file in a temporary folder, which the tests also
 * open directly through Preferences to prepare it or to look at the result. Success is checked as
 * a round trip, failure by its result code and, for encoding, by the file staying the same byte
 * for byte.
 */
#include "app/save_inspector.h"

#include <gtest/gtest.h>

#include <sstream>

#include "data/save_cipher.h"
#include "data/save_cipher_settings.h"
#include "engine/preferences.h"
#include "support/temp_folder.h"

namespace vf {
namespace {

class SaveInspectorTest : public ::testing::Test {
protected:
    // Declared first because prefsPath is built from it, and members are initialised in order of
    // declaration.
    test::TempFolder folder;
    std::string prefsPath = folder.File("prefs.json");
    // Lets a test decipher the stored string itself, without relying on DecodeSave.
    SaveCipher cipher{SaveCipherSettings::Default()};

    int Encode(const std::string& json) {
        std::istringstream in(json);
        return EncodeSave(prefsPath, in);
    }
    // Replaces out even when decoding fails, so a test can check that nothing was printed.
    int Decode(std::string& out) {
        std::ostringstream text;
        const int code = DecodeSave(prefsPath, text);
        out = text.str();
        return code;
    }
};

TEST_F(SaveInspectorTest, EncodedRecordReadsBackAndKeepsTheOtherKeys) {
    {
        // Flush puts these keys on disk, and the scope ends this object before Encode works on the
        // same file.
        engine::Preferences prefs(prefsPath);
        prefs.SetInt("DataVersion", 0);
        prefs.SetInt("SettingSE", 0);
        ASSERT_TRUE(prefs.Flush());
    }
    // The spaces, line breaks and unknown "note" key are all missing from the canonical form
    // below.
    const std::string pretty = R"({
        "gold": 4500, "highscore": 321.5,
        "CharacterSkinSelect": 2, "CharacterSkinHave": "yyynnnnn", "note": "ignored"
    })";
    ASSERT_EQ(Encode(pretty), kSaveInspectorOk);
    const std::string canonical =
        R"({"gold":4500,"highscore":321.5,"CharacterSkinSelect":2,"CharacterSkinHave":"yyynnnnn"})";

    engine::Preferences prefs(prefsPath);
    EXPECT_EQ(cipher.AESDecrypt(prefs.GetString("THE_Data")).Value(), canonical);
    // The default of -1 tells a lost key from a stored 0.
    EXPECT_EQ(prefs.GetInt("DataVersion", -1), 0);
    EXPECT_EQ(prefs.GetInt("SettingSE", -1), 0);

    std::string decoded;
    ASSERT_EQ(Decode(decoded), kSaveInspectorOk);
    EXPECT_EQ(decoded, canonical + "\n");
    ASSERT_EQ(Encode(decoded), kSaveInspectorOk);  // the printed form goes straight back in
    // The new object reads the file after the second Encode, while prefs was opened before it: the
    // same record must encipher to the same text.
    EXPECT_EQ(engine::Preferences(prefsPath).GetString("THE_Data"), prefs.GetString("THE_Data"));
}

TEST_F(SaveInspectorTest, APartialRecordTakesTheDefaultsTheGameStartsWith) {
    ASSERT_EQ(Encode(R"({"gold":5})"), kSaveInspectorOk);
    std::string decoded;
    ASSERT_EQ(Decode(decoded), kSaveInspectorOk);
    EXPECT_EQ(decoded, R"({"gold":5,"highscore":0,"CharacterSkinSelect":0,"CharacterSkinHave":"y"})"
                       "\n")
        << "the first character is owned";
}

TEST_F(SaveInspectorTest, BadInputIsRefusedAndChangesNothing) {
    ASSERT_EQ(Encode(R"({"gold":1})"), kSaveInspectorOk);
    const std::string before = test::ReadTextFile(prefsPath);
    // Besides text that is no JSON object, these hold wrong types and values out of range: 1e300
    // is too big for a float, and 4294967301 is 2^32 + 5, which would wrap to 5 in 32 bits.
    const char* inputs[] = {"",
                            "not json",
                            "[1]",
                            R"({"gold":"many"})",
                            R"({"highscore":1e300})",
                            R"({"gold":4294967301})",
                            R"({"gold":-1})",
                            R"({"CharacterSkinHave":"yq"})"};
    for (const char* input : inputs) {
        EXPECT_EQ(Encode(input), kSaveInspectorBadRecord) << input;
        EXPECT_EQ(test::ReadTextFile(prefsPath), before) << input;
    }
}

TEST_F(SaveInspectorTest, DecodeNamesWhatIsWrong) {
    std::string out;
    EXPECT_EQ(Decode(out), kSaveInspectorBadPreferences);  // no file

    test::WriteTextFile(prefsPath, "{broken");
    EXPECT_EQ(Decode(out), kSaveInspectorBadPreferences);
    // Without this the broken text would still be there when the next step opens the path.
    std::filesystem::remove(prefsPath);

    {
        engine::Preferences prefs(prefsPath);
        prefs.SetInt("SettingSE", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    // The file is readable here but has no THE_Data key, which gets a code of its own.
    EXPECT_EQ(Decode(out), kSaveInspectorNoRecord);

    {
        engine::Preferences prefs(prefsPath);
        prefs.SetString("THE_Data", "not an enciphered record");
        ASSERT_TRUE(prefs.Flush());
    }
    EXPECT_EQ(Decode(out), kSaveInspectorBadRecord);
    EXPECT_TRUE(out.empty());
}

TEST_F(SaveInspectorTest, EncodeLeavesADamagedFileAlone) {
    test::WriteTextFile(prefsPath, "{broken");
    EXPECT_EQ(Encode(R"({"gold":1})"), kSaveInspectorBadPreferences);
    EXPECT_EQ(test::ReadTextFile(prefsPath), "{broken");
}

}  // namespace
}  // namespace vf
