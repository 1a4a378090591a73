/*
 * Reads the arguments in two passes. EarlyAction looks for help and version alone, so main can
 * answer them before a QApplication exists; ParseCommandLine then judges what the toolkit has left
 * and hands the file names to SortOpenFiles. The parse stops at the first argument that settles
 * the outcome, and files collected up to then are dropped.
 */
#include "app/command_line.h"

#include "app/open_files.h"
#include "platform/version_record.h"

namespace velomar {

namespace {

const QString kProgram = QStringLiteral("velomar");

bool IsHelp(const QString& a) { return a == QLatin1String("--help") || a == QLatin1String("-h"); }
bool IsVersion(const QString& a) { return a == QLatin1String("--version"); }

TCommandLine Failed(const QString& why) {
    TCommandLine result;
    result.Action = TCommandAction::Error;
    result.Error = kProgram + QStringLiteral(": ") + why +
                   QStringLiteral("\nAufruf: velomar [LOGDATEI] [KARTE]; mehr mit \u201Evelomar --help\u201C.\n");
    return result;
}

}  // namespace

// Unknown options are passed over, as the toolkit's own are still among them: "-style x --help"
// gives Help.
TCommandAction EarlyAction(const QStringList& arguments) {
    for (const QString& a : arguments) {
        if (a == QLatin1String("--")) break;
        if (IsHelp(a)) return TCommandAction::Help;
        if (IsVersion(a)) return TCommandAction::Version;
    }
    return TCommandAction::Run;
}

TCommandLine ParseCommandLine(const QStringList& arguments) {
    QStringList files;
    bool optionsEnded = false;
    for (const QString& a : arguments) {
        // Only the first "--" is swallowed; a second one is taken as a file name.
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && IsHelp(a)) {
            // The values follow the member order of TCommandLine; Error, the fifth, stays empty.
            return {TCommandAction::Help, {}, {}, {}};
        } else if (!optionsEnded && IsVersion(a)) {
            return {TCommandAction::Version, {}, {}, {}};
        } else if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            // A lone "-" does not come here, it counts as a file name.
            return Failed(QStringLiteral("unbekannte Option \u201E%1\u201C").arg(a));
        } else if (a.isEmpty()) {
            // Refused after "--" too.
            return Failed(QStringLiteral("leerer Dateiname"));
        } else {
            files << a;
        }
    }
    const TOpenFiles sorted = SortOpenFiles(files);
    // Further logs are allowed for: with two in MoreLogs, an Extra of 2 passes and 3 fails.
    if (sorted.Extra > sorted.MoreLogs.size())
        return Failed(QStringLiteral("h\u00F6chstens ein Kartenbild (.jpg, .jpeg, .bmp, .png) angeben"));
    TCommandLine result;
    result.LogFile = sorted.Log;
    result.MoreLogFiles = sorted.MoreLogs;
    result.PictureFile = sorted.Picture;
    return result;
}

// The picture extensions are also spelled out in ParseCommandLine's error; change both together.
QString HelpText() {
    return QStringLiteral(
        "Aufruf: velomar [LOGDATEI] [KARTE]\n"
        "\n"
        "Quendal Velomar zeigt GPS-Logs (NMEA 0183, GPSU, PocketGPS) als Profil,\n"
        "auf einer Karte und in der Satellitenansicht.\n"
        "\n"
        "  LOGDATEI     wird nach dem Start geladen; weitere Logdateien daneben, zum Vergleich\n"
        "  KARTE        ein Kartenbild (.jpg, .jpeg, .bmp, .png), danach geladen\n"
        "\n"
        "Optionen:\n"
        "  -h, --help   diese Hilfe zeigen und beenden\n"
        "  --version    die Version zeigen und beenden\n"
        "  --           was folgt, sind Dateinamen (auch wenn sie mit - beginnen)\n"
        "\n"
        "Logs und Kartenbilder lassen sich auch auf das Fenster ziehen.\n"
        "Die Einstellungen stehen in Velomar.ini neben dem Programm.\n");
}

QString VersionText() {
    return QStringLiteral("Quendal Velomar %1\n").arg(QString::fromStdString(FileVersionString()));
}

}  // namespace velomar
