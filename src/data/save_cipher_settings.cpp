/*
 * Turns the build's password and salt macros into a settings value. Their length and characters
 * are checked at compile time, so a badly configured build stops there and Default() needs no
 * checks of its own.
 */
#include "data/save_cipher_settings.h"

#include <algorithm>

namespace vf {
namespace {

// The only place that reads the build's cipher settings.
constexpr std::string_view valSeedForValue = VF_SAVE_PASSWORD;
constexpr std::uint8_t kSaltBytes[] = {VF_SAVE_SALT_BYTES};

constexpr bool IsSeedCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

static_assert(valSeedForValue.size() == SaveCipherSettings::valSeedLength,
              "VF_SAVE_PASSWORD must be exactly 33 characters");
static_assert(std::all_of(valSeedForValue.begin(), valSeedForValue.end(), IsSeedCharacter),
              "VF_SAVE_PASSWORD may hold only lowercase ASCII letters and digits");
static_assert(std::size(kSaltBytes) == SaveCipherSettings::valSaltLength,
              "VF_SAVE_SALT must list exactly 8 bytes");

}  // namespace

SaveCipherSettings SaveCipherSettings::Default() {
    SaveCipherSettings settings;
    // This copies only a view; the characters have static storage, so the settings may be copied
    // and kept freely.
    settings.password = valSeedForValue;
    std::copy(std::begin(kSaltBytes), std::end(kSaltBytes), settings.salt.begin());
    return settings;
}

}  // namespace vf
