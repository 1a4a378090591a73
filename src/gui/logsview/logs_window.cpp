/*
 * Shows the loaded logs as a table and lets the user choose the main log, the visible logs, their
 * colours and the reference for the comparison. SetLogs copies the caller's state into the window
 * and fills the controls from it. Apart from the reference, user actions change nothing here: they
 * are reported through the On... callbacks, each of which may be unset, and the row data changes
 * when SetLogs is called again. The flag filling_ is set while the controls are filled, so that
 * signals raised by this are not taken for the user's input.
 */
#include "logsview/logs_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "platform/dialog_service.h"
#include "platform/ui_fonts.h"

namespace velomar {
namespace {

constexpr QSize kDesignClientSize{460, 300};

// Leaves out the editable flag, so the cell can be selected but not typed into. The caller hands
// the item to the table, which then owns it.
QTableWidgetItem* NewItem(const QString& text, bool bold, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    if (bold) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    return item;
}

// A number typed with a decimal comma or point.
std::optional<double> ReadNumber(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

// Rounds to whole seconds first and splits afterwards, so 59.6 s becomes 0:01:00 and never
// 0:00:60. 3725.4 s gives 1:02:05. Hours are not limited to 24.
QString DurationText(double seconds) {
    // Negative, NaN and infinite durations are shown as 0:00:00; the negated comparison catches
    // NaN.
    if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0;
    const auto total = static_cast<long long>(std::llround(seconds));
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600)
        .arg((total / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

// Builds the controls and connects them to the callbacks. FillReferenceEntries comes last because
// it needs the combo box and the three fields of the fixed point.
TfrmLogs::TfrmLogs(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmLogs"));
    setWindowTitle(QStringLiteral("Logs"));
    setFont(UiFontPixels(11));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    tvLogs = new QTableWidget(0, ColumnCount, this);
    tvLogs->setObjectName(QStringLiteral("tvLogs"));
    // The captions must follow the order of the Col... constants, which address the cells
    // everywhere else.
    tvLogs->setHorizontalHeaderLabels({QStringLiteral("Farbe"), QStringLiteral("Name"), QStringLiteral("Positionen"),
                                       QStringLiteral("Dauer"), QStringLiteral("Anzeigen")});
    tvLogs->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvLogs->setSelectionMode(QAbstractItemView::SingleSelection);
    tvLogs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvLogs->verticalHeader()->hide();
    tvLogs->verticalHeader()->setDefaultSectionSize(tvLogs->fontMetrics().height() + 6);
    QHeaderView* header = tvLogs->horizontalHeader();
    header->resizeSection(ColColour, 44);
    header->resizeSection(ColName, 170);
    header->resizeSection(ColPositions, 80);
    header->resizeSection(ColDuration, 70);
    header->setStretchLastSection(true);
    tvLogs->setToolTip(QStringLiteral("Ein Klick macht ein Log zum Hauptlog (Satelliten, Signalverlauf, "
                                      "Logpr\u00fcfung, Statuszeile); ein Doppelklick auf die Farbe \u00e4ndert sie"));
    layout->addWidget(tvLogs, 1);
    connect(tvLogs, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // The row is checked against rows_, as the handlers index that list and not the table.
        if (filling_ || row < 0 || row >= RowCount()) return;
        if (column == ColShown) {
            // Reports the opposite of the stored state rather than reading the check box, so a
            // click beside the box counts too. rows_ is not changed here.
            if (OnShownChanged) OnShownChanged(row, !rows_[static_cast<std::size_t>(row)].Shown);
            return;
        }
        // The colour's cell is for its double click.
        if (column == ColColour) return;
        // A click on the log that is already the main log reports nothing.
        if (!rows_[static_cast<std::size_t>(row)].Main && OnMainChosen) OnMainChosen(row);
    });
    connect(tvLogs, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == ColColour) ChooseColour(row);
    });

    auto* buttons = new QHBoxLayout;
    btnEntfernen = new QPushButton(QStringLiteral("Entfernen"), this);
    btnEntfernen->setObjectName(QStringLiteral("btnEntfernen"));
    connect(btnEntfernen, &QPushButton::clicked, this, [this] {
        const int row = CurrentRow();
        if (row >= 0 && OnRemove) OnRemove(row);
    });
    cbAlleNachWert = new QCheckBox(QStringLiteral("Alle Logs nach Wert f\u00e4rben"), this);
    cbAlleNachWert->setObjectName(QStringLiteral("cbAlleNachWert"));
    connect(cbAlleNachWert, &QCheckBox::toggled, this, [this](bool on) {
        // toggled also fires when code sets the box, so the flag decides whether the change is
        // passed on.
        if (!filling_ && OnEachByValueChanged) OnEachByValueChanged(on);
    });
    buttons->addWidget(cbAlleNachWert);
    buttons->addStretch(1);
    buttons->addWidget(btnEntfernen);
    layout->addLayout(buttons);

    auto* form = new QFormLayout;
    cbReferenz = new QComboBox(this);
    cbReferenz->setObjectName(QStringLiteral("cbReferenz"));
    // activated is raised only by the user's choice, not by setCurrentIndex. Filling the list
    // therefore does not trigger the handler, and ChooseReferenceEntry has to call it itself.
    connect(cbReferenz, &QComboBox::activated, this, [this](int entry) { ReferenceEntryChosen(entry); });
    form->addRow(QStringLiteral("Referenz:"), cbReferenz);
    auto* point = new QHBoxLayout;
    edBreite = new QLineEdit(this);
    edBreite->setObjectName(QStringLiteral("edBreite"));
    edBreite->setPlaceholderText(QStringLiteral("Breite \u00b0"));
    edLaenge = new QLineEdit(this);
    edLaenge->setObjectName(QStringLiteral("edLaenge"));
    edLaenge->setPlaceholderText(QStringLiteral("L\u00e4nge \u00b0"));
    edHoehe = new QLineEdit(this);
    edHoehe->setObjectName(QStringLiteral("edHoehe"));
    edHoehe->setPlaceholderText(QStringLiteral("H\u00f6he m (Ellipsoid)"));
    btnPunkt = new QPushButton(QStringLiteral("\u00dcbernehmen"), this);
    btnPunkt->setObjectName(QStringLiteral("btnPunkt"));
    connect(btnPunkt, &QPushButton::clicked, this, [this] { ApplyFixedPoint(); });
    for (QWidget* w : {static_cast<QWidget*>(edBreite), static_cast<QWidget*>(edLaenge),
                       static_cast<QWidget*>(edHoehe), static_cast<QWidget*>(btnPunkt)})
        point->addWidget(w);
    form->addRow(QStringLiteral("Fester Punkt:"), point);
    layout->addLayout(form);
    labHinweis = new QLabel(this);
    labHinweis->setObjectName(QStringLiteral("labHinweis"));
    labHinweis->setWordWrap(true);
    labHinweis->hide();
    layout->addWidget(labHinweis);
    resize(kDesignClientSize);
    FillReferenceEntries();
}

int TfrmLogs::RowCount() const { return static_cast<int>(rows_.size()); }

// Gives -1 when no row is selected or the table's row has no counterpart in rows_, so callers need
// only test for a negative value.
int TfrmLogs::CurrentRow() const {
    const int row = tvLogs->currentRow();
    return row >= 0 && row < RowCount() ? row : -1;
}

// Both rows_ and reference_ are stored before the controls are filled, since FillReferenceEntries
// works from these members and not from the parameters.
void TfrmLogs::SetLogs(const std::vector<TLogRow>& rows, const TReferenceChoice& reference) {
    filling_ = true;
    // The selection is kept by row number, not by log. If row 2 of three was selected and only two
    // rows remain, it is not set again.
    const int current = tvLogs->currentRow();
    rows_ = rows;
    reference_ = reference;
    tvLogs->setRowCount(RowCount());
    for (int r = 0; r < RowCount(); ++r) {
        const TLogRow& row = rows_[static_cast<std::size_t>(r)];
        auto* swatch = NewItem(QString(), false);
        // The alpha byte is set so that the swatch is opaque whatever the row's colour carries
        // there.
        swatch->setBackground(QColor::fromRgba(row.Colour | 0xFF000000u));
        swatch->setToolTip(QStringLiteral("Doppelklick: Farbe \u00e4ndern"));
        // setItem deletes the cell's previous item, so the rows can be rebuilt in place without
        // clearing the table.
        tvLogs->setItem(r, ColColour, swatch);
        QString name = row.Name;
        if (row.Main) name += QStringLiteral(" (Hauptlog)");
        if (row.Reference) name += QStringLiteral(" (Referenz)");
        tvLogs->setItem(r, ColName, NewItem(name, row.Main));
        tvLogs->setItem(r, ColPositions, NewItem(QString::number(row.Positions), row.Main, Qt::AlignRight | Qt::AlignVCenter));
        tvLogs->setItem(r, ColDuration, NewItem(DurationText(row.DurationSeconds), row.Main, Qt::AlignRight | Qt::AlignVCenter));
        auto* shown = NewItem(QString(), false, Qt::AlignCenter);
        shown->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        shown->setCheckState(row.Shown ? Qt::Checked : Qt::Unchecked);
        tvLogs->setItem(r, ColShown, shown);
    }
    if (current >= 0 && current < RowCount()) tvLogs->setCurrentCell(current, ColName);
    btnEntfernen->setEnabled(RowCount() > 0);
    FillReferenceEntries();
    filling_ = false;
}

// An empty text hides the label, so it takes no room in the layout.
void TfrmLogs::SetNote(const QString& text) {
    labHinweis->setText(text);
    labHinweis->setVisible(!text.isEmpty());
}

// Entry 0 is "Keine", then come n logs, n means and the fixed point. With three logs, log 1 is
// entry 2, its mean entry 5 and the fixed point entry 7. ReferenceEntryChosen undoes this
// numbering, so both must change together.
void TfrmLogs::FillReferenceEntries() {
    // SetLogs calls this with the flag already set. Restoring the old value instead of clearing it
    // keeps the guard up until SetLogs is done.
    const bool was = filling_;
    filling_ = true;
    cbReferenz->clear();
    cbReferenz->addItem(QStringLiteral("Keine"));
    for (const TLogRow& row : rows_) cbReferenz->addItem(QStringLiteral("Log: ") + row.Name);
    for (const TLogRow& row : rows_) cbReferenz->addItem(QStringLiteral("Mittel von: ") + row.Name);
    cbReferenz->addItem(QStringLiteral("Fester Punkt"));
    const int n = RowCount();
    int entry = 0;
    using K = TReferenceChoice::TKind;
    switch (reference_.Kind) {
    case K::None: entry = 0; break;
    // A log index outside the rows selects "Keine" instead of an entry that belongs to something
    // else.
    case K::Log: entry = reference_.Log >= 0 && reference_.Log < n ? 1 + reference_.Log : 0; break;
    case K::MeanOfLog: entry = reference_.Log >= 0 && reference_.Log < n ? 1 + n + reference_.Log : 0; break;
    case K::FixedPoint: entry = 1 + 2 * n; break;
    }
    cbReferenz->setCurrentIndex(entry);
    const bool fixed = reference_.Kind == K::FixedPoint;
    // The fields are written only for a fixed point; with another reference, what the user has
    // typed there stays. Eight decimals of a degree resolve about a millimetre.
    if (fixed) {
        edBreite->setText(QString::number(reference_.Lat, 'f', 8));
        edLaenge->setText(QString::number(reference_.Lon, 'f', 8));
        edHoehe->setText(reference_.Height ? QString::number(*reference_.Height, 'f', 3) : QString());
    }
    filling_ = was;
}

// Does in code what a choice by the user does: selects the entry and then runs its handler.
void TfrmLogs::ChooseReferenceEntry(int entry) {
    cbReferenz->setCurrentIndex(entry);
    ReferenceEntryChosen(entry);
}

void TfrmLogs::ReferenceEntryChosen(int entry) {
    if (filling_) return;
    const int n = RowCount();
    using K = TReferenceChoice::TKind;
    TReferenceChoice choice;
    // The way back from entry to log: with three logs, entry 5 lies between 4 and 6 and gives the
    // mean of log 5 - 1 - 3 = 1.
    if (entry >= 1 && entry <= n) {
        choice.Kind = K::Log;
        choice.Log = entry - 1;
    } else if (entry > n && entry <= 2 * n) {
        choice.Kind = K::MeanOfLog;
        choice.Log = entry - 1 - n;
    } else if (entry == 2 * n + 1) {
        // The point is taken once its fields are applied.
        if (!ApplyFixedPoint()) return;
        return;
    }
    // The choice is stored and an old note removed before the callback runs, so the callee finds
    // the window in its new state.
    reference_ = choice;
    SetNote(QString());
    if (OnReferenceChanged) OnReferenceChanged(reference_);
}

// Reads and checks all fields before anything is stored. On failure it shows a note, returns false
// and leaves reference_ as it was.
bool TfrmLogs::ApplyFixedPoint() {
    const std::optional<double> lat = ReadNumber(edBreite->text());
    const std::optional<double> lon = ReadNumber(edLaenge->text());
    const QString heightText = edHoehe->text().trimmed();
    // An empty height is allowed and stays unset. A height that is typed but unreadable makes the
    // whole point invalid instead of being dropped silently.
    const std::optional<double> height = heightText.isEmpty() ? std::nullopt : ReadNumber(heightText);
    if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180 || (!heightText.isEmpty() && !height)) {
        SetNote(QStringLiteral("Der feste Punkt braucht Breite (-90 bis 90\u00b0) und L\u00e4nge (-180 bis 180\u00b0) "
                               "in Dezimalgrad, die H\u00f6he in m \u00fcber dem Ellipsoid darf fehlen."));
        return false;
    }
    TReferenceChoice choice;
    choice.Kind = TReferenceChoice::TKind::FixedPoint;
    choice.Lat = *lat;
    choice.Lon = *lon;
    choice.Height = height;
    reference_ = choice;
    SetNote(QString());
    // Selects "Fester Punkt" in the list, also when the button was pressed while another entry was
    // shown, and writes the accepted numbers back in uniform form.
    FillReferenceEntries();
    if (OnReferenceChanged) OnReferenceChanged(reference_);
    return true;
}

// Only reports the picked colour, with full alpha; a cancelled dialog changes nothing. The swatch
// is redrawn when SetLogs brings the new colour.
void TfrmLogs::ChooseColour(int row) {
    if (row < 0 || row >= RowCount()) return;
    QColor chosen;
    const QColor initial = QColor::fromRgba(rows_[static_cast<std::size_t>(row)].Colour);
    if (!Dialogs().PickColour(this, initial, chosen)) return;
    if (OnColourChanged) OnColourChanged(row, chosen.rgba() | 0xFF000000u);
}

void TfrmLogs::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. They are left out, as the program did not show the window.
    if (!event->spontaneous() && OnVisibleChanged) OnVisibleChanged(this, true);
}

// Covers closing the window; a plain hide() sends no close event and is not reported here.
void TfrmLogs::closeEvent(QCloseEvent* event) {
    if (OnVisibleChanged) OnVisibleChanged(this, false);
    event->accept();
}

}  // namespace velomar
