/*
 * Presents a borrowed check report as table cells, one row per finding in the report's own order.
 * Row access goes through Finding, which checks the bounds, so data answers a bad row with an
 * empty value. Display text and sort value are separate roles, which lets a sorting proxy order
 * rows without reading the shown text. The model does not watch the report: whoever changes it has
 * to call SetReport again.
 */
#include "checkview/log_check_model.h"

#include <QBrush>
#include <QColor>

#include <limits>

#include "platform/ui_text.h"

namespace velomar {

TLogCheckModel::TLogCheckModel(QObject* parent) : QAbstractTableModel(parent) {}

// The pointer changes between the two reset calls, so that attached views and proxies drop their
// old indexes. Passing the same pointer again is how changed contents are announced.
void TLogCheckModel::SetReport(const TCheckReport* report) {
    beginResetModel();
    report_ = report;
    endResetModel();
}

// The result points into the report's list and holds only while that list is unchanged. An invalid
// index has row -1 and gives null.
const TCheckFinding* TLogCheckModel::Finding(int row) const {
    if (report_ == nullptr || row < 0 || row >= static_cast<int>(report_->Findings.List().size())) return nullptr;
    return &report_->Findings.List()[static_cast<std::size_t>(row)];
}

// A valid parent means a cell, and cells of a table have no children.
int TLogCheckModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || report_ == nullptr ? 0 : static_cast<int>(report_->Findings.List().size());
}

int TLogCheckModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TLogCheckModel::data(const QModelIndex& index, int role) const {
    const TCheckFinding* f = Finding(index.row());
    if (f == nullptr) return {};
    const int none = std::numeric_limits<int>::max();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColLine: return f->Line > 0 ? QVariant(f->Line) : QVariant(QString());
        // Position 0 is a real index, so only negative values are blank, whereas a line number
        // must be above 0.
        case ColPosition: return f->Position >= 0 ? QVariant(f->Position) : QVariant(QString());
        case ColKind: return UiText(KindName(f->Kind));
        case ColText: return UiText(f->Text);
        default: return {};
        }
    case SortRole:
        switch (index.column()) {
        case ColLine: return f->Line > 0 ? f->Line : none;
        case ColPosition: return f->Position >= 0 ? f->Position : none;
        // Severity decides first, the kind within it second: severity 1 and kind 7 give 107. This
        // holds as long as the kinds' numbers stay below 100.
        case ColKind: return static_cast<int>(KindSeverity(f->Kind)) * 100 + static_cast<int>(f->Kind);
        case ColText: return UiText(f->Text);
        default: return {};
        }
    case Qt::ToolTipRole:
        return UiText(std::string(SeverityName(KindSeverity(f->Kind))) + ", " + std::string(KindName(f->Kind)) + ": " +
                      f->Text);
    case Qt::ForegroundRole:
        // Errors red, warnings dark yellow, notes grey.
        switch (KindSeverity(f->Kind)) {
        case TCheckSeverity::Error: return QBrush(QColor(0xB0, 0x00, 0x00));
        case TCheckSeverity::Warning: return QBrush(QColor(0x80, 0x60, 0x00));
        case TCheckSeverity::Note: return QBrush(QColor(0x60, 0x60, 0x60));
        }
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == ColLine || index.column() == ColPosition) {
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    default: return {};
    }
}

QVariant TLogCheckModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColLine: return QStringLiteral("Zeile");
    case ColPosition: return QStringLiteral("Position");
    case ColKind: return QStringLiteral("Art");
    case ColText: return QStringLiteral("Befund");
    default: return {};
    }
}

QString VisibleRawLine(const std::string& raw) {
    QString text;
    text.reserve(static_cast<int>(raw.size()));
    std::size_t start = 0;
    // Runs one step past the last byte, so that the text after the last control byte is added too.
    // "A", 0x07, "B" gives "A", then "<07>", and "B" in the final step.
    for (std::size_t i = 0; i <= raw.size(); ++i) {
        const bool end = i == raw.size();
        const auto b = end ? 0u : static_cast<unsigned char>(raw[i]);
        if (!end && b >= 0x20 && b != 0x7F) continue;
        text += UiText(std::string_view(raw).substr(start, i - start));
        if (!end) text += b == 0 ? QStringLiteral("<NUL>") : QStringLiteral("<%1>").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        start = i + 1;
    }
    return text;
}

}  // namespace velomar
