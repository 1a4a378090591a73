/*
 * Hands out a file's bytes in pieces and searches them for the first Ctrl-Z or line end, turning a
 * hit inside a piece back into an offset from the file's start.
 */
#include "import/line_cutting.h"

#include <algorithm>
#include <cstring>

namespace velomar {

// Got can be less than To - From: callers advance by it and ask again. A piece read beside the
// mapping is overwritten by the next call.
const char* TCutSource::Bytes(std::size_t from, std::size_t to, std::size_t& got) {
    if (mapping_ == nullptr) {
        got = to - from;
        return data_ + from;
    }
    got = std::min(pieceSize_, to - from);
    if (!piece_) piece_ = std::make_unique_for_overwrite<char[]>(pieceSize_);
    return mapping_->ReadBeside(from, piece_.get(), got) ? piece_.get() : data_ + from;
}

std::size_t TCutSource::FindEndOfFile(std::size_t from, std::size_t to) {
    for (std::size_t at = from; at < to;) {
        std::size_t got = 0;
        const char* piece = Bytes(at, to, got);
        if (const void* eof = std::memchr(piece, kEndOfFile, got)) {
            return at + static_cast<std::size_t>(static_cast<const char*>(eof) - piece);
        }
        at += got;
    }
    return to;
}

std::size_t TCutSource::FindFirstLineEnd(std::size_t from, std::size_t to, bool ctrlZEndsLine) {
    for (std::size_t at = from; at < to;) {
        std::size_t got = 0;
        const char* piece = Bytes(at, to, got);
        const char* stop = FindLineEnd(piece, piece + got, ctrlZEndsLine);
        // A stop at the piece's end means no hit. With a piece at offset 200, a hit at its byte 5
        // answers 205.
        if (stop != piece + got) return at + static_cast<std::size_t>(stop - piece);
        at += got;
    }
    return to;
}

}  // namespace velomar
