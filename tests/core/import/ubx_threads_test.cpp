// A UBX log read in parts on several threads gives what one pass gives:
// positions, satellites, the receiver's state, the lines and the counts; also
// where a part's start lacks the week, the leap seconds or the monitor state
// of before, and where the parts' cuts fall inside frames.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "import/import_ubx.h"
#include "import/log_lines.h"
#include "test_data.h"
#include "ubx_test_frames.h"

namespace velomar {
namespace {

using namespace test;

// Milliseconds into the GPS week, which starts on Sunday: 4.5 days × 86,400,000 = 388,800,000, so
// Thursday noon. Epoch k lies 1000 × k after it, far from the week's rollover at 604,800,000.
constexpr std::uint32_t kNoon = 388800000;

// What one import yields, kept together so that two runs can be compared. Parts is the one field
// ExpectSame leaves out, since it tells how the log was read and may differ between runs.
struct TRead {
    TGPSPosList Track;
    std::vector<std::int32_t> Lines;
    TStreamCounts Counts;
    int Short = 0, Unknown = 0;
    int Parts = 0;
};

// Loads the bytes into lines of its own for each run, so no run sees another's state. Threads,
// PartBytes and PositionLines have to be set before Import, the counters read after it. The
// importer writes the line numbers through the pointer to out.Lines, so out must outlive the
// import; callers pass a fresh TRead.
void Read(const std::string& bytes, int threads, std::size_t partBytes, TRead& out) {
    TLogLines lines;
    lines.LoadFromBytes(bytes, false);
    TImportUBX importer;
    importer.Threads = threads;
    importer.PartBytes = partBytes;
    importer.PositionLines = &out.Lines;
    importer.Import(lines, out.Track);
    out.Counts = importer.Counts();
    out.Short = importer.ShortFrames();
    out.Unknown = importer.UnknownFrames();
    out.Parts = importer.PartsRead();
}

// Compares bits, not values: a NaN equals a NaN of the same bits, where == would report every
// missing value as a difference. It allows no rounding either, and 0.0 differs from -0.0.
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A failed ASSERT leaves only this function, so the caller goes on with its next combination. The
// equal position counts asserted first keep the index i valid in both tracks.
void ExpectSame(const TRead& a, const TRead& b, const std::string& what) {
    ASSERT_EQ(a.Track.Count(), b.Track.Count()) << what;
    EXPECT_EQ(a.Lines, b.Lines) << what;
    EXPECT_EQ(a.Counts.Pieces, b.Counts.Pieces) << what;
    EXPECT_EQ(a.Counts.StrayBytes, b.Counts.StrayBytes) << what;
    EXPECT_EQ(a.Short, b.Short) << what;
    EXPECT_EQ(a.Unknown, b.Unknown) << what;
    for (int i = 0; i < a.Track.Count(); ++i) {
        const TGPSPos& p = *a.Track.Get(i);
        const TGPSPos& q = *b.Track.Get(i);
        ASSERT_TRUE(Same(p.Lat, q.Lat) && Same(p.Lon, q.Lon) && Same(p.Time, q.Time) && Same(p.Date, q.Date) &&
                    Same(p.Height, q.Height) && Same(p.Quality, q.Quality) && Same(p.DistTotal, q.DistTotal) &&
                    p.SatsInView == q.SatsInView)
            << what << " position " << i;
        ASSERT_EQ(p.Satellites.Count(), q.Satellites.Count()) << what << " position " << i;
        for (int s = 0; s < p.Satellites.Count(); ++s) {
            const TSatellit x = p.Satellites.At(s), y = q.Satellites.At(s);
            ASSERT_TRUE(x.PRN == y.PRN && x.System == y.System && Same(x.SNR, y.SNR) && x.InUse == y.InUse)
                << what << " position " << i << " satellite " << s;
        }
        const TReceiverState* u = a.Track.ReceiverState(i);
        const TReceiverState* v = b.Track.ReceiverState(i);
        // Both have a state or neither has: without this check v could be null where u is not.
        ASSERT_EQ(u == nullptr, v == nullptr) << what << " position " << i;
        if (u != nullptr) {
            ASSERT_TRUE(Same(u->HorizontalAccuracy, v->HorizontalAccuracy) && Same(u->JammingIndicator, v->JammingIndicator) &&
                        Same(u->Agc, v->Agc) && u->Antenna == v->Antenna && u->Spoofing == v->Spoofing)
                << what << " position " << i;
        }
    }
}

// The position k seconds after noon, with the clock fields matching the time of week: k = 125
// gives minute 2, second 5. This holds for k below 3600. The latitude grows with k, so a position
// lost or swapped shows up in the comparison.
std::string Pvt(int k, bool utc) {
    TPvt p;
    p.ITow = kNoon + 1000 * static_cast<std::uint32_t>(k);
    p.Sec = k % 60;
    p.Min = k / 60;
    p.UtcValid = utc;
    p.Lat += k * 1e-5;
    return NavPvt(p);
}

// Streams of many kinds of epoch, long enough for many parts of a few hundred bytes.
std::vector<std::pair<std::string, std::string>> Streams() {
    std::vector<std::pair<std::string, std::string>> streams;
    std::string s;
    for (int k = 0; k < 200; ++k) {
        const std::uint32_t tow = kNoon + 1000 * static_cast<std::uint32_t>(k);
        // Satellites come with every third epoch and the monitor message with every seventh, so
        // many parts start without either. The value 4000 + k makes each monitor message distinct.
        s += Pvt(k, true) + (k % 3 == 0 ? NavSat(tow, {{0, 5, 30 + k % 20, 60, 120, true}, {2, 11, 28, 20, 45, k % 2 == 0}})
                                        : std::string()) +
             NavEoe(tow) + (k % 7 == 0 ? MonRf({{k % 5 == 0 ? 120 : 10, 4000 + k, 2, 1}}) : std::string());
    }
    streams.emplace_back("PvtSatMon", s);
    s.clear();
    // GPS time without UTC: the week and leap seconds come now and then.
    for (int k = 0; k < 200; ++k) {
        const std::uint32_t tow = kNoon + 1000 * static_cast<std::uint32_t>(k);
        // Sent at k = 10, 60, 110 and 160, with 17 leap seconds in the first two and 18 in the
        // others; the one at 60 passes false as its last argument. A part starting at k = 30 has
        // to get its leap seconds from before its own bytes.
        if (k % 50 == 10) s += NavTimeGps(tow, 2307, k < 100 ? 17 : 18, k != 60);
        s += NavSol(tow, 2307, 417800777 + k, 85575121, 472748431) + NavDop(tow, 100 + k);
        // A payload of 45 + 1 + 14 = 60 bytes with k at offset 45; k stays below 200 and so fits
        // the single byte.
        if (k % 9 == 0) s += Frame(0x0A, 0x09, TPayload().Zeros(45).U1(k).Zeros(14).Bytes());
    }
    streams.emplace_back("SolTimeGps", s);
    s.clear();
    // Broken frames, stray bytes, NMEA and B5 62 inside payloads.
    for (int k = 0; k < 200; ++k) {
        std::string f = Pvt(k, k % 4 != 0);
        // Byte 20 is payload byte 14, behind the 6 header bytes. The checksum is not redone, so
        // the frame fails it. This hits 19 of the 200 frames (k = 0, 11, ... 198).
        if (k % 11 == 0) f[20] = static_cast<char>(f[20] ^ 1);
        s += f + (k % 13 == 0 ? std::string("\xB5\x62\x01\x07\xFF\xFF", 6) : std::string()) +
             Frame(0x01, 0x35, TPayload().U4(kNoon + 1000 * static_cast<std::uint32_t>(k)).U1(1).U1(0).U2(0x62B5).Bytes()) +
             (k % 5 == 0 ? "$GPTXT,01,01,02,x*00\r\n" : "") + (k % 17 == 0 ? "junk" : "");
    }
    streams.emplace_back("Broken", s);
    return streams;
}

TEST(UbxThreads, PartsGiveWhatOnePassGives) {
    for (const auto& [name, bytes] : Streams()) {
        TRead once;
        Read(bytes, 1, 1, once);
        // Keeps the comparisons from passing on two nearly empty tracks.
        ASSERT_GT(once.Track.Count(), 100) << name;
        for (std::size_t partBytes : {std::size_t{97}, std::size_t{500}, std::size_t{3000}}) {
            // With the three part sizes this makes 12 combinations for each stream, all held
            // against the same single-threaded read.
            for (int threads : {2, 3, 8, 64}) {
                TRead parts;
                Read(bytes, threads, partBytes, parts);
                // A part that begins on B5 62 inside a payload does not meet its
                // neighbour: that log is read in one pass.
                if (name != "Broken") EXPECT_GT(parts.Parts, 1) << name << " " << threads << " threads, parts of " << partBytes;
                ExpectSame(once, parts, name + " " + std::to_string(threads) + " threads, parts of " +
                                            std::to_string(partBytes));
            }
        }
    }
}

TEST(UbxThreads, RealLogsInParts) {
    for (const char* file : {"ubx/navisys-gr8013.log", "ubx/navisys-gr701w.log", "ubx/pygpsdata-MIXED.log"}) {
        const std::string path = DataFile(file);
        ASSERT_DATA_FILE(path);
        TLogLines lines;
        lines.LoadFromFile(path, false);
        // A copy of the raw bytes, so that the real logs take the same way through Read as the
        // made-up streams.
        const std::string bytes(lines.RawBytes());
        TRead once;
        Read(bytes, 1, 1, once);
        for (int threads : {2, 5, 16}) {
            TRead parts;
            Read(bytes, threads, 1000, parts);
            ExpectSame(once, parts, std::string(file) + " " + std::to_string(threads));
        }
    }
}

}  // namespace
}  // namespace velomar
