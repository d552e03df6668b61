// The player record's JSON: a text that reads gives a record that is written and read back the same.
// Read key by key, any JSON object gives a record that does, and one without problems is what the
// whole-record reader gives.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/player_record.h"
#include "record_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    const auto record = vf::ReadPlayerRecord(json, vf::fuzz::kCharacterCount);
    if (record) vf::fuzz::CheckRecordRoundTrip(record.Value());

    const auto keys = vf::ReadPlayerRecordKeys(json, vf::fuzz::kCharacterCount);
    if (!keys) {
        FUZZ_CHECK(!record);
        return 0;
    }
    vf::fuzz::CheckRecordRoundTrip(keys.Value().record);
    FUZZ_CHECK(keys.Value().problems.empty() == record.HasValue());
    if (record) FUZZ_CHECK(keys.Value().record == record.Value());
    return 0;
}
