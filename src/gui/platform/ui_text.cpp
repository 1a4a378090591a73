#include "platform/ui_text.h"

#include <QFile>

#include "platform/cp1252.h"

namespace velomar {

QString UiText(std::string_view cp1252) {
    QString text = QString::fromStdString(Cp1252ToUtf8(cp1252));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar(0), QChar(0x2400));
    return text;
}

std::string CoreText(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

std::string FileNameBytes(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace velomar
