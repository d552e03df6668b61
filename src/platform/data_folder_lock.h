#pragma once

#include <string>

namespace vf::platform {

// One process per data folder: an advisory lock on the file "vinefall.lock" in the folder, held
// from Acquire until the lock is destroyed (or the process ends, which releases it however it
// ends). A second game, or a tool that writes, finds the folder in use and stays out; tools that
// only read need no lock.
class DataFolderLock {
public:
    static constexpr const char* valLockFileName = "vinefall.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // True when this process now holds the folder. False with a message when another process
    // holds it, or the lock file cannot be opened.
    bool Acquire(const std::string& dataFolder, std::string& error);
    bool held() const { return m_Fd >= 0; }

private:
    int m_Fd = -1;
};

}  // namespace vf::platform
