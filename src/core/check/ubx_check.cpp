/*
 * Turns a UBX byte stream and the receiver states along a track into findings. CheckUbxFrames
 * reads the stream piece by piece, reports the faulty ones at their byte offset and fills the UBX
 * summary from its own tallies and the stream's counts. CheckInterference works on positions
 * instead: Stretches joins neighbouring positions that meet a test, and each run becomes one
 * finding at its first position. The two share only the findings list and the small text helpers.
 */
#include "check/ubx_check.h"

#include <algorithm>
#include <map>

#include "check/position_times.h"
#include "import/ubx_epoch.h"
#include "import/ubx_stream.h"
#include "platform/convert.h"
#include "platform/format_settings.h"

namespace velomar {
namespace {

// The first bytes of a piece in hex, as the finding's raw text.
std::string HexBytes(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    // At most 16 bytes are shown; the dots tell that the piece goes on.
    const std::size_t n = std::min<std::size_t>(bytes.size(), 16);
    for (std::size_t i = 0; i < n; ++i) {
        // A plain char may be signed, and a byte such as 0xB5 would then give a negative index;
        // unsigned, it gives "B" and "5".
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (i > 0) text += ' ';
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    if (bytes.size() > n) text += " ...";
    return text;
}

std::string Number(double value, int decimals) { return FormatNumber(value, decimals, FormatSettings()); }

std::string PositionsText(int n) { return n == 1 ? std::string("1 Position") : IntToStr(n) + " Positionen"; }

// The stretch is half open and must not be empty: from 3 to 6 means three positions, the last
// being 5. Time is in days, hence the factor 86400.
std::string StretchText(const TGPSPosList& track, int from, int to) {
    std::string text = PositionsText(to - from) + " ab " + TimeOfDayText(track.Get(from)->Time * 86400);
    if (to - from > 1) text += " bis " + TimeOfDayText(track.Get(to - 1)->Time * 86400);
    return text;
}

// Calls Found(from, to) for each stretch of positions for which Test holds.
template <typename T, typename F>
void Stretches(const TGPSPosList& track, T&& test, F&& found) {
    int from = -1;
    // Runs one step past the last position, where the state is null, so that a stretch reaching
    // the end of the track is still closed and reported. A position without a state ends a stretch
    // in the same way. If the test holds at 2, 3 and 4, Found gets (2, 5).
    for (int i = 0; i <= track.Count(); ++i) {
        const TReceiverState* s = i < track.Count() ? track.ReceiverState(i) : nullptr;
        const bool on = s != nullptr && test(*s);
        if (on && from < 0) from = i;
        if (!on && from >= 0) {
            found(from, i);
            from = -1;
        }
    }
}

}  // namespace

void CheckUbxFrames(const TLogLines& lines, const TLineLookup& where, TCheckReport& report, TFindings& findings) {
    TUbxSummary& u = report.Ubx;
    // Starts from an empty summary, since Messages is appended to below and would otherwise keep
    // the entries of an earlier run.
    u = TUbxSummary();
    u.Checked = true;
    const std::string_view bytes = lines.RawBytes();
    // Ordered by message number, which gives the summary's list a fixed order whatever the order
    // in the stream.
    std::map<std::uint16_t, std::int64_t> messages;
    TUbxStream stream(bytes);
    // Reads offset and size from the stream's current piece, so it must be called before the next
    // call of Next().
    auto add = [&](TCheckKind kind, const std::string& text) {
        const int index = lines.LineOfOffset(stream.Offset());
        if (TCheckFinding* f = findings.Add(kind, index, where.EditorLine(index))) {
            f->Text = text + " bei Byte " + IntToStr(static_cast<std::int64_t>(stream.Offset()));
            // A short piece is shown with the bytes behind it, up to 8 in all, as far as the data
            // reaches; HexBytes cuts long ones. A stray piece of 3 bytes thus shows 8, a frame of
            // 40 shows 16 and the dots.
            f->Raw = HexBytes(bytes.substr(stream.Offset(), std::max<std::size_t>(stream.Size(), 8)));
        }
    };
    for (TStreamPiece piece = stream.Next(); piece != TStreamPiece::End; piece = stream.Next()) {
        switch (piece) {
        case TStreamPiece::Ubx: {
            // Counted before the layout is judged, so a frame of unexpected length still appears
            // among the messages.
            ++messages[stream.Message()];
            // This shares its finding kind with BadLength below, but the summary keeps the two
            // apart as BeyondLayout and BadLength.
            if (!UbxLayoutFits(stream.Message(), stream.Payload().size())) {
                ++u.BeyondLayout;
                add(TCheckKind::UbxLength, UbxMessageName(stream.Message()) + " mit " +
                                               IntToStr(static_cast<std::int64_t>(stream.Payload().size())) +
                                               " Bytes Nutzdaten");
            }
            break;
        }
        // The literals here are split after \xFC because a following "f" or "b" would be taken as
        // part of the hex escape.
        case TStreamPiece::BadChecksum: add(TCheckKind::UbxChecksum, "Pr\xFC" "fsumme falsch"); break;
        case TStreamPiece::Cut: add(TCheckKind::UbxCut, "Frame abgeschnitten"); break;
        case TStreamPiece::BadLength: add(TCheckKind::UbxLength, "L\xE4nge \xFC" "ber jede Nachricht"); break;
        case TStreamPiece::Stray:
            add(TCheckKind::UbxStray, IntToStr(static_cast<std::int64_t>(stream.Size())) + " Bytes ohne Protokoll");
            break;
        // NMEA and RTCM pieces give no finding; they are only counted in the summary.
        default: break;
        }
    }
    // The stream's counts cover the whole log only now that the loop has reached End.
    const TStreamCounts& n = stream.Counts();
    u.Frames = n.Of(TStreamPiece::Ubx);
    u.ChecksumWrong = n.Of(TStreamPiece::BadChecksum);
    u.Cut = n.Of(TStreamPiece::Cut);
    u.BadLength = n.Of(TStreamPiece::BadLength);
    u.StrayBytes = static_cast<std::int64_t>(n.StrayBytes);
    u.NmeaLines = n.Of(TStreamPiece::Nmea);
    u.RtcmFrames = n.Of(TStreamPiece::Rtcm);
    for (const auto& [message, count] : messages) u.Messages.push_back({UbxMessageName(message), count});
}

void CheckInterference(const TGPSPosList& track, const TLineLookup& where, const TInterferenceLimits& limits,
                       TFindings& findings) {
    if (!track.HasReceiverStates()) return;
    Stretches(
        track, [&](const TReceiverState& s) { return !IsAbsent(s.JammingIndicator) && s.JammingIndicator > limits.JammingIndicator; },
        [&](int from, int to) {
            double peak = 0;
            // The state needs no null check here, as Stretches only passes positions that have
            // one.
            for (int i = from; i < to; ++i) peak = std::max(peak, track.ReceiverState(i)->JammingIndicator);
            if (TCheckFinding* f = where.AddAtPosition(findings, TCheckKind::Jamming, from)) {
                f->Text = "St\xF6rindikator \xFC" "ber " + Number(limits.JammingIndicator, 0) + " bei " +
                          StretchText(track, from, to) + ", h\xF6" "chstens " + Number(peak, 0);
            }
        });
    // The AGC's usual level: its median over the log.
    std::vector<double> agc;
    for (int i = 0; i < track.Count(); ++i) {
        if (const TReceiverState* s = track.ReceiverState(i); s != nullptr && !IsAbsent(s->Agc)) agc.push_back(s->Agc);
    }
    if (!agc.empty()) {
        // For an even count this takes the upper middle without averaging: 40 and 50 give 50. The
        // order of agc is lost, so the stretches read the track again.
        std::nth_element(agc.begin(), agc.begin() + static_cast<std::ptrdiff_t>(agc.size() / 2), agc.end());
        const double usual = agc[agc.size() / 2];
        Stretches(
            track,
            [&](const TReceiverState& s) { return !IsAbsent(s.Agc) && std::abs(s.Agc - usual) > limits.AgcDeviation; },
            [&](int from, int to) {
                double farthest = usual;
                for (int i = from; i < to; ++i) {
                    const double v = track.ReceiverState(i)->Agc;
                    // Compares distances, so a drop counts as much as a rise: with a usual level
                    // of 60, the values 75 and 40 lie 15 and 20 away, and 40 is reported.
                    if (std::abs(v - usual) > std::abs(farthest - usual)) farthest = v;
                }
                if (TCheckFinding* f = where.AddAtPosition(findings, TCheckKind::AgcUnusual, from)) {
                    f->Text = "AGC " + Number(farthest, 0) + " % statt \xFC" "blich " + Number(usual, 0) + " % bei " +
                              StretchText(track, from, to);
                }
            });
    }
    // One pass per state, so an antenna going from short to open gives two findings instead of one
    // mixed stretch.
    for (TAntennaState state : {TAntennaState::Short, TAntennaState::Open, TAntennaState::Off}) {
        Stretches(
            track, [&](const TReceiverState& s) { return s.Antenna == state; },
            [&](int from, int to) {
                if (TCheckFinding* f = where.AddAtPosition(findings, TCheckKind::Antenna, from)) {
                    // The last branch covers Off only because the loop lists just these three
                    // states; a state added there needs its own wording here.
                    const char* what = state == TAntennaState::Short  ? "kurzgeschlossen"
                                       : state == TAntennaState::Open ? "offen"
                                                                      : "ohne Strom";
                    f->Text = std::string("Antenne ") + what + " bei " + StretchText(track, from, to);
                }
            });
    }
    // Both states count as one condition, so a change between them does not split the stretch.
    Stretches(
        track,
        [](const TReceiverState& s) { return s.Spoofing == TSpoofState::Indicated || s.Spoofing == TSpoofState::Multiple; },
        [&](int from, int to) {
            if (TCheckFinding* f = where.AddAtPosition(findings, TCheckKind::Spoofing, from)) {
                f->Text = "Der Empf\xE4nger meldet Spoofing bei " + StretchText(track, from, to);
            }
        });
}

}  // namespace velomar
