// Where the lines of a log lie: pushed one by one or written by other threads
// beside them, shortened, and their lengths kept and given back.

#include "import/line_spans.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/errors.h"

namespace velomar {
namespace {

// Gives back the whole pages of [From, To).
void DropPages(void* from, void* to) {
    constexpr std::uintptr_t kPage = 4096;
    // Begin is rounded up and end down, so a page shared with bytes outside the range stays: 5000
    // to 13000 gives back only 8192 to 12287.
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(from) + kPage - 1) / kPage * kPage;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(to) / kPage * kPage;
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace

void TLineSpans::Grow(std::size_t slots) {
    if (slots <= capacity_) return;
    const std::size_t capacity = std::max({slots, capacity_ * 2, std::size_t{64} * 1024});
    // Rounded up so that a partly filled last group has its base too: 100,001 slots need 3,126.
    bases_.Resize((capacity + kGroupLines - 1) / kGroupLines * sizeof(std::uint64_t));
    steps_.Resize(capacity * sizeof(std::uint16_t));
    lengths_.Resize(capacity);
    capacity_ = capacity;
}

void TLineSpans::Push(std::size_t offset, std::size_t length) {
    // Past a terabyte, or past the line count an int holds, a file is too large.
    if ((offset >> 40) != 0 || count_ >= static_cast<std::size_t>(INT32_MAX)) RaiseFileError(EFBIG);
    const std::size_t slot = NextSlot();
    if (slot >= capacity_) Grow(slot + 1);
    Place(Bases(), Steps(), slot, count_, offset, farLines_);
    Lengths()[slot] = 0;
    ++count_;
    SetLength(count_ - 1, length);
}

TLineSpans::TRun TLineSpans::RunOf(std::size_t index) const {
    if (index < gapAt_) return {0, std::min(gapAt_, count_), 0};
    const auto after = StretchAfter(index);
    const auto at = std::prev(after);
    return {at->From, after != stretches_.end() ? after->From : count_, at->Shift};
}

void TLineSpans::SetLengthAt(std::size_t index, std::size_t slot, std::size_t length) {
    std::atomic_ref<std::uint8_t> byte(Lengths()[slot]);
    // A long line cut below 255 bytes leaves its entry in longLines_ behind; the byte alone
    // decides whether that entry is read.
    if (length < kLongLine) {
        byte.store(static_cast<std::uint8_t>(length), std::memory_order_relaxed);
        return;
    }
    auto it = std::lower_bound(longLines_.begin(), longLines_.end(), std::make_pair(index, std::size_t{0}));
    if (it != longLines_.end() && it->first == index) {
        // A line only ever gets shorter: a long line's entry exists already.
        std::atomic_ref<std::size_t>(it->second).store(length, std::memory_order_relaxed);
        byte.store(static_cast<std::uint8_t>(kLongLine), std::memory_order_relaxed);
    } else {
        byte.store(static_cast<std::uint8_t>(kLongLine), std::memory_order_relaxed);
        // Shortening a line never comes here, only a line without an entry, such as one just
        // pushed. Inserting in place keeps the list sorted for the binary searches.
        longLines_.insert(it, {index, length});
    }
}

// Lines must come in ascending order, as farLines is only appended to and later searched by
// halves. A group's first slot must be filled before its others, as it sets the base they count
// from.
void TLineSpans::Place(std::uint64_t* bases, std::uint16_t* steps, std::size_t slot, std::size_t index,
                       std::size_t offset, std::vector<std::pair<std::size_t, std::size_t>>& farLines) {
    std::uint64_t& base = bases[slot / kGroupLines];
    if (slot % kGroupLines == 0) base = offset;
    // From base 1,000, offset 1,080 is kept as step 80; offset 66,535 would give 65,535, which is
    // kFar itself, and so goes to the list. The first test keeps the unsigned difference from
    // wrapping.
    if (offset >= base && offset - base < kFar) {
        steps[slot] = static_cast<std::uint16_t>(offset - base);
    } else {
        steps[slot] = kFar;
        farLines.emplace_back(index, offset);
    }
}

// Only for a line whose step is kFar: its entry then exists, and a pair with 0 sorts no later than
// it, so the search lands on it.
std::size_t TLineSpans::FarOffset(std::size_t index) const {
    auto it = std::lower_bound(farLines_.begin(), farLines_.end(), std::make_pair(index, std::size_t{0}));
    return it->second;
}

std::size_t TLineSpans::LongLength(std::size_t index) const {
    auto it = std::lower_bound(longLines_.begin(), longLines_.end(), std::make_pair(index, std::size_t{0}));
    return std::atomic_ref<std::size_t>(const_cast<std::size_t&>(it->second)).load(std::memory_order_relaxed);
}

TLineSpans::TLengths TLineSpans::CopyLengths(std::size_t from, std::size_t to) const {
    TLengths copy;
    to = std::min(to, count_);
    // A From past the last line gives an empty copy: with 100 lines, 120 becomes 100.
    copy.From = std::min(from, to);
    copy.Bytes.resize(to - copy.From);
    ForEachRun(copy.From, to, [&](std::size_t index, std::size_t slot, std::size_t count) {
        std::memcpy(copy.Bytes.data() + (index - copy.From), Lengths() + slot, count);
    });
    const auto first = std::lower_bound(longLines_.begin(), longLines_.end(), std::make_pair(copy.From, std::size_t{0}));
    const auto last = std::lower_bound(first, longLines_.end(), std::make_pair(to, std::size_t{0}));
    copy.Long.assign(first, last);
    return copy;
}

void TLineSpans::RestoreLengths(const TLengths& copy, std::size_t from) {
    from = std::max(from, copy.From);
    const std::size_t to = std::min(count_, copy.From + copy.Bytes.size());
    // Nobody reads the lines while their lengths come back.
    ForEachRun(from, std::max(from, to), [&](std::size_t index, std::size_t slot, std::size_t count) {
        std::memcpy(Lengths() + slot, copy.Bytes.data() + (index - copy.From), count);
    });
    for (const auto& [index, length] : copy.Long) {
        if (index < from) continue;
        auto it = std::lower_bound(longLines_.begin(), longLines_.end(), std::make_pair(index, std::size_t{0}));
        // Entries go only with Clear, so a line that was long when copied still has one to
        // overwrite.
        if (it != longLines_.end() && it->first == index) it->second = length;
    }
}

// Writes just the writer's own lists and its stretch of the arrays, so that other lines can be
// pushed beside it. Slot and index both count from 0 here.
void TLineSpans::TWriter::Push(std::size_t offset, std::size_t length) {
    // A piece with more lines than the room foretold for it stops here: the
    // file is then cut again as one stream.
    if (count_ == room_) throw std::length_error("line room");
    Place(bases_, steps_, count_, count_, offset, farLines_);
    lengths_[count_] = static_cast<std::uint8_t>(std::min(length, kLongLine));
    if (length >= kLongLine) longLines_.emplace_back(count_, length);
    ++count_;
}

TLineSpans::TWriter TLineSpans::WriterAt(std::size_t first, std::size_t room) {
    // Lines of two owners in one group would fight over its single base. A writer at slot 64
    // starts with base 2.
    if (first % kGroupLines != 0) throw std::logic_error("line writer off a group's start");
    TWriter writer;
    writer.bases_ = Bases() + first / kGroupLines;
    writer.steps_ = Steps() + first;
    writer.lengths_ = Lengths() + first;
    writer.room_ = std::min(room, capacity_ > first ? capacity_ - first : 0);
    return writer;
}

void TLineSpans::DropWritten(const TWriter& writer, std::size_t first) {
    // Lines counted already may have run on past First, and their slots must keep what they hold.
    const std::size_t from = std::max(first, NextSlot());
    const std::size_t to = first + writer.count_;
    // A group begun before From keeps its base: for slots 100 to 199, bases 4 to 6 may go, while
    // base 3 still serves slots 96 to 99.
    DropPages(Bases() + (from + kGroupLines - 1) / kGroupLines, Bases() + (to + kGroupLines - 1) / kGroupLines);
    DropPages(Steps() + from, Steps() + to);
    DropPages(Lengths() + from, Lengths() + to);
}

void TLineSpans::TakeWritten(const TWriter& writer, std::size_t first) {
    // The slots between the last pushed line and First stay empty: never
    // touched, they take no memory.
    for (const auto& [index, length] : writer.longLines_) longLines_.emplace_back(count_ + index, length);
    for (const auto& [index, offset] : writer.farLines_) farLines_.emplace_back(count_ + index, offset);
    if (writer.count_ > 0 && first > NextSlot()) {
        if (stretches_.empty()) gapAt_ = count_;
        // The shift is the sum of all gaps so far, not this gap alone, so a lookup needs just one
        // stretch.
        stretches_.push_back({count_, first - count_});
    }
    count_ += writer.count_;
}

void TLineSpans::Clear() {
    // Slot looks for a stretch once an index reaches gapAt_, so the two must be reset together.
    gapAt_ = SIZE_MAX;
    stretches_.clear();
    bases_.Release();
    steps_.Release();
    lengths_.Release();
    count_ = 0;
    capacity_ = 0;
    longLines_.clear();
    farLines_.clear();
}

}  // namespace velomar
