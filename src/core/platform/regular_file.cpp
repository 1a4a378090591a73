#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/cp1252.h"
#include "platform/errors.h"

namespace velomar {
namespace {

TFileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return TFileKind::Regular;
    return S_ISDIR(mode) ? TFileKind::Folder : TFileKind::Other;
}

}  // namespace

TFileKind FileKindOf(const std::string& fileName) {
    struct stat st {};
    if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0) return TFileKind::Missing;
    return KindOf(st.st_mode);
}

std::string NotAFileMessage(const std::string& fileName, TFileKind kind) {
    return FormatMessage(kind == TFileKind::Folder ? msg::IsAFolder : msg::NotAFile, FileNameToCp1252(fileName));
}

void RaiseNotAFile(const std::string& fileName, TFileKind kind) {
    throw EInOutError(NotAFileMessage(fileName, kind), kind == TFileKind::Folder ? EISDIR : EINVAL);
}

TRegularFile::TRegularFile(const std::string& fileName) {
    if (fileName.empty() || fileName.find('\0') != std::string::npos) RaiseFileError(EINVAL);
    // By the name first: a device is not even opened (opening a serial port
    // already sets its lines). A name that cannot be looked up gets the
    // answer of the open below.
    TFileKind kind = FileKindOf(fileName);
    if (kind == TFileKind::Folder || kind == TFileKind::Other) RaiseNotAFile(fileName, kind);
    // Without waiting, should a FIFO have taken the file's place since.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A socket cannot be opened at all (ENXIO): it is no file either.
        if (error == ENXIO && FileKindOf(fileName) == TFileKind::Other) RaiseNotAFile(fileName, TFileKind::Other);
        RaiseFileError(error);
    }
    // Closed again unless all is well.
    TRegularFile opened;
    opened.fd_ = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) RaiseFileError(errno);
    kind = KindOf(st.st_mode);
    if (kind != TFileKind::Regular) RaiseNotAFile(fileName, kind);
    // Reads of a regular file wait for the disk as they always do.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = std::exchange(opened.fd_, -1);
    size_ = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

TRegularFile::~TRegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

TRegularFile::TRegularFile(TRegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)) {}

std::string TRegularFile::ReadAll(std::size_t maxBytes) const {
    std::string bytes;
    bytes.reserve(std::min(size_, maxBytes));
    char block[1 << 16];
    off_t offset = 0;
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof block, maxBytes - bytes.size());
        const ssize_t got = ::pread(fd_, block, want, offset);
        if (got < 0) {
            if (errno == EINTR) continue;
            RaiseFileError(errno);
        }
        if (got == 0) break;
        bytes.append(block, static_cast<std::size_t>(got));
        offset += got;
    }
    return bytes;
}

}  // namespace velomar
