#pragma once
// The program's command line: velomar [LOGDATEI...] [KARTE], --help, --version.

#include <QString>
#include <QStringList>

namespace velomar {

enum class TCommandAction { Run, Help, Version, Error };

struct TCommandLine {
    TCommandAction Action = TCommandAction::Run;
    QString LogFile;      // as given; empty: none
    QStringList MoreLogFiles;  // the logs after the first, loaded beside it
    QString PictureFile;  // as given; empty: none
    QString Error;        // for Action Error: what to tell on standard error
};

// Arguments without the program's name. The toolkit's own options must have
// been taken out before (QApplication does that); any other argument that
// starts with "-" is an error, unless it follows "--". Files are told apart by
// their names (see IsMapPicture): any number of logs, at most one picture.
TCommandLine ParseCommandLine(const QStringList& arguments);

// Help or Version when the arguments ask for one of them (before a "--"),
// otherwise Run; the answer needs no window, so it comes before the toolkit starts.
TCommandAction EarlyAction(const QStringList& arguments);

// What --help and --version print, each ending with a line break.
QString HelpText();
QString VersionText();

}  // namespace velomar
