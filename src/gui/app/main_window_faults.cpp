// The main window's part of the report of faulty lines: taken from the
// progress window at the end of a load, its lines numbered by the log check,
// shown once the views are drawn, a chosen entry handed to the graph's cursor.
#include <algorithm>

#include "app/main_window.h"
#include "check/log_check.h"
#include "graph/graph_window.h"
#include "import/fault_report.h"
#include "import/progress_window.h"

namespace velomar {

void TfrmGPSmain::CloseFaultReport() {
    faultReportDue_ = false;
    if (frmFaultReport != nullptr) frmFaultReport->Clear();
}

void TfrmGPSmain::TakeFaultReport(TfrmProgress& progress, const QString& fileName, bool loaded) {
    if (progress.ErrorCount() <= 0) return;
    if (frmFaultReport == nullptr) {
        frmFaultReport = new TfrmFaultReport(this);
        // As a finding of the log check: the map and the sky view follow the graph.
        frmFaultReport->OnPositionChosen = [this](int position) { LogCheckPositionChosen(position); };
        // The graph and its read-out stay in sight: there the chosen position shows.
        frmFaultReport->KeepInSight = [this] {
            if (frmGraph == nullptr || !frmGraph->isVisible()) return QRect();
            return frmGraph->isWindow() ? frmGraph->frameGeometry()
                                        : QRect(frmGraph->mapToGlobal(QPoint(0, 0)), frmGraph->size());
        };
    }
    frmFaultReport->SetReport(progress.TakeLog(), fileName, loaded);
}

void TfrmGPSmain::NumberFaultReport(const TLogCheck& check) {
    if (frmFaultReport == nullptr || !frmFaultReport->HasReport() || frmFaultReport->HasLineNumbers()) return;
    const TEditorLines& lines = check.EditorLines();
    // A check that stopped early counted no lines: the last line it numbered then.
    const int count = std::max<int>(check.Report().EditorLines, lines.Of(lines.Taken() - 1));
    frmFaultReport->SetLineNumbers(lines, count);
    if (faultReportDue_) frmFaultReport->Open();
}

void TfrmGPSmain::FaultReportDue() {
    faultReportDue_ = true;
    if (frmFaultReport != nullptr && frmFaultReport->HasReport() && frmFaultReport->HasLineNumbers()) {
        frmFaultReport->Open();
    }
}

}  // namespace velomar
