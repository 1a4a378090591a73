#pragma once
// "Logs": a small always-on-top tool window with the logs loaded together.
// Each row: the log's colour (a double click changes it), its name, its
// positions and duration, whether it is shown. The main log is written bold;
// a click on another row makes that one the main log. Below the table the
// reference the logs are compared with: none, a log, the mean of a log, or a
// fixed point typed as latitude, longitude and height; "Entfernen" takes the
// chosen log away.

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "platform/colour32.h"
#include "platform/ui_events.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velomar {

struct TLogRow {
    QString Name;
    TColor32 Colour = 0;
    int Positions = 0;
    double DurationSeconds = 0;
    bool Shown = true;
    bool Main = false;
    bool Reference = false;  // the log the others are compared with (itself, or its mean)
};

// What the logs are compared with.
struct TReferenceChoice {
    enum class TKind { None, Log, MeanOfLog, FixedPoint };
    TKind Kind = TKind::None;
    int Log = -1;  // for Log and MeanOfLog: its row
    double Lat = 0, Lon = 0;
    std::optional<double> Height;
    bool operator==(const TReferenceChoice&) const = default;
};

class TfrmLogs : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLogs(QWidget* parent = nullptr);

    QTableWidget* tvLogs = nullptr;
    QPushButton* btnEntfernen = nullptr;
    QComboBox* cbReferenz = nullptr;
    QLineEdit* edBreite = nullptr;
    QLineEdit* edLaenge = nullptr;
    QLineEdit* edHoehe = nullptr;
    QPushButton* btnPunkt = nullptr;
    QCheckBox* cbAlleNachWert = nullptr;
    QLabel* labHinweis = nullptr;

    enum TColumn { ColColour, ColName, ColPositions, ColDuration, ColShown, ColumnCount };

    // The rows anew; the reference shown as Reference.
    void SetLogs(const std::vector<TLogRow>& rows, const TReferenceChoice& reference);
    // A note below the table (logs that do not overlap, a reference without positions); empty: none.
    void SetNote(const QString& text);
    const TReferenceChoice& Reference() const { return reference_; }
    int RowCount() const;
    // The row chosen in the table, or -1.
    int CurrentRow() const;

    // Raised by the user's actions.
    TVisibleChangedEvent OnVisibleChanged;
    std::function<void(int row)> OnMainChosen;
    std::function<void(int row, bool shown)> OnShownChanged;
    std::function<void(int row, TColor32 colour)> OnColourChanged;
    std::function<void(int row)> OnRemove;
    std::function<void(const TReferenceChoice&)> OnReferenceChanged;
    std::function<void(bool eachByValue)> OnEachByValueChanged;

    // What the actions do, also for tests.
    void ChooseColour(int row);
    void ChooseReferenceEntry(int entry);
    // The fixed point from the three fields; false (and a note) when they do not read.
    bool ApplyFixedPoint();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FillReferenceEntries();
    void ReferenceEntryChosen(int entry);
    std::vector<TLogRow> rows_;
    TReferenceChoice reference_;
    bool filling_ = false;
};

// "1:02:03" for a duration in seconds (hours unbounded).
QString DurationText(double seconds);

}  // namespace velomar
