#pragma once
// "Fehlerhafte Zeilen – NAME": the report of the faulty lines of the last
// load. It opens once the views are drawn and the log's lines are numbered,
// and it blocks nothing: the user works in the views while it is open. Each
// entry stands with the number of its line as a text editor counts it, the
// whole entry in sight (wrapped where the window is too narrow); a double
// click on an entry hands its position on, so that the graph's cursor goes
// there.

#include <QDialog>
#include <QRect>
#include <QString>

#include <functional>

#include "check/editor_lines.h"
#include "import/fault_log.h"

class QLabel;
class QPushButton;

namespace velomar {

class TFaultReportList;
class TFaultReportModel;

class TfrmFaultReport : public QDialog {
    Q_OBJECT
public:
    // Owner: the main window, over which the report opens the first time.
    explicit TfrmFaultReport(QWidget* owner = nullptr);
    ~TfrmFaultReport() override;

    // The report of the load of FileName: its entries (taken over), without
    // line numbers yet. Positions: whether the entries' positions belong to
    // the track the views show (not after a load that failed).
    void SetReport(TFaultLog log, const QString& fileName, bool positions);
    // The editor's numbers of the log's lines (the log check's), and how many
    // lines the editor shows.
    void SetLineNumbers(const TEditorLines& lines, int lineCount);
    // Closes the window and forgets the report: its log is no longer loaded.
    void Clear();
    bool HasReport() const;
    bool HasLineNumbers() const;
    const QString& FileName() const { return fileName_; }
    // Shows the report, sized to its entries and activated (Enter or Escape
    // closes it): the first time over the owner, below KeepInSight where it
    // fits, else over the owner's middle; afterwards where the user left it.
    // While the owner is shown but not yet on the screen (a log named on the
    // command line loads before the desktop has mapped the main window), it
    // opens once the owner is: the desktop would otherwise lay the owner over it.
    void Open();
    bool WaitsForOwner() const { return waitingForOwner_; }

    int Rows() const;
    // Row as shown, the number of its line as an editor counts it (0 while
    // unknown) and the position of its second (-1 for none, and for every row
    // of a load that failed).
    QString EntryText(int row) const;
    int LineNumber(int row) const;
    int PositionOf(int row) const;
    // What a double click on Row does: selects it and hands its position to
    // OnPositionChosen when it has one.
    void ChooseRow(int row);

    std::function<void(int position)> OnPositionChosen;
    // The part of the screen (global coordinates) the report leaves in sight
    // when it first opens, if it fits below it: the graph and its read-out,
    // whose cursor a double click moves. None: over the middle of the owner.
    std::function<QRect()> KeepInSight;

    // Controls.
    TFaultReportList* lvFaults = nullptr;
    QLabel* labFaultCount = nullptr;
    QPushButton* pbClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The size at which the entries fit (within the screen) and a few of them show.
    void FitToEntries();
    void PlaceOverOwner();

    TFaultReportModel* model_ = nullptr;
    QString fileName_;
    bool positions_ = false;
    bool placed_ = false;
    bool waitingForOwner_ = false;
};

}  // namespace velomar
