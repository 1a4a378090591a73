#pragma once
// A regular file mapped into memory, read-only. Its pages are the system's
// file cache itself: nothing is copied and no fresh memory is taken, which on
// a machine that hands freed memory back to its host saves more time than
// the reading of the file costs. A reader done with a stretch of the file
// gives its pages back: they leave the program's memory (the file cache
// keeps them) and are mapped anew should the bytes be read again.
//
// The file must not shrink while it is mapped: touching a page that lies
// beyond its new end raises SIGBUS (so does a disk that fails under it).
// A program that maps files it does not own says how it goes on then: it
// ends with a word (EndProgramOnLostMappedBytes), or it reads the bytes lost
// as zeros and asks the mapping afterwards (ReadLostMappedBytesAsZeros,
// LostBytes).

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
    bool Map(int fd, std::size_t size);
    void Release();
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Gives back the pages that hold bytes From to To, all but the one that
    // holds byte To itself (a reader there goes on reading it); their bytes
    // read the same afterwards. A reader that gives back what it has passed
    // gives each page back once.
    void GiveBack(std::size_t from, std::size_t to) const;
    // Whether bytes of the file were lost under the mapping and read as zeros
    // (see ReadLostMappedBytesAsZeros).
    bool LostBytes() const;

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    int slot_ = -1;  // where the mapping is noted for the SIGBUS handler
};

// From now on a SIGBUS on the bytes of a file mapping writes Message to
// standard error, once also when several threads meet the loss, and ends
// the program with exit code 2. Any other SIGBUS ends it as before.
void EndProgramOnLostMappedBytes(std::string_view message);

// From now on a SIGBUS on the bytes of a file mapping turns the rest of the
// mapping, from the page that was touched on, into zeros, and the reading
// goes on; the mapping's LostBytes tells afterwards. For a program that
// keeps running when a file is cut short under it. Any other SIGBUS ends it
// as before.
void ReadLostMappedBytesAsZeros();

}  // namespace velomar
