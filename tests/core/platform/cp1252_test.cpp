// Windows-1252 and UTF-8: where a well-formed UTF-8 sequence begins, and file
// names (bytes as the system gives them) turned into the core's text.
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace velomar {
namespace {

TEST(Utf8Sequence, OnlyWellFormedSequencesHaveALength) {
    struct Case {
        std::string Bytes;
        std::size_t Length;
    };
    const Case cases[] = {
        {"a", 1},
        {"\xC3\xA4", 2},              // ä
        {"\xE2\x82\xAC", 3},          // €
        {"\xF0\x9F\x9A\xB2", 4},      // a bicycle, beyond the BMP
        {"\xE4", 0},                  // Latin-1 ä
        {"\xE4" "b", 0},
        {"\x80", 0},                  // a continuation byte alone
        {"\xC3", 0},                  // cut off
        {"\xE2\x82", 0},
        {"\xC0\xAF", 0},              // overlong "/"
        {"\xE0\x80\xAF", 0},
        {"\xED\xA0\x80", 0},          // a surrogate
        {"\xF4\x90\x80\x80", 0},      // beyond U+10FFFF
        {"\xF5\x80\x80\x80", 0},
        {"\xC3\x28", 0},              // no continuation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Bytes));
        EXPECT_EQ(Utf8SequenceAt(c.Bytes, 0), c.Length);
    }
    EXPECT_EQ(Utf8SequenceAt("x\xC3\xA4", 1), 2u);
}

TEST(FileNameText, Utf8AsWindows1252StrayBytesAsUndefined) {
    struct Case {
        std::string Name;
        std::string Text;
    };
    const Case cases[] = {
        {"/tmp/log.nmea", "/tmp/log.nmea"},
        {"/tmp/r\xC3\xA4" "der.nmea", "/tmp/r\xE4" "der.nmea"},     // UTF-8 ä
        {"/tmp/r\xE4" "der.nmea", "/tmp/r\x81" "der.nmea"},         // Latin-1 ä
        {"/tmp/\xE4\xF6\xFC.nmea", "/tmp/\x81\x81\x81.nmea"},
        {"/tmp/\xE2\x82\xAC\xE4", "/tmp/\x80\x81"},                 // € then a stray byte
        {"/tmp/\xE6\x97\xA5.nmea", "/tmp/?.nmea"},                  // not in Windows-1252
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Name));
        EXPECT_EQ(FileNameToCp1252(c.Name), c.Text);
    }
    // What does not decode shows as U+FFFD.
    EXPECT_EQ(Cp1252ToUtf8(FileNameToCp1252("a\xE4")), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace velomar
