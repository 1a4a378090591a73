/*
 * Next tries each protocol at the current byte, UBX first, then text lines, then RTCM, and lets
 * what fits none grow into a stray run. TryUbx and TryRtcm only judge the bytes at a position and
 * leave a whole frame's length in size_; Next alone moves at_, and Piece records and counts what
 * is handed out. lineStart_ is carried between calls, because a '#' opens a comment only at the
 * start of a line.
 */
#include "import/ubx_stream.h"

#include <cstring>

namespace velomar {
namespace {

std::uint8_t Byte(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

// An NMEA line is at most this long before its LF; a longer run is no line.
constexpr std::size_t kLongestLine = 1024;

}  // namespace

// A goes into the high byte because the frame sends it first, so the result compares directly with
// the frame's last two bytes. Bytes 1 and 2 give A = 3 and B = 1 + 3 = 4, thus 0x0304.
std::uint16_t UbxChecksum(std::string_view bytes) {
    // Both sums are wanted modulo 256 only: 32-bit sums that wrap keep them.
    // Eight bytes at a time, A grows by their sum and B by 8 A and the bytes
    // weighted by how many steps of B each still sees.
    std::uint32_t a = 0, b = 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t n = bytes.size();
    for (; n >= 8; n -= 8, p += 8) {
        const std::uint32_t sum = p[0] + p[1] + p[2] + p[3] + p[4] + p[5] + p[6] + p[7];
        const std::uint32_t weighted = 8u * p[0] + 7u * p[1] + 6u * p[2] + 5u * p[3] + 4u * p[4] + 3u * p[5] +
                                       2u * p[6] + p[7];
        // B must be raised first, since it needs A as it was before these eight bytes.
        b += 8u * a + weighted;
        a += sum;
    }
    for (; n > 0; --n, ++p) {
        a += *p;
        b += a;
    }
    return static_cast<std::uint16_t>(((a & 0xFF) << 8) | (b & 0xFF));
}

std::uint32_t Crc24q(std::string_view bytes) {
    std::uint32_t crc = 0;
    for (char c : bytes) {
        crc ^= static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 16;
        for (int i = 0; i < 8; ++i) {
            crc <<= 1;
            // The polynomial has bit 24 set itself, so the XOR also removes the bit just shifted
            // out and crc stays within 24 bits.
            if ((crc & 0x1000000u) != 0) crc ^= 0x1864CFBu;
        }
    }
    return crc & 0xFFFFFFu;
}

TStreamPiece TUbxStream::Piece(TStreamPiece kind, std::size_t offset, std::size_t size) {
    offset_ = offset;
    size_ = size;
    ++counts_.Pieces[static_cast<std::size_t>(kind)];
    return kind;
}

bool TUbxStream::TryUbx(std::size_t at, TStreamPiece& kind) {
    const std::size_t left = bytes_.size() - at;
    if (left < 6) {
        kind = TStreamPiece::Cut;
        return true;
    }
    const std::size_t length = Byte(bytes_, at + 4) | (static_cast<std::size_t>(Byte(bytes_, at + 5)) << 8);
    // Judged before the check for a cut frame: an oversized length near the end counts as
    // BadLength, not as Cut.
    if (length > kUbxMaxPayload) {
        kind = TStreamPiece::BadLength;
        return true;
    }
    // Eight bytes surround the payload, six of header and two of checksum, so a payload of 92
    // makes a frame of 100.
    if (left < length + 8) {
        kind = TStreamPiece::Cut;
        return true;
    }
    const std::uint16_t sum = UbxChecksum(bytes_.substr(at + 2, length + 4));
    const std::uint16_t given =
        static_cast<std::uint16_t>((Byte(bytes_, at + 6 + length) << 8) | Byte(bytes_, at + 7 + length));
    if (sum != given) {
        kind = TStreamPiece::BadChecksum;
        return true;
    }
    kind = TStreamPiece::Ubx;
    message_ = UbxMessage(Byte(bytes_, at + 2), Byte(bytes_, at + 3));
    size_ = length + 8;
    return true;
}

bool TUbxStream::TryRtcm(std::size_t at) {
    // The six bits above the 10-bit length must be zero. A frame that runs past the end of the
    // bytes is refused as well, so its D3 turns into a stray byte.
    if (bytes_.size() - at < 6 || (Byte(bytes_, at + 1) & 0xFC) != 0) return false;
    const std::size_t length = ((Byte(bytes_, at + 1) & 3u) << 8) | Byte(bytes_, at + 2);
    if (bytes_.size() - at < length + 6) return false;
    const std::uint32_t given = (static_cast<std::uint32_t>(Byte(bytes_, at + 3 + length)) << 16) |
                                (static_cast<std::uint32_t>(Byte(bytes_, at + 4 + length)) << 8) |
                                Byte(bytes_, at + 5 + length);
    if (Crc24q(bytes_.substr(at, length + 3)) != given) return false;
    size_ = length + 6;
    return true;
}

TStreamPiece TUbxStream::Next() {
    const std::size_t n = bytes_.size();
    std::size_t strayFrom = at_;
    std::size_t strayBytes = 0;
    auto flushStray = [&](std::size_t end) {
        counts_.StrayBytes += strayBytes;
        return Piece(TStreamPiece::Stray, strayFrom, end - strayFrom);
    };
    while (at_ < n) {
        const std::uint8_t b = Byte(bytes_, at_);
        // A stray run ends before any byte that could begin a piece.
        const bool mayBegin = b == 0xB5 || b == '$' || b == '!' || b == '#' || b == 0xD3 || b == '\r' || b == '\n';
        // If nothing fits at that byte later, it starts a run of its own, so neighbouring stray
        // bytes can come as several pieces.
        if (strayBytes > 0 && mayBegin) {
            // Tried below once the run is handed out.
            return flushStray(at_);
        }
        if (b == 0xB5 && at_ + 1 < n && Byte(bytes_, at_ + 1) == 0x62) {
            TStreamPiece kind = TStreamPiece::End;
            TryUbx(at_, kind);
            lineStart_ = false;
            if (kind == TStreamPiece::Ubx) {
                const std::size_t size = size_;
                at_ += size;
                return Piece(kind, at_ - size, size);
            }
            ++at_;
            return Piece(kind, at_ - 1, 1);
        }
        if (b == '$' || b == '!' || (b == '#' && lineStart_)) {
            // One byte more than the limit is searched, for the LF itself. Without an LF, the rest
            // of the bytes still counts as a line when it is at most 1024 long; otherwise the byte
            // falls through to the stray run.
            const std::size_t span = std::min(n - at_, kLongestLine + 1);
            const void* lf = std::memchr(bytes_.data() + at_, '\n', span);
            if (lf != nullptr || n - at_ <= kLongestLine) {
                const std::size_t end = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes_.data()) + 1 : n;
                const std::size_t from = at_;
                at_ = end;
                lineStart_ = true;
                return Piece(b == '#' ? TStreamPiece::Comment : TStreamPiece::Nmea, from, end - from);
            }
        }
        if (b == 0xD3 && TryRtcm(at_)) {
            const std::size_t size = size_;
            at_ += size;
            lineStart_ = false;
            return Piece(TStreamPiece::Rtcm, at_ - size, size);
        }
        if (b == '\r' || b == '\n') {
            // Line ends between pieces belong to no piece and are not counted as stray. The run is
            // empty here, since a CR or LF would have flushed it above.
            lineStart_ = b == '\n';
            ++at_;
            strayFrom = at_;
            continue;
        }
        lineStart_ = false;
        if (strayBytes == 0) strayFrom = at_;
        ++strayBytes;
        ++at_;
    }
    if (strayBytes > 0) return flushStray(n);
    offset_ = n;
    size_ = 0;
    return TStreamPiece::End;
}

TUbxHead ScanUbxHead(std::string_view bytes) {
    TUbxHead head;
    // A frame that crosses the 64 KiB limit comes out as Cut and is not counted.
    TUbxStream stream(bytes.substr(0, std::min(bytes.size(), kUbxHeadBytes)));
    for (TStreamPiece piece = stream.Next(); piece != TStreamPiece::End; piece = stream.Next()) {
        if (piece != TStreamPiece::Ubx) continue;
        ++head.Frames;
        const std::uint16_t m = stream.Message();
        if (m == UbxMessage(0x01, 0x07) || m == UbxMessage(0x01, 0x06) || m == UbxMessage(0x01, 0x02)) {
            head.Navigation = true;
        }
    }
    return head;
}

}  // namespace velomar
