// Feeds arbitrary bytes to the receiver-stream splitter and the UBX importer:
// pieces stay inside the bytes and go forward, every byte is counted once,
// and the importer makes no more positions than navigation frames and NMEA
// lines and only finite coordinates; read in parts on threads it makes the
// very same positions and counts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "import/import_ubx.h"
#include "import/log_lines.h"
#include "import/ubx_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velomar;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    TUbxStream stream(bytes);
    std::size_t end = 0;
    std::uint64_t navigation = 0;
    for (TStreamPiece piece = stream.Next(); piece != TStreamPiece::End; piece = stream.Next()) {
        if (stream.Offset() < end || stream.Offset() + stream.Size() > size) __builtin_trap();
        if (stream.Size() == 0) __builtin_trap();
        end = stream.Offset() + stream.Size();
        if (piece == TStreamPiece::Ubx) {
            if (stream.Size() < 8 || stream.Size() > kUbxMaxPayload + 8) __builtin_trap();
            if ((stream.Message() >> 8) == 0x01) ++navigation;
        }
    }
    const TStreamCounts& counts = stream.Counts();
    std::uint64_t pieces = 0;
    for (std::uint32_t n : counts.Pieces) pieces += n;
    if (counts.StrayBytes > size || pieces > size) __builtin_trap();

    TLogLines lines;
    lines.LoadFromBytes(bytes, false);
    TGPSPosList track;
    TImportUBX importer;
    importer.Threads = 1;
    importer.Import(lines, track);
    if (importer.Counts().Pieces != counts.Pieces) __builtin_trap();
    if (static_cast<std::uint64_t>(track.Count()) > navigation + counts.Of(TStreamPiece::Nmea)) __builtin_trap();
    for (int i = 0; i < track.Count(); ++i) {
        const TGPSPos& p = *track.Get(i);
        if (!std::isfinite(p.Lat) || !std::isfinite(p.Lon) || !std::isfinite(p.Time)) __builtin_trap();
        // A UBX epoch's time of day.
        if (counts.Of(TStreamPiece::Nmea) == 0 && (p.Time < 0 || p.Time >= 1)) __builtin_trap();
    }

    TLogLines again;
    again.LoadFromBytes(bytes, false);
    TGPSPosList inParts;
    TImportUBX parts;
    parts.Threads = 4;
    parts.PartBytes = 64 + (size > 0 ? data[0] : 0);
    parts.Import(again, inParts);
    if (parts.Counts().Pieces != counts.Pieces || parts.Counts().StrayBytes != counts.StrayBytes) __builtin_trap();
    if (inParts.Count() != track.Count()) __builtin_trap();
    for (int i = 0; i < track.Count(); ++i) {
        const TGPSPos& p = *track.Get(i);
        const TGPSPos& q = *inParts.Get(i);
        if (p.Lat != q.Lat || p.Lon != q.Lon || p.Satellites.Count() != q.Satellites.Count()) __builtin_trap();
        if ((p.Time != q.Time && !(std::isnan(p.Time) && std::isnan(q.Time))) || p.Date != q.Date) __builtin_trap();
        const TReceiverState* u = track.ReceiverState(i);
        const TReceiverState* v = inParts.ReceiverState(i);
        if ((u == nullptr) != (v == nullptr)) __builtin_trap();
        if (u != nullptr && u->JammingIndicator != v->JammingIndicator &&
            !(std::isnan(u->JammingIndicator) && std::isnan(v->JammingIndicator)))
            __builtin_trap();
    }
    return 0;
}
