// The player record's JSON: a text that reads gives a record that is written and read back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/player_record.h"
#include "record_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    const auto record = vf::ReadPlayerRecord(json, vf::fuzz::kCharacterCount);
    if (record) vf::fuzz::CheckRecordRoundTrip(record.Value());
    return 0;
}
