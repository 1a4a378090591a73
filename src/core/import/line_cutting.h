#pragma once
// Cutting a log's bytes into lines: the line ends, and where the bytes come
// from while they are cut.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "import/byte_scan.h"
#include "platform/file_mapping.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velomar {

inline constexpr char kEndOfFile = 26;
inline constexpr char kEscape = 27;

// The first line end in [Start, End), End when there is none.
inline const char* FindLineEnd(const char* start, const char* end, bool ctrlZEndsLine) {
    return ctrlZEndsLine ? FindFirstOf4(start, end, '\n', '\r', kEscape, kEndOfFile)
                         : FindFirstOf3(start, end, '\n', '\r', kEscape);
}

// Calls F(offset) for the offset of every line end in [Data, Data + Size), in
// order: a whole block of bytes is looked at together, and each line end found
// in it costs only its call.
template <typename F>
inline void ForEachLineEnd(const char* data, std::size_t size, bool ctrlZEndsLine, F&& f) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), esc = _mm_set1_epi8(kEscape);
    // Without the Ctrl-Z rule the fourth comparison looks for line feeds again.
    const __m128i eof = _mm_set1_epi8(ctrlZEndsLine ? kEndOfFile : '\n');
    auto ends = [&](const char* at) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr)),
                                         _mm_or_si128(_mm_cmpeq_epi8(block, esc), _mm_cmpeq_epi8(block, eof)));
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
    };
    for (; i + 32 <= size; i += 32) {
        unsigned mask = ends(data + i) | (ends(data + i + 16) << 16);
        while (mask != 0) {
            f(i + static_cast<std::size_t>(__builtin_ctz(mask)));
            mask &= mask - 1;
        }
    }
#endif
    for (; i < size; ++i) {
        const char c = data[i];
        if (c == '\n' || c == '\r' || c == kEscape || (ctrlZEndsLine && c == kEndOfFile)) f(i);
    }
}

// Cuts bytes From to To of Data into lines and pushes them to Spans (offsets
// from Data). With Complete false the last line is left out when no line end
// follows it; answers where that line begins (To when there is none).
template <typename TSpans>
std::size_t CutLines(const char* data, std::size_t from, std::size_t to, bool ctrlZEndsLine, TSpans& spans,
                     bool complete = true) {
    std::size_t start = from;  // of the line not yet ended
    ForEachLineEnd(data + from, to - from, ctrlZEndsLine, [&](std::size_t offset) {
        const std::size_t end = from + offset;
        if (end > start) spans.Push(start, end - start);
        start = end + 1;
    });
    if (start >= to) return to;
    if (!complete) return start;
    spans.Push(start, to - start);
    return to;
}

// The bytes of a file as the cutting sees them (offsets from the file's
// start), looked at a piece at a time. With a mapping to give back (a mapped
// file whose lines are read only once, see TLogLines::GivesPagesBack), the
// pages of the pieces behind the cutting are given back as it goes on: the
// program's memory never holds more than a piece or two of the file, and the
// file's bytes are never copied. A mapped file cut short meanwhile ends the
// program as the mapping's owner says.
class TCutSource {
public:
    // Data: the file's bytes; GiveBack, when given, is their mapping.
    TCutSource(const char* data, const TFileMapping* giveBack, std::size_t piece = kPiece)
        : data_(data), mapping_(giveBack), pieceSize_(piece) {}

    // The first Ctrl-Z in [From, To); To when there is none.
    std::size_t FindEndOfFile(std::size_t from, std::size_t to);
    // The first line end in [From, To); To when there is none.
    std::size_t FindFirstLineEnd(std::size_t from, std::size_t to, bool ctrlZEndsLine);
    // CutLines on bytes From to To.
    template <typename TSpans>
    std::size_t Cut(std::size_t from, std::size_t to, bool ctrlZEndsLine, TSpans& spans, bool complete = true);

    // Cut (a Ctrl-Z ending no line) up to the first Ctrl-Z in [From, To),
    // which ends the last line: End tells where the cutting stopped (To
    // when there is none), read in one pass.
    template <typename TSpans>
    std::size_t CutToEndOfFile(std::size_t from, std::size_t to, TSpans& spans, bool complete, std::size_t& end);

    static constexpr std::size_t kPiece = std::size_t{512} << 10;

private:
    // Bytes From to at most To: Got of them, from From on. Moving on past
    // earlier pieces gives their pages back.
    const char* Bytes(std::size_t from, std::size_t to, std::size_t& got);
    // Cut and CutToEndOfFile (EndOfFileStops) on pieces.
    template <typename TSpans>
    std::size_t CutPieces(std::size_t from, std::size_t to, bool ctrlZEndsLine, bool endOfFileStops, TSpans& spans,
                          bool complete, std::size_t& end);

    const char* data_;
    const TFileMapping* mapping_;
    std::size_t pieceSize_;
    std::size_t behind_ = SIZE_MAX;  // the first byte not yet given back; SIZE_MAX before the first piece
};

template <typename TSpans>
std::size_t TCutSource::Cut(std::size_t from, std::size_t to, bool ctrlZEndsLine, TSpans& spans, bool complete) {
    if (mapping_ == nullptr) return CutLines(data_, from, to, ctrlZEndsLine, spans, complete);
    std::size_t end = to;
    return CutPieces(from, to, ctrlZEndsLine, false, spans, complete, end);
}

template <typename TSpans>
std::size_t TCutSource::CutToEndOfFile(std::size_t from, std::size_t to, TSpans& spans, bool complete,
                                       std::size_t& end) {
    if (mapping_ == nullptr) {
        end = FindEndOfFile(from, to);
        return CutLines(data_, from, end, false, spans, complete || end < to);
    }
    return CutPieces(from, to, false, true, spans, complete, end);
}

template <typename TSpans>
std::size_t TCutSource::CutPieces(std::size_t from, std::size_t to, bool ctrlZEndsLine, bool endOfFileStops,
                                  TSpans& spans, bool complete, std::size_t& end) {
    end = to;
    std::size_t lineStart = from;  // of the line not yet ended
    for (std::size_t at = from; at < end;) {
        std::size_t got = 0;
        const char* const piece = Bytes(at, end, got);
        if (const void* eof = endOfFileStops ? std::memchr(piece, kEndOfFile, got) : nullptr) {
            got = static_cast<std::size_t>(static_cast<const char*>(eof) - piece);
            end = at + got;
        }
        ForEachLineEnd(piece, got, ctrlZEndsLine, [&](std::size_t offset) {
            const std::size_t lineEnd = at + offset;
            if (lineEnd > lineStart) spans.Push(lineStart, lineEnd - lineStart);
            lineStart = lineEnd + 1;
        });
        at += got;
    }
    if (lineStart >= end) return end;
    if (!complete && end == to) return lineStart;  // no line end after it yet
    spans.Push(lineStart, end - lineStart);
    return end;
}

}  // namespace velomar
