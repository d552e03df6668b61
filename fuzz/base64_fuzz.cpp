// Base64: whatever decodes re-encodes to the same text (the decoder is strict, so one text per
// byte string), and any bytes survive an encode and decode.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "data/base64.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto decoded = vf::Base64Decode(text)) {
        FUZZ_CHECK(vf::Base64Encode(*decoded) == text);
    }

    const std::span<const std::uint8_t> bytes(data, size);
    const std::string encoded = vf::Base64Encode(bytes);
    FUZZ_CHECK(encoded.size() % 4 == 0);
    const auto back = vf::Base64Decode(encoded);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(std::equal(back->begin(), back->end(), bytes.begin(), bytes.end()));
    return 0;
}
