/*
 * Owns one anonymous private mapping and resizes it through the kernel instead of copying. The
 * constructor and the first Resize of an empty buffer map a block through MapBytes; later sizes go
 * through mremap, and Release unmaps. A null data_ always goes with size_ 0, and the page wish
 * outlives a Release, so the next Resize uses it again.
 */
#include "platform/big_buffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <utility>

namespace velomar {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kPage = 4096;  // the smallest page of the machines we run on

// Only a hint: its result is ignored, because the memory works with small pages too.
void AdviseHugePages(void* p, std::size_t bytes, TPageSize pages) {
#ifdef MADV_HUGEPAGE
    if (pages == TPageSize::Huge && bytes >= kHugePage) ::madvise(p, bytes, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
    (void)pages;
#endif
}

char* MapBytes(std::size_t bytes, TPageSize pages) {
    // A block of a huge page or more starts on a huge page's border, so its
    // first megabytes can be huge pages too; the spare room around it goes back.
    const std::size_t slack = pages == TPageSize::Huge && bytes >= kHugePage ? kHugePage : 0;
    // Leaves room both for the slack and for the rounding up to whole pages below, so neither sum
    // can wrap.
    if (bytes > SIZE_MAX - slack - kPage) throw std::bad_alloc();
    void* p = ::mmap(nullptr, bytes + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    char* start = static_cast<char*>(p);
    if (slack != 0) {
        const auto address = reinterpret_cast<std::uintptr_t>(start);
        // For a block starting 1 MiB past a border, head is 1 MiB and tail 2 - 1 = 1 MiB; for one
        // already on a border, head is 0 and the whole slack goes as tail.
        const std::size_t head = (kHugePage - address % kHugePage) % kHugePage;
        if (head != 0) ::munmap(start, head);
        // The last page belongs to the block even when partly used, and munmap needs a page border
        // to start at.
        const std::size_t mapped = (bytes + kPage - 1) / kPage * kPage;
        const std::size_t tail = slack - head;
        if (tail != 0) ::munmap(start + head + mapped, tail);
        start += head;
    }
    AdviseHugePages(start, bytes, pages);
    return start;
}

}  // namespace

TBigBuffer::TBigBuffer(std::size_t bytes, TPageSize pages) : pages_(pages) {
    if (bytes > 0) {
        data_ = MapBytes(bytes, pages_);
        size_ = bytes;
    }
}

TBigBuffer::~TBigBuffer() { Release(); }

TBigBuffer::TBigBuffer(TBigBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)), pages_(other.pages_) {}

TBigBuffer& TBigBuffer::operator=(TBigBuffer&& other) noexcept {
    if (this != &other) {
        // The old block must go before its pointer is overwritten. The self check above keeps a
        // buffer from unmapping its own block here.
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        pages_ = other.pages_;
    }
    return *this;
}

void TBigBuffer::Release() {
    if (data_ != nullptr) ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

void TBigBuffer::Resize(std::size_t bytes) {
    if (bytes == size_) return;
    if (bytes == 0) {
        Release();
        return;
    }
    if (data_ == nullptr) {
        data_ = MapBytes(bytes, pages_);
        size_ = bytes;
        return;
    }
    // The block may move, so pointers taken from data() earlier no longer hold. On failure the old
    // block stays mapped and the members unchanged. A moved block need not begin on a huge page's
    // border.
    void* p = ::mremap(data_, size_, bytes, MREMAP_MAYMOVE);
    if (p == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(p);
    size_ = bytes;
    AdviseHugePages(data_, size_, pages_);
}

}  // namespace velomar
