/*
 * Writes a file by filling and flushing a temporary one and then renaming it over the target.
 * WriteFileAtomically runs the steps in that order, which is what protects the old file: it is not
 * touched until the new bytes are complete. The platform branches supply WriteSynced and
 * SyncFolder with the same signatures, so the sequence itself is shared.
 */
#include "engine/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <fstream>
#else
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// Always returns false, so a failing step can report and return in one statement. The error number
// is a parameter because later calls can overwrite errno.
bool Fail(std::string* error, const std::string& what, const std::string& file, int err) {
    if (error != nullptr) *error = what + " '" + file + "': " + std::strerror(err);
    return false;
}

bool EnsureParentFolder(const fs::path& target, std::string* error) {
    const fs::path parent = target.parent_path();
    // A bare file name has no parent and lives in the current folder.
    if (parent.empty()) return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return Fail(error, "cannot create folder", parent.string(), ec.value());
    return true;
}

#ifdef _WIN32

// Windows has no folder sync; the stream is flushed and the rename replaces the old file.
bool WriteSynced(const std::string& file, std::string_view bytes, std::string* error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // A failed open also leaves the stream in a failed state, so this one test covers open, write
    // and flush.
    if (!out) return Fail(error, "cannot write", file, errno);
    return true;
}

bool SyncFolder(const fs::path&, std::string*) {
    return true;
}

#else

// write may take only part of the data: if 6 of 10 bytes go out, the loop goes on with the
// remaining 4. A call interrupted by a signal is retried.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool WriteSynced(const std::string& file, std::string_view bytes, std::string* error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create", file, errno);
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved before close, which can overwrite errno.
    const int err = errno;
    const bool closed = ::close(fd) == 0;
    if (!written) return Fail(error, "cannot write", file, err);
    // Some file systems report a delayed write error only at close.
    if (!closed) return Fail(error, "cannot close", file, errno);
    return true;
}

#ifdef __EMSCRIPTEN__

// In a browser the files live in memory and the page keeps the lasting ones in IndexedDB: syncing a
// folder asks the page to write it there (Module.persistFiles; without one nothing lasts anyway).
bool SyncFolder(const fs::path& folder, std::string*) {
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    // clang-format off
    EM_ASM({ if (Module.persistFiles) Module.persistFiles(UTF8ToString($0)); }, name.c_str());
    // clang-format on
    return true;
}

#else

bool SyncFolder(const fs::path& folder, std::string* error) {
    // An empty parent means the current folder, which needs a name to be opened.
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot open folder", name, errno);
    const bool synced = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!synced) return Fail(error, "cannot sync folder", name, err);
    return true;
}

#endif  // __EMSCRIPTEN__

#endif

}  // namespace

std::string TemporaryPathFor(const std::string& path) {
    return path + ".tmp";
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    const fs::path target(path);
    if (!EnsureParentFolder(target, error)) return false;
    const std::string temporary = TemporaryPathFor(path);
    if (!WriteSynced(temporary, bytes, error)) {
        // The clean-up has its own error code, so a failed removal does not hide the message of
        // the first failure.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Fail(error, "cannot replace", path, ec.value());
    }
    return SyncFolder(target.parent_path(), error);
}

}  // namespace engine
