#include "import/import_ubx.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "import/import_nmea.h"
#include "import/ubx_epoch.h"

namespace velomar {
namespace {

// Known messages: the ones the epoch reader reads.
bool IsKnown(std::uint16_t message) {
    switch (message) {
    case 0x0107: case 0x0102: case 0x0106: case 0x0112: case 0x0121: case 0x0104: case 0x0120:
    case 0x0126: case 0x0103: case 0x0135: case 0x0130: case 0x0143: case 0x0161:
    case 0x0A38: case 0x0A09:
        return true;
    default:
        return false;
    }
}

// The line that holds byte Offset, walking on from Cursor (offsets only grow).
int LineAt(const TLogLines& lines, std::size_t offset, int cursor) {
    const int count = lines.Count();
    while (cursor + 1 < count && lines.Offset(cursor + 1) <= offset) ++cursor;
    return cursor;
}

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

bool IsGga(std::string_view sentence) { return sentence.size() > 6 && sentence.substr(3, 3) == "GGA"; }

}  // namespace

bool TImportUBX::Import(TLogLines& lines, TGPSPosList& track) {
    IProgress& progress = Report();
    const std::string_view bytes = lines.RawBytes();
    // The bar runs over the file in KiB.
    progress.SetStatus("Lese UBX-Daten...", 0, static_cast<int>(bytes.size() >> 10), 0);
    TUbxStream stream(bytes);
    TUbxEpoch epoch;
    TUbxReceiver receiver;
    TGPSPos pos;
    TReceiverState state;
    TSatellitList sats;
    int line = 0;
    int nmeaLines = 0;
    int ggaLines = 0;
    std::vector<std::int32_t> ubxLines;  // the line of each position
    std::size_t nextReport = 0;

    bool madeLast = false;  // the last epoch closed made the last position
    auto close = [&]() {
        if (!epoch.Open) return;
        epoch.Open = false;
        madeLast = TUbxEpochReader::MakePosition(epoch, receiver, pos, state);
        if (!madeLast) return;
        // NAV-SIG's strongest signal of a satellite stands for it.
        for (TSatellit& sat : epoch.Satellites) {
            for (const TSatellit& signal : epoch.Signals) {
                if (signal.System == sat.System && signal.PRN == sat.PRN && signal.SNR > sat.SNR) sat.SNR = signal.SNR;
            }
        }
        const bool hasSatellites = !epoch.Satellites.empty();
        if (hasSatellites) sats.Assign(epoch.Satellites.data(), static_cast<int>(epoch.Satellites.size()));
        track.Add(std::move(pos));
        if (hasSatellites) track.SetTailSatellites(sats);
        track.SetLastReceiverState(state);
        line = LineAt(lines, epoch.Offset, line);
        lineNumber_ = line + 1;
        ubxLines.push_back(line);
        NotePositions(track, line);
    };
    auto open = [&](std::uint32_t iTow, std::size_t offset) {
        epoch.ITow = iTow;
        epoch.Open = true;
        epoch.Offset = offset;
        epoch.Pvt = epoch.PosLlh = epoch.Sol = TUbxSolution{};
        epoch.InvalidLlh = epoch.UtcValid = epoch.SatellitesFromSat = false;
        epoch.Nano = epoch.FTowNs = 0;
        epoch.Week = -1;
        epoch.HDOP = -1;
        epoch.Spoofing = TSpoofState::Unknown;
        epoch.Satellites.clear();
        epoch.Signals.clear();
    };

    // The pages of a mapped file go back behind the reading, a step at a time.
    constexpr std::size_t kStep = std::size_t{4} << 20;
    const bool givesBack = lines.GivesPagesBack();
    std::size_t givenBack = 0;
    for (TStreamPiece piece = stream.Next(); piece != TStreamPiece::End; piece = stream.Next()) {
        if (stream.Offset() >= nextReport) {
            progress.SetPosition(static_cast<int>(stream.Offset() >> 10));
            nextReport = stream.Offset() + kStep;
            if (givesBack && stream.Offset() > givenBack + kStep) {
                lines.GiveBack(givenBack, stream.Offset() - kStep);
                givenBack = stream.Offset() - kStep;
            }
        }
        if (piece == TStreamPiece::Nmea) {
            ++nmeaLines;
            if (IsGga(bytes.substr(stream.Offset(), stream.Size()))) ++ggaLines;
            continue;
        }
        if (piece != TStreamPiece::Ubx) continue;
        const std::uint16_t message = stream.Message();
        const std::string_view payload = stream.Payload();
        if (!IsKnown(message)) {
            ++unknownFrames_;
            if (!TUbxEpochReader::IsNavigation(message) || payload.size() < 4) continue;
        }
        if (TUbxEpochReader::IsNavigation(message)) {
            if (payload.size() < 4) {
                ++shortFrames_;
                continue;
            }
            const std::uint32_t iTow = static_cast<std::uint8_t>(payload[0]) |
                                       (static_cast<std::uint32_t>(static_cast<std::uint8_t>(payload[1])) << 8) |
                                       (static_cast<std::uint32_t>(static_cast<std::uint8_t>(payload[2])) << 16) |
                                       (static_cast<std::uint32_t>(static_cast<std::uint8_t>(payload[3])) << 24);
            if (!epoch.Open || epoch.ITow != iTow) {
                close();
                open(iTow, stream.Offset());
            }
            if (!TUbxEpochReader::ReadNavigation(message, payload, epoch, receiver)) ++shortFrames_;
            if (message == TUbxEpochReader::kEndOfEpoch) close();
        } else if (!TUbxEpochReader::ReadMonitor(message, payload, receiver)) {
            ++shortFrames_;
        } else if (!epoch.Open && madeLast && (message >> 8) == 0x0A) {
            // Behind its epoch's NAV-EOE: the monitor message belongs to the
            // position just made.
            TReceiverState last = *track.ReceiverState(track.Count() - 1);
            const TReceiverState& m = receiver.Monitor;
            last.JammingIndicator = m.JammingIndicator;
            last.Agc = m.Agc;
            last.Noise = m.Noise;
            last.Antenna = m.Antenna;
            track.SetLastReceiverState(last);
        }
    }
    close();
    counts_ = stream.Counts();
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
