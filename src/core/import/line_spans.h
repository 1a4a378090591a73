#pragma once
// Where the lines of a log lie in its bytes, as offsets and lengths.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/big_buffer.h"

namespace velomar {

// Where the lines lie: the lines come in groups of 32 with the offset of the
// group's first line; per line its distance from there (two bytes) and a
// length byte: 3.25 bytes a line. Longer lines keep their length in a side
// list, lines 65,535 bytes and more beyond their group's start their offset.
// A file cut on several threads leaves gaps of unused (and never touched)
// room between the lines of its pieces: line Index is kept at Slot(Index),
// Index moved on by the gaps before it.
class TLineSpans {
public:
    static constexpr std::size_t kGroupLines = 32;

    std::size_t Count() const { return count_; }
    std::size_t Offset(std::size_t index) const { return OffsetAt(index, Slot(index)); }
    std::size_t Length(std::size_t index) const { return LengthAt(index, Slot(index)); }
    void SetLength(std::size_t index, std::size_t length) { SetLengthAt(index, Slot(index), length); }

    // Lines From to To - 1 lie in one piece, Shift slots on: a reader of the
    // lines in order looks their slots up once for all of them.
    struct TRun {
        std::size_t From = 0;
        std::size_t To = 0;
        std::size_t Shift = 0;
        bool Holds(std::size_t index) const { return index >= From && index < To; }
    };
    TRun RunOf(std::size_t index) const;
    // Offset, Length and SetLength of line Index, kept at Slot.
    std::size_t OffsetAt(std::size_t index, std::size_t slot) const {
        const std::uint16_t step = Steps()[slot];
        return step != kFar ? Bases()[slot / kGroupLines] + step : FarOffset(index);
    }
    std::size_t LengthAt(std::size_t index, std::size_t slot) const {
        // Two importers may shorten the same line to the same length at once
        // (see import_nmea_parallel.cpp): lengths are read and written whole.
        const std::size_t length = std::atomic_ref<std::uint8_t>(const_cast<std::uint8_t&>(Lengths()[slot]))
                                       .load(std::memory_order_relaxed);
        return length == kLongLine ? LongLength(index) : length;
    }
    void SetLengthAt(std::size_t index, std::size_t slot, std::size_t length);
    void Push(std::size_t offset, std::size_t length);
    // The slot the next line pushed takes.
    std::size_t NextSlot() const { return count_ + (stretches_.empty() ? 0 : stretches_.back().Shift); }
    // Lines cut on another thread beside Push, straight into room reserved
    // from one slot on (WriterAt), then counted behind the pushed ones (TakeWritten).
    class TWriter {
    public:
        void Push(std::size_t offset, std::size_t length);

    private:
        friend class TLineSpans;
        std::uint64_t* bases_ = nullptr;
        std::uint16_t* steps_ = nullptr;
        std::uint8_t* lengths_ = nullptr;
        std::size_t room_ = 0;
        std::size_t count_ = 0;
        // Both numbered from the writer's first line.
        std::vector<std::pair<std::size_t, std::size_t>> longLines_;
        std::vector<std::pair<std::size_t, std::size_t>> farLines_;
    };
    // Room for Count lines: reserved, its pages touched only as lines come.
    void Reserve(std::size_t count) { Grow(count); }
    // A writer from slot First (a whole number of groups) on, for at most
    // Room lines, at most up to the reserved room.
    TWriter WriterAt(std::size_t first, std::size_t room = SIZE_MAX);
    // The lines of Writer (from slot First on, not before the next slot)
    // follow the lines pushed so far; nothing may be pushed between WriterAt
    // and this but lines of writers before it, taken in order.
    void TakeWritten(const TWriter& writer, std::size_t first);
    // Forgets the lines of Writer and gives their room back.
    void DropWritten(const TWriter& writer, std::size_t first);
    void Clear();

    // The lengths of the lines from From on, as they are now.
    struct TLengths {
        std::size_t From = 0;
        std::vector<std::uint8_t> Bytes;
        std::vector<std::pair<std::size_t, std::size_t>> Long;
    };
    // The lengths of lines From to To - 1 (at most to the last).
    TLengths CopyLengths(std::size_t from, std::size_t to = SIZE_MAX) const;
    // Gives the lines from From on (From not before the copy's) their copied lengths back.
    void RestoreLengths(const TLengths& copy, std::size_t from);

private:
    static constexpr std::size_t kLongLine = 255;
    static constexpr std::uint16_t kFar = 0xFFFF;  // the offset is in farLines_
    std::uint64_t* Bases() { return reinterpret_cast<std::uint64_t*>(bases_.data()); }
    const std::uint64_t* Bases() const { return reinterpret_cast<const std::uint64_t*>(bases_.data()); }
    std::uint16_t* Steps() { return reinterpret_cast<std::uint16_t*>(steps_.data()); }
    const std::uint16_t* Steps() const { return reinterpret_cast<const std::uint16_t*>(steps_.data()); }
    std::uint8_t* Lengths() { return reinterpret_cast<std::uint8_t*>(lengths_.data()); }
    const std::uint8_t* Lengths() const { return reinterpret_cast<const std::uint8_t*>(lengths_.data()); }
    std::size_t LongLength(std::size_t index) const;
    std::size_t FarOffset(std::size_t index) const;
    // Notes where line Index (kept at Slot) begins.
    static void Place(std::uint64_t* bases, std::uint16_t* steps, std::size_t slot, std::size_t index,
                      std::size_t offset, std::vector<std::pair<std::size_t, std::size_t>>& farLines);
    // Room for slots up to Slots - 1.
    void Grow(std::size_t slots);
    std::size_t Slot(std::size_t index) const {
        return index < gapAt_ ? index : index + std::prev(StretchAfter(index))->Shift;
    }
    // Calls F(index, slot, count) for the runs of lines From to To - 1 that lie in one piece.
    template <typename F>
    void ForEachRun(std::size_t from, std::size_t to, F&& f) const;

    // A file cut on many threads leaves room between its pieces' lines that
    // is never touched: small pages, so that the room around each piece's
    // lines takes no memory.
    TBigBuffer bases_{TPageSize::Small};  // per group of slots
    TBigBuffer steps_{TPageSize::Small};
    TBigBuffer lengths_{TPageSize::Small};
    std::size_t count_ = 0;
    std::size_t capacity_ = 0;  // slots
    // From line From on the lines lie Shift slots further on.
    struct TStretch {
        std::size_t From = 0;
        std::size_t Shift = 0;
    };
    std::size_t gapAt_ = SIZE_MAX;    // the first line after the first gap
    std::vector<TStretch> stretches_;  // from the first gap on, by From and Shift ascending
    // The first stretch that begins after line Index (at or after the first gap).
    std::vector<TStretch>::const_iterator StretchAfter(std::size_t index) const {
        return std::upper_bound(stretches_.begin(), stretches_.end(), index,
                                [](std::size_t i, const TStretch& s) { return i < s.From; });
    }
    std::vector<std::pair<std::size_t, std::size_t>> longLines_;  // by line index, ascending
    std::vector<std::pair<std::size_t, std::size_t>> farLines_;   // offsets by line index, ascending
};

template <typename F>
void TLineSpans::ForEachRun(std::size_t from, std::size_t to, F&& f) const {
    std::size_t at = from;
    std::size_t shift = 0;
    std::size_t next = gapAt_;  // where the next stretch begins
    std::size_t s = 0;          // the index of that stretch
    while (at < to) {
        while (next <= at) {
            shift = stretches_[s].Shift;
            ++s;
            next = s < stretches_.size() ? stretches_[s].From : SIZE_MAX;
        }
        const std::size_t end = std::min(to, next);
        f(at, at + shift, end - at);
        at = end;
    }
}

}  // namespace velomar
