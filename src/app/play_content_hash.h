#pragma once

#include <cstdint>
#include <string>

namespace vf {

// What a replay is made against: the bytes of every data file that decides play (trap patterns,
// difficulty table, shaft layout, characters' templates) and the run's built-in tuning. Two builds
// with the same hash play a replay alike; a missing file counts as empty.
uint64_t PlayContentHash(const std::string& assetsDir);

}  // namespace vf
