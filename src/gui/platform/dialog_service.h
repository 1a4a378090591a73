#pragma once
// Every message box and every standard dialog of the program goes through one
// service, so that tests can answer them without a person.

#include <QColor>
#include <QString>

#include <exception>
#include <functional>

class QDialog;
class QWidget;

namespace velomar {

enum class TMsgKind { Information, Warning, Question, Error };

// Buttons of a message box, to be combined with |.
enum TMsgButtons : unsigned {
    mbOK = 1u << 0,
    mbYes = 1u << 1,
    mbNo = 1u << 2,
    mbCancel = 1u << 3,
};

// How a modal window or message box was closed.
enum class TModalResult { None, OK, Cancel, Yes, No };

struct TFileDialogOptions {
    QString Title;
    QString Filter;         // Qt form: "Logfiles (*.txt *.log);;Alle Dateien (*)"
    QString InitialDir;
    QString FileName;       // preset name (save dialog)
    QString DefaultSuffix;  // appended by the save dialog when the user types none
    bool OverwritePrompt = true;  // the save dialog asks before an existing file is chosen
    bool Folder = false;          // the open dialog chooses a folder
};

class IDialogService {
public:
    virtual ~IDialogService() = default;

    // A message box; Text uses '\n' for line breaks.
    virtual TModalResult MessageBox(QWidget* parent, TMsgKind kind, const QString& caption,
                                    const QString& text, unsigned buttons) = 0;
    // False when the user cancels; otherwise FileName holds the chosen file.
    virtual bool OpenFile(QWidget* parent, const TFileDialogOptions& options, QString& fileName) = 0;
    // An open dialog that previews the selected picture.
    virtual bool OpenPicture(QWidget* parent, const TFileDialogOptions& options, QString& fileName) = 0;
    virtual bool SaveFile(QWidget* parent, const TFileDialogOptions& options, QString& fileName) = 0;
    // False when the user cancels; Chosen is opaque.
    virtual bool PickColour(QWidget* parent, const QColor& initial, QColor& chosen) = 0;
    // Shows one of the program's own windows modally until it is closed.
    virtual TModalResult ExecModal(QDialog& dialog) = 0;
};

// The service in use: the real dialogs unless a test has put its own in place.
IDialogService& Dialogs();

// Puts a service in place for the lifetime of this object.
class TScopedDialogs {
public:
    explicit TScopedDialogs(IDialogService& service);
    ~TScopedDialogs();
    TScopedDialogs(const TScopedDialogs&) = delete;
    TScopedDialogs& operator=(const TScopedDialogs&) = delete;

private:
    IDialogService* previous_;
};

// The program's title: the caption of its message boxes ("Velomar").
QString ApplicationTitle();

// A message box with the caption "Velomar".
TModalResult MessageDlg(QWidget* parent, const QString& text, TMsgKind kind, unsigned buttons);

// The general error display: error icon, the application's title as caption,
// the text with a full stop appended unless it ends in one.
void ShowErrorMessage(QWidget* parent, const QString& text);

// The text of an error that escaped an action: the German message of our own
// errors, "Zu wenig Arbeitsspeicher" when memory ran out.
QString ErrorText(std::exception_ptr error);

// Runs Action; an error escaping it goes to the general error display and the
// rest of the action is skipped. Answers false when that happened.
bool RunGuarded(QWidget* parent, const std::function<void()>& action);

}  // namespace velomar
