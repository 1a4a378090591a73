/*
 * Shows the program's message boxes and standard dialogs through Qt, and turns escaped exceptions
 * into error messages. Callers reach a service through Dialogs(), which answers the one put in
 * place by a TScopedDialogs or else the real, Qt-backed one. The file dialogs share their steps:
 * set the mode, apply the options with Prepare, then let Run show the dialog and hand back the
 * choice. RunGuarded links the two halves: it catches whatever an action throws, has ErrorText
 * word it and shows it as a message box through the same service.
 */
#include "platform/dialog_service.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <new>
#include <optional>

#include "platform/errors.h"
#include "platform/regular_file.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

// The program's tool windows stay on top; a modal window that waits for the
// user must not open underneath them.
void AboveToolWindows(QWidget& dialog) { dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true); }

QMessageBox::Icon IconOf(TMsgKind kind) {
    switch (kind) {
        case TMsgKind::Information: return QMessageBox::Information;
        case TMsgKind::Warning: return QMessageBox::Warning;
        case TMsgKind::Question: return QMessageBox::Question;
        case TMsgKind::Error: return QMessageBox::Critical;
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return QMessageBox::NoIcon;
}

// Applies the options that are set and leaves the dialog's own defaults for empty ones. The folder
// is set before the file name, so that a name without a path is looked up in that folder.
void Prepare(QFileDialog& dialog, const TFileDialogOptions& options) {
    dialog.setWindowTitle(options.Title);
    // "Logfiles (*.txt *.log);;Alle Dateien (*)" becomes two filters, the first being the one
    // preselected.
    if (!options.Filter.isEmpty()) dialog.setNameFilters(options.Filter.split(QStringLiteral(";;")));
    if (!options.InitialDir.isEmpty()) dialog.setDirectory(options.InitialDir);
    if (!options.FileName.isEmpty()) dialog.selectFile(options.FileName);
    if (!options.DefaultSuffix.isEmpty()) dialog.setDefaultSuffix(options.DefaultSuffix);
}

// Shows a prepared dialog and waits for it. FileName is assigned only when a file was chosen, so
// after a cancel the caller's value is unchanged. The stay-on-top flag has to come before exec,
// since changing window flags hides a window already shown.
bool Run(QFileDialog& dialog, QString& fileName) {
    AboveToolWindows(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return false;
    fileName = files.front();
    return true;
}

// The picture-open dialog: Qt's own file dialog with a preview beside the list.
class TPictureFileDialog : public QFileDialog {
public:
    explicit TPictureFileDialog(QWidget* parent) : QFileDialog(parent) {
        // Must come first: the preview is placed in the layout of Qt's own dialog, and a native
        // dialog offers no such layout.
        setOption(QFileDialog::DontUseNativeDialog, true);
        setFileMode(QFileDialog::ExistingFile);
        preview_ = new QLabel(this);
        preview_->setObjectName(QStringLiteral("picturePreview"));
        preview_->setFixedSize(200, 200);
        preview_->setAlignment(Qt::AlignCenter);
        preview_->setFrameShape(QFrame::StyledPanel);
        // Adds a new column to the right of the existing ones, as tall as all rows together. The
        // cast guards against a layout that is not a grid.
        if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
            grid->addWidget(preview_, 0, grid->columnCount(), grid->rowCount(), 1);
        }
        connect(this, &QFileDialog::currentChanged, this, &TPictureFileDialog::ShowPreview);
    }

    // Shows the picture that is selected before the user picks one.
    void PreviewSelection() {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) ShowPreview(files.front());
    }

private:
    void ShowPreview(const QString& path) {
        // Cleared before anything can fail, so a folder or an unreadable file leaves an empty
        // preview and not the previous picture.
        preview_->clear();
        // Only a regular file: a FIFO chosen in the list would keep the dialog waiting.
        std::optional<TRegularFile> opened;
        // An error here only means no preview; it must not escape into Qt's signal handling.
        try {
            opened.emplace(FileNameBytes(path));
        } catch (const EInOutError&) {
            return;
        }
        QFile file;
        // The descriptor stays the property of the TRegularFile, so QFile is told not to close it.
        // Declared later, the QFile and the reader are also destroyed before it.
        if (!file.open(opened->Descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return;
        QImageReader reader(&file);
        // The size comes from the picture's header, before decoding. A picture of 4000 x 3000 is
        // then read as 200 x 150; when the format cannot tell its size, it is read unscaled.
        const QSize size = reader.size();
        // Large pictures are read scaled down so that browsing stays quick.
        if (size.isValid()) reader.setScaledSize(size.scaled(preview_->size(), Qt::KeepAspectRatio));
        const QImage image = reader.read();
        if (!image.isNull()) preview_->setPixmap(QPixmap::fromImage(image));
    }

    // A child of the dialog, which deletes it.
    QLabel* preview_;
};

// The service backed by Qt's dialogs. It keeps no state between calls: each dialog lives on the
// stack of the method that shows it.
class TRealDialogs : public IDialogService {
public:
    TModalResult MessageBox(QWidget* parent, TMsgKind kind, const QString& caption,
                            const QString& text, unsigned buttons) override {
        QMessageBox box(IconOf(kind), caption, text, QMessageBox::NoButton, parent);
        // The button texts are set explicitly, so they are German whatever translation Qt has
        // loaded.
        if (buttons & mbYes) box.addButton(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
        if (buttons & mbNo) box.addButton(QMessageBox::No)->setText(QStringLiteral("&Nein"));
        if (buttons & mbOK) box.addButton(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        if (buttons & mbCancel) box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
        // A box asked for without buttons still gets one, so that the user can close it.
        if (buttons == 0) box.addButton(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        AboveToolWindows(box);
        switch (box.exec()) {
            case QMessageBox::Ok: return TModalResult::OK;
            case QMessageBox::Yes: return TModalResult::Yes;
            case QMessageBox::No: return TModalResult::No;
            case QMessageBox::Cancel: return TModalResult::Cancel;
            // Closed without one of the four buttons: this counts as Cancel only when the caller
            // offered Cancel, otherwise the answer is None.
            default: return (buttons & mbCancel) ? TModalResult::Cancel : TModalResult::None;
        }
    }

    bool OpenFile(QWidget* parent, const TFileDialogOptions& options, QString& fileName) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(options.Folder ? QFileDialog::Directory : QFileDialog::ExistingFile);
        Prepare(dialog, options);
        return Run(dialog, fileName);
    }

    bool OpenPicture(QWidget* parent, const TFileDialogOptions& options, QString& fileName) override {
        TPictureFileDialog dialog(parent);
        dialog.resize(860, 480);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        Prepare(dialog, options);
        // After Prepare, because that is where a preset file gets selected.
        dialog.PreviewSelection();
        return Run(dialog, fileName);
    }

    bool SaveFile(QWidget* parent, const TFileDialogOptions& options, QString& fileName) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt's option is the negative one, hence the inversion.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.OverwritePrompt);
        Prepare(dialog, options);
        // A name typed without an extension gets the one of the chosen filter ("Bitmap (*.bmp)").
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            // Takes the first pattern only: "Bitmap (*.bmp)" yields "bmp". With "(*)" there is no
            // "*." and with "(*.*)" no letter follows, so the suffix stays as it was.
            const qsizetype star = filter.indexOf(QLatin1String("*."));
            if (star < 0) return;
            qsizetype end = star + 2;
            while (end < filter.size() && filter[end].isLetterOrNumber()) ++end;
            if (end > star + 2) dialog.setDefaultSuffix(filter.mid(star + 2, end - star - 2));
        });
        return Run(dialog, fileName);
    }

    bool PickColour(QWidget* parent, const QColor& initial, QColor& chosen) override {
        QColorDialog dialog(initial, parent);
        AboveToolWindows(dialog);
        if (dialog.exec() != QDialog::Accepted) return false;
        chosen = dialog.selectedColor();
        // Makes the result opaque, as the interface promises, even if the initial colour was not.
        chosen.setAlpha(255);
        return true;
    }

    TModalResult ExecModal(QDialog& dialog) override {
        AboveToolWindows(dialog);
        const int result = dialog.exec();
        // Any result code other than Accepted counts as Cancel, including those a window passes to
        // done() itself.
        return result == QDialog::Accepted ? TModalResult::OK : TModalResult::Cancel;
    }
};

TRealDialogs& RealDialogs() {
    static TRealDialogs dialogs;
    return dialogs;
}

// The service put in place by the innermost TScopedDialogs; null means the real dialogs. Not
// owned.
IDialogService* current = nullptr;

}  // namespace

IDialogService& Dialogs() { return current != nullptr ? *current : RealDialogs(); }

// Remembers the service it displaces, so scopes can be nested. They must end in reverse order, as
// locals do, and the service must outlive its scope.
TScopedDialogs::TScopedDialogs(IDialogService& service) : previous_(current) { current = &service; }

TScopedDialogs::~TScopedDialogs() { current = previous_; }

QString ApplicationTitle() { return QStringLiteral("Velomar"); }

TModalResult MessageDlg(QWidget* parent, const QString& text, TMsgKind kind, unsigned buttons) {
    return Dialogs().MessageBox(parent, kind, QStringLiteral("Velomar"), text, buttons);
}

void ShowErrorMessage(QWidget* parent, const QString& text) {
    QString shown = text;
    if (shown.isEmpty() || shown.back() > QLatin1Char('.')) shown += QLatin1Char('.');
    Dialogs().MessageBox(parent, TMsgKind::Error, ApplicationTitle(), shown, mbOK);
}

// Error must hold an exception, as rethrowing a null pointer is undefined. It is rethrown only to
// sort it by type.
QString ErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Zu wenig Arbeitsspeicher");
    } catch (const std::exception& e) {
        // Every message of our own is German Windows-1252 text.
        return UiText(ExceptionText(e));
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

bool RunGuarded(QWidget* parent, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (...) {
        // The exception is fetched inside the handler, as current_exception gives null once the
        // handler is left.
        ShowErrorMessage(parent, ErrorText(std::current_exception()));
        return false;
    }
}

}  // namespace velomar
