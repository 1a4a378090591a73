#pragma once
// The non-empty lines of a log file, in file order, kept as raw bytes.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/big_buffer.h"
#include "platform/file_mapping.h"

namespace velomar {

// Where the lines lie: the lines come in groups of 32 with the offset of the
// group's first line; per line its distance from there (two bytes) and a
// length byte: 3.25 bytes a line. Longer lines keep their length in a side
// list, lines 65,535 bytes and more beyond their group's start their offset.
// A file cut on two threads leaves a gap of unused (and never touched) room
// between the lines of its two halves: line Index is kept at Slot(Index).
class TLineSpans {
public:
    static constexpr std::size_t kGroupLines = 32;

    std::size_t Count() const { return count_; }
    std::size_t Offset(std::size_t index) const {
        const std::size_t slot = Slot(index);
        const std::uint16_t step = Steps()[slot];
        return step != kFar ? Bases()[slot / kGroupLines] + step : FarOffset(index);
    }
    std::size_t Length(std::size_t index) const {
        // Two importers may shorten the same line to the same length at once
        // (see import_nmea_parallel.cpp): lengths are read and written whole.
        const std::size_t length = std::atomic_ref<std::uint8_t>(const_cast<std::uint8_t&>(Lengths()[Slot(index)]))
                                       .load(std::memory_order_relaxed);
        return length == kLongLine ? LongLength(index) : length;
    }
    void Push(std::size_t offset, std::size_t length);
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
    // A writer from slot First (a whole number of groups) on, up to the reserved room.
    TWriter WriterAt(std::size_t first);
    // The lines of Writer (from slot First on) follow the lines pushed so far;
    // nothing may be pushed between WriterAt and this.
    void TakeWritten(const TWriter& writer, std::size_t first);
    // Forgets the lines of Writer and gives their room back.
    void DropWritten(const TWriter& writer, std::size_t first);
    void SetLength(std::size_t index, std::size_t length);
    void Clear();

    // The lengths of the lines from From on, as they are now.
    struct TLengths {
        std::size_t From = 0;
        std::vector<std::uint8_t> Bytes;
        std::vector<std::pair<std::size_t, std::size_t>> Long;
    };
    TLengths CopyLengths(std::size_t from) const;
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
    std::size_t Slot(std::size_t index) const { return index < gapAt_ ? index : index + gapSize_; }

    TBigBuffer bases_;  // per group of slots
    TBigBuffer steps_;
    TBigBuffer lengths_;
    std::size_t count_ = 0;
    std::size_t capacity_ = 0;  // slots
    std::size_t gapAt_ = SIZE_MAX;  // the first line after the gap
    std::size_t gapSize_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> longLines_;  // by line index, ascending
    std::vector<std::pair<std::size_t, std::size_t>> farLines_;   // offsets by line index, ascending
};

// All lines share one byte store: the file is read in one piece and each line
// is a range of it, so loading allocates nothing per line.
class TLogLines {
public:
    int Count() const { return static_cast<int>(spans_.Count()); }
    std::string_view operator[](int index) const {
        const auto i = static_cast<std::size_t>(index);
        return {Data() + spans_.Offset(i), spans_.Length(i)};
    }
    // Where line Index begins in RawBytes. Truncate leaves it where it was.
    std::size_t Offset(int index) const { return spans_.Offset(static_cast<std::size_t>(index)); }
    std::size_t Length(int index) const { return spans_.Length(static_cast<std::size_t>(index)); }
    // Whether the lines are ranges of a mapped file.
    bool Mapped() const { return mapped_.data() != nullptr; }
    // Whether a mapped file's pages are given back behind its readers
    // (the cutting, an importer), its lines being read once (not LinesReadAgain).
    bool GivesPagesBack() const { return Mapped() && !LinesReadAgain; }
    // Gives the pages of bytes From to To of a mapped file back (see TFileMapping::GiveBack).
    void GiveBack(std::size_t from, std::size_t to) const { mapped_.GiveBack(from, to); }
    // The bytes as read, line ends and empty lines included; Truncate changes none of them.
    std::string_view RawBytes() const { return {Data(), used_}; }
    void Clear();
    // Appends one line as it is (tests and callers that build lines by hand).
    void Add(std::string_view line);
    // Replaces line Index by its first NewLength characters.
    void Truncate(int index, std::size_t newLength);
    // The lengths of lines From to Count-1, to undo truncations with RestoreLengths.
    TLineSpans::TLengths CopyLengths(int from) const { return spans_.CopyLengths(static_cast<std::size_t>(from)); }
    void RestoreLengths(const TLineSpans::TLengths& copy, int from) {
        spans_.RestoreLengths(copy, static_cast<std::size_t>(from));
    }

    // Reads a file by the line rule: CR, LF and ESC end a line and are dropped,
    // the first Ctrl-Z (26) ends the file, empty lines are not kept. Throws
    // EInOutError when the file cannot be opened or read; the lines read before
    // a read error are kept. With CtrlZEndsFile false a Ctrl-Z ends only its
    // line (binary data between the lines of today's receivers holds any byte).
    void LoadFromFile(const std::string& fileName, bool ctrlZEndsFile = true);
    // The same rule on bytes already in memory.
    void LoadFromBytes(std::string_view bytes, bool ctrlZEndsFile = true);

    // Files of at least this many bytes are read and cut on two threads.
    std::size_t TwoThreadsFromBytes = std::size_t{8} << 20;
    // Regular files are mapped instead of read, for a program that is done
    // with the lines long before anyone could cut the file short (see
    // platform/file_mapping.h); the lines are the same either way. The
    // cutting (line_cutting.h) and an importer (line_reader.h) read a mapped
    // file straight through the mapping and give its pages back behind them:
    // the program's memory never holds more than a few pieces of the file.
    bool MapFile = false;
    // With a mapped file: its lines will all be read again after the import
    // (the log check reads them), so its pages are kept, each touched once.
    bool LinesReadAgain = false;

private:
    const char* Data() const { return mapped_.data() != nullptr ? mapped_.data() : bytes_.data(); }
    // Cuts [0, used_) of the bytes into lines.
    void SplitLines(bool ctrlZEndsLine);
    // Reads the Size bytes of a regular file and cuts them on two threads;
    // false when the rest is to be read as a stream from used_ (Cut: the
    // bytes before it are cut already). A mapped file is only cut.
    bool ReadOnTwoThreads(int fd, std::size_t size, bool ctrlZEndsFile, std::size_t& cut, int& readError);
    // Maps a regular file of Size bytes and cuts it; false when it cannot be mapped.
    bool LoadMapped(int fd, std::size_t size, bool ctrlZEndsFile);
    // Lines added by hand after a mapped file go to a copy of its bytes.
    void CopyMappedBytes();
    // Appends raw bytes to the store, growing it in steps.
    void AppendBytes(const char* data, std::size_t size);
    // Room for at least Size bytes in the store.
    void Reserve(std::size_t size);

    TBigBuffer bytes_;
    TFileMapping mapped_;  // in place of bytes_ when the file is mapped
    std::size_t used_ = 0;  // bytes in use, of bytes_ or of the mapping
    TLineSpans spans_;
};

}  // namespace velomar
