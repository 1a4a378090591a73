#pragma once
// The user interface speaks German, Qt's own dialogs included.

class QCoreApplication;

namespace velomar {

// Installs Qt's German texts (file, colour and message dialogs) into App.
// False when they are not installed on this machine; Qt then speaks English.
bool InstallGermanTranslations(QCoreApplication& app);

}  // namespace velomar
