// Velomar: a viewer for GPS log files.
//
//     velomar [LOGDATEI...] [KARTE]
//
// --help and --version answer without a window; otherwise the main window
// starts (settings applied), then loads the log and the picture given.
#include <QApplication>
#include <QTimer>

#include <cstdio>

#include "app/command_line.h"
#include "app/main_window.h"
#include "platform/end_signals.h"
#include "platform/format_settings.h"
#include "platform/ui_language.h"
#include "platform/ui_text.h"

namespace {

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    // The file names as the system gives them, also those that are not UTF-8.
    for (int i = 1; i < argc; ++i) arguments << velomar::FileNameFromBytes(argv[i]);
    return arguments;
}

int Print(std::FILE* stream, const QString& text, int exitCode) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    using velomar::TCommandAction;
    // Before the toolkit: these need no display.
    switch (velomar::EarlyAction(Arguments(argc, argv))) {
    case TCommandAction::Help: return Print(stdout, velomar::HelpText(), 0);
    case TCommandAction::Version: return Print(stdout, velomar::VersionText(), 0);
    default: break;
    }

    // From here on, SIGTERM, SIGINT and SIGHUP wait for the event loop.
    velomar::CatchEndSignals();
    QApplication app(argc, argv);
    // What is left once the toolkit has taken its own options (-platform, -style, ...).
    const velomar::TCommandLine commandLine = velomar::ParseCommandLine(Arguments(argc, argv));
    if (commandLine.Action == TCommandAction::Error) return Print(stderr, commandLine.Error, 2);

    QApplication::setApplicationName(QStringLiteral("Velomar"));
    QApplication::setDesktopFileName(QStringLiteral("velomar"));
    velomar::InstallGermanTranslations(app);
    velomar::SetFormatSettings(velomar::TFormatSettings::FromUserLocale());
    velomar::TfrmGPSmain window;
    // Ended by a signal, the program writes its settings as on a normal close.
    velomar::TEndSignalNotifier ending([&window](int) { window.EndBySignal(); });
    window.show();
    if (!commandLine.LogFile.isEmpty() || !commandLine.PictureFile.isEmpty()) {
        // Once the event loop runs, so that the window is on the screen first.
        QTimer::singleShot(0, &window, [&window, &commandLine] {
            window.OpenFromCommandLine(commandLine.LogFile, commandLine.PictureFile, commandLine.MoreLogFiles);
        });
    }
    return app.exec();
}
