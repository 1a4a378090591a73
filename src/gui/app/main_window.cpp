#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSessionManager>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>

#include "app/about_box.h"
#include "app/loaded_log.h"
#include "app/logo_picture.h"
#include "app/options_dialog.h"
#include "check/log_check.h"
#include "checkview/log_check_window.h"
#include "colour/colour_window.h"
#include "graph/graph_window.h"
#include "import/load_log.h"
#include "import/progress_window.h"
#include "map/map_window.h"
#include "logsview/accuracy_window.h"
#include "map/reference_dialog.h"
#include "platform/errors.h"
#include "platform/file_mapping.h"
#include "platform/regular_file.h"
#include "platform/ui_fonts.h"
#include "platform/ui_text.h"
#include "platform/window_bounds.h"
#include "satview/sat_view.h"
#include "signals/signal_window.h"

namespace velomar {
namespace {

// Outer bounds of the main window before the settings are applied.
constexpr QRect kDesignBounds{289, 158, 927, 750};
constexpr int kToolbarHeight = 32;
constexpr int kGraphPanelHeight = 181;
constexpr int kSplitterWidth = 8;
constexpr int kStatusBarHeight = 19;
constexpr int kStatusPanelWidths[2] = {250, 200};  // the last panel takes the rest
// The longest texts the first two panels are meant to show in full; DejaVu Sans
// is wider than the face the widths were chosen for.
const char* const kStatusPanelSamples[2] = {"Logfile: 8888888 Zeilen  Positionen: 888888",
                                            "Strecke: 8.888,88 km / Zeit: 88:88:88"};
// Between the tool windows and from the main window's edge.
constexpr int kToolWindowGap = 8;

// A status panel of a given width that gives way when the window is narrower
// than the panels: the window's width is the user's, not the panels'.
class TStatusPanel : public QLabel {
public:
    TStatusPanel(QWidget* parent, int width) : QLabel(parent), width_(width) {
        setMaximumWidth(width);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return {width_, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

private:
    int width_;
};

}  // namespace

TfrmGPSmain::TfrmGPSmain(const QString& programDir)
    : programDir_(programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir) {
    setObjectName(QStringLiteral("frmGPSmain"));
    setWindowTitle(QStringLiteral("Quendal Velomar"));
    setFont(UiFontPixels(11));
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(QPixmap::fromImage(LogoPicture(size)));
    setWindowIcon(icon);

    CreateControls();
    CreateActions();
    CreateMenu();
    // On a small or highly scaled screen, what fits of it.
    SetOuterBounds(*this, FitInto(kDesignBounds, ScreenAreaOf(kDesignBounds)));
    // Logs and map pictures dropped anywhere on the window, the map included.
    setAcceptDrops(true);

    OpenDialog1.Title = QStringLiteral("\u00D6ffnen");
    // The usual names of each format first; the last filter takes every file,
    // also those without an extension.
    OpenDialog1.Filter = QStringLiteral(
        "NMEA-Logs (*.nmea *.nma *.log *.txt);;GPSU (*.gps *.txt);;PocketGPS (*.csv *.txt);;Alle Dateien (*)");
    OpenPictureDialog1.Title = QStringLiteral("\u00D6ffnen");
    OpenPictureDialog1.Filter =
        QStringLiteral("Alle (*.jpg *.jpeg *.bmp *.png);;JPEG-Grafikdatei (*.jpg *.jpeg);;Bitmaps (*.bmp);;"
                       "PNG-Grafikdatei (*.png)");

    RunGuarded(this, [this] { FormCreate(); });
    // The desktop's own state also when the settings above could not be applied.
    if (options_ && !desktopApplied_) RunGuarded(this, [this] { ApplyDesktopSettings(); });

    // Logs are mapped, not copied (a 5 GB file that is no log costs no
    // memory); their pages go back behind the reading, and the check reads
    // them again from the system's cache. A log cut short under the reading
    // reads as zeros from there on, and the load says so.
    Lines.MapFile = true;
    Lines.LinesReadAgain = false;
    ReadLostMappedBytesAsZeros();

    // Logging out writes the settings, as a close would.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { CommitSessionData(); });
    connect(qApp, &QGuiApplication::saveStateRequest, this, [this](QSessionManager&) { CommitSessionData(); });
}

// Window managers place a window that is on the screen already by its client
// area rather than its frame, and learn the frame's size late; moved after
// being shown, a tool window would creep by the caption's height from one run
// to the next. And they keep a tool window above the main window only when
// the main window was on the screen first. So the tool windows are shown at
// start-up without reaching the screen, and put there, hidden first (no close,
// no event), once the main window is up (see showEvent).
void TfrmGPSmain::PutToolWindowsOnScreen() {
    for (QWidget* tool : {static_cast<QWidget*>(frmSatView), static_cast<QWidget*>(frmFarbenType),
                          static_cast<QWidget*>(frmSignals), static_cast<QWidget*>(frmLogCheck),
                          static_cast<QWidget*>(frmLogs)}) {
        if (tool == nullptr || !tool->testAttribute(Qt::WA_DontShowOnScreen)) continue;
        const bool shown = tool->isVisible();
        const QRect bounds = OuterBounds(*tool);
        tool->hide();
        tool->setAttribute(Qt::WA_DontShowOnScreen, false);
        // Placed anew while hidden: what changed while it was off the screen
        // has not reached its native window.
        if (QWindow* handle = tool->windowHandle()) handle->resize(tool->size());
        SetOuterPos(*tool, bounds.left(), bounds.top());
        if (shown) tool->show();
    }
}

TfrmGPSmain::~TfrmGPSmain() { FormDestroy(); }

void TfrmGPSmain::CreateControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("panClient"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    panToolbar = new QFrame(central);
    panToolbar->setObjectName(QStringLiteral("panToolbar"));
    panToolbar->setFixedHeight(kToolbarHeight);
    auto* toolbarLayout = new QHBoxLayout(panToolbar);
    toolbarLayout->setContentsMargins(0, 0, 0, 0);
    toolbarLayout->addStretch(1);
    Image1 = new QLabel(panToolbar);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);
    Image1->setPixmap(QPixmap::fromImage(LogoPicture(32)));
    Image1->setToolTip(QStringLiteral("Quendal Velomar"));
    toolbarLayout->addWidget(Image1);
    layout->addWidget(panToolbar);

    Splitter1 = NewGraphSplitter(central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(kSplitterWidth);
    Splitter1->setOpaqueResize(true);
    Splitter1->setChildrenCollapsible(false);
    panGraph = new QFrame(Splitter1);
    panGraph->setObjectName(QStringLiteral("panGraph"));
    panGraph->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panGraph->setMinimumHeight(1);
    panMap = new QFrame(Splitter1);
    panMap->setObjectName(QStringLiteral("panMap"));
    panMap->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panMap->setMinimumHeight(1);
    Splitter1->addWidget(panGraph);
    Splitter1->addWidget(panMap);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({kGraphPanelHeight, 1000});
    Splitter1->handle(1)->setCursor(Qt::SizeVerCursor);
    layout->addWidget(Splitter1, 1);
    setCentralWidget(central);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(kStatusBarHeight);
    for (int i = 0; i < 3; ++i) {
        QLabel* panel = nullptr;
        if (i < 2) {
            QLabel probe;
            probe.setFrameStyle(QFrame::Panel | QFrame::Sunken);
            probe.setContentsMargins(2, 0, 2, 0);
            const int frameAndMargins = probe.width() - probe.contentsRect().width();
            const int needed = probe.fontMetrics().horizontalAdvance(QString::fromLatin1(kStatusPanelSamples[i])) +
                               frameAndMargins + 2;
            panel = new TStatusPanel(StatusBar1, std::max(kStatusPanelWidths[i], needed));
        } else {
            panel = new QLabel(StatusBar1);
        }
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setContentsMargins(2, 0, 2, 0);
        if (i < 2) {
            StatusBar1->addWidget(panel);
        } else {
            // A long file name is cut off at the window's edge instead of widening the window.
            panel->setMinimumWidth(1);
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            StatusBar1->addWidget(panel, 1);
        }
        StatusPanels[i] = panel;
    }
    setStatusBar(StatusBar1);
}

QAction* TfrmGPSmain::NewAction(const char* name, const char* category, const QString& caption,
                                void (TfrmGPSmain::*execute)(), bool checkable) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("category", QString::fromLatin1(category));
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, action, execute, checkable](bool checked) {
        // Qt has already turned the check mark over; the handlers decide themselves.
        if (checkable) action->setChecked(!checked);
        RunGuarded(this, [this, execute] { (this->*execute)(); });
    });
    return action;
}

void TfrmGPSmain::CreateActions() {
    acOpenLogfile = NewAction("acOpenLogfile", "File", QStringLiteral("Logfile laden..."),
                              &TfrmGPSmain::acOpenLogfileExecute);
    acOpenKarte = NewAction("acOpenKarte", "File", QStringLiteral("Karte laden..."), &TfrmGPSmain::acOpenKarteExecute);
    acExit = NewAction("acExit", "File", QStringLiteral("Beenden"), &TfrmGPSmain::acExitExecute);
    acFarbauswahl = NewAction("acFarbauswahl", "View", QStringLiteral("&Farbauswahl"),
                              &TfrmGPSmain::acFarbauswahlExecute, true);
    acAbout = NewAction("acAbout", "Help", QStringLiteral("Inf&o..."), &TfrmGPSmain::acAboutExecute);
    acSaveGraphic = NewAction("acSaveGraphic", "File", QStringLiteral("Track-Grafik speichern..."),
                              &TfrmGPSmain::acSaveGraphicExecute);
    acSaveProfil = NewAction("acSaveProfil", "File", QStringLiteral("Profil-Grafik speichern..."),
                             &TfrmGPSmain::acSaveProfilExecute);
    acOptions = NewAction("acOptions", "", QStringLiteral("Einstellungen..."), &TfrmGPSmain::acOptionsExecute);
    acSaveKalibrierung = NewAction("acSaveKalibrierung", "File", QStringLiteral("Kalibrierung speichern"),
                                   &TfrmGPSmain::acSaveKalibrierungExecute);
    acViewSatelliten = NewAction("acViewSatelliten", "View", QStringLiteral("Satelliten"),
                                 &TfrmGPSmain::acViewSatellitenExecute, true);
    acKarteZoom100 = NewAction("acKarteZoom100", "Karte", QStringLiteral("Zoom 100% (rechtsklick Zoomregler)"),
                               &TfrmGPSmain::acKarteZoom100Execute);
    acKarteZoomBesser = NewAction("acKarteZoomBesser", "Karte", QStringLiteral("Zoom: Details zeigen"),
                                  &TfrmGPSmain::acKarteZoomBesserExecute, true);
    acKarteZoomBesser->setChecked(true);
    acExportTrack = NewAction("acExportTrack", "File", QStringLiteral("Track exportieren..."),
                              &TfrmGPSmain::acExportTrackExecute);
    acKarteReferenzpunkte = NewAction("acKarteReferenzpunkte", "Karte", QStringLiteral("Referenzpunkte..."),
                                      &TfrmGPSmain::acKarteReferenzpunkteExecute);
    acViewSignalverlauf = NewAction("acViewSignalverlauf", "View", QStringLiteral("Signalverlauf"),
                                    &TfrmGPSmain::acViewSignalverlaufExecute, true);
    acViewLogpruefung = NewAction("acViewLogpruefung", "View", QStringLiteral("Logpr\u00fcfung"),
                                  &TfrmGPSmain::acViewLogpruefungExecute, true);
    acAddLogfile = NewAction("acAddLogfile", "File", QStringLiteral("Logfile hinzuf\u00fcgen..."),
                             &TfrmGPSmain::acAddLogfileExecute);
    acViewLogs = NewAction("acViewLogs", "View", QStringLiteral("Logs"), &TfrmGPSmain::acViewLogsExecute, true);
    acViewGenauigkeit = NewAction("acViewGenauigkeit", "View", QStringLiteral("Genauigkeit"),
                                  &TfrmGPSmain::acViewGenauigkeitExecute);
    CreateMapActions();

    // The desktop's usual keys, also while a tool window has the focus.
    const std::pair<QAction*, QKeySequence> shortcuts[] = {
        {acOpenLogfile, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {acOpenKarte, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
        {acSaveKalibrierung, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {acExit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {acAbout, QKeySequence(Qt::Key_F1)},
    };
    for (const auto& [action, keys] : shortcuts) {
        action->setShortcut(keys);
        action->setShortcutContext(Qt::ApplicationShortcut);
        addAction(action);
    }
}

void TfrmGPSmain::CreateMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = MainMenu1->addMenu(QStringLiteral("&Datei"));
    file->setObjectName(QStringLiteral("Datei1"));
    file->addAction(acOpenLogfile);
    file->addAction(acAddLogfile);
    file->addAction(acOpenKarte);
    CreateRecentMenu(file);
    file->addSeparator();
    file->addAction(acSaveKalibrierung);
    file->addSeparator();
    file->addAction(acSaveProfil);
    file->addAction(acSaveGraphic);
    file->addAction(acExportTrack);
    file->addSeparator();
    file->addAction(acExit);
    CreateEditMenu();
    QMenu* view = MainMenu1->addMenu(QStringLiteral("&Ansicht"));
    view->setObjectName(QStringLiteral("Ansicht1"));
    view->addAction(acFarbauswahl);
    view->addAction(acViewSatelliten);
    view->addAction(acViewSignalverlauf);
    view->addAction(acViewLogpruefung);
    view->addAction(acViewLogs);
    view->addAction(acViewGenauigkeit);
    view->addSeparator();
    view->addAction(acOptions);
    QMenu* map = MainMenu1->addMenu(QStringLiteral("&Karte"));
    map->setObjectName(QStringLiteral("Karte1"));
    map->addAction(acKarteZoom100);
    map->addSeparator();
    map->addAction(acKarteZoomBesser);
    map->addSeparator();
    AddCalibrationEntries(map);
    CreateTileMenu(map);
    QMenu* help = MainMenu1->addMenu(QStringLiteral("&Hilfe"));
    help->setObjectName(QStringLiteral("Hilfe1"));
    help->addAction(acAbout);
}

QString TfrmGPSmain::SettingsFileName() const { return QDir(programDir_).filePath(QStringLiteral("Velomar.ini")); }

QString TfrmGPSmain::PanelText(int panel) const { return StatusPanels[panel]->text(); }

void TfrmGPSmain::SetPanelText(int panel, const QString& text) {
    // New figures are seen at once, also while an export's message is up.
    StatusBar1->clearMessage();
    StatusPanels[panel]->setText(text);
    // Seen at once, also while a load keeps the event loop busy.
    StatusPanels[panel]->repaint();
}

void TfrmGPSmain::FormCreate() {
    // Lines and Tracks exist with the window, empty.
    frmFarbenType = new TfrmFarbenType(this);
    frmFarbenType->setAttribute(Qt::WA_DontShowOnScreen);
    frmFarbenType->Tracks = &Tracks;
    frmFarbenType->OnColoursChanged = [this](QWidget*) { ColoursChanged(); };
    frmFarbenType->OnVisibleChanged = [this](QWidget*, bool visible) { ColourWindowVisibleChanged(visible); };

    frmSatView = new TfrmSatView(this);
    frmSatView->Tracks = &Tracks;
    frmSatView->OnVisibleChanged = [this](QWidget*, bool visible) { SatViewVisibleChanged(visible); };
    PlaceToolWindows();
    // Shown, but put on the screen only after the main window (see PutToolWindowsOnScreen).
    frmSatView->setAttribute(Qt::WA_DontShowOnScreen);
    frmSatView->show();
    CreateLogCheckWindow();

    frmGraph = new TfrmGraph;
    frmGraph->DockInto(panGraph);
    frmGraph->Tracks = &Tracks;
    frmGraph->ColourWindow = frmFarbenType;
    frmGraph->OnPositionChanged = [this](int index) { PositionChanged(index); };
    frmGraph->LastPictureFormat = &pictureFormat_;
    frmGraph->Logs = &shownLogs_;

    frmMap = new TfrmMap;
    frmMap->DockInto(panMap);
    frmMap->Tracks = &Tracks;
    frmMap->ColourWindow = frmFarbenType;
    frmMap->SetZoomDetails(acKarteZoomBesser->isChecked());
    ConnectMapWindow();
    frmMap->LastPictureFormat = &pictureFormat_;
    frmMap->Logs = &shownLogs_;

    CreateSignalWindow();
    CreateLogsWindow();

    frmOptionen = new TfrmOptionen(this);

    options_ = std::make_unique<TVelomarOptions>();
    CollectSettings();
    settingsFile_ = std::make_unique<TSettingsFile>(FileNameBytes(SettingsFileName()));
    const TSettingsReport report = settingsFile_->Load(*options_);
    ApplySettings();
    if (!report.Message.empty()) {
        // Over the main window, once it is on the screen (and a signal can end the program).
        const QString text = UiText(report.Message);
        QMetaObject::invokeMethod(
            this, [this, text] { MessageDlg(this, text, TMsgKind::Warning, mbOK); }, Qt::QueuedConnection);
    }
}

// Before any settings exist: the tool windows right of the main window when
// the screen has room there, otherwise inside its right edge, the sky view
// above the colour window.
void TfrmGPSmain::PlaceToolWindows() {
    const QRect main = OuterBounds(*this);
    const QRect sat = OuterBounds(*frmSatView);
    const int widest = std::max(sat.width(), OuterBounds(*frmFarbenType).width());
    QRect screen(0, 0, 1 << 16, 1 << 16);
    if (const QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->availableGeometry();
    int left = main.right() + 1 + kToolWindowGap;
    if (left + widest - 1 > screen.right()) left = main.right() + 1 - widest - 2 * kToolWindowGap;
    const int top = main.top() + kToolbarHeight + 2 * kToolWindowGap;
    SetOuterPos(*frmSatView, left, top);
    SetOuterPos(*frmFarbenType, left, top + sat.height() + kToolWindowGap);
}

void TfrmGPSmain::SaveSettings() {
    if (!options_) return;
    CollectSettings();
    if (!settingsFile_) return;
    try {
        settingsFile_->Save(*options_);
    } catch (const EInOutError& e) {
        // Shut-down may try more than once (a signal, the session's end, the close).
        if (settingsFailureShown_) return;
        settingsFailureShown_ = true;
        throw EInOutError(settingsFile_->SaveFailureMessage(e.Code), e.Code);
    }
}

void TfrmGPSmain::EndBySignal() {
    if (closing_) return;
    closing_ = true;
    // The program is to end, and nobody may be at the screen to close a
    // message box: what goes wrong is said on standard error.
    try {
        SaveSettings();
    } catch (...) {
        const QString text = QStringLiteral("velomar: ") + ErrorText(std::current_exception()) + QLatin1Char('\n');
        std::fputs(text.toLocal8Bit().constData(), stderr);
    }
    // Ends every event loop, also that of a dialog or a report on the screen.
    QCoreApplication::quit();
}

void TfrmGPSmain::CommitSessionData() {
    RunGuarded(this, [this] { SaveSettings(); });
    if (!sessionEnding_) qApp->installEventFilter(this);
    sessionEnding_ = true;
}

bool TfrmGPSmain::eventFilter(QObject* watched, QEvent* event) {
    // The user acts again: the logout was cancelled.
    const QEvent::Type type = event->type();
    if (sessionEnding_ && (type == QEvent::MouseButtonPress || type == QEvent::KeyPress)) {
        sessionEnding_ = false;
        qApp->removeEventFilter(this);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmGPSmain::FormDestroy() {
    // The check reads the document and reports to this window.
    pendingCheck_.reset();
    logCheckRunner_.Drop();
    if (sessionEnding_) qApp->removeEventFilter(this);
    if (options_) {
        RunGuarded(this, [this] { SaveSettings(); });
        options_.reset();
    }
    if (frmFarbenType) {
        frmFarbenType->OnColoursChanged = nullptr;
        frmFarbenType->OnVisibleChanged = nullptr;
    }
    if (frmSatView) frmSatView->OnVisibleChanged = nullptr;
    if (frmSignals) {
        frmSignals->OnVisibleChanged = nullptr;
        frmSignals->OnCursorWanted = nullptr;
        frmSignals->Graph = nullptr;
    }
    if (frmLogs) frmLogs->OnVisibleChanged = nullptr;
    if (frmLogCheck) {
        frmLogCheck->OnVisibleChanged = nullptr;
        frmLogCheck->OnPositionChosen = nullptr;
    }
    if (frmGraph) {
        frmGraph->OnPositionChanged = nullptr;
        frmGraph->Undock();
        delete frmGraph;
        frmGraph = nullptr;
    }
    // Before the map it works on.
    delete frmReferenzpunkte;
    frmReferenzpunkte = nullptr;
    if (frmMap) {
        frmMap->Undock();
        delete frmMap;
        frmMap = nullptr;
    }
    delete frmFarbenType;
    frmFarbenType = nullptr;
    delete frmSatView;
    frmSatView = nullptr;
    delete frmSignals;
    frmSignals = nullptr;
    delete frmLogCheck;
    frmLogCheck = nullptr;
    delete frmAccuracy;
    frmAccuracy = nullptr;
    delete frmLogs;
    frmLogs = nullptr;
    logs_.clear();
    delete frmOptionen;
    frmOptionen = nullptr;
    Lines.Clear();
    Tracks.Clear();
}

void TfrmGPSmain::CollectSettings() {
    TVelomarOptions& o = *options_;
    o.MainPlace = OuterPlace(*this);
    o.ColTypePlace = OuterPlace(*frmFarbenType);
    o.SatViewPlace = OuterPlace(*frmSatView);
    o.ColTypeVisible = acFarbauswahl->isChecked();
    o.ColMin = frmFarbenType->ColMin();
    o.ColMid = frmFarbenType->ColMid();
    o.ColMax = frmFarbenType->ColMax();
    o.ColSingle = frmFarbenType->ColSingle();
    o.SatViewVisible = acViewSatelliten->isChecked();
    o.GeoidUserKorrJN = frmOptionen->GeoidUserKorrJN();
    o.GeoidUserKorrVal = frmOptionen->GeoidUserKorrVal();
    o.HDOPMax = frmOptionen->HDOPMax();
    o.UseInvalid = frmOptionen->UseInvalid();
    CollectDesktopSettings();
    o.ModernLogs = frmOptionen->ModernLogs();
    CollectSignalSettings();
    CollectLogCheckSettings();
    o.GeoidMode = frmOptionen->GeoidMode();
    CollectGraphSettings();
    CollectTileSettings();
    CollectLogsSettings();
    HandOutTrackSettings();
}

void TfrmGPSmain::ApplySettings() {
    const TVelomarOptions& o = *options_;
    HandOutTrackSettings();
    // A window whose caption the desktop no longer shows (a screen gone, a
    // place edited by hand) comes onto the nearest screen; other places stay.
    RestorePlace(*this, o.MainPlace);
    // The colour window keeps its size.
    RestorePosition(*frmFarbenType, o.ColTypePlace);
    RestorePlace(*frmSatView, o.SatViewPlace);
    acFarbauswahl->setChecked(o.ColTypeVisible);
    frmFarbenType->SetColMin(o.ColMin);
    frmFarbenType->SetColMid(o.ColMid);
    frmFarbenType->SetColMax(o.ColMax);
    frmFarbenType->SetColSingle(o.ColSingle);
    if (acFarbauswahl->isChecked()) frmFarbenType->show();
    else frmFarbenType->close();
    acViewSatelliten->setChecked(o.SatViewVisible);
    if (acViewSatelliten->isChecked()) frmSatView->show();
    else frmSatView->close();
    frmOptionen->SetGeoidUserKorrJN(o.GeoidUserKorrJN);
    frmOptionen->SetGeoidUserKorrVal(o.GeoidUserKorrVal);
    frmOptionen->SetHDOPMax(o.HDOPMax);
    frmOptionen->SetUseInvalid(o.UseInvalid);
    frmOptionen->SetModernLogs(o.ModernLogs);
    ApplyDesktopSettings();
    ApplySignalSettings();
    ApplyLogCheckSettings();
    frmOptionen->SetGeoidMode(o.GeoidMode);
    ApplyGraphSettings();
    ApplyTileSettings();
    ApplyLogsSettings();
}

TTrackSettings TfrmGPSmain::TrackSettings() const {
    TTrackSettings settings = options_ ? options_->TrackSettings() : TTrackSettings{};
    settings.Geoid = geoidTable_.get();
    return settings;
}

void TfrmGPSmain::HandOutTrackSettings() {
    // Taken in by each view when it next draws, as the options dialog's OK
    // and the rest of the program ask them to.
    TTrackSettings settings = TrackSettings();
    // The main log's errors against the reference, when there are any.
    if (mainLog_ >= 0 && mainLog_ < LogCount()) settings.Errors = LogAt(mainLog_).Errors.get();
    frmGraph->Settings = settings;
    frmMap->Settings = settings;
    frmFarbenType->SetTrackSettings(settings);
    bool errors = settings.Errors != nullptr;
    for (const TShownLog& log : shownLogs_.Others) errors = errors || log.Settings.Errors != nullptr;
    frmFarbenType->SetErrorKindsAvailable(errors);
}

void TfrmGPSmain::PositionChanged(int index) {
    RunGuarded(this, [this, index] {
        frmMap->ShowPosition(index);
        frmSatView->ShowPosition(index);
        frmSignals->ShowPosition(index);
    });
}

void TfrmGPSmain::ColoursChanged() {
    RunGuarded(this, [this] {
        frmGraph->Redraw();
        frmMap->Redraw();
    });
}

void TfrmGPSmain::ColourWindowVisibleChanged(bool visible) {
    if (!closing_) acFarbauswahl->setChecked(visible);
}

void TfrmGPSmain::SatViewVisibleChanged(bool visible) {
    if (!closing_) acViewSatelliten->setChecked(visible);
}

bool TfrmGPSmain::FormCloseQuery() {
    bool canClose = false;
    RunGuarded(this, [this, &canClose] { canClose = frmMap->QueryClose(); });
    return canClose;
}

void TfrmGPSmain::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // A close request from the desktop while a log loads waits for nothing: it is refused.
    // At the end of the session nothing is asked: an unsaved calibration stays unsaved.
    if (loading_ || (!sessionEnding_ && frmMap != nullptr && !FormCloseQuery())) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
}

void TfrmGPSmain::acOpenLogfileExecute() {
    OpenDialog1.InitialDir = LogDialogFolder();
    QString fileName;
    if (!Dialogs().OpenFile(this, OpenDialog1, fileName)) return;
    logFolder_ = QFileInfo(fileName).absolutePath();
    OpenLogFile(fileName);
}

void TfrmGPSmain::acOpenKarteExecute() {
    OpenPictureDialog1.InitialDir = PictureDialogFolder();
    QString fileName;
    if (!Dialogs().OpenPicture(this, OpenPictureDialog1, fileName)) return;
    pictureFolder_ = QFileInfo(fileName).absolutePath();
    OpenPictureFile(fileName);
}

void TfrmGPSmain::acSaveKalibrierungExecute() { frmMap->SaveCalibration(); }

void TfrmGPSmain::acExitExecute() { close(); }

// A checked entry closes its tool window, an unchecked one shows it.
void TfrmGPSmain::ToggleToolWindow(QAction* action, QWidget* window) {
    if (action->isChecked()) {
        window->close();
        action->setChecked(false);
    } else {
        window->show();
        action->setChecked(true);
    }
}

void TfrmGPSmain::acFarbauswahlExecute() { ToggleToolWindow(acFarbauswahl, frmFarbenType); }

void TfrmGPSmain::acViewSatellitenExecute() { ToggleToolWindow(acViewSatelliten, frmSatView); }

void TfrmGPSmain::acOptionsExecute() {
    if (frmOptionen->ShowModal() != TModalResult::OK) return;
    CollectSettings();
    UpdateGeoid();
    frmGraph->Rebuild();
    frmGraph->Redraw();
}

void TfrmGPSmain::acAboutExecute() {
    TfrmAbout box(this);
    box.ShowModal();
}

void TfrmGPSmain::acKarteZoom100Execute() { frmMap->Zoom100(); }

void TfrmGPSmain::acKarteReferenzpunkteExecute() {
    if (frmReferenzpunkte == nullptr) frmReferenzpunkte = new TfrmReferenzpunkte(frmMap, this);
    frmReferenzpunkte->Open();
}

void TfrmGPSmain::acKarteZoomBesserExecute() {
    acKarteZoomBesser->setChecked(!acKarteZoomBesser->isChecked());
    frmMap->SetZoomDetails(acKarteZoomBesser->isChecked());
}

}  // namespace velomar
