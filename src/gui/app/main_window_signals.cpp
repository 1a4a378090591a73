// The main window's part in the satellites' signals over a whole log: the
// signal chart "Signalverlauf" (a tool window like the sky view, following
// the graph's cursor and moving it on a click), the sky view's "Ganzes Log",
// and their settings.
#include <QAction>

#include "app/main_window.h"
#include "graph/graph_window.h"
#include "platform/window_bounds.h"
#include "satview/sat_view.h"
#include "signals/signal_window.h"

namespace velomar {

namespace {

// Before any settings exist: over the lower part of the main window.
constexpr int kChartInset = 40;

}  // namespace

void TfrmGPSmain::CreateSignalWindow() {
    frmSignals = new TfrmSignals(this);
    frmSignals->Tracks = &Tracks;
    frmSignals->Graph = frmGraph;
    frmSignals->OnVisibleChanged = [this](QWidget*, bool visible) { SignalsVisibleChanged(visible); };
    // A click on the chart moves the graph's cursor as its keys do; the map,
    // the sky view and the chart follow from there.
    frmSignals->OnCursorWanted = [this](double x) { RunGuarded(this, [this, x] { frmGraph->MoveCursorTo(x); }); };
    const QRect main = OuterBounds(*this);
    const QRect chart = OuterBounds(*frmSignals);
    SetOuterPos(*frmSignals, main.left() + kChartInset, main.bottom() + 1 - chart.height() - kChartInset);
    FitOnScreen(*frmSignals);
    // Put on the screen only after the main window (see PutToolWindowsOnScreen).
    frmSignals->setAttribute(Qt::WA_DontShowOnScreen);
}

void TfrmGPSmain::acViewSignalverlaufExecute() { ToggleToolWindow(acViewSignalverlauf, frmSignals); }

void TfrmGPSmain::SignalsVisibleChanged(bool visible) {
    if (!closing_) acViewSignalverlauf->setChecked(visible);
}

void TfrmGPSmain::SignalsDataChanged() {
    frmSignals->DataChanged();
    frmSatView->DataChanged();
}

void TfrmGPSmain::CollectSignalSettings() {
    TSignalSettings& s = options_->Signals;
    s.ChartPlace = OuterPlace(*frmSignals);
    s.ChartVisible = acViewSignalverlauf->isChecked();
    s.SkyWholeLog = frmSatView->WholeLog();
}

void TfrmGPSmain::ApplySignalSettings() {
    const TSignalSettings& s = options_->Signals;
    RestorePlace(*frmSignals, s.ChartPlace);
    acViewSignalverlauf->setChecked(s.ChartVisible);
    if (s.ChartVisible) frmSignals->show();
    else frmSignals->close();
    frmSatView->SetWholeLog(s.SkyWholeLog);
}

}  // namespace velomar
