/*
 * Tells when a log has reached its size limit and renames it out of the way.
 */
#include "platform/log_file.h"

#include <filesystem>
#include <system_error>

namespace vf::platform {

bool LogIsFull(const std::string& path, std::uintmax_t limitBytes) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A size that cannot be read, as for a log not yet written, counts as not full.
    return !ec && size >= limitBytes;
}

bool MoveLogAsideWhenFull(const std::string& path, std::uintmax_t limitBytes) {
    if (!LogIsFull(path, limitBytes)) return true;
    std::error_code ec;
    std::filesystem::rename(path, path + ".1", ec);
    return !ec;
}

}  // namespace vf::platform
