#pragma once
// Writing a file so that a failure never leaves it half written.

#include <cstddef>
#include <functional>
#include <string>

namespace velomar {

// Writes all Size bytes to Fd. False with errno set on failure; a write that
// makes no progress counts as a full disk (ENOSPC).
bool WriteAllBytes(int fd, const void* data, std::size_t size);

// The file a chain of symbolic links ends at, whether that file exists or not.
std::string FollowLinks(std::string name);

// Writes FileName in one step: WriteContent fills a fresh file beside the target
// (answering false with errno set when it fails); the file is flushed to disk
// and renamed over the target, which keeps its access rights. A symbolic link
// stays a link: the file it names is replaced. A target that is there but is
// not a regular file (a folder, a FIFO, a device) is left alone: EISDIR or
// EINVAL. Answers 0, or the errno of the failure, in which case the target is
// as it was and no temporary file remains.
int ReplaceFile(const std::string& fileName, const std::function<bool(int fd)>& writeContent);

}  // namespace velomar
