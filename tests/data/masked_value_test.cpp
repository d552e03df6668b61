/*
 * Tests the XOR masking and the holders built on it without an engine, passing every mask in
 * explicitly. A holder keeps a masked field and its mask; a getter combines the two, and Remask()
 * swaps the mask while the value stays. Floats are stored as masked text, so their rounding and
 * the parsing of odd texts are tested as well.
 */
#include "data/masked_value.h"

#include <gtest/gtest.h>

#include <limits>

#include "data/xor_mask.h"

namespace vf {
namespace {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

TEST(XORSecureInt, IsItsOwnInverse) {
    // Includes the extremes: a key of -1 flips every bit and turns the smallest integer into the
    // largest.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 0}, {-5, 0x12345678}, {kIntMin, -1}, {kIntMax, kIntMin}, {1250, valDefaultSecureIntKey}};
    for (const auto& [number, key] : cases) {
        EXPECT_EQ(XORSecureInt(number, key), number ^ key);
        EXPECT_EQ(XORSecureInt(XORSecureInt(number, key), key), number);
    }
}

TEST(XORSecureString, MasksEveryCodeUnitAndKeepsTheLength) {
    EXPECT_EQ(XORSecureString(u"", u'k'), u"");
    // 0x61 ^ 3 is 0x62 and the reverse, so the two letters trade places.
    EXPECT_EQ(XORSecureString(u"ab", char16_t{0x0003}), u"ba");
    // The last but one text is a surrogate pair: two code units, each masked on its own and both
    // counted in the length.
    const std::u16string texts[] = {u"12.5", u"\uC548\uB155", u"\u3053\u3093", u"\U0001F600", u"ynnn"};
    for (const auto& text : texts) {
        for (const char16_t key : {char16_t{0}, char16_t{0xFFFF}, valDefaultSecureStringKey}) {
            const std::u16string masked = XORSecureString(text, key);
            ASSERT_EQ(masked.size(), text.size());
            EXPECT_EQ(XORSecureString(masked, key), text);
        }
    }
}

TEST(MaskedInt, FreshHolderReadsZero) {
    const MaskedInt holder;
    EXPECT_EQ(holder.GetInt(), 0);
}

TEST(MaskedInt, KeepsTheValueThroughRemasksWhileTheStoredFieldChanges) {
    // Neighbouring masks must differ, also from the starting mask below, since the stored field
    // changes only when the mask does.
    const std::int32_t masks[] = {0x0F0F0F0F, -77, kIntMin, 0x7FFFFFFE, 1};
    for (const std::int32_t value : {-5, 0, kIntMin, kIntMax, 1250}) {
        MaskedInt holder;
        holder.SetInt(value, 0x5A5A5A5A);
        std::int32_t previousData = holder.DataField();
        for (const std::int32_t mask : masks) {
            holder.Remask(mask);
            EXPECT_EQ(holder.GetInt(), value);
            EXPECT_EQ(holder.MaskField(), mask);
            EXPECT_NE(holder.DataField(), previousData);
            previousData = holder.DataField();
        }
    }
}

TEST(MaskedInt, StoredFieldDiffersFromTheValueUnderANonZeroMask) {
    MaskedInt holder;
    holder.SetInt(1000, 0x1234);
    // 1000 is 0x03E8, and 0x03E8 ^ 0x1234 gives 0x11DC, so 4572 is stored.
    EXPECT_NE(holder.DataField(), 1000);
    EXPECT_EQ(holder.GetInt(), 1000);
}

TEST(MaskedText, FreshHolderReadsEmptyAndZero) {
    const MaskedText holder;
    EXPECT_EQ(holder.GetString(), u"");
    EXPECT_EQ(holder.GetFloat(), 0.0f);
}

TEST(MaskedText, TextsSurviveRemasks) {
    const std::u16string texts[] = {u"", u"12.5", u"\uC548\uB155\uD558\uC138\uC694",
                                    u"\u3053\u3093\u306B\u3061\u306F"};
    for (const auto& text : texts) {
        MaskedText holder;
        holder.SetString(text, char16_t{0x1357});
        EXPECT_EQ(holder.DataField().size(), text.size());
        // Going to mask 0 and away again must work like any other change.
        for (const char16_t mask : {char16_t{0}, char16_t{0xFFFE}, char16_t{42}}) {
            holder.Remask(mask);
            EXPECT_EQ(holder.GetString(), text);
            EXPECT_EQ(holder.MaskField(), mask);
        }
    }
}

TEST(MaskedText, ZeroMaskStoresTheValueAsItIs) {
    MaskedText holder;
    holder.SetString(u"ab", 0);
    EXPECT_EQ(holder.DataField(), u"ab");
    holder.Remask(1);
    // 0x61 ^ 1 is 0x60, the backtick, and 0x62 ^ 1 is 0x63, the letter c.
    EXPECT_EQ(holder.DataField(), u"`c");
}

TEST(MaskedText, FloatsComeBackRoundedToSevenDigits) {
    // 16777217 does not fit a float and is already 16777216 before it is stored; seven digits then
    // round it to 16777220.
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f},
        {12.5f, 12.5f},
        {-3.25f, -3.25f},
        {123.456789f, 123.4568f},
        {16777217.0f, 16777220.0f},
        {1e10f, 1e10f},
        {1.5e-5f, 1.5e-5f},
    };
    for (const auto& [stored, expected] : cases) {
        MaskedText holder;
        holder.SetFloat(stored, char16_t{0x2468});
        EXPECT_EQ(holder.GetFloat(), expected) << stored;
    }
}

TEST(MaskedText, TextThatIsNotANumberReadsZero) {
    // The whole text has to be a number: a leading space, a trailing letter or a decimal comma
    // makes it read as zero, not as the part that would parse.
    for (const char16_t* text : {u"", u"abc", u"12.5m", u" 1", u"\uC548", u"1,5"}) {
        MaskedText holder;
        holder.SetString(text, char16_t{7});
        EXPECT_EQ(holder.GetFloat(), 0.0f);
    }
}

TEST(FormatGeneralFloat, WritesShortLocaleFreeTexts) {
    // Trailing zeros are dropped, and very large or small values switch to an exponent of at least
    // two digits.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},      {12.5f, "12.5"},      {100.0f, "100"},
        {1e10f, "1e+10"}, {1.5e-5f, "1.5e-05"}, {-0.75f, "-0.75"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatGeneralFloat(value), text);
}

}  // namespace
}  // namespace vf
