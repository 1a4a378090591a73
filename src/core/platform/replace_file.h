#pragma once
// Writing a file so that a failure never leaves it half written, and no
// temporary file outlives the program that made it.

#include <cstddef>
#include <functional>
#include <string>

namespace velomar {

// Writes all Size bytes to Fd. False with errno set on failure; a write that
// makes no progress counts as a full disk (ENOSPC).
bool WriteAllBytes(int fd, const void* data, std::size_t size);

// The file a chain of symbolic links ends at, whether that file exists or not.
std::string FollowLinks(std::string name);

// Whether the running program may write the existing file Name (links
// followed). For a user other than root the system answers (access control
// lists included). Root may write any file, but a file without a single write
// bit is one that somebody made read-only on purpose: root leaves it alone
// too. False also when Name cannot be looked at.
bool UserMayWrite(const std::string& name);

// Writes FileName in one step: WriteContent fills a fresh file beside the target
// (answering false with errno set when it fails); the file is flushed to disk
// and renamed over the target, which keeps its access rights and, where the
// system allows it, its owner and group. A symbolic link stays a link: the file
// it names is replaced. A target that is there but is not a regular file (a
// folder, a FIFO, a device) is left alone: EISDIR or EINVAL; so is one the
// user may not write (UserMayWrite): EACCES. Answers 0, or the errno of the
// failure, in which case the target is as it was and no temporary file remains
// (also when WriteContent throws, or the program is ended meanwhile by a signal
// whose handler calls RemoveTemporaryFiles).
int ReplaceFile(const std::string& fileName, const std::function<bool(int fd)>& writeContent);

// Writes into a character device or a FIFO (a terminal, /dev/null, a pipe)
// as it is: opened for writing, neither created nor replaced. EINVAL for
// anything else. Answers 0 or the errno of the failure.
int WriteStraight(const std::string& fileName, const std::function<bool(int fd)>& writeContent);
// True when Name is a character device or a FIFO (links followed).
bool IsDeviceOrPipe(const std::string& name);

// Removes the temporary files that ReplaceFile is filling at this moment.
// Async-signal-safe: a signal handler that ends the program calls it.
void RemoveTemporaryFiles();

// Why writing FileName failed with Err, as one German sentence that ends in a
// full stop (Windows-1252): the folder that is missing or may not be written
// into, the file that is read-only, a folder or device in the file's place, a
// full disk. Looks at the file system again to tell the causes of EACCES apart.
std::string WriteFailureReason(int err, const std::string& fileName);

}  // namespace velomar
