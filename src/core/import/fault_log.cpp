/*
 * Gathers entries as raw bytes in an open block and moves that block, LZ4-compressed where this
 * saves space, to the end of packed_ when the next entry would overfill it. Entries are numbered
 * across all blocks: those from openFirst_ on are read straight from open_, earlier ones through a
 * cache holding one unpacked block. Places are stored as differences that start afresh in each
 * block, so a block can be decoded without the ones before it. The const readers replace the
 * shared cache, so parallel readers need a lock.
 */
#include "import/fault_log.h"

#include <lz4.h>

#include <algorithm>
#include <new>

#include "platform/errors.h"

namespace velomar {

std::string FaultEntry(std::string_view message, std::string_view context) {
    const std::string quoted = Excerpt(context);
    std::string entry;
    entry.reserve(message.size() + quoted.size() + 2);
    entry += message;
    entry += '(';
    entry += quoted;
    entry += ')';
    return entry;
}

namespace {

// Room for an entry's length and the two differences of its place.
constexpr std::size_t kMostHeaderBytes = 10 + 2 * 5;

// Writes seven bits per byte, lowest first, with the high bit set on all but the last: 300 becomes
// 0xAC 0x02.
void PutUnsigned(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

std::uint64_t GetUnsigned(std::string_view raw, std::size_t& position) {
    std::uint64_t value = 0;
    int shift = 0;
    // Ends at the last byte of raw or after ten bytes at most, so the shift stays below 64; a
    // number cut short yields the bits read so far.
    while (position < raw.size() && shift < 64) {
        const auto byte = static_cast<unsigned char>(raw[position++]);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
        shift += 7;
    }
    return value;
}

// A difference of two places' numbers, small either way: zigzag, then a varint.
void PutDifference(std::string& out, std::int32_t value, std::int32_t before) {
    // Two 32-bit numbers can differ by more than 32 bits hold, hence the wider type; the result
    // still fits five varint bytes.
    const std::int64_t d = std::int64_t{value} - before;
    // The sign moves to the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3 and small negative
    // differences stay short.
    PutUnsigned(out, (static_cast<std::uint64_t>(d) << 1) ^ static_cast<std::uint64_t>(d >> 63));
}

std::int32_t GetDifference(std::string_view raw, std::size_t& position, std::int32_t before) {
    const std::uint64_t z = GetUnsigned(raw, position);
    // Undoes the zigzag: 5 gives 2 ^ -1 = -3.
    const auto d = static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
    return static_cast<std::int32_t>(before + d);
}

}  // namespace

// Reads the fields in the order push_back writes them; a change to one needs the same change to
// the other.
std::string_view TFaultLog::NextEntry(std::string_view raw, std::size_t& position, TFaultPlace& place) {
    const auto length = static_cast<std::size_t>(GetUnsigned(raw, position));
    place.Line = GetDifference(raw, position, place.Line);
    place.Position = GetDifference(raw, position, place.Position);
    // The minimum keeps substr from throwing when the header ends past the data; substr itself
    // cuts a length that is too large.
    const std::string_view entry = raw.substr(std::min(position, raw.size()), length);
    position += length;
    return entry;
}

void TFaultLog::push_back(std::string_view entry, TFaultPlace place) {
    // Sealing comes before the append, so the newest entry is always in open_, where back looks
    // for it. An entry larger than kBlockBytes is not split: it goes into an empty block and is
    // sealed by the next push_back.
    if (!open_.empty() && open_.size() + entry.size() + kMostHeaderBytes > kBlockBytes) SealOpenBlock();
    openStarts_.push_back(static_cast<std::uint32_t>(open_.size()));
    openPlaces_.push_back(place);
    PutUnsigned(open_, entry.size());
    PutDifference(open_, place.Line, openLast_.Line);
    PutDifference(open_, place.Position, openLast_.Position);
    openLast_ = place;
    lastOffset_ = open_.size();
    lastLength_ = entry.size();
    open_.append(entry);
    // Of equally long entries the first stays the longest.
    if (count_ == 0 || entry.size() > longestLength_) {
        longestIndex_ = count_;
        longestLength_ = entry.size();
    }
    ++count_;
}

void TFaultLog::SealOpenBlock() {
    const int bound = LZ4_compressBound(static_cast<int>(open_.size()));
    if (bound <= 0) throw std::bad_alloc();
    TBlock block;
    block.FirstEntry = openFirst_;
    block.Offset = packed_.size();
    block.RawSize = static_cast<std::uint32_t>(open_.size());
    packed_.resize(packed_.size() + static_cast<std::size_t>(bound));
    // Taken only after the resize, which may move the storage.
    char* target = packed_.data() + block.Offset;
    const int packed = LZ4_compress_default(open_.data(), target, static_cast<int>(open_.size()), bound);
    // The packed form must be strictly smaller, because equal sizes are the mark by which
    // LoadBlock knows an uncompressed block.
    if (packed > 0 && static_cast<std::size_t>(packed) < open_.size()) {
        block.PackedSize = static_cast<std::uint32_t>(packed);
    } else {
        // Nothing to gain: the block is kept as it is.
        std::copy(open_.begin(), open_.end(), target);
        block.PackedSize = block.RawSize;
    }
    packed_.resize(block.Offset + block.PackedSize);
    blocks_.push_back(block);
    // The entry that caused the sealing is not counted yet, so count_ is its index.
    openFirst_ = count_;
    open_.clear();
    openStarts_.clear();
    openPlaces_.clear();
    openLast_ = TFaultPlace();
}

void TFaultLog::clear() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    packed_.clear();
    packed_.shrink_to_fit();
    open_.clear();
    open_.shrink_to_fit();
    openStarts_.clear();
    openStarts_.shrink_to_fit();
    openPlaces_.clear();
    openPlaces_.shrink_to_fit();
    openLast_ = TFaultPlace();
    openFirst_ = 0;
    lastOffset_ = lastLength_ = 0;
    count_ = 0;
    longestIndex_ = longestLength_ = 0;
    // Without this reset, a new block 0 would be taken for the old one still in the cache.
    cachedBlock_ = static_cast<std::size_t>(-1);
    cache_.clear();
    cacheStarts_.clear();
    cachePlaces_.clear();
}

std::string_view TFaultLog::back() const {
    if (count_ == 0) return {};
    return std::string_view(open_).substr(lastOffset_, lastLength_);
}

void TFaultLog::LoadBlock(std::size_t b) const {
    if (cachedBlock_ == b) return;
    const TBlock& block = blocks_[b];
    // Nothing counts as cached while the buffers are being rebuilt, so an exception midway leaves
    // no half-filled block marked as loaded.
    cachedBlock_ = static_cast<std::size_t>(-1);
    cache_.resize(block.RawSize);
    const char* source = packed_.data() + block.Offset;
    if (block.PackedSize == block.RawSize) {
        std::copy(source, source + block.RawSize, cache_.data());
    } else {
        const int got = LZ4_decompress_safe(source, cache_.data(), static_cast<int>(block.PackedSize),
                                            static_cast<int>(block.RawSize));
        // A block that fails to unpack counts as having no entries: Entry then returns an empty
        // view and ForEach passes over it.
        if (got != static_cast<int>(block.RawSize)) cache_.clear();
    }
    cacheStarts_.clear();
    cachePlaces_.clear();
    std::size_t position = 0;
    TFaultPlace place;
    while (position < cache_.size()) {
        cacheStarts_.push_back(static_cast<std::uint32_t>(position));
        NextEntry(cache_, position, place);
        cachePlaces_.push_back(place);
    }
    cachedBlock_ = b;
}

std::string_view TFaultLog::Entry(std::size_t index) const {
    if (index >= count_) return {};
    if (index >= openFirst_) {
        const std::size_t within = index - openFirst_;
        std::size_t position = openStarts_[within];
        TFaultPlace place = within > 0 ? openPlaces_[within - 1] : TFaultPlace();
        return NextEntry(open_, position, place);
    }
    const std::size_t within = LoadBlockOf(index);
    if (within >= cacheStarts_.size()) return {};
    std::size_t position = cacheStarts_[within];
    TFaultPlace place = within > 0 ? cachePlaces_[within - 1] : TFaultPlace();
    return NextEntry(cache_, position, place);
}

TFaultPlace TFaultLog::Place(std::size_t index) const {
    if (index >= count_) return {};
    if (index >= openFirst_) return openPlaces_[index - openFirst_];
    const std::size_t within = LoadBlockOf(index);
    return within < cachePlaces_.size() ? cachePlaces_[within] : TFaultPlace();
}

std::size_t TFaultLog::LoadBlockOf(std::size_t index) const {
    // The last block whose first entry is not after Index.
    const auto it = std::upper_bound(blocks_.begin(), blocks_.end(), index,
                                     [](std::size_t i, const TBlock& block) { return i < block.FirstEntry; });
    // With first entries 0, 400 and 900, index 400 finds the third block and steps back to the
    // second. Index must be below openFirst_; as the first block starts at 0, there is always a
    // block to step back to.
    const std::size_t b = static_cast<std::size_t>(it - blocks_.begin()) - 1;
    LoadBlock(b);
    return index - blocks_[b].FirstEntry;
}

void TFaultLog::ForEach(const std::function<void(std::string_view)>& visit) const {
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        // Visit must not call Entry, Place, push_back or clear, which can change the buffer being
        // walked, and must copy any text it wants to keep.
        LoadBlock(b);
        std::size_t position = 0;
        TFaultPlace place;
        while (position < cache_.size()) visit(NextEntry(cache_, position, place));
    }
    std::size_t position = 0;
    TFaultPlace place;
    while (position < open_.size()) visit(NextEntry(open_, position, place));
}

std::vector<std::string> TFaultLog::Entries() const {
    std::vector<std::string> out;
    out.reserve(count_);
    ForEach([&out](std::string_view entry) { out.emplace_back(entry); });
    return out;
}

std::size_t TFaultLog::MemoryBytes() const {
    // Counts capacities rather than sizes, so room held in reserve is included.
    return packed_.capacity() + blocks_.capacity() * sizeof(TBlock) + open_.capacity() +
           openStarts_.capacity() * sizeof(std::uint32_t) + openPlaces_.capacity() * sizeof(TFaultPlace) +
           cache_.capacity() + cacheStarts_.capacity() * sizeof(std::uint32_t) +
           cachePlaces_.capacity() * sizeof(TFaultPlace);
}

}  // namespace velomar
