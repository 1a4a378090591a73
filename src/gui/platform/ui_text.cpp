/*
 * Converts text between the core's Windows-1252 and Qt's strings by way of UTF-8, and file names
 * by a separate path that keeps their bytes. There a byte that is not UTF-8 travels as 0xDC00 plus
 * its value. Names in that form are for opening files; ShownFileName and TitleFileName make
 * versions for display, which no longer lead back to the bytes.
 */
#include "platform/ui_text.h"

#include <QFile>

#include "platform/cp1252.h"

namespace velomar {

QString UiText(std::string_view cp1252) {
    QString text = QString::fromStdString(Cp1252ToUtf8(cp1252));
    // CR LF goes first; the other order would turn each pair into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar(0), QChar(0x2400));
    return text;
}

std::string CoreText(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

namespace {

// The stand-ins of the bytes 0x80 to 0xFF that are not UTF-8.
constexpr char16_t kStrayBytes = 0xDC00;

bool IsStrayByte(char16_t c) { return c >= kStrayBytes + 0x80 && c <= kStrayBytes + 0xFF; }

}  // namespace

std::string FileNameBytes(const QString& name) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(name.size()));
    qsizetype from = 0;  // where the text not yet encoded begins
    const auto flush = [&](qsizetype to) {
        if (to > from) bytes += QFile::encodeName(name.mid(from, to - from)).toStdString();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // A stand-in only where it is no half of a pair (which a decoded name never holds).
        if (!IsStrayByte(c) || (i > 0 && name[i - 1].isHighSurrogate())) continue;
        flush(i);
        bytes += static_cast<char>(c - kStrayBytes);
        from = i + 1;
    }
    flush(name.size());
    return bytes;
}

QString FileNameFromBytes(std::string_view bytes) {
    QString name;
    name.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t end = i;
        while (end < bytes.size()) {
            const std::size_t len = Utf8SequenceAt(bytes, end);
            if (len == 0) break;
            end += len;
        }
        if (end > i) name += QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(end - i));
        // The run stopped at a byte that starts no UTF-8 sequence. It is taken alone, so each pass
        // moves on by at least one byte.
        if (end < bytes.size()) {
            name += QChar(static_cast<char16_t>(kStrayBytes + static_cast<unsigned char>(bytes[end])));
            ++end;
        }
        i = end;
    }
    return name;
}

QString ShownFileName(const QString& name) {
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (IsStrayByte(shown[i].unicode()) && (i == 0 || !shown[i - 1].isHighSurrogate())) {
            shown[i] = QChar(QChar::ReplacementCharacter);
        }
    }
    return shown;
}

QString TitleFileName(const QString& name) {
    // Qt reads a doubled "[*]" in a window title as the literal text.
    return ShownFileName(name).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

QString LocalFileName(const QUrl& url) {
    if (!url.isLocalFile()) return {};
    // QUrl::toLocalFile decodes the path as UTF-8 and loses what is not.
    if (!url.host().isEmpty()) return url.toLocalFile();
    // The path stays encoded until here, so %E4 becomes the single byte 0xE4 and not a replacement
    // character.
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return FileNameFromBytes(std::string_view(path.constData(), static_cast<std::size_t>(path.size())));
}

}  // namespace velomar
