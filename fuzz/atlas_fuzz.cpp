// The atlas description: every frame kept lies inside the image, and names are unique.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "engine/atlas_format.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::AtlasParseResult result = engine::ParseAtlas(text, "atlas.json");
    // A refused text must leave no frames behind and must give at least one error as the reason.
    if (!result.ok) {
        FUZZ_CHECK(result.atlas.frames.empty());
        FUZZ_CHECK(!result.errors.empty());
        return 0;
    }
    const engine::AtlasDesc& atlas = result.atlas;
    FUZZ_CHECK(!atlas.image.empty() && atlas.width > 0 && atlas.height > 0);
    std::set<std::string> names;
    for (const engine::AtlasFrameDesc& frame : atlas.frames) {
        FUZZ_CHECK(names.insert(frame.name).second);
        const engine::RectI& r = frame.source;
        FUZZ_CHECK(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0);
        // The sums are made in 64 bits: x = 2147483647 with w = 1 would overflow a 32-bit int
        // before the comparison could reject it.
        FUZZ_CHECK(std::int64_t{r.x} + r.w <= atlas.width && std::int64_t{r.y} + r.h <= atlas.height);
    }
    // An accepted atlas may carry errors too, and each must start with the name given to
    // ParseAtlas.
    for (const std::string& error : result.errors) FUZZ_CHECK(error.starts_with("atlas.json"));
    return 0;
}
