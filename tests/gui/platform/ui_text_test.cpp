// File names between Qt and the core: the bytes the system gives go back as
// they came, also those that are not UTF-8; a UTF-8 name reads as Qt reads it.
#include "platform/ui_text.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

#include <string>

namespace velomar {
namespace {

TEST(FileNames, BytesComeBackAsTheyWereGiven) {
    for (const std::string& bytes : {std::string("/tmp/log.nmea"), std::string("/tmp/r\xC3\xA4" "der.nmea"),
                                     std::string("/tmp/r\xE4" "der.nmea"), std::string("/tmp/\xE4\xF6\xFC\xDF"),
                                     std::string("/tmp/\xF0\x9F\x9A\xB2 \xE4.log"), std::string("\xC0\xAF\xED\xA0\x80"),
                                     std::string("/tmp/\xE2\x82"), std::string()}) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const QString name = FileNameFromBytes(bytes);
        EXPECT_EQ(FileNameBytes(name), bytes);
    }
}

TEST(FileNames, AUtf8NameReadsAsQtReadsIt) {
    for (const char* bytes : {"/tmp/log.nmea", "/tmp/r\xC3\xA4" "der.nmea", "/tmp/\xF0\x9F\x9A\xB2.log"}) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(FileNameFromBytes(bytes), QFile::decodeName(bytes));
        EXPECT_EQ(FileNameBytes(QFile::decodeName(bytes)), bytes);
    }
    // Each stray byte stands alone (it shows as U+FFFD).
    const QString name = FileNameFromBytes("a\xE4" "b");
    ASSERT_EQ(name.size(), 3);
    EXPECT_TRUE(name[1].isLowSurrogate());
    EXPECT_EQ(name[0], QLatin1Char('a'));
    EXPECT_EQ(name[2], QLatin1Char('b'));
}

// For the desktop (a window title) a stray byte shows as U+FFFD, not as "?".
TEST(FileNames, AStrayByteIsShownAsTheReplacementCharacter) {
    EXPECT_EQ(ShownFileName(FileNameFromBytes("r\xE4" "der \xC3\xA4.nmea")), QStringLiteral("r\uFFFDder \u00e4.nmea"));
    EXPECT_EQ(ShownFileName(FileNameFromBytes("\xF0\x9F\x9A\xB2")).toUtf8(), QByteArray("\xF0\x9F\x9A\xB2"));
}

// A drop names its files by URLs whose bytes are percent-encoded.
TEST(FileNames, TheLocalFileOfAUrlKeepsItsBytes) {
    EXPECT_EQ(FileNameBytes(LocalFileName(QUrl::fromEncoded("file:///tmp/r%E4der.nmea"))), "/tmp/r\xE4" "der.nmea");
    EXPECT_EQ(FileNameBytes(LocalFileName(QUrl::fromEncoded("file:///tmp/r%C3%A4der%20neu.nmea"))),
              "/tmp/r\xC3\xA4" "der neu.nmea");
    EXPECT_EQ(FileNameBytes(LocalFileName(QUrl::fromEncoded("file:///tmp/100%25.nmea"))), "/tmp/100%.nmea");
    EXPECT_EQ(LocalFileName(QUrl::fromLocalFile(QStringLiteral("/tmp/r\u00e4der.nmea"))),
              QStringLiteral("/tmp/r\u00e4der.nmea"));
    EXPECT_TRUE(LocalFileName(QUrl(QStringLiteral("https://example.org/log.nmea"))).isEmpty());
}

}  // namespace
}  // namespace velomar
