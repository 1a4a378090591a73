// The whole numbers of GSV and GSA sentences mean the same however they are
// written: plain digits (read in one pass) or with a sign, blanks, a hex
// prefix or a decimal point (read the general way), and mixed within a
// satellite group. Both readings give the same track for either form.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "import/import_nmea.h"
#include "import/log_lines.h"
#include "import/recording_progress.h"
#include "platform/format_settings.h"
#include "track/gps.h"

namespace velomar {
namespace {

// Whole number N as a log may write it: plainly (Form 0), or in a form that
// says the same to the number reading: with a sign (1), a blank before it
// (2), as hex (3, for whole-number fields; a "$" would begin a sentence) or
// with a decimal point (4, for float fields).
std::string Written(int n, int form) {
    std::string digits = std::to_string(n);
    switch (form) {
        case 1: return "+" + digits;
        case 2: return " " + digits;
        case 3: {
            static const char* const kHex = "0123456789ABCDEF";
            std::string hex;
            for (int v = n; v > 0 || hex.empty(); v /= 16) hex.insert(hex.begin(), kHex[v % 16]);
            return "0x" + hex;
        }
        case 4: return digits + ".0";
        default: return digits.size() < 2 ? "0" + digits : digits;
    }
}

// A log of Seconds seconds of GGA, GSA and a group of three GSV messages
// (ten satellites, the last message padded). With OtherForms the numbers of
// every other sentence are written in the other forms, one after the other.
std::vector<std::string> Log(int seconds, bool otherForms) {
    std::vector<std::string> lines;
    int turn = 0;
    auto num = [&](int n, bool isFloat, bool other) {
        if (!other) return Written(n, 0);
        static const int kWholeForms[] = {1, 2, 3};
        static const int kFloatForms[] = {1, 2, 4};
        turn = (turn + 1) % 3;
        return Written(n, isFloat ? kFloatForms[turn] : kWholeForms[turn]);
    };
    for (int s = 0; s < seconds; ++s) {
        char time[16];
        std::snprintf(time, sizeof time, "1200%02d.00", s % 60);
        lines.push_back(std::string("$GPGGA,") + time + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
        bool other = otherForms && s % 2 == 1;
        std::string gsa = "$GPGSA,A,3";
        for (int k = 0; k < 12; ++k) {
            gsa += ',';
            if (k < 8) gsa += num(k * 3 + 1 + s % 2, false, other);
        }
        lines.push_back(gsa + ",1.8,1.0,1.5");
        for (int message = 1; message <= 3; ++message) {
            other = otherForms && (s + message) % 2 == 0;
            std::string gsv = "$GPGSV";
            auto field = [&](const std::string& text) {
                gsv += ',';
                gsv += text;
            };
            field(num(3, false, other));
            field(num(message, false, other));
            field(num(10, false, other));
            for (int block = 0; block < 4; ++block) {
                const int sat = (message - 1) * 4 + block;
                if (sat >= 10) {
                    gsv += ",,,,";
                    continue;
                }
                field(num(sat * 3 + 1, false, other));
                field(num((sat * 7 + s) % 90, true, other));
                field(num((sat * 37 + s) % 360, true, other));
                field(sat == 5 ? std::string() : num(20 + (sat + s) % 30, false, other));
            }
            lines.push_back(gsv);
        }
    }
    return lines;
}

struct TRead {
    TLogLines Lines;
    TGPSPosList Track;
    TRecordingProgress Progress;
};

void Read(const std::vector<std::string>& log, const TImportOptions& options, TRead& read) {
    TScopedFormatSettings formats{TFormatSettings::German()};
    TImportNMEA nmea(options);
    nmea.Progress = &read.Progress;
    for (const std::string& line : log) read.Lines.Add(line);
    ASSERT_TRUE(nmea.Import(read.Lines, read.Track));
    EXPECT_TRUE(nmea.Errors.empty()) << nmea.Errors.size() << " faulty lines";
}

TEST(NmeaNumberForms, EveryFormReadsAsThePlainOne) {
    const std::vector<std::string> plain = Log(40, false);
    const std::vector<std::string> mixed = Log(40, true);
    ASSERT_NE(plain, mixed);
    for (const bool strict : {true, false}) {
        SCOPED_TRACE(strict ? "strict reading" : "today's reading");
        const TImportOptions options = strict ? TImportOptions::Strict() : TImportOptions{};
        TRead a, b;
        Read(plain, options, a);
        Read(mixed, options, b);
        ASSERT_EQ(a.Track.Count(), 40);
        ASSERT_EQ(b.Track.Count(), 40);
        for (int i = 0; i < 40; ++i) {
            SCOPED_TRACE("position " + std::to_string(i));
            const TGPSPos& p = *a.Track.Get(i);
            const TGPSPos& q = *b.Track.Get(i);
            EXPECT_EQ(p.SatsInView, 10);
            EXPECT_EQ(q.SatsInView, p.SatsInView);
            ASSERT_EQ(p.Satellites.Count(), 10);
            ASSERT_EQ(q.Satellites.Count(), 10);
            int inUse = 0;
            for (int k = 0; k < 10; ++k) {
                const TSatellit x = p.Satellites.At(k), y = q.Satellites.At(k);
                EXPECT_EQ(y.PRN, x.PRN);
                EXPECT_EQ(y.Elevation, x.Elevation);
                EXPECT_EQ(y.Azimuth, x.Azimuth);
                EXPECT_EQ(y.SNR, x.SNR);
                EXPECT_EQ(y.InUse, x.InUse);
                EXPECT_EQ(y.System, x.System);
                inUse += x.InUse ? 1 : 0;
            }
            // The satellites of the GSA of the second: PRN 1, 4, ... or 2, 5, ... (eight of them).
            EXPECT_EQ(inUse, i % 2 == 0 ? 8 : 0) << "in use";
            EXPECT_EQ(p.Satellites.At(5).SNR, -1);
        }
    }
}

}  // namespace
}  // namespace velomar
