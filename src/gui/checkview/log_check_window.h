#pragma once
// "Logprüfung": a small always-on-top tool window with the summary of the last
// load's log check and its findings in a sortable table (line, position,
// kind, text). Choosing a finding shows its line as read; a double click also
// moves the graph's cursor to its position.

#include <QWidget>

#include <functional>

#include "check/check_report.h"
#include "platform/ui_events.h"

class QCloseEvent;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QModelIndex;
class QShowEvent;
class QSortFilterProxyModel;
class QTableView;

namespace velomar {

class TLogCheckModel;

class TfrmLogCheck : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLogCheck(QWidget* parent = nullptr);
    ~TfrmLogCheck() override;

    // The summary above the table; the splitter between them.
    QPlainTextEdit* memSummary = nullptr;
    QSplitter* splLogCheck = nullptr;
    QTableView* tvFindings = nullptr;
    QLineEdit* edRawLine = nullptr;

    // True when the window is shown, false when it is closed.
    TVisibleChangedEvent OnVisibleChanged;
    // A double-clicked finding's position (index in the first track).
    std::function<void(int position)> OnPositionChosen;

    // Shows a report (the window keeps its own copy); FileName names the log.
    void ShowReport(TCheckReport report, const QString& fileName);
    // Shows that no log was checked.
    void Clear();
    // A check of FileName is under way: no findings yet.
    void ShowRunning(const QString& fileName);
    const TCheckReport& Report() const { return report_; }

    // Row of the table as it is shown (sorted).
    const TCheckFinding* FindingAt(int row) const;
    // What a double click on Row does: its line as read, and its position to
    // OnPositionChosen when it has one.
    void ChooseRow(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowRawLine(int row);

    TCheckReport report_;
    TLogCheckModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
};

}  // namespace velomar
