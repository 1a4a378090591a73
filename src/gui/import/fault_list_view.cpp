/*
 * Shows the entries of a growing fault log as list rows, one line of text each. The model keeps a
 * reference to the log and the number of rows announced so far; an entry is decoded anew whenever
 * its row's text is asked for. Publish raises that number after the log has grown, and FitWidth,
 * called after it, can widen the rows through the delegate. Forget has to run before the log is
 * emptied, or the rows would stand for entries that are gone.
 */
#include "import/fault_list_view.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <algorithm>

#include "platform/ui_text.h"

namespace velomar {

QString ShownFaultEntry(std::string_view entry) {
    QString text = UiText(entry);
    // A NUL byte would end the text on the screen: it is shown as a sign.
    text.replace(QChar(0), QChar(0x2400));
    // One line per entry.
    text.replace(QLatin1Char('\n'), QChar(0x240D));
    return text;
}

TFaultListModel::TFaultListModel(const TFaultLog& log, QObject* parent) : QAbstractListModel(parent), log_(log) {}

int TFaultListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QString TFaultListModel::EntryText(int row) const { return ShownFaultEntry(log_.Entry(static_cast<std::size_t>(row))); }

QVariant TFaultListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) return {};
    if (role == Qt::DisplayRole) return EntryText(index.row());
    return {};
}

void TFaultListModel::Publish() {
    const int count = static_cast<int>(std::min<std::size_t>(log_.size(), INT32_MAX));
    if (count <= rows_) return;
    // With 10 rows announced and 13 entries in the log, this inserts rows 10 to 12: the last index
    // is inclusive.
    beginInsertRows(QModelIndex(), rows_, count - 1);
    rows_ = count;
    endInsertRows();
}

void TFaultListModel::Forget() {
    beginResetModel();
    rows_ = 0;
    endResetModel();
}

QSize TFaultItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    return {std::max(Width, 1), natural.height()};
}

TFaultListView::TFaultListView(QWidget* parent) : QListView(parent) {
    // All rows alike: the view lays out a million rows without asking each for its size.
    setUniformItemSizes(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    delegate_ = new TFaultItemDelegate(this);
    setItemDelegate(delegate_);
}

void TFaultListView::SetFaultModel(TFaultListModel* model) {
    model_ = model;
    setModel(model);
}

void TFaultListView::FitWidth(const TFaultLog& log) {
    if (model_ == nullptr || model_->rowCount() == 0) return;
    // The longest entry in characters stands for the widest on the screen.
    const std::size_t longest = log.LongestIndex();
    // A longest entry that is not a row yet has no valid index to measure. widestIndex_ then stays
    // as it was, so that a call after Publish tries again.
    if (longest == widestIndex_ || longest >= static_cast<std::size_t>(model_->rowCount())) return;
    widestIndex_ = longest;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = model_->index(static_cast<int>(longest));
    // The base class is called by name, since the delegate's own sizeHint would only hand back
    // Width.
    const int width = delegate_->QStyledItemDelegate::sizeHint(option, index).width();
    if (width <= delegate_->Width) return;
    delegate_->Width = width;
    scheduleDelayedItemsLayout();
}

QString TFaultListView::AllText() const {
    QStringList lines;
    if (model_ != nullptr) {
        // Goes by the model's rows, so entries not yet published are left out.
        for (int row = 0; row < model_->rowCount(); ++row) lines.append(model_->EntryText(row));
    }
    return lines.join(QLatin1Char('\n'));
}

void TFaultListView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy) && model_ != nullptr) {
        QModelIndexList selected = selectionModel()->selectedRows();
        // The selection comes in no promised order; sorted by row, the copy reads as the list
        // does.
        std::sort(selected.begin(), selected.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        QStringList lines;
        for (const QModelIndex& index : selected) lines.append(model_->EntryText(index.row()));
        if (!lines.isEmpty()) QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

}  // namespace velomar
