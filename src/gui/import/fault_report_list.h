#pragma once
// The list of the report of faulty lines: each entry with the number of its
// line as a text editor counts it, in a gutter on the left, and the entry
// wrapped to the width of the list, so that nothing of it is cut. All rows
// are as high as the longest entry needs: a million entries are laid out as
// fast as ten, and the row height follows from that one entry alone.

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include "check/editor_lines.h"
#include "import/fault_log.h"

namespace velomar {

// The entries of a report as rows; the line numbers come once they are known.
class TFaultReportModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The editor's number of the row's line (0 while unknown), and the
    // position of its second (-1 for none).
    static constexpr int LineRole = Qt::UserRole;
    static constexpr int PositionRole = Qt::UserRole + 1;

    explicit TFaultReportModel(QObject* parent = nullptr);

    // Shows the entries of Log (taken over), without line numbers.
    void SetLog(TFaultLog log);
    // The editor's numbers of the lines.
    void SetLineNumbers(const TEditorLines& lines);
    const TFaultLog& Log() const { return log_; }
    bool HasLineNumbers() const { return numbered_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Row as shown (see ShownFaultEntry), its line's editor number (0 while
    // unknown) and its place.
    QString EntryText(int row) const;
    int LineNumber(int row) const;
    TFaultPlace Place(int row) const;

private:
    TFaultLog log_;
    TEditorLines lines_;
    bool numbered_ = false;
};

// Paints a row: the line number right-aligned in the gutter, the entry
// beside it, broken wherever the width ends (an NMEA sentence holds no
// blanks to break at).
class TFaultReportDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Set by the list whenever its width or its entries change.
    int Width = 1;
    int RowHeight = 1;
    int GutterWidth = 0;
    static constexpr int kPadding = 4;
};

class TFaultReportList : public QListView {
    Q_OBJECT
public:
    explicit TFaultReportList(QWidget* parent = nullptr);

    // Shows the rows of Model (not owned).
    void SetReportModel(TFaultReportModel* model);
    // After new entries or line numbers: the gutter fits the numbers up to
    // LineCount, the rows the longest entry.
    void FitRows(int lineCount);
    // How many lines of text the rows take at the present width.
    int LinesPerRow() const { return linesPerRow_; }
    // The width of the list at which the longest entry fits on one line.
    int OneLineWidth() const;
    // The height of Rows rows and the frame in a list Width wide.
    int HeightOfRows(int rows, int width) const;
    // The text of the selected rows (all when none is), a line each:
    // the line number, a tab and the entry.
    QString CopyText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The width of the entries' text at a list width of Width.
    int TextWidth(int width) const;
    // How many lines the longest entry takes in text width Width.
    int LinesOfLongest(int width) const;
    // The height of every row in a viewport Width wide.
    int RowHeightFor(int viewportWidth) const;
    void Relayout();

    TFaultReportModel* model_ = nullptr;
    TFaultReportDelegate* delegate_ = nullptr;
    int linesPerRow_ = 1;
};

}  // namespace velomar
