#pragma once
// Large blocks of memory straight from the system, backed by huge pages where
// the system offers them. Loading a log of millions of lines touches a few
// hundred megabytes once; huge pages spare most of the page faults that would
// otherwise cost more than the parsing itself. A block that may stay mostly
// unused asks for small pages: a huge page is taken whole at its first touch.

#include <cstddef>

namespace velomar {

enum class TPageSize { Huge, Small };

class TBigBuffer {
public:
    TBigBuffer() = default;
    explicit TBigBuffer(TPageSize pages) : pages_(pages) {}
    // Bytes of zeroed memory. Throws std::bad_alloc.
    explicit TBigBuffer(std::size_t bytes, TPageSize pages = TPageSize::Huge);
    ~TBigBuffer();
    TBigBuffer(TBigBuffer&& other) noexcept;
    TBigBuffer& operator=(TBigBuffer&& other) noexcept;
    TBigBuffer(const TBigBuffer&) = delete;
    TBigBuffer& operator=(const TBigBuffer&) = delete;

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // New size, keeping the content up to the smaller size. Throws std::bad_alloc.
    void Resize(std::size_t bytes);
    void Release();

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    TPageSize pages_ = TPageSize::Huge;
};

}  // namespace velomar
