#include "platform/replace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/cp1252.h"
#include "platform/errors.h"

namespace velomar {

// ---- Temporary files a signal may have to remove ------------------------------

namespace {

// The names live in a fixed table, so that a signal handler reads them
// without allocating or locking. A slot is free, being filled, live (its file
// may exist), or taken over by RemoveTemporaryFiles, after which its owner
// leaves it alone: the program is ending.
enum : int { kFree = 0, kFilling = 1, kLive = 2, kRemoving = 3 };

struct TTemporarySlot {
    std::atomic<int> State{kFree};
    char Name[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kTemporarySlots = 16;
TTemporarySlot temporarySlots[kTemporarySlots];

// The slot now holding Name, or -1 (the table full, the name too long: the
// file is then made all the same, just not removed by a signal).
int RegisterTemporary(const std::string& name) {
    if (name.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kTemporarySlots; ++i) {
        TTemporarySlot& slot = temporarySlots[i];
        int expected = kFree;
        if (!slot.State.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(slot.Name, name.c_str(), name.size() + 1);
        slot.State.store(kLive);
        return i;
    }
    return -1;
}

void ReleaseTemporary(int slot) {
    if (slot < 0) return;
    int expected = kLive;
    temporarySlots[slot].State.compare_exchange_strong(expected, kFree);
}

// A temporary file from its creation on: removed and released when it goes
// out of scope, unless it has been renamed into place.
class TTemporaryFile {
public:
    TTemporaryFile() = default;
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    ~TTemporaryFile() {
        CloseFile();
        if (created_) ::unlink(name_.c_str());
        ReleaseTemporary(slot_);
    }

    // Makes a new file of Name; answers 0 or the errno of the failure.
    int Create(std::string name) {
        ReleaseTemporary(slot_);
        name_ = std::move(name);
        // Registered before the file exists: a signal in between finds it.
        slot_ = RegisterTemporary(name_);
        fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            created_ = true;
            return 0;
        }
        const int err = errno;
        ReleaseTemporary(slot_);
        slot_ = -1;
        return err;
    }
    int Fd() const { return fd_; }
    const std::string& Name() const { return name_; }
    // Answers 0 or the errno of a failed close.
    int CloseFile() {
        if (fd_ < 0) return 0;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }
    // The file now lives under another name.
    void Renamed() {
        created_ = false;
        ReleaseTemporary(slot_);
        slot_ = -1;
    }

private:
    std::string name_;
    int fd_ = -1;
    int slot_ = -1;
    bool created_ = false;
};

}  // namespace

void RemoveTemporaryFiles() {
    for (TTemporarySlot& slot : temporarySlots) {
        int expected = kLive;
        if (slot.State.compare_exchange_strong(expected, kRemoving)) ::unlink(slot.Name);
    }
}

// ---- Writing ---------------------------------------------------------------------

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

namespace {

// 0 when the program may write the existing file Name of status St, else
// EACCES, or EROFS for a file system mounted read-only.
int WriteRightError(const std::string& name, const struct stat& st) {
    if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) return errno == EROFS ? EROFS : EACCES;
    // Root passes the system's test for every file.
    if (::geteuid() == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
    return 0;
}

// The replaced file's owner, group and access rights on its successor, as far
// as the system lets the program give them: a user may not give a file away,
// but may hand it to a group of its own.
void TakeOverOwnerAndMode(int fd, const struct stat& st) {
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
    (void)::fchmod(fd, st.st_mode & 07777);
}

}  // namespace

bool UserMayWrite(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && WriteRightError(name, st) == 0;
}

int ReplaceFile(const std::string& fileName, const std::function<bool(int fd)>& writeContent) {
    if (fileName.empty()) return ENOENT;
    const std::string target = FollowLinks(fileName);
    // Only a regular file is replaced: never a folder, a FIFO or a device, nor
    // a file the user may not write (replacing needs only the folder's right).
    struct stat before {};
    const bool exists = ::stat(target.c_str(), &before) == 0;
    if (exists && !S_ISREG(before.st_mode)) return S_ISDIR(before.st_mode) ? EISDIR : EINVAL;
    if (exists) {
        if (const int err = WriteRightError(target, before); err != 0) return err;
    }

    // A fresh file beside the target, so the rename below stays on one file system.
    static std::atomic<unsigned> counter = 0;
    TTemporaryFile temp;
    int openErr = EEXIST;
    for (int attempt = 0; attempt < 100 && openErr == EEXIST; ++attempt) {
        openErr = temp.Create(target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    }
    if (openErr != 0) return openErr;
    if (exists) TakeOverOwnerAndMode(temp.Fd(), before);

    // WriteContent may throw: the temporary file goes with TEMP all the same.
    bool ok = writeContent(temp.Fd()) && ::fsync(temp.Fd()) == 0;
    int err = errno;
    if (const int closeErr = temp.CloseFile(); closeErr != 0 && ok) {
        ok = false;
        err = closeErr;
    }
    if (ok && ::rename(temp.Name().c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) return err != 0 ? err : EIO;
    temp.Renamed();

    // Make the rename itself durable; a failure here loses nothing already written.
    const std::filesystem::path dir = std::filesystem::path(target).parent_path();
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return 0;
}

bool IsDeviceOrPipe(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

int WriteStraight(const std::string& fileName, const std::function<bool(int fd)>& writeContent) {
    // A FIFO waits here for its reader, as it should.
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    int err = 0;
    if (::fstat(fd, &st) != 0) {
        err = errno;
    } else if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        err = EINVAL;
    } else {
        try {
            if (!writeContent(fd)) err = errno != 0 ? errno : EIO;
        } catch (...) {
            ::close(fd);
            throw;
        }
    }
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

// ---- Why it failed -------------------------------------------------------------

namespace {

// A name as the messages quote it (Windows-1252).
std::string Quoted(const std::string& name) {
    std::string quoted(1, '"');
    quoted += Utf8ToCp1252(name);
    quoted += '"';
    return quoted;
}

std::string FolderOf(const std::string& fileName) {
    const std::string folder = std::filesystem::path(fileName).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The kind of a thing that is not a regular file.
const char* KindOf(mode_t mode) {
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "ein Ger\xE4t";
    if (S_ISFIFO(mode)) return "eine Pipe (FIFO)";
    if (S_ISSOCK(mode)) return "ein Socket";
    return "keine Datei";
}

}  // namespace

std::string WriteFailureReason(int err, const std::string& fileName) {
    const std::string target = FollowLinks(fileName);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    switch (err) {
    case EISDIR:
        return "Unter diesem Namen steht ein Ordner.";
    case EINVAL:
        if (exists && !S_ISREG(st.st_mode)) {
            return std::string("Das ist keine gew\xF6hnliche Datei, sondern ") + KindOf(st.st_mode) + ".";
        }
        break;
    case EACCES:
    case EPERM:
        if (exists && S_ISREG(st.st_mode) && !UserMayWrite(target)) return "Die Datei ist schreibgesch\xFCtzt.";
        return "Keine Berechtigung, im Ordner " + Quoted(FolderOf(target)) + " zu schreiben.";
    case EROFS:
        return "Der Datentr\xE4ger ist schreibgesch\xFCtzt.";
    case ENOENT:
        return "Der Ordner " + Quoted(FolderOf(target)) + " existiert nicht.";
    case ENOTDIR:
        return "Der Pfad " + Quoted(FolderOf(target)) + " f\xFChrt nicht zu einem Ordner.";
    case ENOSPC:
    case EDQUOT:
        return "Kein Platz mehr auf dem Datentr\xE4ger.";
    case ENAMETOOLONG:
        return "Der Dateiname ist zu lang.";
    case ELOOP:
        return "Der Name f\xFChrt \xFC" "ber zu viele symbolische Verkn\xFCpfungen.";
    default:
        break;
    }
    return WithFullStop(FileErrorText(err));
}

}  // namespace velomar
