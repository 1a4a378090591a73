// A log read on several threads must give exactly what one thread gives: the
// same positions bit for bit (distances included), satellites, faulty lines
// in the same order, the same lines left after the import and the same
// failure. Each case is read on one thread and on several and compared field
// by field.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "import/import_nmea.h"
#include "import/log_lines.h"
#include "import/recording_progress.h"
#include "platform/format_settings.h"
#include "temp_log.h"
#include "test_data.h"
#include "track/gps.h"

namespace velomar {
namespace {

struct TReading {
    TLogLines Lines;
    TGPSPosList Track;
    TRecordingProgress Progress;
    std::vector<std::int32_t> PositionLines;
    std::string Failure;  // the message when the import gave up
    int LineNumber = 0;
    int TakenOver = 0;
};

// With File the lines are mapped from it and each importer gives back the
// pages it has passed a page at a time (read again, they read the same). A
// SmallestPart other than 0 lets a thread done with its part take over parts
// of that many lines. Threads is the number of parts the lines are cut in
// at first, each read on a thread of its own.
void Read(const std::string& bytes, const TImportOptions& options, int threads, TReading& r,
          const std::string& file = {}, int smallestPart = 0) {
    TImportNMEA nmea(options);
    if (file.empty()) {
        r.Lines.LoadFromBytes(bytes, !options.ModernLogs);
    } else {
        r.Lines.MapFile = true;
        r.Lines.LoadFromFile(file, !options.ModernLogs);
        nmea.GiveBackStep = 4096;
    }
    nmea.Progress = &r.Progress;
    nmea.PositionLines = &r.PositionLines;
    nmea.Threads = threads;
    nmea.ThreadLines = 1;
    if (smallestPart > 0) nmea.SmallestPartLines = smallestPart;
    try {
        nmea.Import(r.Lines, r.Track);
    } catch (const EVelomarError& e) {
        r.Failure = e.what();
    }
    r.LineNumber = nmea.LineNumber();
    r.TakenOver = nmea.TakenOverFromLine();
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Compares everything a reading leaves; Name goes with every failure.
void ExpectSame(const TReading& one, const TReading& two, const std::string& name) {
    EXPECT_EQ(one.Failure, two.Failure) << name;
    EXPECT_EQ(one.LineNumber, two.LineNumber) << name;
    ASSERT_EQ(one.Track.Count(), two.Track.Count()) << name;
    for (int i = 0; i < one.Track.Count(); ++i) {
        const TGPSPos& a = *one.Track.Get(i);
        const TGPSPos& b = *two.Track.Get(i);
        const double fa[] = {a.Height, a.GeoidSep, a.RawLat, a.RawLon, a.Lat,   a.Lon,      a.Time,
                             a.Date,   a.Quality,  a.HDOP,   a.Speed,  a.DistPrev, a.DistTotal};
        const double fb[] = {b.Height, b.GeoidSep, b.RawLat, b.RawLon, b.Lat,   b.Lon,      b.Time,
                             b.Date,   b.Quality,  b.HDOP,   b.Speed,  b.DistPrev, b.DistTotal};
        for (std::size_t f = 0; f < std::size(fa); ++f) {
            ASSERT_EQ(Bits(fa[f]), Bits(fb[f])) << name << ": position " << i << ", value " << f;
        }
        ASSERT_EQ(a.SatsInUse, b.SatsInUse) << name << ": position " << i;
        ASSERT_EQ(a.SatsInView, b.SatsInView) << name << ": position " << i;
        ASSERT_EQ(a.Satellites.Count(), b.Satellites.Count()) << name << ": position " << i;
        for (int s = 0; s < a.Satellites.Count(); ++s) {
            const TSatellit x = a.Satellites.At(s);
            const TSatellit y = b.Satellites.At(s);
            ASSERT_TRUE(Bits(x.Elevation) == Bits(y.Elevation) && Bits(x.Azimuth) == Bits(y.Azimuth) &&
                        Bits(x.SNR) == Bits(y.SNR) && x.PRN == y.PRN && x.InUse == y.InUse && x.System == y.System)
                << name << ": position " << i << ", satellite " << s;
        }
    }
    EXPECT_EQ(one.PositionLines, two.PositionLines) << name;
    EXPECT_EQ(one.Progress.Log, two.Progress.Log) << name;
    EXPECT_EQ(one.Progress.Places, two.Progress.Places) << name;
    EXPECT_EQ(one.Progress.ErrorCounts, two.Progress.ErrorCounts) << name;
    ASSERT_FALSE(two.Progress.Positions.empty()) << name;
    EXPECT_EQ(one.Progress.Positions.back(), two.Progress.Positions.back()) << name;
    // The lines read by all parts together: never more than the log has, and
    // never fewer than before when the later parts were taken over (when the
    // first part reads their lines again itself, it counts them anew).
    for (std::size_t k = 0; k < two.Progress.Positions.size(); ++k) {
        ASSERT_LE(two.Progress.Positions[k], two.Lines.Count()) << name << ": report " << k;
        if (k > 0 && two.TakenOver > 0) {
            ASSERT_LE(two.Progress.Positions[k - 1], two.Progress.Positions[k]) << name << ": report " << k;
        }
    }
    ASSERT_EQ(one.Lines.Count(), two.Lines.Count()) << name;
    for (int i = 0; i < one.Lines.Count(); ++i) ASSERT_EQ(one.Lines[i], two.Lines[i]) << name << ": line " << i;
}

// Whether Entry quotes Line or a field of it: the text after one of the
// entry's "(" up to its last ")" stands in the line (its first 200
// characters, when the quote was cut).
bool QuotesLine(const std::string& entry, std::string_view line) {
    if (entry.empty() || entry.back() != ')') return false;
    for (std::size_t open = entry.find('('); open != std::string::npos; open = entry.find('(', open + 1)) {
        std::string quoted = entry.substr(open + 1, entry.size() - open - 2);
        if (!quoted.empty() && quoted.back() == '\x85') quoted.pop_back();
        if (line.find(quoted) != std::string_view::npos) return true;
    }
    return false;
}

// Each faulty-line entry names the line it quotes, and the last position made
// at or before that line (by the lines the positions were noted with).
void ExpectPlaces(const TReading& r, const std::string& name) {
    ASSERT_EQ(r.Progress.Places.size(), r.Progress.Log.size()) << name;
    for (std::size_t k = 0; k < r.Progress.Places.size(); ++k) {
        const TFaultPlace place = r.Progress.Places[k];
        ASSERT_GE(place.Line, 0) << name << ": entry " << k;
        ASSERT_LT(place.Line, r.Lines.Count()) << name << ": entry " << k;
        EXPECT_TRUE(QuotesLine(r.Progress.Log[k], r.Lines[place.Line]))
            << name << ": entry " << k << " " << r.Progress.Log[k] << " names line " << place.Line << " "
            << r.Lines[place.Line];
        const auto made = std::upper_bound(r.PositionLines.begin(), r.PositionLines.end(), place.Line);
        EXPECT_EQ(place.Position, static_cast<int>(made - r.PositionLines.begin()) - 1) << name << ": entry " << k;
    }
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One second of a GPS receiver: GGA, GSA, a GSV group of three, RMC and VTG.
// Date "" leaves the RMC's date field empty.
std::string Second(int s, const std::string& date = "160526", const std::string& gsa = "01,05,07,13") {
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d", (s / 3600) % 24, (s / 60) % 60, s % 60);
    const std::string t(time);
    const std::string lat = "48" + std::to_string(10 + s % 40) + ".1234";
    return "$GPGGA," + t + ".00," + lat + ",N,01130." + std::to_string(1000 + s % 9000) +
           ",E,1,08,0.9,545.4,M,46.9,M,,*47\n"
           "$GPGSA,A,3," + gsa + ",,,,,,,,,1.5,0.9,1.2*3C\n"
           "$GPGSV,3,1,09,01,40,083,46,05,17,308,41,07,10,060,38,13,22,120," + std::to_string(30 + s % 20) + "*75\n"
           "$GPGSV,3,2,09,14,05,180,,17,64,040,44,20,33,250,42,23,05,310,35*7F\n"
           "$GPGSV,3,3,09,30,50,070,40*4A\n"
           "$GPRMC," + t + ".00,A," + lat + ",N,01130.1000,E,12.5,054.7," + date + ",,,A*6B\n"
           "$GPVTG,054.7,T,,M,12.5,N,23.2,K,A*3C\n";
}

// Lines without the GSV messages: positions without satellites.
std::string WithoutGsv(const std::string& lines) {
    std::string kept;
    std::istringstream in(lines);
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("$GPGSV", 0) != 0) kept += l + "\n";
    }
    return kept;
}

// The same second as today's receivers write it: GPS and GLONASS, $GN position sentences.
std::string GnssSecond(int s, bool glonassGsa = true) {
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d", (s / 3600) % 24, (s / 60) % 60, s % 60);
    const std::string t(time);
    std::string out = "$GNGGA," + t + ".00,4807.1234,N,01130.1000,E,1,10,0.8,545.4,M,46.9,M,,*47\n"
                      "$GNGSA,A,3,01,05,07,,,,,,,,,,1.5,0.9,1.2,1*3C\n";
    if (glonassGsa) out += "$GNGSA,A,3,65,66,,,,,,,,,,,1.5,0.9,1.2,2*3C\n";
    out += "$GPGSV,1,1,03,01,40,083,46,05,17,308," + std::to_string(30 + s % 20) + ",07,10,060,38*75\n"
           "$GLGSV,1,1,02,65,22,120,33,66,64,040,44*7F\n"
           "$GNRMC," + t + ".00,A,4807.1234,N,01130.1000,E,12.5,054.7,160526,,,A,V*6B\n";
    return out;
}

struct TCase {
    std::string Name;
    std::string Bytes;
    bool Modern;
    bool TakenOver;  // whether, on two threads, the second part's reading must be taken over
    int Positions = 0;  // when not 0: the positions one thread makes
};

std::vector<TCase> Cases() {
    std::vector<TCase> cases;
    const auto seconds = [](int from, int to, auto&& second) {
        std::string s;
        for (int i = from; i < to; ++i) s += second(i);
        return s;
    };
    const std::string plain = seconds(0, 400, [](int s) { return Second(s); });
    cases.push_back({"plain GPS log", plain, false, true});
    cases.push_back({"plain GPS log, today's reading", plain, true, true});
    // The first RMC with a date comes in the second half: it dates every position before it.
    for (const bool modern : {false, true}) {
        cases.push_back({modern ? "first date late, today's reading" : "first date late",
                         seconds(0, 300, [](int s) { return Second(s, ""); }) +
                             seconds(300, 400, [](int s) { return Second(s); }),
                         modern, true});
    }
    // Faulty lines in both halves, reported in line order with counts running on.
    cases.push_back({"faulty lines in both halves",
                     seconds(0, 400,
                             [](int s) {
                                 std::string one = Second(s);
                                 if (s % 37 == 0) one += "$GPGGA,1200x0,4807.1,N,01130.1,E,1,08,0.9,5,M,4,M,,\n";
                                 if (s % 53 == 0) one.insert(0, "$GPGSV,3,1,09,01,4q,083,46\n");
                                 return one;
                             }),
                     false, true});
    cases.push_back({"faulty lines in both halves, today's reading",
                     seconds(0, 400,
                             [](int s) {
                                 std::string one = GnssSecond(s);
                                 if (s % 41 == 0) one += "$GNGSA,A,3,x1,05,,,,,,,,,,,1.5,0.9,1.2,1\n";
                                 return one;
                             }),
                     true, true});
    // Seconds without GGA: an RMC-only logger, and a receiver that loses a GGA
    // now and then (its RMC before the GGA, its GLL after it) or writes a GLL
    // only; the position of such a second is made when the next second begins,
    // also across the parts' borders.
    cases.push_back({"RMC only, today's reading",
                     seconds(0, 400,
                             [](int s) {
                                 std::string one = Second(s);
                                 return one.substr(one.find("$GPGSA"));
                             }),
                     true, true, 400});
    cases.push_back({"GGA lost now and then, today's reading",
                     seconds(0, 400,
                             [](int s) {
                                 std::string one = Second(s);
                                 const std::string rmc = one.substr(one.find("$GPRMC"));
                                 const std::string gga = one.substr(0, one.find('\n') + 1);
                                 std::string gll = "$GPGLL," + gga.substr(17, 9) + ",N,01130.1000,E," +
                                                   gga.substr(7, 9) + ",A,A\n";
                                 std::string rest = one.substr(gga.size(), one.find("$GPRMC") - gga.size());
                                 if (s % 29 == 3) return rmc + rest + gll;  // no GGA
                                 if (s % 31 == 5) return rest + gll;        // GLL only
                                 return rmc + gga + rest + gll;
                             }),
                     true, true, 400});
    // A GSA number that is no number ends the GPS-only reading.
    cases.push_back({"failure in the second half",
                     seconds(0, 300, [](int s) { return Second(s); }) + Second(300, "160526", "01,x5,07,13") +
                         seconds(301, 400, [](int s) { return Second(s); }),
                     false, false});
    cases.push_back({"failure in the first half",
                     seconds(0, 100, [](int s) { return Second(s); }) + Second(100, "160526", "01,x5,07,13") +
                         seconds(101, 400, [](int s) { return Second(s); }),
                     false, false});
    // GLONASS's GSA only in the first half: its list never comes back, so the
    // states never agree and one thread reads on.
    cases.push_back({"states never agree",
                     seconds(0, 10, [](int s) { return GnssSecond(s, true); }) +
                         seconds(10, 400, [](int s) { return GnssSecond(s, false); }),
                     true, false});
    // No satellites around the middle: positions there are not complete.
    cases.push_back({"no satellites in the middle",
                     seconds(0, 190, [](int s) { return Second(s); }) +
                         seconds(190, 220,
                                 [](int s) { return WithoutGsv(Second(s)); }) +
                         seconds(220, 400, [](int s) { return Second(s); }),
                     false, true});
    // Satellites end shortly after the middle, and a failure near the end
    // stops the second thread: the first reads on up to the failure; the
    // lines after it stay as they were.
    cases.push_back({"failure in a second half without satellites",
                     seconds(0, 190, [](int s) { return Second(s); }) +
                         seconds(190, 400,
                                 [](int s) {
                                     return WithoutGsv(Second(s, "160526", s == 380 ? "01,x5,07,13" : "01,05,07,13"));
                                 }),
                     false, false});
    // Satellites only in the last quarter: the first group reaches back over
    // every position before it, across the place where the reading was taken over.
    for (const bool modern : {false, true}) {
        cases.push_back({modern ? "satellites only at the end, today's reading" : "satellites only at the end",
                         seconds(0, 300, [](int s) { return WithoutGsv(Second(s)); }) +
                             seconds(300, 400, [](int s) { return Second(s); }),
                         modern, true});
    }
    // No GSV at all (loggers that write positions only).
    cases.push_back({"no satellites at all", seconds(0, 400, [](int s) { return WithoutGsv(Second(s)); }), false, true});
    cases.push_back(
        {"no satellites at all, today's reading", seconds(0, 400, [](int s) { return WithoutGsv(Second(s)); }), true, true});
    // One second written by two talkers: the $GN sentence replaces the position.
    cases.push_back({"two talkers a second",
                     seconds(0, 400,
                             [](int s) {
                                 std::string one = GnssSecond(s);
                                 return one.replace(0, 3, "$GP") + one.substr(0, one.find('\n') + 1).replace(0, 3, "$GN");
                             }),
                     true, true});
    // More faulty lines in the second half than it keeps: one thread reads them.
    cases.push_back({"flood of faulty lines",
                     seconds(0, 100, [](int s) { return Second(s); }) +
                         [] {
                             std::string flood;
                             for (int i = 0; i < 12000; ++i) flood += "$GPGGA,1200x0,4807.1,N,01130.1,E,1,08,0.9,5,M,4,M,,\n";
                             return flood;
                         }() +
                         seconds(100, 400, [](int s) { return Second(s); }),
                     false, false});
    return cases;
}

TEST(NmeaThreads, ReadsAsOneThreadDoes) {
    const TScopedFormatSettings formats{TFormatSettings::German()};
    for (const TCase& c : Cases()) {
        const TImportOptions options = c.Modern ? TImportOptions{} : TImportOptions::Strict();
        TReading one, two;
        Read(c.Bytes, options, 1, one);
        Read(c.Bytes, options, 2, two);
        ASSERT_EQ(one.TakenOver, 0) << c.Name;
        EXPECT_EQ(two.TakenOver > 0, c.TakenOver) << c.Name;
        EXPECT_GT(one.Track.Count(), 0) << c.Name;
        if (c.Positions != 0) EXPECT_EQ(one.Track.Count(), c.Positions) << c.Name;
        ExpectPlaces(one, c.Name);
        ExpectSame(one, two, c.Name);
        // More parts at first: each taken over from the one before it, or
        // read on by it where it never settles.
        for (const int threads : {3, 7}) {
            TReading more;
            Read(c.Bytes, options, threads, more);
            ExpectSame(one, more, c.Name + " (" + std::to_string(threads) + " threads)");
        }
        // Mapped, its pages given back behind the readers, on one thread and on several.
        const test::TTempLog file(c.Bytes);
        for (const int threads : {1, 2, 5}) {
            TReading mapped;
            Read(c.Bytes, options, threads, mapped, file.Path());
            ExpectSame(one, mapped, c.Name + " (mapped, " + std::to_string(threads) + " threads)");
        }
        // Many small parts, each taken over from the one before it (which
        // parts there are depends on how fast each thread runs: a few rounds).
        for (int round = 0; round < 3; ++round) {
            for (const int smallest : {3, 40}) {
                TReading parts;
                Read(c.Bytes, options, 2 + round, parts, round == 0 ? file.Path() : std::string(), smallest);
                ExpectSame(one, parts, c.Name + " (parts of " + std::to_string(smallest) + " lines)");
            }
        }
    }
}

TEST(NmeaThreads, RealLogsReadAsOneThreadDoes) {
    const TScopedFormatSettings formats{TFormatSettings::German()};
    const char* names[] = {"NmeaSampleData.txt", "TrimbleR2SampleData.txt", "bu353s4.log",
                           "garmin48.log",       "gp-320fw-2019-04-07-coldboot.log",
                           "holux-gm-210.log",   "mt3339.log",
                           "neo-m8n.log",        "nmea+ms.txt",
                           "st-teseo-liv3f.log", "triton400.log",
                           "ublox-lea-5h.log"};
    int takenOver = 0;
    for (const char* name : names) {
        const std::string path = test::DataFile(std::string("nmea/") + name);
        ASSERT_DATA_FILE(path);
        const std::string bytes = FileBytes(path);
        for (const bool modern : {false, true}) {
            const TImportOptions options = modern ? TImportOptions{} : TImportOptions::Strict();
            const std::string reading = std::string(name) + (modern ? " (today's reading" : " (GPS-only");
            TReading one, two;
            Read(bytes, options, 1, one);
            Read(bytes, options, 2, two);
            if (two.TakenOver > 0) ++takenOver;
            ExpectPlaces(one, reading + ")");
            ExpectSame(one, two, reading + ")");
            TReading more;
            Read(bytes, options, 6, more);
            ExpectSame(one, more, reading + ", 6 threads)");
            TReading mapped;
            Read(bytes, options, 4, mapped, path);
            ExpectSame(one, mapped, reading + ", mapped)");
            TReading parts;
            Read(bytes, options, 3, parts, {}, 25);
            ExpectSame(one, parts, reading + ", parts)");
        }
    }
    // Most real logs settle within a few seconds of their middle.
    EXPECT_GE(takenOver, 12);
}

}  // namespace
}  // namespace velomar
