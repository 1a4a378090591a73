// Lines as the rule reads them, byte by byte. A mapped file is cut a piece
// at a time, giving back the pieces behind: piece borders anywhere in a line,
// in a line end or before a Ctrl-Z change nothing, and cutting up to a Ctrl-Z
// in one pass gives what finding it first gives.

#include "import/line_cutting.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "temp_log.h"

namespace velomar {
namespace {

struct TPushed {
    std::vector<std::pair<std::size_t, std::size_t>> Lines;
    void Push(std::size_t offset, std::size_t length) { Lines.emplace_back(offset, length); }
};

// A log file, open for reading and writing.
class TOpenFile {
public:
    explicit TOpenFile(const std::string& bytes) : log_(bytes), fd_(::open(log_.Path().c_str(), O_RDWR | O_CLOEXEC)) {}
    ~TOpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;
    int Fd() const { return fd_; }

private:
    test::TTempLog log_;
    int fd_;
};

// The line rule read byte by byte: a line ends at LF, CR, ESC (and Ctrl-Z
// when it ends lines); empty lines are none; the last line without an end is
// kept only when Complete, else where it begins is answered.
std::size_t CutByteByByte(const std::string& bytes, std::size_t from, bool ctrlZEndsLine, bool complete,
                          TPushed& lines) {
    std::size_t start = from;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r' && c != '\x1b' && !(ctrlZEndsLine && c == '\x1a')) continue;
        if (i > start) lines.Push(start, i - start);
        start = i + 1;
    }
    if (start >= bytes.size()) return bytes.size();
    if (!complete) return start;
    lines.Push(start, bytes.size() - start);
    return bytes.size();
}

TEST(LineCutting, LinesAsTheRuleReadsThem) {
    std::mt19937 random(1217);
    const char alphabet[] = {'\n', '\r', '\x1b', '\x1a', 'a', '$', '\0', 'b'};
    for (int round = 0; round < 2000; ++round) {
        // Short lines, and lines of up to a hundred bytes (line ends one byte in 25).
        const bool longLines = round % 2 == 0;
        std::string bytes(std::uniform_int_distribution<int>(0, 200)(random), ' ');
        for (char& c : bytes) {
            const int pick = std::uniform_int_distribution<int>(0, longLines ? 99 : 7)(random);
            c = pick < 8 ? alphabet[pick] : 'x';
        }
        const std::size_t from = std::uniform_int_distribution<std::size_t>(0, bytes.size())(random);
        for (const bool ctrlZEndsLine : {false, true}) {
            for (const bool complete : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "round " << round << ", from " << from << ", Ctrl-Z ends line "
                                                  << ctrlZEndsLine << ", complete " << complete);
                TPushed expected, got;
                const std::size_t expectedCut = CutByteByByte(bytes, from, ctrlZEndsLine, complete, expected);
                ASSERT_EQ(CutLines(bytes.data(), from, bytes.size(), ctrlZEndsLine, got, complete), expectedCut);
                ASSERT_EQ(got.Lines, expected.Lines);
            }
        }
    }
}

TEST(LineCutting, PiecesCutAsTheBytesInMemoryDo) {
    std::mt19937 random(1216);
    const char alphabet[] = {'a', '$', '\n', '\r', '\x1b', '\x1a', '\0', 'b'};
    for (int round = 0; round < 300; ++round) {
        std::string bytes(std::uniform_int_distribution<int>(0, 300)(random), ' ');
        const int spread = round % 2 == 0 ? 8 : 5;  // now and then no Ctrl-Z, long lines
        for (char& c : bytes) c = alphabet[std::uniform_int_distribution<int>(0, spread - 1)(random)];
        // Half of the rounds a file one byte longer, mapped whole: its bytes
        // beyond those cut are never read.
        const TOpenFile file(round % 2 == 0 ? bytes : bytes + 'z');
        ASSERT_GE(file.Fd(), 0);
        TFileMapping mapping;
        if (!mapping.Map(file.Fd(), bytes.size() + round % 2)) continue;  // an empty file is not mapped
        const std::size_t size = bytes.size();
        const std::size_t from = std::uniform_int_distribution<std::size_t>(0, size)(random);
        for (const std::size_t piece :
             {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}, TCutSource::kPiece}) {
            for (const bool ctrlZEndsLine : {false, true}) {
                for (const bool complete : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << "round " << round << ", piece " << piece << ", from "
                                                      << from << ", Ctrl-Z ends line " << ctrlZEndsLine
                                                      << ", complete " << complete);
                    TCutSource memory(bytes.data(), nullptr);
                    TCutSource pieces(mapping.data(), &mapping, piece);
                    EXPECT_EQ(pieces.FindEndOfFile(from, size), memory.FindEndOfFile(from, size));
                    EXPECT_EQ(pieces.FindFirstLineEnd(from, size, ctrlZEndsLine),
                              memory.FindFirstLineEnd(from, size, ctrlZEndsLine));
                    TPushed expected, got;
                    const std::size_t expectedCut =
                        CutLines(bytes.data(), from, size, ctrlZEndsLine, expected, complete);
                    EXPECT_EQ(pieces.Cut(from, size, ctrlZEndsLine, got, complete), expectedCut);
                    EXPECT_EQ(got.Lines, expected.Lines);
                    // Up to the first Ctrl-Z, which ends the last line: as found first, then cut.
                    const std::size_t eof = memory.FindEndOfFile(from, size);
                    TPushed expectedToEof;
                    const std::size_t expectedToEofCut =
                        CutLines(bytes.data(), from, eof, false, expectedToEof, complete || eof < size);
                    for (TCutSource* source : {&memory, &pieces}) {
                        TPushed gotToEof;
                        std::size_t end = 0;
                        EXPECT_EQ(source->CutToEndOfFile(from, size, gotToEof, complete, end), expectedToEofCut);
                        EXPECT_EQ(end, eof);
                        EXPECT_EQ(gotToEof.Lines, expectedToEof.Lines);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace velomar
