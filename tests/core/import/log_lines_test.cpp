// Reading log files into lines: the line-end rule, Ctrl-Z, very long lines and file errors.

#include "import/log_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "import/line_cutting.h"
#include "import/line_reader.h"
#include "fifo_guard.h"
#include "platform/errors.h"
#include "resident_memory.h"

namespace velomar {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> AllLines(const TLogLines& lines) {
    std::vector<std::string> out;
    for (int i = 0; i < lines.Count(); ++i) out.emplace_back(lines[i]);
    return out;
}

// A folder of its own under the system's temp folder, removed at the end.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("velomar-lines-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        fs::path file = path_ / name;
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }
    fs::path Path() const { return path_; }

private:
    fs::path path_;
};

struct LineRuleCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

std::vector<LineRuleCase> LineRuleCases() {
    using std::string;
    return {
        {"Lf", "a\nbc\n", {"a", "bc"}},
        {"Cr", "a\rbc\r", {"a", "bc"}},
        {"CrLf", "a\r\nbc\r\n", {"a", "bc"}},
        {"LfCr", "a\n\rbc\n\r", {"a", "bc"}},
        {"MixedLineEnds", "a\r\nb\nc\rd\n\re", {"a", "b", "c", "d", "e"}},
        {"EscSplitsALine", "$GPGGA,1\x1b$GPRMC,2\r\n", {"$GPGGA,1", "$GPRMC,2"}},
        {"BlankLinesDropped", "\r\n\n\ra\n\n\n\r\nb\r\n\r\n\n", {"a", "b"}},
        {"LastLineWithoutLineEnd", "a\nlast", {"a", "last"}},
        {"BlanksAreNotEmpty", "  \n\t\na", {"  ", "\t", "a"}},
        {"CtrlZEndsTheFile", "a\nb\x1a" "c\nd\n", {"a", "b"}},
        {"CtrlZAtLineStart", "a\n\x1a" "b\n", {"a"}},
        {"CtrlZFirstByte", "\x1a" "a\nb\nc\n", {}},
        {"NothingAfterCtrlZEvenMoreCtrlZ", "a\x1a\x1a" "b\x1a", {"a"}},
        {"NulBytesStayInLines", string("a\0b\n\0\n", 6), {string("a\0b", 3), string("\0", 1)}},
        {"HighBytesUnchanged", "M\xFCnchen \xB0\n\xFF\xFE", {"M\xFCnchen \xB0", "\xFF\xFE"}},
        {"EmptyFile", "", {}},
        {"OnlyLineEnds", "\r\n\r\n\x1b\n", {}},
        // Longer than one sixteen-byte block, with line ends on both sides of a block border.
        {"LineEndsAcrossBlocks", "0123456789abcde\n0123456789abcdef\r\n0123456789abcdefg",
         {"0123456789abcde", "0123456789abcdef", "0123456789abcdefg"}},
    };
}

class LineRuleTest : public ::testing::TestWithParam<LineRuleCase> {};

TEST_P(LineRuleTest, FromBytes) {
    TLogLines lines;
    lines.LoadFromBytes(GetParam().bytes);
    EXPECT_EQ(AllLines(lines), GetParam().lines);
}

TEST_P(LineRuleTest, FromFile) {
    TempDir dir;
    TLogLines lines;
    lines.LoadFromFile(dir.Write("log.txt", GetParam().bytes));
    EXPECT_EQ(AllLines(lines), GetParam().lines);
}

// Read on several threads, each case cut in pieces of equal size; read or mapped.
TEST_P(LineRuleTest, FromFileOnThreads) {
    TempDir dir;
    const std::string file = dir.Write("log.txt", GetParam().bytes);
    for (const int threads : {2, 3, 5}) {
        for (const bool mapped : {false, true}) {
            TLogLines lines;
            lines.Threads = threads;
            lines.ThreadBytes = 1;
            lines.MapFile = mapped;
            lines.LoadFromFile(file);
            EXPECT_EQ(AllLines(lines), GetParam().lines) << threads << " threads, mapped " << mapped;
        }
    }
}

TEST_P(LineRuleTest, FromMappedFile) {
    TempDir dir;
    TLogLines lines;
    lines.MapFile = true;
    lines.LoadFromFile(dir.Write("log.txt", GetParam().bytes));
    EXPECT_EQ(AllLines(lines), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(LogLines, LineRuleTest, ::testing::ValuesIn(LineRuleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Files of line ends, Ctrl-Z and text in every order: read and cut on
// several threads (pieces down to a few bytes, lines across many of them)
// they give the very lines (and bytes) that cutting in one pass gives.
TEST(LogLinesTest, ThreadsCutAsOnePassDoes) {
    TempDir dir;
    std::mt19937 random(20261216);
    const char alphabet[] = {'a', '$', ',', '\n', '\r', '\x1b', '\x1a', '\0'};
    for (int round = 0; round < 1500; ++round) {
        // Now and then lines of 255 bytes and more, whose length is kept aside.
        std::string bytes(std::uniform_int_distribution<int>(0, round % 5 == 0 ? 1500 : 120)(random), ' ');
        // Mostly text, now and then long runs without a line end.
        const int spread = round % 3 == 0 ? 3 : 8;
        for (char& c : bytes) c = alphabet[std::uniform_int_distribution<int>(0, spread - 1)(random)];
        const std::string file = dir.Write("log.txt", bytes);
        for (const bool ctrlZEndsFile : {true, false}) {
            TLogLines once;
            once.LoadFromBytes(bytes, ctrlZEndsFile);
            for (const bool mapped : {false, true}) {
                const int threads = 2 + round % 3 * 3;  // 2, 5 or 8 pieces
                TLogLines pieces;
                pieces.Threads = threads;
                pieces.ThreadBytes = 1;
                pieces.MapFile = mapped;
                pieces.LoadFromFile(file, ctrlZEndsFile);
                ASSERT_EQ(AllLines(pieces), AllLines(once)) << "round " << round << ", " << threads
                                                            << " threads, Ctrl-Z ends file " << ctrlZEndsFile
                                                            << ", mapped " << mapped;
                ASSERT_EQ(pieces.RawBytes(), once.RawBytes()) << "round " << round << ", mapped " << mapped;
            }
        }
    }
}

// Each piece's lines are kept beyond the room the first megabyte foretells
// for the pieces before it: a piece that outgrows it (long lines first, then
// one-byte lines) leaves the file to be cut again in one pass.
TEST(LogLinesTest, ThreadsRecutAPieceDenserThanTheStart) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 1100; ++i) bytes += std::string(999, 'a') + "\n";
    for (int i = 0; i < 600000; ++i) bytes += "x\n";
    bytes += std::string(1 << 20, 'b') + "\r\nend";
    const std::string file = dir.Write("log.txt", bytes);
    for (const int threads : {2, 3}) {
      for (const bool ctrlZEndsFile : {true, false}) {
        const bool mapped = ctrlZEndsFile == (threads == 2);
        TLogLines lines;
        lines.Threads = threads;
        lines.ThreadBytes = 1;
        lines.MapFile = mapped;
        lines.LoadFromFile(file, ctrlZEndsFile);
        ASSERT_EQ(lines.Count(), 1100 + 600000 + 2);
        EXPECT_EQ(lines[1099], std::string(999, 'a'));
        EXPECT_EQ(lines[1100], "x");
        EXPECT_EQ(lines[601099], "x");
        EXPECT_EQ(lines[601100].size(), std::size_t{1} << 20);
        EXPECT_EQ(lines[601101], "end");
        EXPECT_EQ(lines.RawBytes().size(), bytes.size());
      }
    }
}

// The same with a Ctrl-Z ending the file in its first piece, while the
// pieces after it, cut beside it, hold many lines: each line is the one written.
TEST(LogLinesTest, ThreadsCutAPieceDenserThanTheStartUpToACtrlZ) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 1100; ++i) bytes += std::string(999, 'a') + "\n";
    for (int i = 0; i < 900000; ++i) bytes += static_cast<char>('c' + i % 20) + std::string("\n");
    bytes += '\x1a';
    const std::size_t lines = 1100 + 900000;
    while (bytes.size() < 6u << 20) bytes += "y\n";
    const std::string file = dir.Write("log.txt", bytes);
    for (int round = 0; round < 3; ++round) {
        for (const bool mapped : {false, true}) {
            TLogLines read;
            read.Threads = 2 + round;
            read.ThreadBytes = 1;
            read.MapFile = mapped;
            read.LoadFromFile(file);
            ASSERT_EQ(read.Count(), static_cast<int>(lines));
            for (std::size_t i = 1100; i < lines; ++i) {
                ASSERT_EQ(read[static_cast<int>(i)], std::string(1, static_cast<char>('c' + (i - 1100) % 20)))
                    << "line " << i << ", mapped " << mapped;
            }
        }
    }
}

TEST(LogLinesTest, LoadingReplacesWhatWasThere) {
    TempDir dir;
    TLogLines lines;
    lines.Add("old 1");
    lines.Add("old 2");
    lines.Add("old 3");
    lines.LoadFromFile(dir.Write("a.log", "new\n"));
    EXPECT_EQ(AllLines(lines), std::vector<std::string>{"new"});
    lines.LoadFromBytes("x\ny\n");
    EXPECT_EQ(AllLines(lines), (std::vector<std::string>{"x", "y"}));
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
}

// Lines added by hand after a mapped file: the file's lines stay, the file is untouched.
TEST(LogLinesTest, AddAfterAMappedFileKeepsItsLines) {
    TempDir dir;
    const std::string file = dir.Write("a.log", "one\r\ntwo\x1a" "three\n");
    TLogLines lines;
    lines.MapFile = true;
    lines.LoadFromFile(file);
    lines.Truncate(0, 2);
    lines.Add("added");
    EXPECT_EQ(AllLines(lines), (std::vector<std::string>{"on", "two", "added"}));
    EXPECT_EQ(lines.RawBytes().substr(0, 8), "one\r\ntwo");
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one\r\ntwo\x1a" "three\n");
}

TEST(LogLinesTest, AddKeepsLinesAsGiven) {
    TLogLines lines;
    lines.Add("a\rb");  // Add does not apply the line rule
    lines.Add("");
    lines.Add("c");
    EXPECT_EQ(AllLines(lines), (std::vector<std::string>{"a\rb", "", "c"}));
}

// For today's receivers a Ctrl-Z ends only its line: binary frames between the
// lines hold any byte.
TEST(LogLinesTest, CtrlZEndsALineWhenItDoesNotEndTheFile) {
    const std::string bytes = std::string("a\nb\x1a" "c\nd\x1a\x1a\x1a" "e\x1a\x1b\x1a\n\x1a", 16);
    const std::vector<std::string> expected{"a", "b", "c", "d", "e"};
    TLogLines lines;
    lines.LoadFromBytes(bytes, false);
    EXPECT_EQ(AllLines(lines), expected);
    TempDir dir;
    // Larger than the sixteen-byte steps of the search.
    std::string big;
    for (int i = 0; i < 100; ++i) big += "0123456789abcdefghij\x1a";
    lines.LoadFromFile(dir.Write("z.log", bytes + big), false);
    ASSERT_EQ(lines.Count(), 105);
    const std::vector<std::string> all = AllLines(lines);
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 5), expected);
    EXPECT_EQ(lines[104], "0123456789abcdefghij");
}

// A file much larger than one read, with the Ctrl-Z far from the start.
TEST(LogLinesTest, LargeFileIsReadWholeUpToCtrlZ) {
    TempDir dir;
    const std::string line = "$GPGSV,3,1,12,17,72,207,32,28,59,095,31,06,35,347,25,01,29,132,23*7B";
    std::string bytes;
    const int before = 60000;  // about 4 MiB
    for (int i = 0; i < before; ++i) bytes += line + std::to_string(i) + "\r\n";
    bytes += "tail without end\x1a";
    for (int i = 0; i < 1000; ++i) bytes += line + "\r\n";

    const std::string file = dir.Write("big.log", bytes);
    for (const bool mapped : {false, true}) {
        TLogLines lines;
        lines.MapFile = mapped;
        lines.LoadFromFile(file);
        ASSERT_EQ(lines.Count(), before + 1);
        EXPECT_EQ(lines[0], line + "0");
        EXPECT_EQ(lines[before - 1], line + std::to_string(before - 1));
        EXPECT_EQ(lines[before], "tail without end");
    }
}

TEST(LogLinesTest, TruncateShortensOneLine) {
    TLogLines lines;
    lines.LoadFromBytes("$GPGGA,1*7D\nabc\nxyz\n");
    lines.Truncate(0, 8);
    EXPECT_EQ(lines[0], "$GPGGA,1");
    lines.Truncate(1, 10);  // longer than the line: unchanged
    EXPECT_EQ(lines[1], "abc");
    lines.Truncate(1, 0);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines[2], "xyz");
}

// A line's length byte holds up to 254; longer lines keep their length aside.
TEST(LogLinesTest, VeryLongLinesKeepTheirLength) {
    const std::size_t lengths[] = {254, 255, 256, 70000, (std::size_t{17} << 20) + 3};
    for (std::size_t length : lengths) {
        SCOPED_TRACE(length);
        std::string big(length, 'x');
        big.front() = '<';
        big.back() = '>';
        TLogLines lines;
        lines.LoadFromBytes("first\n" + big + "\r\nafter\n");
        ASSERT_EQ(lines.Count(), 3);
        EXPECT_EQ(lines[0], "first");
        ASSERT_EQ(lines[1].size(), length);
        EXPECT_EQ(lines[1].front(), '<');
        EXPECT_EQ(lines[1].back(), '>');
        EXPECT_EQ(lines[2], "after");

        TLogLines added;
        added.Add(big);
        added.Add("next");
        ASSERT_EQ(added[0].size(), length);
        EXPECT_EQ(added[0].back(), '>');
        EXPECT_EQ(added[1], "next");
    }
}

// A line's place is kept as its distance from the start of its group of 32
// lines while that is under 65,535 bytes; farther lines keep their offset
// aside. Lines on both sides of that border, in groups that begin near it, in
// every piece of a file cut on several threads: each line is where it was written.
TEST(LogLinesTest, LinesFarFromTheirGroupsStartAreWhereTheyWere) {
    const std::size_t pattern[] = {65533, 1, 65534, 1, 0, 65535, 70000, 3, 200000, 1, 1, 65536, 2};
    std::string bytes;
    std::vector<std::size_t> offsets;
    std::vector<std::size_t> sizes;
    for (int round = 0; round < 40; ++round) {
        for (std::size_t size : pattern) {
            // A few short lines between, so the far ones fall on every place of a group.
            for (int k = 0; k < round % 5; ++k) {
                offsets.push_back(bytes.size());
                sizes.push_back(2);
                bytes += "ab\n";
            }
            if (size == 0) {
                bytes += "\r\n";  // an empty line: no line, only distance
                continue;
            }
            offsets.push_back(bytes.size());
            sizes.push_back(size);
            bytes += std::string(size, static_cast<char>('a' + offsets.size() % 26)) + "\r\n";
        }
    }
    TempDir dir;
    const std::string file = dir.Write("far.log", bytes);
    for (const int threads : {1, 2, 6}) {
        for (const bool mapped : {false, true}) {
            SCOPED_TRACE(::testing::Message() << threads << " threads, mapped " << mapped);
            TLogLines lines;
            lines.Threads = threads;
            lines.ThreadBytes = 1;
            lines.MapFile = mapped;
            lines.LoadFromFile(file);
            ASSERT_EQ(lines.Count(), static_cast<int>(offsets.size()));
            for (std::size_t i = 0; i < offsets.size(); ++i) {
                ASSERT_EQ(lines.Offset(static_cast<int>(i)), offsets[i]) << i;
                ASSERT_EQ(lines[static_cast<int>(i)], std::string_view(bytes).substr(offsets[i], sizes[i])) << i;
            }
        }
    }
    // Lines added by hand.
    TLogLines added;
    for (std::size_t i = 0; i < 200; ++i) added.Add(std::string(pattern[i % std::size(pattern)], 'z'));
    std::size_t at = 0;
    for (int i = 0; i < added.Count(); ++i) {
        ASSERT_EQ(added.Offset(i), at) << i;
        at += pattern[static_cast<std::size_t>(i) % std::size(pattern)];
    }
}

// A mapped file is cut on one thread and on several, straight through the
// mapping: the pages it has cut are given back as it goes on, unless the
// lines are to be read again, and the lines are the ones written.
TEST(LogLinesTest, CuttingAMappedFileGivesItsPagesBack) {
    std::string bytes;
    std::vector<std::string> written;
    std::mt19937 random(1612);
    // Sixty-four pieces of the cutting, so each of four threads passes many.
    while (bytes.size() < 64 * TCutSource::kPiece) {
        written.emplace_back(std::uniform_int_distribution<std::size_t>(1, 300)(random),
                             static_cast<char>('a' + written.size() % 26));
        bytes += written.back() + (written.size() % 7 == 0 ? "\r\n\n" : "\n");
    }
    const long fileKiB = static_cast<long>(bytes.size() / 1024);
    // A thread holds the piece it cuts and the one before, the lines across
    // the pieces' borders a page or two each; the system may map a little
    // more around them.
    const long mostKiB = static_cast<long>(4 * 2 * 2 * TCutSource::kPiece / 1024) + 1024;
    TempDir dir;
    const std::string file = dir.Write("mapped.log", bytes);
    for (const int threads : {1, 4}) {
        for (const bool readAgain : {false, true}) {
            SCOPED_TRACE(::testing::Message() << threads << " threads, read again " << readAgain);
            TLogLines lines;
            lines.MapFile = true;
            lines.LinesReadAgain = readAgain;
            lines.Threads = threads;
            lines.ThreadBytes = 1;
            lines.LoadFromFile(file);
            ASSERT_TRUE(lines.Mapped());
            ASSERT_EQ(lines.GivesPagesBack(), !readAgain);
            ASSERT_EQ(lines.Count(), static_cast<int>(written.size()));
            if (readAgain) {
                EXPECT_GT(test::ResidentKiBAround(lines[0].data()), fileKiB - 64);
            } else {
                EXPECT_LT(test::ResidentKiBAround(lines[0].data()), mostKiB);
            }
            EXPECT_EQ(AllLines(lines), written);
            EXPECT_GT(test::ResidentKiBAround(lines[0].data()), fileKiB - 64);  // now read, through the mapping
        }
    }
}

// The lengths of lines in several pieces of a file cut on many threads are
// kept and given back across the pieces' borders, long lines (kept aside)
// among them; the lines before the place given back from stay as shortened.
TEST(LogLinesTest, LengthsOfManyPiecesComeBack) {
    std::string bytes;
    std::vector<std::string> written;
    for (int i = 0; i < 3000; ++i) {
        written.emplace_back(i % 97 == 0 ? 300 + i % 7 : 8 + i % 50, static_cast<char>('a' + i % 26));
        bytes += written.back() + "\n";
    }
    TempDir dir;
    const std::string file = dir.Write("pieces.log", bytes);
    for (const bool mapped : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "mapped " << mapped);
        TLogLines lines;
        lines.Threads = 6;
        lines.ThreadBytes = 1;
        lines.MapFile = mapped;
        lines.LoadFromFile(file);
        ASSERT_EQ(AllLines(lines), written);
        const TLineSpans::TLengths kept = lines.CopyLengths(400, 2600);
        EXPECT_EQ(kept.From, 400u);
        EXPECT_EQ(kept.Bytes.size(), 2200u);
        // Every line shortened to 3 bytes, read in order as an importer reads them.
        TLineReader reader;
        reader.Start(lines);
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string_view line = reader.Read(i);
            ASSERT_EQ(line, written[static_cast<std::size_t>(i)]) << i;
            reader.Truncate(i, line.size(), 3);
        }
        for (int i = 0; i < lines.Count(); ++i) ASSERT_EQ(lines[i], written[static_cast<std::size_t>(i)].substr(0, 3)) << i;
        lines.RestoreLengths(kept, 1000);
        for (int i = 0; i < lines.Count(); ++i) {
            const bool back = i >= 1000 && i < 2600;
            ASSERT_EQ(lines[i], back ? written[static_cast<std::size_t>(i)] : written[static_cast<std::size_t>(i)].substr(0, 3))
                << i;
        }
    }
}

TEST(LogLinesTest, TruncateWorksOnAVeryLongLine) {
    const std::size_t length = (std::size_t{16} << 20) + 100;
    std::string big(length, 'y');
    TLogLines lines;
    lines.Add("short");
    lines.Add(big);
    lines.Add(big);
    lines.Add("tail");

    lines.Truncate(1, length - 50);  // still long
    EXPECT_EQ(lines[1].size(), length - 50);
    lines.Truncate(2, 6);  // now short
    EXPECT_EQ(lines[2], "yyyyyy");
    lines.Truncate(1, 3);
    EXPECT_EQ(lines[1], "yyy");
    EXPECT_EQ(lines[0], "short");
    EXPECT_EQ(lines[3], "tail");

    // Either side of the length byte's limit.
    lines.Add(std::string(300, 'z'));
    lines.Add(std::string(300, 'z'));
    lines.Truncate(4, 255);
    lines.Truncate(5, 254);
    EXPECT_EQ(lines[4].size(), 255u);
    EXPECT_EQ(lines[5].size(), 254u);
    EXPECT_EQ(lines.Offset(5), lines.Offset(4) + 300);
}

TEST(LogLinesTest, MissingFileIsNotFound) {
    TempDir dir;
    TLogLines lines;
    lines.Add("from before");
    try {
        lines.LoadFromFile((dir.Path() / "no such file.log").string());
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "Datei nicht gefunden");
        EXPECT_EQ(e.Code, ENOENT);
    }
    EXPECT_EQ(lines.Count(), 0);
}

// A folder says so, with its name, rather than giving an error number.
TEST(LogLinesTest, DirectoryIsAnInOutError) {
    TempDir dir;
    TLogLines lines;
    try {
        lines.LoadFromFile(dir.Path().string());
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Code, EISDIR);
        EXPECT_EQ(std::string(e.what()), dir.Path().string() + " ist ein Ordner");
    }
    EXPECT_EQ(lines.Count(), 0);
}

// Only a regular file is read: a FIFO would wait for a writer for good, a
// device like /dev/zero would fill the memory (the programs' tests try that
// one, within limits). Each is refused by its name at once.
TEST(LogLinesTest, AFifoOrADeviceIsRefusedUnread) {
    TempDir dir;
    test::TFifoGuard fifo((dir.Path() / "fifo.nmea").string());
    ASSERT_TRUE(fifo.Made());
    fs::create_symlink("/dev/null", dir.Path() / "null.nmea");
    for (const bool mapped : {false, true}) {
        for (const std::string& name : {fifo.Path(), std::string("/dev/null"), (dir.Path() / "null.nmea").string()}) {
            SCOPED_TRACE(name + (mapped ? " mapped" : " read"));
            TLogLines lines;
            lines.MapFile = mapped;
            lines.Add("from before");
            try {
                lines.LoadFromFile(name);
                ADD_FAILURE() << "read";
            } catch (const EInOutError& e) {
                EXPECT_EQ(std::string(e.what()), name + " ist keine Datei (Ger\xE4t, FIFO, \x85)");
            }
            EXPECT_EQ(lines.Count(), 0);
        }
    }
    EXPECT_FALSE(fifo.ReaderWaited());
}

TEST(LogLinesTest, EmptyFileNameIsAnInvalidName) {
    TLogLines lines;
    EXPECT_THROW(lines.LoadFromFile(""), EInOutError);
    try {
        lines.LoadFromFile(std::string("a\0b", 3));
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "Ung\xFCltiger Dateiname");
    }
}

}  // namespace
}  // namespace velomar
