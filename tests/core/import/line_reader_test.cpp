// An importer's reading of the lines of a log: every line reads as the lines
// give it, and a mapped file read once holds only the stretch being read in
// memory.

#include "import/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "resident_memory.h"
#include "temp_log.h"

namespace velomar {
namespace {

TEST(LineReader, LinesReadAsTheLinesGiveThem) {
    std::mt19937 random(2026);
    std::string bytes;
    for (int i = 0; i < 3000; ++i) {
        // Now and then a line longer than a page, and empty lines between.
        const std::size_t length = i % 37 == 0 ? 5000 : std::uniform_int_distribution<std::size_t>(1, 90)(random);
        bytes += std::string(length, static_cast<char>('a' + i % 26)) + (i % 5 == 0 ? "\r\n\n" : "\n");
    }
    const test::TTempLog log(bytes);
    // Read into memory, mapped, and mapped with the lines to be read again.
    for (const int kind : {0, 1, 2}) {
        TLogLines lines;
        lines.MapFile = kind > 0;
        lines.LinesReadAgain = kind == 2;
        lines.LoadFromFile(log.Path());
        ASSERT_EQ(lines.Count(), 3000);
        ASSERT_EQ(lines.Mapped(), kind > 0);
        for (const std::size_t step : {std::size_t{4096}, std::size_t{3 * 4096}, TLineReader::kStep}) {
            SCOPED_TRACE(::testing::Message() << "kind " << kind << ", step " << step);
            TLineReader reader(step);
            reader.Start(lines);
            for (int i = 0; i < lines.Count(); ++i) {
                const std::string_view line = reader.Read(i);
                ASSERT_EQ(line, lines[i]) << i;
                // Looking ahead gives the lines too; lines read before still read the same.
                for (int ahead = i + 1; ahead < std::min(i + 4, lines.Count()); ++ahead) {
                    ASSERT_EQ(reader.Line(ahead), lines[ahead]) << i << " + " << ahead;
                }
                ASSERT_EQ(line, lines[i]) << i;
                if (i >= 40) {
                    ASSERT_EQ(reader.Line(i - 40), lines[i - 40]) << i;
                }
            }
            // Read again from the top, as a second import does.
            reader.Start(lines);
            for (int i = 0; i < lines.Count(); i += 7) ASSERT_EQ(reader.Read(i), lines[i]) << i;
        }
    }
}

// Reading a mapped file once keeps about two steps of it in memory; lines to
// be read again stay.
TEST(LineReader, AMappedFileReadOnceIsGivenBackBehindTheReading) {
    std::string bytes;
    for (int i = 0; bytes.size() < (std::size_t{8} << 20); ++i) bytes += std::string(60 + i % 20, 'x') + '\n';
    const test::TTempLog log(bytes);
    const long fileKiB = static_cast<long>(bytes.size() / 1024);
    constexpr std::size_t kStep = 64 * 1024;
    for (const bool readAgain : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "read again " << readAgain);
        TLogLines lines;
        lines.MapFile = true;
        lines.LinesReadAgain = readAgain;
        lines.LoadFromFile(log.Path());
        if (!readAgain) lines.GiveBack(0, bytes.size());  // the last pieces the cutting left
        TLineReader reader(kStep);
        reader.Start(lines);
        long most = 0;  // the most held while reading
        for (int i = 0; i < lines.Count(); ++i) {
            ASSERT_EQ(reader.Read(i).size(), static_cast<std::size_t>(60 + i % 20));
            if (i % 5000 == 0) most = std::max(most, test::ResidentKiBAround(lines.RawBytes().data()));
        }
        if (readAgain) {
            EXPECT_GT(test::ResidentKiBAround(lines.RawBytes().data()), fileKiB - 64);
        } else {
            // Two steps behind the line read, and what the system maps around it.
            EXPECT_LT(most, static_cast<long>(2 * kStep / 1024) + 512);
        }
    }
}

}  // namespace
}  // namespace velomar
