// A replay file: any bytes are read or refused with a message naming a byte; a replay that is read
// writes back to the same bytes, and its frames add up to the frames it claims.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/replay.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const vf::ReplayRead read = vf::ReadReplayAnyContent(bytes);
    if (!read.replay) {
        FUZZ_CHECK(read.error.rfind("byte ", 0) == 0);
        return 0;
    }
    FUZZ_CHECK(vf::EncodeReplay(*read.replay) == bytes);
    FUZZ_CHECK(vf::ReadReplay(bytes, read.replay->start.contentHash).replay.has_value());
    FUZZ_CHECK(!vf::ReadReplay(bytes, read.replay->start.contentHash + 1).replay.has_value());
    vf::ReplayReader reader(*read.replay);
    uint32_t frames = 0;
    for (vf::ReplayFrame f; reader.Next(f);) {
        FUZZ_CHECK(f.ticks > 0);
        ++frames;
    }
    FUZZ_CHECK(frames == read.replay->claim.frames);
    FUZZ_CHECK(reader.done());
    return 0;
}
