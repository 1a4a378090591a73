// Line numbers as an editor shows them, for the lines as the log reader cuts them.
#include "check/editor_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/log_lines.h"

namespace velomar {
namespace {

struct TCase {
    const char* Name;
    std::string Bytes;
    bool CtrlZEndsFile;
    std::vector<int> Numbers;  // editor number of each line as read
    int Count;                 // lines an editor counts
};

// Counted by hand: an editor ends a line at LF, CR LF and a lone CR, never at ESC or Ctrl-Z.
const TCase kCases[] = {
    {"lf", "a\nb\nc\n", true, {1, 2, 3}, 3},
    {"crlf", "a\r\nb\r\nc", true, {1, 2, 3}, 3},
    {"lone cr", "a\rb\rc\r", true, {1, 2, 3}, 3},
    {"lf cr is two ends", "a\n\rb", true, {1, 3}, 3},
    {"blank lines count", "a\n\n\nb\r\n\r\nc\n", true, {1, 4, 6}, 6},
    {"leading blank lines", "\n\r\na\nb", true, {3, 4}, 4},
    {"esc splits a line but ends none", "a\x1b" "b\nc", true, {1, 1, 2}, 2},
    {"ctrl-z of today's receivers ends only its line", "a\x1a" "b\nc\n", false, {1, 1, 2}, 2},
    {"ctrl-z of old ends the file", "a\nb\x1a" "c\nd\n", true, {1, 2}, 2},
    {"trailing blank lines", "a\nb\n\n\n", true, {1, 2}, 4},
};

TEST(EditorLines, NumbersLinesAsAnEditorDoes) {
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        TLogLines lines;
        lines.LoadFromBytes(c.Bytes, c.CtrlZEndsFile);
        ASSERT_EQ(lines.Count(), static_cast<int>(c.Numbers.size()));
        TEditorLines editor;
        for (int i = 0; i < lines.Count(); ++i) {
            EXPECT_EQ(editor.Take(lines.RawBytes(), lines.Offset(i), lines[i].size(), i),
                      c.Numbers[static_cast<std::size_t>(i)]) << "line " << i;
        }
        // Asked again afterwards, in any order.
        for (int i = lines.Count() - 1; i >= 0; --i) EXPECT_EQ(editor.Of(i), c.Numbers[static_cast<std::size_t>(i)]);
        EXPECT_EQ(editor.Count(lines.RawBytes()), c.Count);
    }
}

TEST(EditorLines, LinesAddedByHandAreALineEach) {
    TLogLines lines;
    for (const char* text : {"a", "b", "c"}) lines.Add(text);
    TEditorLines editor;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(editor.Take(lines.RawBytes(), lines.Offset(i), lines[i].size(), i), i + 1);
    EXPECT_EQ(editor.Count(lines.RawBytes()), 3);
}

TEST(EditorLines, ManyBlankLinesKeepOnlyTheirSteps) {
    // 1000 lines, each followed by one blank line: line i stands at 2 i + 1.
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes += "x\n\n";
    TLogLines lines;
    lines.LoadFromBytes(bytes);
    TEditorLines editor;
    for (int i = 0; i < lines.Count(); ++i) editor.Take(lines.RawBytes(), lines.Offset(i), lines[i].size(), i);
    EXPECT_EQ(editor.Of(0), 1);
    EXPECT_EQ(editor.Of(500), 1001);
    EXPECT_EQ(editor.Of(999), 1999);
    EXPECT_EQ(editor.Count(lines.RawBytes()), 2000);
}

TEST(EditorLines, LineBreaksInGaps) {
    EXPECT_EQ(LineBreaksIn(""), 0);
    EXPECT_EQ(LineBreaksIn("\r\n"), 1);
    EXPECT_EQ(LineBreaksIn("\n\r"), 2);
    EXPECT_EQ(LineBreaksIn("\r\r\n"), 2);
    EXPECT_EQ(LineBreaksIn("\x1b\x1a"), 0);
}

}  // namespace
}  // namespace velomar
