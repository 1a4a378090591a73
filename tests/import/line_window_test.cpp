// An importer's window on the lines of a log: every line reads as the lines
// give it, through the window when the file is mapped and the line fits.

#include "import/line_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "temp_log.h"

namespace velomar {
namespace {

TEST(LineWindow, LinesReadAsTheLinesGiveThem) {
    std::mt19937 random(2026);
    std::string bytes;
    for (int i = 0; i < 400; ++i) {
        // Now and then a line longer than the smaller windows, and empty lines between.
        const std::size_t length = i % 37 == 0 ? 300 : std::uniform_int_distribution<std::size_t>(1, 90)(random);
        bytes += std::string(length, static_cast<char>('a' + i % 26)) + (i % 5 == 0 ? "\r\n\n" : "\n");
    }
    const test::TTempLog log(bytes);
    // Read into memory, mapped, and mapped with the lines to be read again
    // (then they pass straight through as well).
    for (const int kind : {0, 1, 2}) {
        TLogLines lines;
        lines.MapFile = kind > 0;
        lines.LinesReadAgain = kind == 2;
        lines.LoadFromFile(log.Path());
        ASSERT_EQ(lines.Count(), 400);
        ASSERT_EQ(lines.Mapped(), kind > 0);
        const bool mapped = kind == 1;  // read through the window
        const char* const fileStart = lines.RawBytes().data();
        const char* const fileEnd = fileStart + lines.RawBytes().size();
        for (const std::size_t size : {std::size_t{64}, std::size_t{250}, std::size_t{4096}, TLineWindow::kSize}) {
            SCOPED_TRACE(::testing::Message() << "kind " << kind << ", window " << size);
            TLineWindow window(size);
            window.Start(lines);
            for (int i = 0; i < lines.Count(); ++i) {
                const std::string_view line = window.Read(i);
                ASSERT_EQ(line, lines[i]) << i;
                // Looking ahead gives the lines too, the line read stays as it was;
                // a mapped line close behind it (a thirty-second of the window) comes
                // from the window.
                for (int ahead = i + 1; ahead < std::min(i + 4, lines.Count()); ++ahead) {
                    const std::string_view next = window.Line(ahead);
                    ASSERT_EQ(next, lines[ahead]) << i << " + " << ahead;
                    const bool close = line.size() <= size &&
                                       lines.Offset(ahead) + next.size() <= lines.Offset(i) + line.size() + size / 32;
                    if (mapped && close) {
                        ASSERT_FALSE(next.data() >= fileStart && next.data() < fileEnd) << i << " + " << ahead;
                    }
                }
                ASSERT_EQ(line, lines[i]) << i;
                // A mapped line that fits comes from the window, not from the mapping.
                const bool fromFile = line.data() >= fileStart && line.data() < fileEnd;
                ASSERT_EQ(fromFile, !mapped || line.size() > size) << i;
            }
        }
    }
}

}  // namespace
}  // namespace velomar
