#pragma once
// Large blocks of memory straight from the system, backed by huge pages where
// the system offers them. Loading a log of millions of lines touches a few
// hundred megabytes once; huge pages spare most of the page faults that would
// otherwise cost more than the parsing itself.

#include <cstddef>

namespace velomar {

class TBigBuffer {
public:
    TBigBuffer() = default;
    // Bytes of zeroed memory. Throws std::bad_alloc.
    explicit TBigBuffer(std::size_t bytes);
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
};

}  // namespace velomar
