/*
 * Searches a file's bytes piece by piece for the first Ctrl-Z or line end. Both searches get their
 * pieces from Bytes, which also gives back mapped pages already passed.
 */
#include "import/line_cutting.h"

#include <algorithm>
#include <cstring>

namespace velomar {

const char* TCutSource::Bytes(std::size_t from, std::size_t to, std::size_t& got) {
    if (mapping_ == nullptr) {
        got = to - from;
        return data_ + from;
    }
    // The last piece may be shorter, so callers advance by got.
    got = std::min(pieceSize_, to - from);
    if (behind_ == SIZE_MAX || from < behind_) {
        behind_ = from;  // the first piece, or one before those given back
    } else if (from >= behind_ + pieceSize_) {
        mapping_->GiveBack(behind_, from);
        behind_ = from;
    }
    return data_ + from;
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
        // A stop at the piece's end means no hit, so the search goes on.
        if (stop != piece + got) return at + static_cast<std::size_t>(stop - piece);
        at += got;
    }
    return to;
}

}  // namespace velomar
