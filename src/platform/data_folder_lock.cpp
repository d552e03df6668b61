#include "platform/data_folder_lock.h"

#include <cerrno>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#define VF_HAS_FLOCK 1
#endif

namespace vf::platform {

DataFolderLock::~DataFolderLock() {
#ifdef VF_HAS_FLOCK
    if (m_Fd >= 0) ::close(m_Fd);  // closing the file releases the lock
#endif
}

bool DataFolderLock::Acquire(const std::string& dataFolder, std::string& error) {
    if (held()) return true;
#ifdef VF_HAS_FLOCK
    const std::string path = dataFolder + "/" + valLockFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
        // A folder that cannot be written: an existing lock file can still be locked read-only,
        // and without one no other game can write there either, so the game starts unlocked.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return true;
    }
    if (fd < 0) {
        error = "cannot open the lock file '" + path + "': " + std::strerror(errno);
        return false;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        error = err == EWOULDBLOCK ? "the data folder '" + dataFolder + "' is in use by another vinefall"
                                   : "cannot lock '" + path + "': " + std::strerror(err);
        return false;
    }
    m_Fd = fd;
#else
    (void)dataFolder;
    (void)error;
    m_Fd = 0;  // the browser's storage belongs to one page
#endif
    return true;
}

}  // namespace vf::platform
