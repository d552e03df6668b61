// UTF-8 and UTF-16 conversions of the save data: every result is well formed, repairing is
// idempotent and leaves valid text alone, and the conversions agree with each other.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/utf.h"
#include "engine/utf8.h"
#include "fuzz_check.h"

namespace {

bool HasLoneSurrogate(std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return true;
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string repaired = vf::RepairUtf8(bytes);
    FUZZ_CHECK(engine::IsValidUtf8(repaired));
    FUZZ_CHECK(vf::RepairUtf8(repaired) == repaired);
    if (engine::IsValidUtf8(bytes)) FUZZ_CHECK(repaired == bytes);

    const std::u16string units = vf::Utf8ToUtf16(bytes);
    FUZZ_CHECK(!HasLoneSurrogate(units));
    FUZZ_CHECK(vf::Utf16ToUtf8(units) == repaired);

    // The same bytes read as UTF-16 code units, lone surrogates included.
    std::u16string raw(size / 2, u'\0');
    for (std::size_t i = 0; i < raw.size(); ++i) {
        raw[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    const std::string narrow = vf::Utf16ToUtf8(raw);
    FUZZ_CHECK(engine::IsValidUtf8(narrow));
    if (!HasLoneSurrogate(raw)) FUZZ_CHECK(vf::Utf8ToUtf16(narrow) == raw);
    return 0;
}
