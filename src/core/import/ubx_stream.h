#pragma once
// Cutting a receiver's byte stream into the pieces of its protocols: UBX
// frames (sync B5 62, class, id, length, payload, Fletcher-8 checksum), NMEA
// lines, RTCM 3 frames (D3, CRC-24Q), comment lines of a text header ('#'),
// and whatever belongs to none of them. Nothing is copied: a piece is a range
// of the bytes, and a broken frame is passed over one byte at a time, so that
// a real frame behind it is found again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velomar {

enum class TStreamPiece : std::uint8_t {
    Ubx,          // a whole UBX frame whose checksum holds
    Nmea,         // a line from '$' or '!' to its LF
    Rtcm,         // an RTCM 3 frame whose CRC holds
    Comment,      // a '#' line at the start of a line
    Stray,        // a run of bytes that belong to no protocol
    BadChecksum,  // B5 62 and a frame whose checksum fails (one byte is passed over)
    BadLength,    // B5 62 with a length beyond any message (one byte is passed over)
    Cut,          // B5 62 and a frame that runs past the end of the bytes (one byte is passed over)
    End,
};

// A payload longer than this is taken for a broken length field: the longest
// messages of the receivers (raw measurements of 255 signals) stay below it.
inline constexpr std::size_t kUbxMaxPayload = 8192;

// The 16-bit word of a UBX frame: class in the high byte, id in the low one.
constexpr std::uint16_t UbxMessage(std::uint8_t cls, std::uint8_t id) {
    return static_cast<std::uint16_t>((cls << 8) | id);
}

// What a stream held: pieces of each kind, and the bytes of the stray runs.
struct TStreamCounts {
    std::array<std::uint32_t, 9> Pieces{};  // indexed by TStreamPiece
    std::uint64_t StrayBytes = 0;
    std::uint32_t Of(TStreamPiece piece) const { return Pieces[static_cast<std::size_t>(piece)]; }
};

class TUbxStream {
public:
    explicit TUbxStream(std::string_view bytes) : bytes_(bytes) {}
    // Begins at byte From: at the start of a line when From is 0, else as if
    // a frame had just ended there.
    TUbxStream(std::string_view bytes, std::size_t from) : bytes_(bytes), at_(from), lineStart_(from == 0) {}

    // The next piece; End after the last. Offset and Size tell where it lies.
    TStreamPiece Next();
    std::size_t Offset() const { return offset_; }
    std::size_t Size() const { return size_; }
    // Of the last Ubx piece.
    std::uint16_t Message() const { return message_; }
    std::string_view Payload() const { return bytes_.substr(offset_ + 6, size_ - 8); }
    const TStreamCounts& Counts() const { return counts_; }

private:
    TStreamPiece Piece(TStreamPiece kind, std::size_t offset, std::size_t size);
    bool TryUbx(std::size_t at, TStreamPiece& kind);
    bool TryRtcm(std::size_t at);

    std::string_view bytes_;
    std::size_t at_ = 0;
    std::size_t offset_ = 0;
    std::size_t size_ = 0;
    std::uint16_t message_ = 0;
    bool lineStart_ = true;
    TStreamCounts counts_;
};

// The 8-bit Fletcher checksum of UBX over Bytes (class to the end of the payload).
std::uint16_t UbxChecksum(std::string_view bytes);
// RTCM 3's CRC-24Q over Bytes.
std::uint32_t Crc24q(std::string_view bytes);

// What the first bytes of a file show of UBX: whole frames, and whether one of
// them is a navigation solution (NAV-PVT, NAV-SOL or NAV-POSLLH).
struct TUbxHead {
    int Frames = 0;
    bool Navigation = false;
};
inline constexpr std::size_t kUbxHeadBytes = 64 * 1024;
TUbxHead ScanUbxHead(std::string_view bytes);

}  // namespace velomar
