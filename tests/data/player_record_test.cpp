/*
 * Pins down the JSON text of a player record in both directions. The writer's output is compared
 * letter by letter, then fed back through the reader. ReadPlayerRecordKeys() reads key by key and
 * returns a usable record with a list of problems, whereas ReadPlayerRecord() refuses the whole
 * text if one key is bad. The last test sends a record through the save cipher as well.
 */
#include "data/player_record.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

#include "data/save_cipher.h"

namespace vf {
namespace {

// Size of the character table the reader is told about; it decides how far ownership is padded,
// here to "ynnn".
constexpr std::size_t kCharacters = 4;

TEST(PlayerRecordWrite, FreshRecordIsExact) {
    EXPECT_EQ(WritePlayerRecord(PlayerRecord::Fresh(kCharacters)),
              R"({"gold":0,"highscore":0,"CharacterSkinSelect":0,"CharacterSkinHave":"ynnn"})");
    EXPECT_EQ(WritePlayerRecord(PlayerRecord::Fresh(1)),
              R"({"gold":0,"highscore":0,"CharacterSkinSelect":0,"CharacterSkinHave":"y"})");
}

TEST(PlayerRecordWrite, WritesEveryFieldInKeyOrder) {
    PlayerRecord record;
    // 2147483648 does not fit an int, so the minimum is built by subtraction. The writer puts
    // negative gold out as it is, although the reader below reports it.
    record.gold = -2147483647 - 1;
    record.highScore = 1234.5f;
    record.characterSkinSelect = 3;
    record.characterSkinHave = u"ynyy";
    EXPECT_EQ(
        WritePlayerRecord(record),
        R"({"gold":-2147483648,"highscore":1234.5,"CharacterSkinSelect":3,"CharacterSkinHave":"ynyy"})");
}

TEST(PlayerRecordWrite, HighScoreUsesSevenDigitsUnlessNineAreNeeded) {
    // Seven digits are used when they read back to the same float. The next float after 1 would
    // collapse to 1 and therefore needs nine.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},
        {12.5f, "12.5"},
        {100.0f, "100"},
        {0.1f, "0.1"},
        {-3.25f, "-3.25"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},    // 7 digits read back as 16777220
        {123456.789f, "123456.789"},  // 7 digits read back as 123456.8
        {std::nextafter(1.0f, 2.0f), "1.00000012"},
        {1e10f, "1e+10"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatRecordFloat(value), text) << text;
}

TEST(PlayerRecordWrite, HighScoreAlwaysReadsBackToTheSameFloat) {
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937 random(20261222);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t pattern = bits(random);
        float value = 0.0f;
        // Copying the bits reaches all kinds of floats, including tiny and huge ones that a plain
        // numeric range would rarely hit.
        std::memcpy(&value, &pattern, sizeof value);
        // NaN never equals itself and JSON cannot spell infinity, so both are left to the next
        // test.
        if (!std::isfinite(value)) continue;
        const std::string text = FormatRecordFloat(value);
        float back = 0.0f;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
        // Parsing must also consume the whole text; otherwise a valid number followed by stray
        // characters would pass.
        ASSERT_TRUE(ec == std::errc{} && end == text.data() + text.size()) << text;
        ASSERT_EQ(back, value) << text;
    }
}

TEST(PlayerRecordWrite, NonFiniteHighScoreStillMakesValidJson) {
    for (const float value : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()}) {
        PlayerRecord record = PlayerRecord::Fresh(kCharacters);
        record.highScore = value;
        // Only readability is required here, not a particular value in place of the non-finite
        // one.
        EXPECT_TRUE(ReadPlayerRecord(WritePlayerRecord(record), kCharacters)) << value;
    }
}

TEST(PlayerRecordRead, RoundTripsWrittenRecords) {
    PlayerRecord odd = PlayerRecord::Fresh(kCharacters);
    odd.characterSkinHave = u"y\"\\\n";  // characters that need escaping are kept too
    PlayerRecord korean = PlayerRecord::Fresh(kCharacters);
    // The last character takes two code units, so this text is four units long like the others.
    // The reader has nothing to pad, and full equality can hold.
    korean.characterSkinHave = u"y\uC548\U0001F600";
    PlayerRecord rich;
    rich.gold = 2147483647;
    rich.highScore = 123456.789f;
    rich.characterSkinSelect = 2;
    rich.characterSkinHave = u"ynyn";
    for (const PlayerRecord& record : {PlayerRecord::Fresh(kCharacters), odd, korean, rich}) {
        const auto back = ReadPlayerRecord(WritePlayerRecord(record), kCharacters);
        ASSERT_TRUE(back) << WritePlayerRecord(record);
        EXPECT_EQ(back.Value(), record) << WritePlayerRecord(record);
    }
}

TEST(PlayerRecordRead, FillsAbsentKeysWithDefaultsAndKeepsOwnershipBeyondTheTable) {
    struct Case {
        const char* json;
        std::int32_t gold;
        float highScore;
        std::int32_t select;
        std::u16string have;
    };
    // An absent ownership key gives the fresh "ynnn", but an empty one is padded to "nnnn". Short
    // texts are filled with n, longer ones keep their extra entries, and letters other than y and
    // n pass unchanged. Unknown keys are ignored.
    const Case cases[] = {
        {R"({})", 0, 0.0f, 0, u"ynnn"},
        {R"({"gold":12,"highscore":0,"CharacterSkinSelect":1})", 12, 0.0f, 1, u"ynnn"},
        {R"({"highscore":12.5,"CharacterSkinHave":"yy"})", 0, 12.5f, 0, u"yynn"},
        {R"({"CharacterSkinHave":"nyyyyy"})", 0, 0.0f, 0, u"nyyyyy"},
        {R"({"CharacterSkinHave":""})", 0, 0.0f, 0, u"nnnn"},
        {R"({"CharacterSkinHave":"yxY"})", 0, 0.0f, 0, u"yxYn"},
        {R"({"highscore":7})", 0, 7.0f, 0, u"ynnn"},
        {R"({"highscore":1.5e2})", 0, 150.0f, 0, u"ynnn"},
        {R"({"gold":2147483647,"CharacterSkinSelect":-1})", 2147483647, 0.0f, -1, u"ynnn"},
        {R"({"version":3,"gold":5,"extra":{"a":[1,2]}})", 5, 0.0f, 0, u"ynnn"},
        {" {\"gold\" : 9}\n", 9, 0.0f, 0, u"ynnn"},
    };
    for (const auto& c : cases) {
        const auto record = ReadPlayerRecord(c.json, kCharacters);
        ASSERT_TRUE(record) << c.json << ": " << record.Error().detail;
        EXPECT_EQ(record.Value().gold, c.gold) << c.json;
        EXPECT_EQ(record.Value().highScore, c.highScore) << c.json;
        EXPECT_EQ(record.Value().characterSkinSelect, c.select) << c.json;
        EXPECT_EQ(record.Value().characterSkinHave, c.have) << c.json;
    }
}

TEST(PlayerRecordRead, AFreshRecordOwnsTheFirstCharacterWhateverTheTable) {
    // Even a table without characters gives one owned entry, so the first character is owned
    // whatever the size.
    EXPECT_EQ(PlayerRecord::Fresh(0).characterSkinHave, u"y");
    EXPECT_EQ(PlayerRecord::Fresh(3).characterSkinHave, u"ynn");
    EXPECT_EQ(ReadPlayerRecord(R"({"gold":5})", 0).Value().characterSkinHave, u"y");
}

// One key that does not read costs that key alone; numbers beyond 32 bits never wrap.
TEST(PlayerRecordRead, ABadKeyKeepsItsDefaultAndTheOtherKeysRead) {
    struct Case {
        const char* name;
        const char* json;
        std::int32_t gold;
        std::int32_t select;
        std::u16string have;
        // Each case breaks exactly one key; the other expected fields show that its neighbours
        // were still read.
        const char* badKey;
        RecordErrorCode code;
    };
    // The replacement depends on the fault. Gold of a wrong type becomes 0, gold that is too large
    // stops at 2147483647, and negative gold becomes 0. An oversized selection returns to 0.
    // Cutting 2^32 + 5 down to 32 bits would give 5, which these cases rule out.
    const Case cases[] = {
        {"gold as a decimal", R"({"gold":12.0,"CharacterSkinSelect":2,"CharacterSkinHave":"yy"})", 0, 2,
         u"yynn", "gold", RecordErrorCode::WrongType},
        {"ownership as a number", R"({"gold":7,"CharacterSkinHave":5})", 7, 0, u"ynnn", "CharacterSkinHave",
         RecordErrorCode::WrongType},
        {"gold at 2^31", R"({"gold":2147483648,"CharacterSkinHave":"yy"})", 2147483647, 0, u"yynn", "gold",
         RecordErrorCode::OutOfRange},
        {"gold at 2^32 + 5", R"({"gold":4294967301})", 2147483647, 0, u"ynnn", "gold",
         RecordErrorCode::OutOfRange},
        {"gold at 2^63", R"({"gold":9223372036854775808})", 2147483647, 0, u"ynnn", "gold",
         RecordErrorCode::OutOfRange},
        {"negative gold", R"({"gold":-5,"CharacterSkinSelect":1})", 0, 1, u"ynnn", "gold",
         RecordErrorCode::OutOfRange},
        {"selection at 2^32 + 1", R"({"gold":3,"CharacterSkinSelect":4294967297})", 3, 0, u"ynnn",
         "CharacterSkinSelect", RecordErrorCode::OutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ReadPlayerRecordKeys(c.json, kCharacters);
        // Bad keys do not make this call fail; they are listed in problems beside the record.
        ASSERT_TRUE(read);
        EXPECT_EQ(read.Value().record.gold, c.gold);
        EXPECT_EQ(read.Value().record.characterSkinSelect, c.select);
        EXPECT_EQ(read.Value().record.characterSkinHave, c.have);
        // Must stop the test on a wrong count, because the next lines read the first entry.
        ASSERT_EQ(read.Value().problems.size(), 1u);
        EXPECT_EQ(read.Value().problems[0].key, c.badKey);
        EXPECT_EQ(read.Value().problems[0].code, c.code);
        EXPECT_FALSE(ReadPlayerRecord(c.json, kCharacters)) << "the strict reader refuses it";
    }
}

TEST(PlayerRecordRead, ReportsGarbageNamingTheKey) {
    // Faults of the document as a whole carry an empty key, faults of a value name theirs. The
    // byte 0xFF is not valid UTF-8 and so counts as not being JSON. The value -3.4028236e38 lies
    // just past the largest float, about 3.4028235e38 in size.
    const std::tuple<const char*, RecordErrorCode, const char*> cases[] = {
        {"", RecordErrorCode::NotJson, ""},
        {"garbage", RecordErrorCode::NotJson, ""},
        {R"({"gold":1)", RecordErrorCode::NotJson, ""},
        {"{\"CharacterSkinHave\":\"y\xFF\"}", RecordErrorCode::NotJson, ""},
        {"[1,2]", RecordErrorCode::NotAnObject, ""},
        {"12", RecordErrorCode::NotAnObject, ""},
        {R"({"gold":"12"})", RecordErrorCode::WrongType, "gold"},
        {R"({"gold":1.5})", RecordErrorCode::WrongType, "gold"},
        {R"({"gold":null})", RecordErrorCode::WrongType, "gold"},
        {R"({"highscore":"12.5"})", RecordErrorCode::WrongType, "highscore"},
        {R"({"highscore":1e39})", RecordErrorCode::OutOfRange, "highscore"},
        {R"({"highscore":-3.4028236e38})", RecordErrorCode::OutOfRange, "highscore"},
        {R"({"CharacterSkinSelect":true})", RecordErrorCode::WrongType, "CharacterSkinSelect"},
        {R"({"CharacterSkinHave":["y","n"]})", RecordErrorCode::WrongType, "CharacterSkinHave"},
    };
    for (const auto& [json, code, key] : cases) {
        const auto record = ReadPlayerRecord(json, kCharacters);
        ASSERT_FALSE(record) << json;
        EXPECT_EQ(record.Error().code, code) << json;
        EXPECT_EQ(record.Error().key, key) << json;
    }
}

TEST(PlayerRecord, SurvivesTheSaveCipher) {
    const std::array<std::uint8_t, 8> salt = {9, 8, 7, 6, 5, 4, 3, 2};
    SaveCipher cipher{"a1b2c3d4e5f6g7h8i9j0k1l2m3n4o5p6q", salt};
    PlayerRecord record = PlayerRecord::Fresh(kCharacters);
    record.gold = 420;
    // 87.125 is exact in binary and short in decimal, so the comparison at the end needs no
    // tolerance.
    record.highScore = 87.125f;
    record.characterSkinHave = u"yyny";
    // Encrypts and decrypts with the same cipher object, so key and salt match on both sides.
    const auto plain = cipher.AESDecrypt(cipher.AESEncrypt(WritePlayerRecord(record)));
    ASSERT_TRUE(plain);
    const auto back = ReadPlayerRecord(plain.Value(), kCharacters);
    ASSERT_TRUE(back);
    EXPECT_EQ(back.Value(), record);
}

}  // namespace
}  // namespace vf
