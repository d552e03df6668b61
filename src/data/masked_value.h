#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace vf {

// The masking cores of `HighSecureInt` and `HighSecureString`. The plain value never sits
// in a field: a value is stored XOR a mask. Masks are drawn by the owner from the ranges
// below and passed in, so the cores hold no random source and no timer.

// Holds an int as `m_XORInt` (mask) and `m_DataInt` (value XOR mask).
class MaskedInt {
public:
    // Masks are uniform in [valMaskLowest, valMaskEnd): the upper end is excluded.
    static constexpr std::int32_t valMaskLowest = std::numeric_limits<std::int32_t>::min();
    static constexpr std::int32_t valMaskEnd = std::numeric_limits<std::int32_t>::max();

    std::int32_t GetInt() const { return m_XORInt ^ m_DataInt; }
    void SetInt(std::int32_t data, std::int32_t mask);
    // Stores the same value again under `mask`.
    void Remask(std::int32_t mask) { SetInt(GetInt(), mask); }

    std::int32_t MaskField() const { return m_XORInt; }
    std::int32_t DataField() const { return m_DataInt; }

private:
    std::int32_t m_XORInt = 0;
    std::int32_t m_DataInt = 0;
};

// Holds a text (UTF-16) with every code unit XOR one 16-bit mask; also a float through its
// general decimal text, so a float comes back rounded to 7 significant digits.
class MaskedText {
public:
    // Masks are uniform in [0, valMaskEnd): the upper end is excluded.
    static constexpr std::int32_t valMaskEnd = 65535;

    std::u16string GetString() const;
    void SetString(std::u16string_view data, char16_t mask);
    // Stores the same text again under `mask`, in place (no allocation).
    void Remask(char16_t mask);

    // `GetString()` parsed as a decimal float; 0 when it does not parse (the empty text too).
    float GetFloat() const;
    // Stores `data` as its general decimal text: at most 7 significant digits, the exponent
    // form for very large or very small values.
    void SetFloat(float data, char16_t mask);

    char16_t MaskField() const { return m_XorChar; }
    const std::u16string& DataField() const { return m_DataString; }

private:
    char16_t m_XorChar = 0;
    std::u16string m_DataString;
};

// The general decimal text of a float with at most `significantDigits` significant digits
// ("0", "12.5", "1e+10"), independent of the locale, and its reverse (the whole text must
// be a number).
std::string FormatGeneralFloat(float value, int significantDigits = 7);
bool ParseGeneralFloat(std::string_view text, float& value);

}  // namespace vf
