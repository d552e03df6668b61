#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vf {

// The password and salt of the save cipher. Records (and cloud copies) can be read only by
// builds that share both.
struct SaveCipherSettings {
    static constexpr std::size_t valSeedLength = 33;
    static constexpr std::size_t valSaltLength = 8;

    std::string_view password;  // `valSeedForValue`: 33 lowercase ASCII letters and digits
    std::array<std::uint8_t, valSaltLength> salt{};  // `valSaltByte1` ... `valSaltByte8`

    // The values this build was configured with.
    static SaveCipherSettings Default();
};

}  // namespace vf
