#pragma once
// The faulty-line report of a load: how an entry is formed, and the store that
// keeps millions of entries in less memory than the log they come from.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "import/fault_place.h"

namespace velomar {

// A faulty-line entry: Message, then "(", the Excerpt of Context (the field or
// line that failed: at most its first 200 characters, "…" when cut) and ")".
std::string FaultEntry(std::string_view message, std::string_view context);

// Faulty-line entries in the order they came, any bytes (NUL too), each with
// its place in the log. Entries go into blocks of about 64 KiB that are
// LZ4-compressed when full; reading one unpacks its block (the last block read
// stays unpacked), so a list that shows a screenful at a time costs next to
// nothing, and a flood of similar entries costs a small part of its text. A
// place is kept as its difference to the entry before it (a byte or two).
class TFaultLog {
public:
    TFaultLog() = default;
    TFaultLog(const TFaultLog&) = delete;
    TFaultLog& operator=(const TFaultLog&) = delete;
    TFaultLog(TFaultLog&&) noexcept = default;
    TFaultLog& operator=(TFaultLog&&) noexcept = default;

    void push_back(std::string_view entry, TFaultPlace place = {});
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear();

    // The newest entry; valid until the next push_back or clear.
    std::string_view back() const;
    // Entry Index; the view stays valid until the next call of Entry, push_back or clear.
    std::string_view Entry(std::size_t index) const;
    // The place of entry Index; none for an index past the end.
    TFaultPlace Place(std::size_t index) const;
    // Every entry in order, unpacking each block once.
    void ForEach(const std::function<void(std::string_view)>& visit) const;
    // Every entry as a string (tests, small reports).
    std::vector<std::string> Entries() const;

    // Index of the longest entry (0 when empty) and its length.
    std::size_t LongestIndex() const { return longestIndex_; }
    std::size_t LongestLength() const { return longestLength_; }
    // Bytes of memory the entries take (packed blocks, the open block, the index).
    std::size_t MemoryBytes() const;

    // Raw bytes gathered before a block is packed.
    static constexpr std::size_t kBlockBytes = 64 * 1024;

private:
    struct TBlock {
        std::uint64_t FirstEntry = 0;  // index of its first entry
        std::uint64_t Offset = 0;      // in packed_
        std::uint32_t PackedSize = 0;
        std::uint32_t RawSize = 0;     // equal to PackedSize: stored as it is
    };

    // Packs the open block into packed_ and starts a new one.
    void SealOpenBlock();
    // Unpacks block B into cache_ (with the offsets and places of its entries).
    void LoadBlock(std::size_t b) const;
    // Unpacks the block of packed entry Index: answers where in it the entry is.
    std::size_t LoadBlockOf(std::size_t index) const;
    // The entry at Position of a raw block; advances Position past it. Place
    // holds the place of the entry before it (none at a block's start) and
    // becomes the entry's own.
    static std::string_view NextEntry(std::string_view raw, std::size_t& position, TFaultPlace& place);

    std::vector<TBlock> blocks_;
    std::vector<char> packed_;
    // Raw entries, each its length, the differences of its line and position
    // to the entry before it in the block (varints) and its bytes.
    std::string open_;
    std::vector<std::uint32_t> openStarts_;  // where each entry of the open block starts
    std::vector<TFaultPlace> openPlaces_;    // and its place
    TFaultPlace openLast_;                   // the place of the open block's newest entry
    std::uint64_t openFirst_ = 0;  // index of the open block's first entry
    std::size_t lastOffset_ = 0;   // where the newest entry's bytes start in open_
    std::size_t lastLength_ = 0;
    std::size_t count_ = 0;
    std::size_t longestIndex_ = 0;
    std::size_t longestLength_ = 0;

    // The block unpacked last, with where its entries start.
    mutable std::size_t cachedBlock_ = static_cast<std::size_t>(-1);
    mutable std::string cache_;
    mutable std::vector<std::uint32_t> cacheStarts_;
    mutable std::vector<TFaultPlace> cachePlaces_;
};

}  // namespace velomar
