// The main window's part in the profile graph: the splitter that gives the
// graph panel its share of the height (never less than a usable graph, as far
// as the window has room), the graph's settings of "[Graph]" in
// Velomar.ini, and what the exports ("Profil-Grafik speichern...",
// "Track-Grafik speichern...", "Track exportieren...") say in the status bar.
#include <QSplitter>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/main_window.h"
#include "app/track_export_action.h"
#include "colour/colour_window.h"
#include "graph/graph_window.h"
#include "map/map_window.h"

namespace velomar {

namespace {

// The share of a graph panel that nothing has placed yet.
constexpr double kDefaultGraphShare = 1.0 / 3;
// How long the status bar says what an export wrote; the panels come back then.
constexpr int kSavedMessageMs = 10000;

// A splitter that tells before and after it lays its parts out for a new size.
class TShareSplitter : public QSplitter {
public:
    using QSplitter::QSplitter;
    std::function<void()> BeforeResize;
    std::function<void()> AfterResize;

protected:
    void resizeEvent(QResizeEvent* event) override {
        if (BeforeResize) BeforeResize();
        QSplitter::resizeEvent(event);
        if (AfterResize) AfterResize();
    }
};

}  // namespace

QSplitter* TfrmGPSmain::NewGraphSplitter(QWidget* parent) {
    auto* splitter = new TShareSplitter(Qt::Vertical, parent);
    // The parts' heights before the new size are those the share was applied to, or the user's.
    splitter->BeforeResize = [this] { graphShare_ = GraphShare(); };
    splitter->AfterResize = [this] { ApplyGraphShare(); };
    return splitter;
}

double TfrmGPSmain::GraphShare() const {
    if (!shownOnce_) return graphShare_;
    const QList<int> sizes = Splitter1->sizes();
    if (sizes.size() < 2) return graphShare_;
    const int room = sizes[0] + sizes[1];
    if (room <= 0) return graphShare_;
    // Moved by the user (or by the program) since the share was last applied.
    if (graphShare_ > 0 && sizes[0] == appliedGraphHeight_) return graphShare_;
    return double(sizes[0]) / room;
}

void TfrmGPSmain::ApplyGraphShare() {
    if (!shownOnce_) return;
    const int room = Splitter1->height() - Splitter1->handleWidth();
    if (room < 2) return;
    if (!(graphShare_ > 0)) {
        // A settings file of before the share keeps the panel's height (as far as the window has room); else a third.
        graphShare_ = graphHeight_ > 0 ? double(std::clamp(graphHeight_, 1, room - 1)) / room : kDefaultGraphShare;
    }
    // Never less than a graph to see above the read-out, where the map keeps as much.
    const int least = std::min(frmGraph->UsableHeight(), room / 2);
    const int graph = std::clamp(std::max(static_cast<int>(std::lround(graphShare_ * room)), least), 1, room - 1);
    Splitter1->setSizes({graph, room - graph});
    appliedGraphHeight_ = Splitter1->sizes().value(0);
}

void TfrmGPSmain::CollectGraphSettings() {
    TGraphSettings& g = options_->Graph;
    g.Share = GraphShare();
    g.TimeAxis = static_cast<std::int32_t>(frmGraph->TimeAxis());
    g.PictureScale = frmGraph->PictureScale();
    g.PngFirst = pictureFormat_ == TPictureFormat::Png;
}

void TfrmGPSmain::ApplyGraphSettings() {
    const TGraphSettings& g = options_->Graph;
    graphShare_ = g.Share;
    frmGraph->SetTimeAxis(static_cast<TTimeAxis>(std::clamp(g.TimeAxis, 0, 2)));
    frmGraph->SetPictureScale(g.PictureScale);
    pictureFormat_ = g.PngFirst ? TPictureFormat::Png : TPictureFormat::Bitmap;
    ApplyGraphShare();
}

// ---- What the exports wrote ----------------------------------------------------

void TfrmGPSmain::ShowSaved(const std::optional<TSavedFile>& saved) {
    // The status bar's own message hides the panels for a while and gives
    // them back unchanged; a long name has the whole width.
    if (saved) StatusBar1->showMessage(SavedFileMessage(*saved), kSavedMessageMs);
}

void TfrmGPSmain::acSaveProfilExecute() { ShowSaved(frmGraph->SaveProfilePicture()); }

void TfrmGPSmain::acSaveGraphicExecute() { ShowSaved(frmMap->SaveTrackPicture()); }

void TfrmGPSmain::acExportTrackExecute() {
    ShowSaved(ExportTrack(this, Tracks, TrackSettings(), PanelText(2), frmMap, frmFarbenType->ColSingle()));
}

}  // namespace velomar
