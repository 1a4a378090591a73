#pragma once
// The list of faulty lines in the progress window: a view over the entries of a
// TFaultLog that asks only for the rows it shows, so a million entries appear
// as fast as ten.

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include "import/fault_log.h"

namespace velomar {

// An entry as shown: decoded from Windows-1252, a NUL byte as "␀", a line
// break as "␍" (one line per entry).
QString ShownFaultEntry(std::string_view entry);

// The entries of a log as rows. New entries become rows only with Publish, so
// a flood of entries is announced to the view a few times a second.
class TFaultListModel : public QAbstractListModel {
    Q_OBJECT
public:
    TFaultListModel(const TFaultLog& log, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Makes the entries added to the log since the last call rows of the model.
    void Publish();
    // Shows no rows until the next Publish (the log is about to be emptied).
    void Forget();
    // An entry as shown (ShownFaultEntry).
    QString EntryText(int row) const;

private:
    const TFaultLog& log_;
    int rows_ = 0;
};

// Every row as wide as the widest entry and as high as one line of text.
class TFaultItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    int Width = 0;
};

// The list itself: one line per entry, scrolled sideways for long entries;
// Ctrl+C copies the selected entries as lines of text.
class TFaultListView : public QListView {
    Q_OBJECT
public:
    explicit TFaultListView(QWidget* parent = nullptr);

    // Shows the rows of Model (not owned).
    void SetFaultModel(TFaultListModel* model);
    // After new rows: the rows' width follows the widest entry.
    void FitWidth(const TFaultLog& log);
    // The text of every row, lines separated by "\n".
    QString AllText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TFaultListModel* model_ = nullptr;
    TFaultItemDelegate* delegate_ = nullptr;
    std::size_t widestIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace velomar
