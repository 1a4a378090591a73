#pragma once
// A lock that programs sharing a file take while they read and write it: an
// flock(2) on a lock file of its own beside the file.

#include <chrono>
#include <string>

namespace velomar {

class TFileLock {
public:
    // Locks LockFileName (created when missing), waiting at most Patience for
    // another holder to let go. When the lock file cannot be made or the wait
    // runs out, the program goes on without the lock: Held() is false.
    explicit TFileLock(const std::string& lockFileName,
                       std::chrono::milliseconds patience = std::chrono::seconds(10));
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace velomar
