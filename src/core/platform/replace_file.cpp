#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace velomar {

bool WriteAllBytes(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string FollowLinks(std::string name) {
    namespace fs = std::filesystem;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(name, ec)) break;
        const fs::path next = fs::read_symlink(name, ec);
        if (ec) break;
        name = (next.is_absolute() ? next : fs::path(name).parent_path() / next).string();
    }
    return name;
}

int ReplaceFile(const std::string& fileName, const std::function<bool(int fd)>& writeContent) {
    if (fileName.empty()) return ENOENT;
    const std::string target = FollowLinks(fileName);
    // Only a regular file is replaced: never a folder, a FIFO or a device.
    struct stat before {};
    if (::stat(target.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        return S_ISDIR(before.st_mode) ? EISDIR : EINVAL;
    }

    // A fresh file beside the target, so the rename below stays on one file system.
    static unsigned counter = 0;
    std::string tempName;
    int fd = -1;
    int openErr = EEXIST;
    for (int attempt = 0; attempt < 100 && fd < 0 && openErr == EEXIST; ++attempt) {
        tempName = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) openErr = errno;
    }
    if (fd < 0) return openErr;

    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)::fchmod(fd, st.st_mode & 07777);

    bool ok = writeContent(fd) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tempName.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tempName.c_str());
        return err != 0 ? err : EIO;
    }

    // Make the rename itself durable; a failure here loses nothing already written.
    const std::filesystem::path dir = std::filesystem::path(target).parent_path();
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return 0;
}

}  // namespace velomar
