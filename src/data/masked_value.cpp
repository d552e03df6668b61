/*
 * Stores values XORed with a mask and gets them back by applying the same mask again. A float
 * travels as decimal text, so it shares the text's masking, and the two free functions at the end
 * convert between float and text.
 */
#include "data/masked_value.h"

#include <array>
#include <charconv>

namespace vf {

void MaskedInt::SetInt(std::int32_t data, std::int32_t mask) {
    m_XORInt = mask;
    m_DataInt = data ^ mask;
}

std::u16string MaskedText::GetString() const {
    std::u16string out(m_DataString);
    for (char16_t& unit : out) unit = static_cast<char16_t>(unit ^ m_XorChar);
    return out;
}

void MaskedText::SetString(std::u16string_view data, char16_t mask) {
    m_XorChar = mask;
    m_DataString.assign(data);
    for (char16_t& unit : m_DataString) unit = static_cast<char16_t>(unit ^ mask);
}

void MaskedText::Remask(char16_t mask) {
    // Applies the old and the new mask in one XOR, so the plain unit is never written back. With
    // old mask 0x41 and new mask 0x13 the change is 0x52.
    const auto change = static_cast<char16_t>(m_XorChar ^ mask);
    for (char16_t& unit : m_DataString) unit = static_cast<char16_t>(unit ^ change);
    m_XorChar = mask;
}

float MaskedText::GetFloat() const {
    std::array<char, 64> ascii{};
    // A text of exactly 64 units still fits, because the parser gets an explicit length and needs
    // no terminator.
    if (m_DataString.size() > ascii.size()) return 0.0f;
    for (std::size_t i = 0; i < m_DataString.size(); ++i) {
        const auto unit = static_cast<char16_t>(m_DataString[i] ^ m_XorChar);
        if (unit > 0x7F) return 0.0f;
        ascii[i] = static_cast<char>(unit);
    }
    float value = 0.0f;
    return ParseGeneralFloat(std::string_view(ascii.data(), m_DataString.size()), value) ? value : 0.0f;
}

void MaskedText::SetFloat(float data, char16_t mask) {
    const std::string text = FormatGeneralFloat(data);
    SetString(std::u16string(text.begin(), text.end()), mask);
}

std::string FormatGeneralFloat(float value, int significantDigits) {
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::general, significantDigits);
    return ec == std::errc{} ? std::string(buffer.data(), end) : std::string("0");
}

bool ParseGeneralFloat(std::string_view text, float& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    float parsed = 0.0f;
    const auto [end, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
    // Comparing end with last refuses a number followed by other text, such as "12x"; value is
    // then left as it was.
    if (ec != std::errc{} || end != last || first == last) return false;
    value = parsed;
    return true;
}

}  // namespace vf
