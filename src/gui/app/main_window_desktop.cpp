// The main window's ways in besides its menu: files dropped on the window,
// files named on the command line, "Zuletzt geöffnet", the window title, and
// what the desktop remembers from one run to the next (splitter, graph and
// map settings, the dialogs' folders, the recent logs).
#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QMimeData>
#include <QShowEvent>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include "app/main_window.h"
#include "app/open_files.h"
#include "colour/colour_window.h"
#include "graph/graph_window.h"
#include "map/map_window.h"
#include "platform/dialog_service.h"
#include "platform/errors.h"
#include "platform/regular_file.h"
#include "platform/ui_text.h"
#include "satview/sat_view.h"

namespace velomar {

namespace {

const QString kProgramTitle = QStringLiteral("Quendal Velomar");
// Widest text of an entry of "Zuletzt geöffnet"; longer names lose their middle.
constexpr int kRecentEntryWidth = 480;

// The local files among dropped URLs, folders left out.
QStringList DroppedFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        const QString name = LocalFileName(url);
        if (!name.isEmpty() && FileKindOf(FileNameBytes(name)) != TFileKind::Folder) files << name;
    }
    return files;
}

// Why a file named on the command line or in "Zuletzt geöffnet" is not
// opened; empty when it may be (a file that cannot be read then says so itself).
QString Refusal(const QString& fileName) {
    const std::string bytes = FileNameBytes(fileName);
    const TFileKind kind = FileKindOf(bytes);
    if (kind == TFileKind::Missing)
        return QStringLiteral("Die Datei wurde nicht gefunden:\n") + QDir::toNativeSeparators(fileName);
    if (kind != TFileKind::Regular) return UiText(WithFullStop(NotAFileMessage(bytes, kind)));
    return {};
}


}  // namespace

// ---- Opening -----------------------------------------------------------------

void TfrmGPSmain::OpenLogFile(const QString& fileName) {
    const bool loaded = LoadLogFile(fileName);
    SignalsDataChanged();
    frmFarbenType->DataChanged();
    if (!loaded) {
        FaultReportDue();
        return;
    }
    const QString full = QFileInfo(fileName).absoluteFilePath();
    TakeMainLog(full, pendingResult_);
    SetPanelText(2, QDir::toNativeSeparators(full));
    setWindowTitle(TitleFileName(QFileInfo(full).fileName()) + QStringLiteral(" \u2013 ") + kProgramTitle);
    RememberRecentLog(full);
    UpdateGeoid();
    frmGraph->Rebuild();
    frmGraph->Redraw();
    frmMap->Rebuild();
    frmMap->Redraw();
    // The keys move the graph's cursor at once.
    frmGraph->ImgViewGraph->setFocus();
    // Then the report of faulty lines, beside the views.
    FaultReportDue();
}

void TfrmGPSmain::OpenPictureFile(const QString& fileName) {
    if (IsMbTilesName(fileName)) {
        OpenMbTilesFile(fileName);
        return;
    }
    ShowPictureMap();
    frmMap->LoadPicture(fileName);
}

void TfrmGPSmain::OpenFromCommandLine(const QString& logFile, const QString& pictureFile,
                                      const QStringList& moreLogFiles) {
    const auto open = [this](const QString& name, void (TfrmGPSmain::*how)(const QString&)) {
        if (name.isEmpty()) return;
        const QString full = QFileInfo(name).absoluteFilePath();
        if (const QString refusal = Refusal(full); !refusal.isEmpty()) {
            MessageDlg(this, refusal, TMsgKind::Warning, mbOK);
            return;
        }
        RunGuarded(this, [this, how, full] { (this->*how)(full); });
    };
    open(logFile, &TfrmGPSmain::OpenLogFile);
    for (const QString& more : moreLogFiles) open(more, &TfrmGPSmain::AddLogFile);
    open(pictureFile, &TfrmGPSmain::OpenPictureFile);
}

QString TfrmGPSmain::LogDialogFolder() const {
    return FileKindOf(FileNameBytes(logFolder_)) == TFileKind::Folder ? logFolder_ : programDir_;
}

QString TfrmGPSmain::PictureDialogFolder() const {
    if (FileKindOf(FileNameBytes(pictureFolder_)) == TFileKind::Folder) return pictureFolder_;
    // The folder of the picture shown, or the program's folder with the sample map.
    return frmMap != nullptr && frmMap->HasPicture() ? QFileInfo(frmMap->PictureFileName).absolutePath()
                                                    : programDir_;
}

// ---- Drag and drop -----------------------------------------------------------

void TfrmGPSmain::dragEnterEvent(QDragEnterEvent* event) {
    if (!loading_ && !DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TfrmGPSmain::dragMoveEvent(QDragMoveEvent* event) {
    if (!loading_ && !DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TfrmGPSmain::dropEvent(QDropEvent* event) {
    const TOpenFiles files = SortOpenFiles(DroppedFiles(event->mimeData()));
    if (loading_ || (files.Log.isEmpty() && files.Picture.isEmpty())) return;
    event->acceptProposedAction();
    // After the drop has returned to the program it came from: loading may take
    // a while and ask questions.
    QTimer::singleShot(0, this, [this, files] {
        // One log replaces those loaded, as from the menu; several are all added.
        if (!files.Log.isEmpty() && files.MoreLogs.isEmpty()) RunGuarded(this, [this, &files] { OpenLogFile(files.Log); });
        if (!files.MoreLogs.isEmpty()) {
            for (const QString& log : QStringList{files.Log} + files.MoreLogs)
                RunGuarded(this, [this, &log] { AddLogFile(log); });
        }
        if (!files.Picture.isEmpty()) RunGuarded(this, [this, &files] { OpenPictureFile(files.Picture); });
    });
}

// ---- "Zuletzt geöffnet" --------------------------------------------------------

void TfrmGPSmain::CreateRecentMenu(QMenu* parent) {
    mnuRecent = parent->addMenu(QStringLiteral("&Zuletzt ge\u00F6ffnet"));
    mnuRecent->setObjectName(QStringLiteral("ZuletztGeoeffnet1"));
    mnuRecent->setToolTipsVisible(true);
    acRecentClear = new QAction(QStringLiteral("Liste leeren"), this);
    acRecentClear->setObjectName(QStringLiteral("acRecentClear"));
    connect(acRecentClear, &QAction::triggered, this, [this] { ClearRecentLogs(); });
    UpdateRecentMenu();
}

void TfrmGPSmain::UpdateRecentMenu() {
    if (mnuRecent == nullptr) return;
    for (QAction* action : mnuRecent->actions()) {
        mnuRecent->removeAction(action);
        if (action != acRecentClear) delete action;
    }
    const QFontMetrics metrics(mnuRecent->font());
    for (int i = 0; i < recentLogs_.size(); ++i) {
        const QString shown = QDir::toNativeSeparators(recentLogs_[i]);
        auto* action = new QAction(mnuRecent);
        action->setObjectName(QStringLiteral("acRecentLog%1").arg(i + 1));
        QString text = metrics.elidedText(shown, Qt::ElideMiddle, kRecentEntryWidth);
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        action->setText(QStringLiteral("&%1  %2").arg(i + 1).arg(text));
        action->setToolTip(shown);
        connect(action, &QAction::triggered, this, [this, i] { RunGuarded(this, [this, i] { OpenRecentLog(i); }); });
        mnuRecent->addAction(action);
    }
    mnuRecent->addSeparator();
    mnuRecent->addAction(acRecentClear);
    mnuRecent->setEnabled(!recentLogs_.isEmpty());
}

void TfrmGPSmain::RememberRecentLog(const QString& fileName) {
    recentLogs_.removeAll(fileName);
    recentLogs_.prepend(fileName);
    while (recentLogs_.size() > TVelomarOptions::kMaxRecentLogs) recentLogs_.removeLast();
    UpdateRecentMenu();
}

void TfrmGPSmain::OpenRecentLog(int i) {
    if (i < 0 || i >= recentLogs_.size()) return;
    const QString fileName = recentLogs_[i];
    if (const QString refusal = Refusal(fileName); !refusal.isEmpty()) {
        recentLogs_.removeAt(i);
        UpdateRecentMenu();
        MessageDlg(this,
                   refusal + QStringLiteral("\n\nSie wird aus der Liste \u201EZuletzt ge\u00F6ffnet\u201C entfernt."),
                   TMsgKind::Warning, mbOK);
        return;
    }
    OpenLogFile(fileName);
}

void TfrmGPSmain::ClearRecentLogs() {
    recentLogs_.clear();
    UpdateRecentMenu();
}

// ---- Remembered between runs ---------------------------------------------------

void TfrmGPSmain::CollectDesktopSettings() {
    TVelomarOptions& o = *options_;
    o.GraphHeight = shownOnce_ ? panGraph->height() : graphHeight_;
    o.GraphValue = frmGraph->CheckedYKind();
    o.GraphXAxis = frmGraph->CheckedXKind();
    o.MapPenWidth = frmMap->GaugeBarPenWidth->value();
    o.MapBrightness = frmMap->GaugeBarDunkeln->value();
    o.MapZoom = frmMap->GaugeBarZoom->value();
    o.LogFolder = FileNameBytes(logFolder_);
    o.PictureFolder = FileNameBytes(pictureFolder_);
    o.RecentLogs.clear();
    for (const QString& name : recentLogs_) o.RecentLogs.push_back(FileNameBytes(name));
}

void TfrmGPSmain::ApplyDesktopSettings() {
    const TVelomarOptions& o = *options_;
    desktopApplied_ = true;
    // The splitter takes it once the window is laid out, unless [Graph] has the panel's share.
    graphHeight_ = std::max(0, o.GraphHeight);
    frmGraph->CheckKinds(static_cast<TValueKind>(o.GraphValue), static_cast<TValueKind>(o.GraphXAxis));
    frmMap->GaugeBarPenWidth->setValue(o.MapPenWidth);
    frmMap->GaugeBarDunkeln->setValue(o.MapBrightness);
    frmMap->GaugeBarZoom->setValue(o.MapZoom);
    logFolder_ = FileNameFromBytes(o.LogFolder);
    pictureFolder_ = FileNameFromBytes(o.PictureFolder);
    recentLogs_.clear();
    for (const std::string& name : o.RecentLogs) {
        const QString decoded = FileNameFromBytes(name);
        if (!decoded.isEmpty() && !recentLogs_.contains(decoded)) recentLogs_ << decoded;
    }
    while (recentLogs_.size() > TVelomarOptions::kMaxRecentLogs) recentLogs_.removeLast();
    UpdateRecentMenu();
}

// ---- On the screen ---------------------------------------------------------------

void TfrmGPSmain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous() || shownOnce_) return;
    shownOnce_ = true;
    // Laid out now: the graph panel gets its share exactly.
    ApplyGraphShare();
    // After the main window, which is mapped once this handler has returned.
    QTimer::singleShot(0, this, [this] { PutToolWindowsOnScreen(); });
}

}  // namespace velomar
