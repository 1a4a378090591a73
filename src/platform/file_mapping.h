#pragma once
// A regular file mapped into memory, read-only. Its pages are the system's
// file cache itself: nothing is copied and no fresh memory is taken, which on
// a machine that hands freed memory back to its host saves more time than
// the reading of the file costs.
//
// The file must not shrink while it is mapped: touching a page that lies
// beyond its new end raises SIGBUS (so does a disk that fails under it).
// A program that maps files it does not own says with EndProgramOnLostMappedBytes
// how it ends then.

#include <cstddef>
#include <string_view>

namespace velomar {

class TFileMapping {
public:
    TFileMapping() = default;
    ~TFileMapping();
    TFileMapping(TFileMapping&& other) noexcept;
    TFileMapping& operator=(TFileMapping&& other) noexcept;
    TFileMapping(const TFileMapping&) = delete;
    TFileMapping& operator=(const TFileMapping&) = delete;

    // Maps the first Size bytes of the open file Fd; false when the file
    // cannot be mapped (a pipe, a device, a file system without mappings).
    // The mapping keeps the file open (ReadBeside).
    bool Map(int fd, std::size_t size);
    void Release();
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Copies bytes From to From + Size of the file into Into, read from the
    // file (the system's file cache) rather than through the mapping, whose
    // pages stay untouched; false when the file no longer holds them all.
    bool ReadBeside(std::size_t from, char* into, std::size_t size) const;

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    int slot_ = -1;  // where the mapping is noted for the SIGBUS handler
    int fd_ = -1;    // the file, open while it is mapped
};

// From now on a SIGBUS on the bytes of a file mapping writes Message to
// standard error and ends the program with exit code 2. Any other SIGBUS
// ends it as before.
void EndProgramOnLostMappedBytes(std::string_view message);

}  // namespace velomar
