/*
 * XORs an integer, or each code unit of a string, with a key that also undoes it.
 */
#include "data/xor_mask.h"

namespace vf {

std::int32_t XORSecureInt(std::int32_t number, std::int32_t key) {
    return number ^ key;
}

std::u16string XORSecureString(std::u16string_view text, char16_t key) {
    std::u16string out(text);
    for (char16_t& unit : out) unit = static_cast<char16_t>(unit ^ key);
    return out;
}

}  // namespace vf
