#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace velomar {

TFileLock::TFileLock(const std::string& lockFileName, std::chrono::milliseconds patience) {
    // The lock file stays: removing it would let two programs lock two different files.
    fd_ = ::open(lockFileName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    // One another user made: locking needs no right to write.
    if (fd_ < 0 && errno == EACCES) fd_ = ::open(lockFileName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        if (std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TFileLock::~TFileLock() {
    // Closing lets go of the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace velomar
