// Velomar: a viewer for GPS log files. The program takes no arguments of its
// own; the main window's start-up does the rest.
#include <QApplication>

#include "app/main_window.h"
#include "platform/format_settings.h"
#include "platform/ui_language.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velomar"));
    QApplication::setDesktopFileName(QStringLiteral("velomar"));
    velomar::InstallGermanTranslations(app);
    velomar::SetFormatSettings(velomar::TFormatSettings::FromUserLocale());
    velomar::TfrmGPSmain window;
    window.show();
    return app.exec();
}
