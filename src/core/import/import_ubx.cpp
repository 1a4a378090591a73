#include "import/import_ubx.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "import/import_nmea.h"
#include "import/ubx_epoch.h"
#include "import/ubx_part.h"

namespace velomar {
namespace {

// A position's second: of the day, with its date (0 when unknown).
struct TSecondKey {
    std::int64_t Second = 0;
    double Date = 0;
    bool operator<(const TSecondKey& other) const { return Second < other.Second; }
};

TSecondKey SecondOf(const TGPSPos& pos) {
    return {static_cast<std::int64_t>(std::floor(pos.Time * 86400 + 1e-6)), pos.Date};
}

// Whether a UBX position (Seconds sorted) stands for the second of Pos.
bool Covered(const std::vector<TSecondKey>& seconds, const TGPSPos& pos) {
    const TSecondKey key = SecondOf(pos);
    auto [from, to] = std::equal_range(seconds.begin(), seconds.end(), key);
    for (auto it = from; it != to; ++it) {
        if (it->Date == 0 || key.Date == 0 || it->Date == key.Date) return true;
    }
    return false;
}

// Track (made of UBX epochs, at lines UbxLines) takes the positions of Nmea
// (at lines NmeaLines) whose seconds no UBX epoch has, all in the order of
// their lines. PositionLines, when given, becomes the merged lines.
void MergeNmeaSeconds(TGPSPosList& track, const std::vector<std::int32_t>& ubxLines, const TGPSPosList& nmea,
                      const std::vector<std::int32_t>& nmeaLines, std::vector<std::int32_t>* positionLines) {
    std::vector<TSecondKey> seconds;
    seconds.reserve(static_cast<std::size_t>(track.Count()));
    for (int i = 0; i < track.Count(); ++i) seconds.push_back(SecondOf(*track.Get(i)));
    std::sort(seconds.begin(), seconds.end());
    TGPSPosList merged;
    std::vector<std::int32_t> mergedLines;
    int u = 0, n = 0;
    while (u < track.Count() || n < nmea.Count()) {
        const bool takeUbx = n >= nmea.Count() ||
                             (u < track.Count() && ubxLines[static_cast<std::size_t>(u)] <= nmeaLines[static_cast<std::size_t>(n)]);
        if (takeUbx) {
            merged.Add(TGPSPos(*track.Get(u)));
            if (const TReceiverState* state = track.ReceiverState(u)) merged.SetLastReceiverState(*state);
            mergedLines.push_back(ubxLines[static_cast<std::size_t>(u)]);
            ++u;
        } else {
            if (!Covered(seconds, *nmea.Get(n))) {
                merged.Add(TGPSPos(*nmea.Get(n)));
                mergedLines.push_back(nmeaLines[static_cast<std::size_t>(n)]);
            }
            ++n;
        }
    }
    track.Clear();
    track.Splice(0, merged, 0);
    if (positionLines != nullptr) *positionLines = std::move(mergedLines);
}

}  // namespace

bool TImportUBX::Import(TLogLines& lines, TGPSPosList& track) {
    IProgress& progress = Report();
    const std::string_view bytes = lines.RawBytes();
    // The bar runs over the file in KiB.
    progress.SetStatus("Lese UBX-Daten...", 0, static_cast<int>(bytes.size() >> 10), 0);
    std::vector<std::int32_t> ubxLines;  // the line of each position
    TUbxPart whole;
    partsRead_ = 1;
    if (!ReadOnThreads(lines, track, ubxLines, whole)) {
        track.Clear();
        ubxLines.clear();
        whole = TUbxPart();
        ReadUbxPart(lines, 0, std::string_view::npos, TUbxReceiver{}, whole, &progress, lines.GivesPagesBack());
        track.Splice(0, *whole.Track, 0);
        ubxLines = std::move(whole.Lines);
    }
    progress.SetPosition(static_cast<int>(bytes.size() >> 10));
    counts_ = whole.Counts;
    shortFrames_ = whole.ShortFrames;
    unknownFrames_ = whole.UnknownFrames;
    const int nmeaLines = whole.NmeaLines;
    const int ggaLines = whole.GgaLines;
    if (!ubxLines.empty()) lineNumber_ = ubxLines.back() + 1;
    if (PositionLines != nullptr) *PositionLines = ubxLines;
    if (track.Count() == 0 && nmeaLines > 0) {
        // No UBX epoch made a position: the NMEA sentences between the frames
        // make them, as in any NMEA log.
        TImportNMEA nmea(importOptions_);
        nmea.Progress = Progress;
        nmea.PositionLines = PositionLines;
        track.Clear();
        const bool ok = nmea.Import(lines, track);
        lineNumber_ = nmea.LineNumber();
        return ok;
    }
    if (ggaLines > 0) {
        // NMEA seconds without a UBX epoch make positions as in an NMEA log;
        // those of the UBX epochs' seconds add nothing.
        TImportNMEA nmea(importOptions_);
        nmea.Progress = Progress;
        std::vector<std::int32_t> nmeaPositionLines;
        nmea.PositionLines = &nmeaPositionLines;
        TGPSPosList nmeaTrack;
        nmea.Import(lines, nmeaTrack);
        if (nmeaPositionLines.size() == static_cast<std::size_t>(nmeaTrack.Count()) && nmeaTrack.Count() > 0) {
            MergeNmeaSeconds(track, ubxLines, nmeaTrack, nmeaPositionLines, PositionLines);
        }
    }
    return track.Count() > 0;
}

}  // namespace velomar
