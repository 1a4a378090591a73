/*
 * Turns the pieces that TUbxStream cuts into positions, gathering NAV messages of one iTOW into an
 * epoch until another iTOW, a NAV-EOE or the end of the stretch closes it. The receiver's state
 * outlives the epochs and is handed to MakePosition as it stands when the epoch closes.
 * UbxEpochStartAfter finds offsets where a log can be divided, and ReadUbxPart, given such an
 * offset as its stop, checks that the frame there does open a new epoch.
 */
#include "import/ubx_part.h"

#include <algorithm>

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

// Reads the little-endian iTOW at the front of a NAV payload; the caller must have checked for
// four bytes. Bytes 10 27 00 00 give 0x2710, which is 10000. The casts through uint8_t keep a byte
// above 7F from being sign-extended over the others.
std::uint32_t ITowOf(std::string_view payload) {
    return static_cast<std::uint8_t>(payload[0]) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(payload[1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(payload[2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(payload[3])) << 24);
}

// The line that holds byte Offset, from line Cursor on (offsets only grow);
// Cursor -1: looked up from the start.
int LineAt(const TLogLines& lines, std::size_t offset, int cursor) {
    const int count = lines.Count();
    if (cursor < 0) return std::max(lines.LineOfOffset(offset), 0);
    while (cursor + 1 < count && lines.Offset(cursor + 1) <= offset) ++cursor;
    return cursor;
}

// The lists are cleared in place, so their storage serves the next epoch. Year to Sec keep their
// old values; only UtcValid is reset.
void OpenEpoch(TUbxEpoch& epoch, std::uint32_t iTow, std::size_t offset) {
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
}

// Skips the '$' and a two-letter talker, so $GPGGA and $GNGGA both count.
bool IsGga(std::string_view sentence) { return sentence.size() > 6 && sentence.substr(3, 3) == "GGA"; }

}  // namespace

std::size_t UbxEpochStartAfter(std::string_view bytes, std::size_t from, std::size_t limit) {
    // From the first whole frame on, the pieces are those of one pass (the
    // joining makes sure of it).
    TUbxStream stream(bytes, from);
    bool seen = false, ended = false;
    std::uint32_t last = 0;
    for (TStreamPiece piece = stream.Next(); piece != TStreamPiece::End; piece = stream.Next()) {
        if (stream.Offset() >= limit) break;
        if (piece != TStreamPiece::Ubx) continue;
        const std::uint16_t message = stream.Message();
        const std::string_view payload = stream.Payload();
        if (!TUbxEpochReader::IsNavigation(message) || payload.size() < 4) continue;
        const std::uint32_t iTow = ITowOf(payload);
        // The first NAV frame is never the answer, as nothing before it tells whether its epoch
        // began earlier. With iTOWs 1000, 1000, 2000 the third frame is returned; so it is with
        // 1000, a NAV-EOE of 1000, and 1000 again.
        if (seen && (ended || iTow != last)) return stream.Offset();
        seen = true;
        last = iTow;
        ended = message == TUbxEpochReader::kEndOfEpoch;
    }
    return std::string_view::npos;
}

void ReadUbxPart(const TLogLines& lines, std::size_t begin, std::size_t stop, const TUbxReceiver& start,
                 TUbxPart& part, IProgress* progress, bool giveBack) {
    const std::string_view bytes = lines.RawBytes();
    part.Begin = begin;
    TUbxStream stream(bytes, begin);
    TUbxEpoch epoch;
    TUbxReceiver& receiver = part.End;
    receiver = start;
    TGPSPos pos;
    TReceiverState state;
    TSatellitList sats;
    TGPSPosList& track = *part.Track;
    int line = begin == 0 ? 0 : -1;
    bool madeLast = false;  // the last epoch closed made the last position

    // Does nothing once the epoch is closed, so a NAV-EOE followed by a new iTOW or by the end of
    // the stretch adds no second position. An epoch without coordinates adds nothing to Lines
    // either, which keeps Lines in step with Track.
    auto close = [&]() {
        if (!epoch.Open) return;
        epoch.Open = false;
        madeLast = TUbxEpochReader::MakePosition(epoch, receiver, pos, state);
        if (!madeLast) return;
        if (!TUbxEpochReader::UsesUtc(epoch) && (!receiver.LeapKnown || (epoch.Week < 0 && !receiver.WeekRead))) {
            part.TimeUsedStart = true;
        }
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
        if (!receiver.MonitorRead) part.PendingMonitor.push_back(track.Count() - 1);
        line = LineAt(lines, epoch.Offset, line);
        part.Lines.push_back(line);
    };

    // The pages of a mapped file go back behind the reading, a step at a time.
    constexpr std::size_t kStep = std::size_t{1} << 20;
    std::size_t givenBack = begin;
    std::size_t nextReport = begin;
    for (TStreamPiece piece = stream.Next(); piece != TStreamPiece::End; piece = stream.Next()) {
        if (stream.Offset() >= stop) {
            // The next part begins there with an epoch of its own: as one
            // pass reads it only when the frame there opens a new epoch.
            const std::string_view payload = piece == TStreamPiece::Ubx ? stream.Payload() : std::string_view();
            part.StoppedExactly = stream.Offset() == stop && piece == TStreamPiece::Ubx &&
                                  TUbxEpochReader::IsNavigation(stream.Message()) && payload.size() >= 4 &&
                                  (!epoch.Open || epoch.ITow != ITowOf(payload));
            // The piece at Stop belongs to the next part.
            --part.Counts.Pieces[static_cast<std::size_t>(piece)];
            if (piece == TStreamPiece::Stray) part.Counts.StrayBytes -= stream.Size();
            break;
        }
        if (stream.Offset() >= nextReport) {
            if (progress != nullptr) progress->SetPosition(static_cast<int>(stream.Offset() >> 10));
            nextReport = stream.Offset() + kStep;
            // The most recent MiB is held back: with the reading at 3 MiB, the range handed over
            // ends at 2 MiB.
            if (giveBack && stream.Offset() > givenBack + kStep) {
                lines.GiveBack(givenBack, stream.Offset() - kStep);
                givenBack = stream.Offset() - kStep;
            }
        }
        if (piece == TStreamPiece::Nmea) {
            ++part.NmeaLines;
            if (IsGga(bytes.substr(stream.Offset(), stream.Size()))) ++part.GgaLines;
            continue;
        }
        if (piece != TStreamPiece::Ubx) continue;
        const std::uint16_t message = stream.Message();
        const std::string_view payload = stream.Payload();
        if (!IsKnown(message)) {
            ++part.UnknownFrames;
            // An unknown NAV frame still goes on, since its iTOW can open or close an epoch like a
            // known one's. UbxEpochStartAfter heeds it too, and both must agree on where epochs
            // begin.
            if (!TUbxEpochReader::IsNavigation(message) || payload.size() < 4) continue;
        }
        if (TUbxEpochReader::IsNavigation(message)) {
            if (payload.size() < 4) {
                ++part.ShortFrames;
                continue;
            }
            const std::uint32_t iTow = ITowOf(payload);
            if (!epoch.Open || epoch.ITow != iTow) {
                // The old epoch is closed before the new frame is read, because OpenEpoch
                // overwrites it and ReadNavigation may change the week or leap seconds that its
                // position takes.
                close();
                OpenEpoch(epoch, iTow, stream.Offset());
            }
            if (!TUbxEpochReader::ReadNavigation(message, payload, epoch, receiver)) ++part.ShortFrames;
            if (message == TUbxEpochReader::kEndOfEpoch) close();
        } else if (!TUbxEpochReader::ReadMonitor(message, payload, receiver)) {
            ++part.ShortFrames;
        } else if (!epoch.Open && madeLast && (message >> 8) == 0x0A) {
            // Behind its epoch's NAV-EOE: the monitor message belongs to the
            // position just made.
            const int last = track.Count() - 1;
            // Only the four monitor values are replaced; the rest of the state stays as its epoch
            // gave it. Further monitor messages before the next NAV frame patch the same position
            // again, so the last one stands.
            TReceiverState patched = *track.ReceiverState(last);
            const TReceiverState& m = receiver.Monitor;
            patched.JammingIndicator = m.JammingIndicator;
            patched.Agc = m.Agc;
            patched.Noise = m.Noise;
            patched.Antenna = m.Antenna;
            track.SetLastReceiverState(patched);
            // The position now has monitor values from this part, so those of the start must not
            // be put in their place.
            if (!part.PendingMonitor.empty() && part.PendingMonitor.back() == last) part.PendingMonitor.pop_back();
        }
    }
    close();
    const TStreamCounts& counts = stream.Counts();
    for (std::size_t i = 0; i < counts.Pieces.size(); ++i) part.Counts.Pieces[i] += counts.Pieces[i];
    part.Counts.StrayBytes += counts.StrayBytes;
}

}  // namespace velomar
