#pragma once

#include <cstdint>
#include <string>

namespace vf::platform {

// The logs of the data folder are only ever appended to; each is kept within a size. Called
// before a log is opened for appending: a log that has grown to `limitBytes` is moved to
// "<log>.1", over the one moved there before, so that the next line begins a new log. False when
// a full log could not be moved (the caller appends to it all the same).
bool MoveLogAsideWhenFull(const std::string& path, std::uintmax_t limitBytes);

// True when the log at `path` has reached `limitBytes`.
bool LogIsFull(const std::string& path, std::uintmax_t limitBytes);

}  // namespace vf::platform
