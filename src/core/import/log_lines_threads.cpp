// Reading and cutting a large file on several threads. The file is cut in
// pieces of equal size, each on a thread of its own; a piece's lines begin
// after its first line end (the line across its start is the piece before's),
// and they are kept from a slot of their own on, a little beyond the lines the
// first megabyte foretells for the pieces before it. The lines across the
// pieces' borders are cut at the end, in order; a piece with more lines than
// its room, or one that could not be read, leaves the file to be cut again as
// one stream.

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

#include "import/line_cutting.h"
#include "import/log_lines.h"

namespace velomar {
namespace {

// Reads Size bytes of Fd from Offset into Data; false when the file gave fewer.
bool ReadAt(int fd, char* data, std::size_t size, std::size_t offset, int& error) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, data, size, static_cast<off_t>(offset));
        if (got < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        if (got == 0) return false;
        data += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::size_t>(got);
    }
    return true;
}

// Reads bytes From to To of Fd into Into + From; a mapped file is cut
// straight from its mapping (TCutSource).
bool ReadUnlessMapped(int fd, char* into, const TFileMapping* mapping, std::size_t from, std::size_t to, int& error) {
    return mapping != nullptr || ReadAt(fd, into + from, to - from, from, error);
}

// A piece after the first, read and cut on a thread of its own.
struct TPiece {
    std::size_t From = 0;       // the piece's first byte
    std::size_t To = 0;         // the next piece's first byte; the file's size for the last piece
    std::size_t End = 0;        // To, or the Ctrl-Z that ends the file
    // After the piece's first line end, or at the Ctrl-Z that ends the file
    // before it; End when the piece has neither (a line runs on through it).
    std::size_t LinesFrom = 0;
    std::size_t Open = 0;       // where its last line begins when no line end follows it in the piece; End when none
    std::size_t First = 0;      // the slot of its first line
    bool Read = false;          // all of the piece was read (a failure is met again when read as a stream)
    bool Full = false;          // it has more lines than its room
    TLineSpans::TWriter Lines;  // the lines from LinesFrom on
};

void CutPiece(int fd, char* into, const char* data, const TFileMapping* mapping, const TFileMapping* giveBack,
              bool last, bool ctrlZEndsFile, TPiece& piece) {
    piece.End = piece.To;
    piece.LinesFrom = piece.Open = piece.To;
    int error = 0;
    piece.Read = ReadUnlessMapped(fd, into, mapping, piece.From, piece.To, error);
    if (!piece.Read) return;
    TCutSource source(data, giveBack);
    try {
        if (!ctrlZEndsFile) {
            const std::size_t end = source.FindFirstLineEnd(piece.From, piece.To, true);
            if (end == piece.To) return;
            piece.LinesFrom = end + 1;
            // The last piece's last line needs no line end after it.
            piece.Open = source.Cut(piece.LinesFrom, piece.To, true, piece.Lines, last);
            return;
        }
        const std::size_t end = source.FindFirstLineEnd(piece.From, piece.To, false);
        const std::size_t first = std::min(piece.To, end + 1);
        piece.End = source.FindEndOfFile(piece.From, first);
        if (piece.End < first) {
            piece.LinesFrom = piece.Open = piece.End;
            return;
        }
        if (end == piece.To) return;
        piece.LinesFrom = first;
        piece.Open = source.CutToEndOfFile(first, piece.To, piece.Lines, last, piece.End);
    } catch (const std::length_error&) {
        piece.Full = true;  // TWriter::Push: no more room
    }
}

// Spans that take lines up to slot Limit.
struct TLimitedSpans {
    struct TFull {};
    TLineSpans& Spans;
    std::size_t Limit;
    void Push(std::size_t offset, std::size_t length) {
        if (Spans.NextSlot() >= Limit) throw TFull{};
        Spans.Push(offset, length);
    }
};

// Joins the threads it holds when it goes.
struct TThreads {
    std::vector<std::thread> All;
    ~TThreads() {
        for (std::thread& t : All) {
            if (t.joinable()) t.join();
        }
    }
    void Join() {
        for (std::thread& t : All) t.join();
        All.clear();
    }
};

}  // namespace

std::size_t TLogLines::CuttingPieces(std::size_t size) const {
    const std::size_t bytes = std::max<std::size_t>(ThreadBytes, 1);
    return std::clamp<std::size_t>(size / bytes, 1, static_cast<std::size_t>(std::max(Threads, 1)));
}

bool TLogLines::ReadOnThreads(int fd, std::size_t size, bool ctrlZEndsFile, std::size_t& cut, int& readError) {
    const std::size_t count = CuttingPieces(size);
    const TFileMapping* mapping = mapped_.data() != nullptr ? &mapped_ : nullptr;
    const char* data = Data();
    char* into = mapping != nullptr ? nullptr : bytes_.data();
    const TFileMapping* giveBack = GivesPagesBack() ? mapping : nullptr;
    TCutSource source(data, giveBack);
    std::vector<TPiece> pieces(count);  // the first is cut here
    for (std::size_t k = 0; k < count; ++k) {
        pieces[k].From = size / count * k;
        pieces[k].To = k + 1 < count ? size / count * (k + 1) : size;
    }
    const std::size_t firstEnd = pieces[0].To;
    // The first megabyte tells how many lines each piece will have.
    const std::size_t head = std::min<std::size_t>(firstEnd, std::size_t{1} << 20);
    if (!ReadUnlessMapped(fd, into, mapping, 0, head, readError)) {
        readError = 0;
        return false;
    }
    used_ = head;
    if (ctrlZEndsFile) {
        if (const std::size_t eof = source.FindEndOfFile(0, head); eof < head) {
            used_ = eof;
            source.Cut(0, used_, false, spans_);
            return true;
        }
    }
    cut = source.Cut(0, head, !ctrlZEndsFile, spans_, false);
    // A line takes at least two bytes but the last: a piece never has more
    // lines than half its bytes and two (the one across its end).
    const double perByte = static_cast<double>(spans_.Count() + 1) / static_cast<double>(std::max<std::size_t>(cut, 1));
    constexpr std::size_t kGroup = TLineSpans::kGroupLines;
    std::size_t slot = 0;
    std::size_t room = 0;  // of the last piece
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t bytes = pieces[k].To - pieces[k].From;
        const std::size_t most = (bytes + 1) / 2 + 2;
        room = k + 1 < count ? std::min(most, static_cast<std::size_t>(perByte * static_cast<double>(bytes) * 1.125) + 4096)
                             : most;
        pieces[k].First = slot;
        slot = (slot + room + kGroup - 1) / kGroup * kGroup;  // a writer starts a group
    }
    try {
        spans_.Reserve(pieces[count - 1].First + room);
        for (std::size_t k = 1; k < count; ++k) {
            pieces[k].Lines = spans_.WriterAt(pieces[k].First, (k + 1 < count ? pieces[k + 1].First : SIZE_MAX) -
                                                                   pieces[k].First);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    TThreads threads;
    try {
        for (std::size_t k = 1; k < count; ++k) {
            threads.All.emplace_back([&, k] {
                try {
                    CutPiece(fd, into, data, mapping, giveBack, k + 1 == count, ctrlZEndsFile, pieces[k]);
                } catch (...) {
                    pieces[k].Read = false;
                }
            });
        }
    } catch (...) {
        return false;  // no thread to be had: one thread reads it all
    }
    const bool read = ReadUnlessMapped(fd, into, mapping, head, firstEnd, readError);
    // The first piece's lines stay before the second's room: with more lines
    // than the first megabyte foretold, the file is cut again as one stream.
    TLimitedSpans first{spans_, pieces[1].First};
    std::size_t end = firstEnd;  // of the first piece: a Ctrl-Z may end the file in it
    bool full = false;
    try {
        if (read) {
            used_ = firstEnd;
            cut = ctrlZEndsFile ? source.CutToEndOfFile(cut, firstEnd, first, false, end)
                                : source.Cut(cut, firstEnd, true, first, false);
        }
    } catch (const TLimitedSpans::TFull&) {
        full = true;
    }
    threads.Join();
    if (full) {
        spans_.Clear();
        cut = 0;
        if (ctrlZEndsFile) {
            // A Ctrl-Z in the first piece ends the file there: it is cut in one pass.
            end = source.FindEndOfFile(head, firstEnd);
            if (end < firstEnd) {
                used_ = end;
                source.Cut(0, end, false, spans_);
                return true;
            }
        }
        used_ = firstEnd;
        return false;
    }
    // The pieces from K on go: a Ctrl-Z ends the file before them.
    auto dropFrom = [&](std::size_t k) {
        for (std::size_t j = count; j-- > k;) spans_.DropWritten(pieces[j].Lines, pieces[j].First);
    };
    if (!read) {
        readError = 0;
        spans_.Clear();
        cut = 0;
        used_ = head;
        return false;
    }
    if (end < firstEnd) {
        used_ = end;
        dropFrom(1);
        return true;
    }
    // Where the line not yet ended begins; the lines across the borders are cut here, in order.
    std::size_t open = cut;
    try {
        for (std::size_t k = 1; k < count; ++k) {
            TPiece& piece = pieces[k];
            if (!piece.Read || piece.Full) {
                // A short or failed read, or a piece of more lines than its room:
                // the rest is read as a stream, from where the pieces read so far end.
                readError = 0;
                spans_.Clear();
                cut = 0;
                used_ = piece.From;
                return false;
            }
            used_ = piece.End;
            if (piece.LinesFrom == piece.To) continue;  // the open line runs on through the piece
            TLimitedSpans before{spans_, piece.First};
            source.Cut(open, piece.LinesFrom, !ctrlZEndsFile, before);
            if (piece.End < piece.To) {
                // A Ctrl-Z in this piece ends the file: the pieces after it go.
                if (piece.LinesFrom < piece.End) spans_.TakeWritten(piece.Lines, piece.First);
                dropFrom(piece.LinesFrom < piece.End ? k + 1 : k);
                return true;
            }
            spans_.TakeWritten(piece.Lines, piece.First);
            open = piece.Open;
        }
        // The file's last line, when it runs on through the last pieces.
        if (open < pieces[count - 1].End) {
            TLimitedSpans last{spans_, SIZE_MAX};
            source.Cut(open, pieces[count - 1].End, !ctrlZEndsFile, last);
        }
    } catch (const TLimitedSpans::TFull&) {
        spans_.Clear();
        cut = 0;
        used_ = head;
        return false;
    }
    used_ = pieces[count - 1].End;
    if (used_ < size || mapping != nullptr) return true;  // a Ctrl-Z ended the file, or the mapping holds what it had
    // A log still being written may have grown since its size was taken: then
    // all is cut again as one stream.
    char more = 0;
    int error = 0;
    if (!ReadAt(fd, &more, 1, size, error) && error == 0) return true;
    spans_.Clear();
    cut = 0;
    return false;
}

}  // namespace velomar
