#pragma once

#include <optional>
#include <string>

namespace engine {

// The bytes of the file at `path`; none when it cannot be opened or a read fails part way (a
// folder where the file should be, an I/O error). Never throws for what stands at the path.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace engine
