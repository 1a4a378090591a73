/*
 * Lists fault entries in wrapped rows of one shared height, worked out from the longest entry
 * alone. The model owns the log and, once they are given, the line numbers. The list computes
 * gutter, width and row height and writes them into its delegate, which answers sizeHint from
 * these values without looking at the entry. FitRows therefore has to follow a change of entries
 * or line count, while a resize runs Relayout by itself. The painted lines fit the computed height
 * only as long as paint and the list's measuring share font, padding and text width.
 */
#include "import/fault_report_list.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

#include "import/fault_list_view.h"

namespace velomar {
namespace {

// Lays Text out in lines of Width pixels, broken anywhere; answers how many.
int LayOut(QTextLayout& layout, qreal width, qreal lineSpacing) {
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Lines are set at the font's line spacing rather than at their own heights, because the
        // row height is reckoned in the same spacing.
        line.setPosition(QPointF(0, lines * lineSpacing));
        ++lines;
    }
    layout.endLayout();
    // An entry without text still counts as one line, so a row has some height.
    return std::max(lines, 1);
}

}  // namespace

// ---- TFaultReportModel ---------------------------------------------------------

TFaultReportModel::TFaultReportModel(QObject* parent) : QAbstractListModel(parent) {}

void TFaultReportModel::SetLog(TFaultLog log) {
    beginResetModel();
    log_ = std::move(log);
    // The numbers belong to the log just replaced and go within the same reset, so no view can
    // pair them with the new entries.
    lines_.Clear();
    numbered_ = false;
    endResetModel();
}

void TFaultReportModel::SetLineNumbers(const TEditorLines& lines) {
    lines_ = lines;
    numbered_ = true;
    // An empty model has no first and last index to name. Only LineRole is announced, since the
    // texts stay the same.
    if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {LineRole});
}

int TFaultReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(log_.size(), INT_MAX));
}

QString TFaultReportModel::EntryText(int row) const { return ShownFaultEntry(log_.Entry(static_cast<std::size_t>(row))); }

TFaultPlace TFaultReportModel::Place(int row) const {
    // The cast would turn a negative row into a huge index.
    return row >= 0 ? log_.Place(static_cast<std::size_t>(row)) : TFaultPlace();
}

int TFaultReportModel::LineNumber(int row) const {
    const TFaultPlace place = Place(row);
    // A check that stopped early numbered the lines it came to.
    if (!numbered_ || place.Line < 0 || place.Line >= lines_.Taken()) return 0;
    // With Taken() at 100, the line indexes 0 to 99 get this far.
    return lines_.Of(place.Line);
}

QVariant TFaultReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    switch (role) {
    case Qt::DisplayRole: return EntryText(index.row());
    case LineRole: return LineNumber(index.row());
    case PositionRole: return Place(index.row()).Position;
    default: return {};
    }
}

// ---- TFaultReportDelegate ------------------------------------------------------

void TFaultReportDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // Taken out before the style draws, or the text would appear twice: once from the style and
    // once wrapped below.
    opt.text.clear();
    // The background, the selection and the focus as the style draws them.
    const QWidget* widget = opt.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    // Pen, font and clip are changed from here on; the view goes on to paint other rows with the
    // same painter.
    painter->save();
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group = opt.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const QColor ink = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const QFontMetricsF metrics(opt.font);
    const QRect& r = opt.rect;
    // RowHeightFor adds one kPadding to the lines of text, and half of it, 2 of 4 pixels, goes
    // above them.
    const int top = r.top() + kPadding / 2;

    // The gutter: the number as an editor shows it, in a quieter ink.
    const int number = index.data(TFaultReportModel::LineRole).toInt();
    if (number > 0) {
        QColor quiet = ink;
        if (!selected) quiet.setAlphaF(0.55f);
        painter->setPen(quiet);
        painter->setFont(opt.font);
        const QRect gutter(r.left(), top, GutterWidth - kPadding, static_cast<int>(std::ceil(metrics.height())));
        painter->drawText(gutter, Qt::AlignRight | Qt::AlignTop, QString::number(number));
    }
    QColor rule = opt.palette.color(group, QPalette::Mid);
    painter->setPen(rule);
    painter->drawLine(r.left() + GutterWidth, r.top(), r.left() + GutterWidth, r.bottom());

    // The entry, broken at the width of the list.
    const int left = r.left() + GutterWidth + kPadding;
    QTextLayout layout(text, opt.font);
    // The same width as TextWidth gives: in a row 500 wide with a gutter of 30, the text starts at
    // 34 and has 500 - 4 - 34 = 462 pixels.
    LayOut(layout, std::max(1, r.right() + 1 - kPadding - left), metrics.lineSpacing());
    painter->setPen(ink);
    // Should an entry take more lines than the row holds, it is cut here instead of running into
    // the next row.
    painter->setClipRect(r);
    layout.draw(painter, QPointF(left, top));
    painter->restore();
}

QSize TFaultReportDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {std::max(Width, 1), std::max(RowHeight, 1)};
}

// ---- TFaultReportList ----------------------------------------------------------

TFaultReportList::TFaultReportList(QWidget* parent) : QListView(parent) {
    // All rows alike: the view lays out a million rows without asking each for its size.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    // The rows are made as wide as the viewport, so there is nothing to scroll to sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A row of many lines scrolls into sight line by line.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPixelSize(12);
    setFont(mono);
    delegate_ = new TFaultReportDelegate(this);
    setItemDelegate(delegate_);
}

void TFaultReportList::SetReportModel(TFaultReportModel* model) {
    model_ = model;
    setModel(model);
}

int TFaultReportList::TextWidth(int width) const {
    return std::max(1, width - delegate_->GutterWidth - 2 * TFaultReportDelegate::kPadding);
}

int TFaultReportList::LinesOfLongest(int width) const {
    if (model_ == nullptr || model_->rowCount() == 0) return 1;
    const QString longest = model_->EntryText(static_cast<int>(model_->Log().LongestIndex()));
    const QFontMetricsF metrics(font());
    // In a monospaced font every entry of fewer characters takes no more lines;
    // the longest entry's own layout covers a font that is not quite monospaced.
    const qreal advance = std::max<qreal>(metrics.horizontalAdvance(QLatin1Char('M')), metrics.averageCharWidth());
    const int perLine = std::max(1, static_cast<int>((width - 1) / std::max<qreal>(advance, 1)));
    // Rounds up: a width of 361 and an advance of 7 give 51 characters a line, so 120 characters
    // take (120 + 50) / 51 = 3 lines.
    const int byCount = static_cast<int>((longest.size() + perLine - 1) / perLine);
    QTextLayout layout(longest, font());
    return std::max(byCount, LayOut(layout, width, metrics.lineSpacing()));
}

void TFaultReportList::FitRows(int lineCount) {
    int digits = 1;
    // One digit for each division until n is below 10: 12345 takes four and needs 5 digits, while
    // 0 counts as 1 and needs one.
    for (int n = std::max(lineCount, 1); n >= 10; n /= 10) ++digits;
    const QFontMetricsF metrics(font());
    delegate_->GutterWidth = static_cast<int>(std::ceil(metrics.horizontalAdvance(QString(digits, QLatin1Char('0'))))) +
                             2 * TFaultReportDelegate::kPadding;
    // Relayout returns early when width and height are unchanged; the 0 makes it go on even if
    // only the gutter differs.
    delegate_->Width = 0;  // laid out anew
    Relayout();
}

int TFaultReportList::RowHeightFor(int viewportWidth) const {
    const QFontMetricsF metrics(font());
    // The spacing is rounded up for each line, so the fractional steps in LayOut stay within the
    // row: 3 lines at 14.2 give 3 * 15 + 4 = 49 pixels.
    return LinesOfLongest(TextWidth(viewportWidth)) * static_cast<int>(std::ceil(metrics.lineSpacing())) +
           TFaultReportDelegate::kPadding;
}

void TFaultReportList::Relayout() {
    const int width = viewport()->width();
    linesPerRow_ = LinesOfLongest(TextWidth(width));
    const int height = RowHeightFor(width);
    if (width == delegate_->Width && height == delegate_->RowHeight) return;
    // Stored before the layout, which can show or hide the scroll bar and so come back here
    // through resizeEvent; the nested call then compares with the new values and can stop.
    delegate_->Width = width;
    delegate_->RowHeight = height;
    // Laid out now: the scroll range and every row's place follow at once.
    doItemsLayout();
}

int TFaultReportList::OneLineWidth() const {
    const QFontMetricsF metrics(font());
    const QString longest = model_ != nullptr && model_->rowCount() > 0
                                ? model_->EntryText(static_cast<int>(model_->Log().LongestIndex()))
                                : QString();
    // The 2 spare pixels outweigh the one that LinesOfLongest takes off, so the entry is not
    // counted as two lines at just this width.
    const int text = static_cast<int>(std::ceil(metrics.horizontalAdvance(longest))) + 2;
    return delegate_->GutterWidth + 2 * TFaultReportDelegate::kPadding + text + 2 * frameWidth() +
           style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int TFaultReportList::HeightOfRows(int rows, int width) const {
    // Room for the scroll bar is taken off even if none will show: a narrower text can only need
    // more lines, so the height does not come out too small.
    const int inner = width - 2 * frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return rows * RowHeightFor(inner) + 2 * frameWidth();
}

QString TFaultReportList::CopyText() const {
    if (model_ == nullptr) return {};
    QModelIndexList selected = selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList lines;
    for (const QModelIndex& index : selected) {
        const int number = model_->LineNumber(index.row());
        // An unknown number leaves the part before the tab empty, so the entries still line up in
        // the second column when pasted into a table.
        lines.append((number > 0 ? QString::number(number) : QString()) + QLatin1Char('\t') +
                     model_->EntryText(index.row()));
    }
    return lines.join(QLatin1Char('\n'));
}

void TFaultReportList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // A new width can change how many lines the longest entry wraps into, and with it the height
    // of every row.
    Relayout();
}

void TFaultReportList::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        const QString text = CopyText();
        if (!text.isEmpty()) QApplication::clipboard()->setText(text);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

}  // namespace velomar
