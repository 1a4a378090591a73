/*
 * Loads Qt's own German texts from its translations folder and installs them for the whole
 * application.
 */
#include "platform/ui_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace velomar {

bool InstallGermanTranslations(QCoreApplication& app) {
    // App is the parent, so it deletes the translator on its own destruction.
    auto* translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    return app.installTranslator(translator);
}

}  // namespace velomar
