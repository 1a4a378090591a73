#pragma once
// The findings of a log check as a table: line, position, kind, text. The
// sort role gives numbers for the line and position columns, so that a
// sorted view orders them as numbers.

#include <QAbstractTableModel>
#include <QString>

#include "check/check_report.h"

namespace velomar {

class TLogCheckModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { ColLine, ColPosition, ColKind, ColText, ColumnCount };
    // Numbers for sorting: line and position (none after all others), the
    // kind's weight, the text.
    static constexpr int SortRole = Qt::UserRole;

    explicit TLogCheckModel(QObject* parent = nullptr);

    // Shows the findings of Report, which must outlive the model's use of it
    // (null: none).
    void SetReport(const TCheckReport* report);
    const TCheckFinding* Finding(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TCheckReport* report_ = nullptr;
};

// A line as read, for the eye: Windows-1252 decoded, and each control byte
// shown by its code ("<NUL>", "<07>", "<7F>"), so that nothing is hidden.
QString VisibleRawLine(const std::string& raw);

}  // namespace velomar
