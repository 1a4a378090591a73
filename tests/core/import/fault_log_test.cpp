#include "import/fault_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/import_nmea.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "recording_progress.h"

namespace velomar {
namespace {

using namespace std::string_literals;

// 'A' repeated: a text whose cut is easy to see.
std::string Repeat(std::size_t n, char c = 'A') { return std::string(n, c); }
const std::string kCut(1, '\x85');  // "…" in Windows-1252

TEST(FaultEntry, QuotesAtMostTwoHundredCharactersOfTheContext) {
    struct Case {
        const char* Name;
        std::string Context;
        std::string Quoted;
    };
    const std::vector<Case> cases = {
        {"short", "4807.0x8", "4807.0x8"},
        {"empty", "", ""},
        {"exactly 200", Repeat(200), Repeat(200)},
        {"201 is cut", Repeat(201), Repeat(200) + kCut},
        {"10 MB is cut", Repeat(10 << 20, 'z'), Repeat(200, 'z') + kCut},
        {"a NUL byte stays", "2\0" "5"s, "2\0" "5"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FaultEntry("Fehler", c.Context), "Fehler(" + c.Quoted + ")");
    }
}

TEST(FaultEntry, ConversionMessagesQuoteTheSameExcerpt) {
    const std::string longText = "1.2" + Repeat(500, '7');
    // By hand: the first 200 characters are "1.2" and 197 sevens.
    const std::string head = "1.2" + Repeat(197, '7');
    const std::string headGerman = "1,2" + Repeat(197, '7');
    auto messageOf = [](auto&& convert) {
        try {
            convert();
        } catch (const EConvertError& e) {
            return e.Message();
        }
        return std::string();
    };
    EXPECT_EQ(messageOf([&] { StrToInt(longText); }), "'" + head + kCut + "' ist kein g\xFCltiger Integerwert");
    EXPECT_EQ(NotALogFloatMessage(longText, ','), "'" + headGerman + kCut + "' ist kein g\xFCltiger Gleitkommawert");
    EXPECT_EQ(Excerpt(Repeat(200)), Repeat(200));
}

// The importer's entries for lines of every length, and with a NUL byte: the
// message and the quoted text each keep at most 200 characters, and a NUL
// inside them no longer ends the entry.
TEST(FaultEntry, NmeaEntriesOfLongLinesAndNulBytes) {
    TScopedFormatSettings german(TFormatSettings::German());
    const std::string tail = ",N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
    const std::string longLat = "1.2." + Repeat(10000, '1');
    const std::string latLine = "$GPGGA,123519," + longLat + tail;
    const std::string timeLine = "$GPGGA," + Repeat(10000, '7') + ",4807.038" + tail;
    const std::string nulLine = "$GPGGA,123519,4807.038,N,01131.000,E,1,2\0" "5,0.9,545.4,M,46.9,M,,"s;
    const std::string latHead = "1,2," + Repeat(196, '1') + kCut;
    struct Case {
        const char* Name;
        std::string Line;
        std::vector<std::string> Entries;
    };
    const std::vector<Case> cases = {
        // The latitude is read twice (raw and in degrees), so it is reported twice.
        {"10,000-character latitude", latLine,
         {"'" + latHead + "' ist kein g\xFCltiger Gleitkommawert(" + "1.2." + Repeat(196, '1') + kCut + ")",
          "'" + latHead + "' ist kein g\xFCltiger Gleitkommawert(" + "1.2." + Repeat(196, '1') + kCut + ")"}},
        // A bad time quotes the line: its first 200 characters.
        {"10,000-character time", timeLine,
         {"Ung\xFCltiges Argument zum Codieren der Uhrzeit(" + timeLine.substr(0, 200) + kCut + ")"}},
        {"NUL in the satellite count", nulLine,
         {"'2\0" "5' ist kein g\xFCltiger Integerwert("s + nulLine + ")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingProgress progress;
        TGPSPosList track;
        TImportNMEA nmea;
        nmea.Progress = &progress;
        nmea.Track = &track;
        nmea.ParseGGA(TImportNMEA::StripChecksum(c.Line));
        EXPECT_EQ(progress.Log, c.Entries);
    }
}

// An entry that differs from the others in a number, as a flood of faulty lines gives.
std::string Numbered(std::size_t i) {
    return "'" + std::to_string(i * 7919 % 100000) + "x' ist kein g\xFCltiger Integerwert($GPGGA," +
           std::to_string(i) + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,)";
}

TEST(FaultLog, KeepsEveryEntryInOrderAcrossBlocks) {
    TFaultLog log;
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(log.back(), "");
    std::vector<std::string> pushed;
    const std::size_t n = 20000;  // some thirty packed blocks
    for (std::size_t i = 0; i < n; ++i) {
        std::string entry = Numbered(i);
        if (i == 5000) entry = std::string("mit\0NUL", 7);
        if (i == 6000) entry.clear();
        if (i == 7000) entry = Repeat(3 * TFaultLog::kBlockBytes, 'L');  // a block of its own
        log.push_back(entry);
        EXPECT_EQ(log.back(), entry);
        pushed.push_back(std::move(entry));
    }
    ASSERT_EQ(log.size(), n);
    EXPECT_EQ(log.LongestIndex(), 7000u);
    EXPECT_EQ(log.LongestLength(), 3 * TFaultLog::kBlockBytes);
    // In any order: random access unpacks the block it needs.
    for (std::size_t i : {n - 1, std::size_t{0}, std::size_t{5000}, std::size_t{6000}, std::size_t{7000},
                          std::size_t{6999}, std::size_t{7001}, n / 2, std::size_t{1}, n - 2}) {
        EXPECT_EQ(log.Entry(i), pushed[i]) << i;
    }
    EXPECT_EQ(log.Entry(n), "");
    EXPECT_EQ(log.Entries(), pushed);

    log.clear();
    EXPECT_EQ(log.size(), 0u);
    EXPECT_TRUE(log.Entries().empty());
    log.push_back("neu");
    EXPECT_EQ(log.Entry(0), "neu");
}

// Every entry keeps its place, across blocks and in any order of reading:
// lines that go back (a group reported at its first line), no place at all,
// and jumps as far as the numbers reach.
TEST(FaultLog, KeepsThePlaceOfEveryEntry) {
    TFaultLog log;
    std::vector<TFaultPlace> placed;
    const std::size_t n = 20000;  // some thirty packed blocks
    for (std::size_t i = 0; i < n; ++i) {
        const auto line = static_cast<std::int32_t>(3 * i + 1);
        TFaultPlace place{line, line / 7};
        if (i % 10 == 9) place.Line -= 5;        // back to an earlier line
        if (i == 100) place = TFaultPlace();    // none
        if (i == 101) place = {INT32_MAX, INT32_MAX - 1};
        if (i == 102) place = {0, -1};
        if (i == 7000) log.push_back(Repeat(3 * TFaultLog::kBlockBytes, 'L'), place);  // a block of its own
        else log.push_back(Numbered(i), place);
        placed.push_back(place);
    }
    for (std::size_t i : {n - 1, std::size_t{0}, std::size_t{100}, std::size_t{101}, std::size_t{102},
                          std::size_t{7000}, std::size_t{6999}, std::size_t{7001}, n / 2, std::size_t{1}}) {
        EXPECT_EQ(log.Place(i), placed[i]) << i;
        // Reading an entry and its place in turn, each from its block.
        EXPECT_EQ(log.Entry(i), i == 7000 ? Repeat(3 * TFaultLog::kBlockBytes, 'L') : Numbered(i)) << i;
    }
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(log.Place(i), placed[i]) << i;
    EXPECT_EQ(log.Place(n), TFaultPlace());
    log.clear();
    log.push_back("neu", {4, 2});
    EXPECT_EQ(log.Place(0), (TFaultPlace{4, 2}));
}

// A flood of similar entries costs a small part of their text: the report of
// a log full of faulty lines stays well below the size of the log. Their
// places, one line after another, add little to it.
TEST(FaultLog, AFloodOfSimilarEntriesTakesLittleMemory) {
    TFaultLog log;
    TFaultLog placed;
    std::size_t raw = 0;
    for (std::size_t i = 0; i < 200000; ++i) {
        const std::string entry = Numbered(i);
        raw += entry.size();
        log.push_back(entry);
        const auto line = static_cast<std::int32_t>(5000000 + 3 * i);
        placed.push_back(entry, {line, line / 9});
    }
    EXPECT_LT(log.MemoryBytes(), raw / 3) << "raw " << raw;
    // Two numbers of four bytes each would be 1.6 MB.
    EXPECT_LT(placed.MemoryBytes(), log.MemoryBytes() + 200000 * 2) << "without places " << log.MemoryBytes();
}

}  // namespace
}  // namespace velomar
