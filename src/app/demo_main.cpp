// Shows the program's windows together until the main window exists: loads a
// log through the progress window into the profile graph and the map, whose
// cursor picks the position shown on the map and in the sky view, loads a map
// picture, saves the calibration and both pictures, and opens the colour
// window, the options dialog and the about box.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QCloseEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "app/about_box.h"
#include "app/options_dialog.h"
#include "colour/colour_window.h"
#include "graph/graph_window.h"
#include "map/map_window.h"
#include "import/load_log.h"
#include "import/log_lines.h"
#include "import/progress_window.h"
#include "platform/dialog_service.h"
#include "platform/format_settings.h"
#include "platform/ui_fonts.h"
#include "platform/ui_language.h"
#include "platform/ui_text.h"
#include "satview/sat_view.h"
#include "track/gps.h"

namespace velomar {
namespace {

// Holds the loaded log and links the views. LoadFile fills tracks_, which graph, map and sky view
// read through their Tracks pointers, and then refreshes graph and map. When the graph reports
// another position, ShowPosition passes it to the map, the sky view and the status line.
class TDemoWindow : public QWidget {
public:
    TDemoWindow() {
        setObjectName(QStringLiteral("frmDemo"));
        setWindowTitle(QStringLiteral("Velomar \u2013 Fenster"));
        setFont(UiFontPixels(11));

        auto* layout = new QVBoxLayout(this);
        auto* buttons = new QHBoxLayout;
        auto* load = new QPushButton(QStringLiteral("Logfile laden..."), this);
        auto* colours = new QPushButton(QStringLiteral("Farbauswahl"), this);
        auto* satellites = new QPushButton(QStringLiteral("Satelliten"), this);
        auto* options = new QPushButton(QStringLiteral("Einstellungen..."), this);
        auto* about = new QPushButton(QStringLiteral("Info..."), this);
        auto* picture = new QPushButton(QStringLiteral("Karte laden..."), this);
        auto* calibration = new QPushButton(QStringLiteral("Kalibrierung speichern"), this);
        auto* trackPicture = new QPushButton(QStringLiteral("Track-Grafik speichern..."), this);
        auto* profilePicture = new QPushButton(QStringLiteral("Profil-Grafik speichern..."), this);
        // This list sets the order of the buttons in the row, not the order in which they were
        // created above.
        for (QPushButton* b : {load, picture, calibration, trackPicture, profilePicture, colours, satellites, options,
                               about})
            buttons->addWidget(b);
        layout->addLayout(buttons);
        status_ = new QLabel(this);
        layout->addWidget(status_);
        auto* splitter = new QSplitter(Qt::Vertical, this);
        // The splitter stacks its panes in the order they are created, so the map lies above the
        // graph.
        auto* mapPanel = new QWidget(splitter);
        mapPanel->setObjectName(QStringLiteral("panMap"));
        auto* graphPanel = new QWidget(splitter);
        graphPanel->setObjectName(QStringLiteral("panGraph"));
        splitter->setSizes({390, 300});
        layout->addWidget(splitter, 1);

        colourWindow_ = new TfrmFarbenType(this);
        satView_ = new TfrmSatView(this);
        // Points at the member itself, which each load refills in place, so no view needs a new
        // pointer afterwards.
        satView_->Tracks = &tracks_;
        options_ = new TfrmOptionen(this);
        graph_ = new TfrmGraph;
        graph_->Tracks = &tracks_;
        graph_->ColourWindow = colourWindow_;
        graph_->OnPositionChanged = [this](int index) { ShowPosition(index); };
        graph_->DockInto(graphPanel);
        map_ = new TfrmMap;
        map_->Tracks = &tracks_;
        map_->ColourWindow = colourWindow_;
        map_->DockInto(mapPanel);
        map_->SetZoomDetails(true);
        // New colours leave the data as it is, so both views are redrawn without a Rebuild.
        colourWindow_->OnColoursChanged = [this](QWidget*) {
            graph_->Redraw();
            map_->Redraw();
        };

        // LoadFile passes exceptions on, and Qt does not support exceptions that leave a slot, so
        // loading and saving run inside RunGuarded.
        connect(load, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Load(); }); });
        connect(picture, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { LoadPicture(); }); });
        connect(calibration, &QPushButton::clicked, this,
                [this] { RunGuarded(this, [this] { map_->SaveCalibration(); }); });
        connect(trackPicture, &QPushButton::clicked, this,
                [this] { RunGuarded(this, [this] { map_->SaveTrackPicture(); }); });
        connect(profilePicture, &QPushButton::clicked, this,
                [this] { RunGuarded(this, [this] { graph_->SaveProfilePicture(); }); });
        connect(colours, &QPushButton::clicked, colourWindow_, &QWidget::show);
        connect(satellites, &QPushButton::clicked, satView_, &QWidget::show);
        connect(options, &QPushButton::clicked, this, [this] {
            // Any other result leaves the graph as it is.
            if (options_->ShowModal() == TModalResult::OK) {
                graph_->Rebuild();
                graph_->Redraw();
            }
        });
        connect(about, &QPushButton::clicked, this, [this] {
            TfrmAbout box(this);
            box.ShowModal();
        });
        resize(1080, 760);
    }

    // Places both windows 8 pixels to the right of this one, the colour window 280 pixels below
    // the top of the sky view. Call it after show(), because Qt knows the size of the window frame
    // only then.
    void ShowTools() {
        satView_->move(x() + frameGeometry().width() + 8, y());
        satView_->show();
        colourWindow_->move(x() + frameGeometry().width() + 8, y() + 280);
        colourWindow_->show();
    }

    // Puts the graph's cursor on the point drawn nearest to position Index.
    void SelectPosition(int index) {
        // Get answers null when there is no link for the index; the cursor then stays where it is.
        // Otherwise only its horizontal place changes.
        const TMesspunktLink* link = graph_->Links.Get(index);
        if (link != nullptr) graph_->SetCursor(link->X, graph_->CursorY());
    }

    // Reads the log into lines_ and tracks_ and brings status line, graph and map up to date.
    // Exceptions from the loader go on to the caller once the progress window and the cursor are
    // put back.
    void LoadFile(const QString& fileName) {
        const std::string name = fileName.toStdString();
        auto progress = std::make_unique<TfrmProgress>(this);
        // Qt stacks override cursors, so each path out of the load needs its own restore; a
        // missing one would leave the wait cursor on for the whole program.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        progress->SetStatus("Lese Logfile...", 0, 0, 0);
        progress->show();
        TLoadResult result;
        try {
            result = LoadLogFile(name, lines_, tracks_, *progress);
        } catch (...) {
            progress->hide();
            QApplication::restoreOverrideCursor();
            throw;
        }
        progress->hide();
        // A failed load does not return here: the status line and both views are still refreshed,
        // so they match what tracks_ holds now.
        if (!result.Ok) MessageDlg(this, UiText(FailureBoxText(result)), TMsgKind::Warning, mbOK);
        status_->setText(UiText(result.StatusLines + "   " + result.StatusDistance) + QStringLiteral("   ") +
                         fileName);
        // The hidden progress window comes back, this time modal, so its errors can be read before
        // the views are refreshed.
        if (progress->ErrorCount() > 0) {
            progress->ClickDetails();
            progress->ShowModal();
        }
        QApplication::restoreOverrideCursor();

        // The tracks have been refilled, so each view needs Rebuild before Redraw.
        graph_->Rebuild();
        graph_->Redraw();
        map_->Rebuild();
        map_->Redraw();
    }

    // Brings its own RunGuarded because main calls it directly, outside the guarded button
    // actions.
    void LoadPictureFile(const QString& fileName) {
        RunGuarded(this, [&] { map_->LoadPicture(fileName); });
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        // Starts as false, so the window stays open if QueryClose throws before it gives an
        // answer.
        bool mayClose = false;
        RunGuarded(this, [&] { mayClose = map_->QueryClose(); });
        if (mayClose) event->accept();
        else event->ignore();
    }

private:
    void LoadPicture() {
        TFileDialogOptions dialog;
        dialog.Title = QStringLiteral("Karte laden");
        dialog.Filter = QStringLiteral(
            "Alle (*.jpg *.jpeg *.bmp);;JPEG-Grafikdatei (*.jpg *.jpeg);;Bitmaps (*.bmp)");
        dialog.InitialDir = QStringLiteral(VELOMAR_SAMPLES_DIR);
        QString fileName;
        // The name counts only when the dialog answers true; otherwise the map keeps what it
        // shows.
        if (Dialogs().OpenPicture(this, dialog, fileName)) map_->LoadPicture(fileName);
    }

    void Load() {
        TFileDialogOptions dialog;
        dialog.Title = QStringLiteral("Logfile laden");
        dialog.Filter = QStringLiteral("Logfiles (*.txt *.log *.nmea *.nma);;Alle Dateien (*)");
        dialog.InitialDir = QStringLiteral(VELOMAR_SAMPLES_DIR);
        QString fileName;
        if (Dialogs().OpenFile(this, dialog, fileName)) LoadFile(fileName);
    }

    // Runs for each position the graph reports. The status line reads the first track only, and
    // keeps its text when there is no track or no position at the index.
    void ShowPosition(int index) {
        map_->ShowPosition(index);
        satView_->ShowPosition(index);
        const TGPSPosList* track = tracks_.Get(0);
        const TGPSPos* pos = track != nullptr ? track->Get(index) : nullptr;
        if (pos != nullptr) {
            // The first arg fills %1 and the last one %4. Latitude and longitude go in together,
            // so a percent sign in the one is not taken as the place for the other.
            status_->setText(QStringLiteral("Position %1: %2 %3, %4 Satelliten")
                                 .arg(index)
                                 .arg(UiText(pos->LatText()), UiText(pos->LonText()))
                                 .arg(pos->Satellites.Count()));
        }
    }

    TLogLines lines_;
    TVelomarList tracks_;
    QLabel* status_;
    TfrmGraph* graph_;
    TfrmMap* map_;
    TfrmFarbenType* colourWindow_;
    TfrmSatView* satView_;
    TfrmOptionen* options_;
};

}  // namespace
}  // namespace velomar

int main(int argc, char** argv) {
    // Comes before any widget, as Qt demands, and takes the toolkit's own options out of the
    // arguments.
    QApplication app(argc, argv);
    velomar::InstallGermanTranslations(app);
    // Set before the window exists and the log is read, so that both work with the user's number
    // format from the start.
    velomar::SetFormatSettings(velomar::TFormatSettings::FromUserLocale());
    velomar::TDemoWindow window;
    window.show();
    window.ShowTools();
    // velomar-demo [LOGFILE [POSITION [MAPPICTURE]]]
    const QStringList args = QApplication::arguments();
    // Element 0 is the program's name, so a size of 2 means that a log was given.
    window.LoadFile(args.size() > 1 ? args[1] : QStringLiteral(VELOMAR_SAMPLES_DIR "/rundfahrt.nmea"));
    if (args.size() > 3) window.LoadPictureFile(args[3]);
    // Needs the graph's links, so it has to follow LoadFile. With "velomar-demo tour.nmea 25
    // map.jpg" the size is 4: the log is loaded, then the picture, then position 25 is selected.
    // Text that is no number gives position 0.
    if (args.size() > 2) window.SelectPosition(args[2].toInt());
    return app.exec();
}
