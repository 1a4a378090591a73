/*
 * Lets the user pair pixels of a map picture with coordinates and turns the complete pairs into a
 * calibration for that map. The grid's cells hold the points: map clicks, the graph position and
 * typed text go into cells, and Refit() parses them all, fits, and shows residuals, verdict and
 * map marks. Open() switches the map into calibration mode and hooks its clicks to PickPixel(),
 * and done() undoes both on closing. refitting_ is set while code writes to cells, so that the
 * grid's change signal does not start a fit halfway.
 */
#include "map/reference_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "map/degree_text.h"
#include "map/map_window.h"
#include "platform/convert.h"
#include "platform/dialog_service.h"
#include "platform/format_settings.h"
#include "platform/ui_fonts.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

// A pixel coordinate as typed: a number with a point or a comma.
bool ParsePixel(const QString& text, double& value) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value) && !t.isEmpty();
}

QString Number(double value, int decimals) { return UiText(FormatNumber(value, decimals, FormatSettings())); }

const QColor kBadEntry(255, 214, 214);
// Between the window and the main window or the screen's edge.
constexpr int kGap = 8;

}  // namespace

// The map must not be null: CreateControls() ends in Refit(), which already reads the map's
// picture name and height.
TfrmReferenzpunkte::TfrmReferenzpunkte(TfrmMap* map, QWidget* parent)
    : QDialog(parent, Qt::Tool), map_(map) {
    setObjectName(QStringLiteral("frmReferenzpunkte"));
    setWindowTitle(QStringLiteral("Referenzpunkte"));
    setFont(UiFontPixels(11));
    // Not modal, so that the map can still be clicked while the window is open.
    setModal(false);
    CreateControls();
    resize(520, 380);
    // The mode turned off or the picture closed: the points have no map to be set on.
    connect(map_, &TfrmMap::CalibrationStateChanged, this, [this] {
        // done() hides the window before it switches the mode off, so the isVisible() test keeps
        // that change from calling reject() a second time.
        if (isVisible() && (!map_->EditingCalibration() || !map_->HasPicture())) reject();
    });
}

TfrmReferenzpunkte::~TfrmReferenzpunkte() {
    // The callback set in Open() captures this, so it must not outlive the window when that is
    // destroyed while still open.
    if (map_ != nullptr) map_->OnPickPoint = nullptr;
}

void TfrmReferenzpunkte::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    labHinweis = new QLabel(
        QStringLiteral("Klicken Sie in der Karte auf einen Ort, den Sie kennen, und tragen Sie seine Breite und "
                       "L\u00e4nge ein (Grad, z. B. 48,1173 oder 48\u00b0 7' 2''), oder \u00fcbernehmen Sie die "
                       "Position des Graph-Cursors. Ab zwei Punkten wird die Kalibrierung berechnet."),
        this);
    labHinweis->setObjectName(QStringLiteral("labHinweis"));
    labHinweis->setWordWrap(true);
    layout->addWidget(labHinweis);

    gridPunkte = new QTableWidget(0, colCount, this);
    gridPunkte->setObjectName(QStringLiteral("gridPunkte"));
    gridPunkte->setHorizontalHeaderLabels({QStringLiteral("Nr."), QStringLiteral("x"), QStringLiteral("y"),
                                           QStringLiteral("Breite"), QStringLiteral("L\u00e4nge"),
                                           QStringLiteral("Abweichung")});
    gridPunkte->verticalHeader()->hide();
    gridPunkte->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridPunkte->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView* header = gridPunkte->horizontalHeader();
    // The call for all columns comes first; the one for colNr then narrows that column alone to
    // its contents.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(colNr, QHeaderView::ResizeToContents);
    layout->addWidget(gridPunkte, 1);
    // itemChanged also fires for texts and colours set by code. Without the flag, Refit() would
    // call itself through its own markings.
    connect(gridPunkte, &QTableWidget::itemChanged, this, [this] {
        if (!refitting_) Refit();
    });

    auto* pointButtons = new QHBoxLayout;
    pbGraphCursor = new QPushButton(QStringLiteral("Position des Graph-Cursors"), this);
    pbGraphCursor->setObjectName(QStringLiteral("pbGraphCursor"));
    pbLoeschen = new QPushButton(QStringLiteral("Punkt l\u00f6schen"), this);
    pbLoeschen->setObjectName(QStringLiteral("pbLoeschen"));
    pointButtons->addWidget(pbGraphCursor);
    pointButtons->addWidget(pbLoeschen);
    pointButtons->addStretch(1);
    layout->addLayout(pointButtons);
    connect(pbGraphCursor, &QPushButton::clicked, this, &TfrmReferenzpunkte::TakeGraphCursor);
    connect(pbLoeschen, &QPushButton::clicked, this, &TfrmReferenzpunkte::DeleteCurrentPoint);

    labErgebnis = new QLabel(this);
    labErgebnis->setObjectName(QStringLiteral("labErgebnis"));
    labErgebnis->setWordWrap(true);
    layout->addWidget(labErgebnis);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    pbUebernehmen = new QPushButton(QStringLiteral("\u00dcbernehmen"), this);
    pbUebernehmen->setObjectName(QStringLiteral("pbUebernehmen"));
    pbAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    pbAbbrechen->setObjectName(QStringLiteral("pbAbbrechen"));
    buttons->addWidget(pbUebernehmen);
    buttons->addWidget(pbAbbrechen);
    layout->addLayout(buttons);
    connect(pbUebernehmen, &QPushButton::clicked, this, &TfrmReferenzpunkte::Accept);
    connect(pbAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Last, because it writes to labErgebnis and pbUebernehmen, which must exist by then. This
    // first run also sets the button's initial state.
    Refit();
}

// The order counts: the map's old mode is noted before the new one is set, and show() precedes
// Refit() because MarkOnMap() does nothing for a hidden window.
void TfrmReferenzpunkte::Open() {
    if (!map_->HasPicture()) {
        MessageDlg(this,
                   QStringLiteral("Bitte erst eine Karte laden.\nReferenzpunkte werden auf der geladenen Karte "
                                  "gesetzt."),
                   TMsgKind::Warning, mbOK);
        return;
    }
    ForgetOtherPicture();
    // The clicks on the map are the window's while it is open: the calibration's mode is on.
    if (!isVisible()) modeBefore_ = map_->EditingCalibration();
    // A second Open() on a visible window finds the mode switched on by the first. The isVisible()
    // test above keeps modeBefore_ from being overwritten with that.
    map_->SetEditCalibration(true);
    map_->OnPickPoint = [this](int x, int y) { PickPixel(x, y); };
    if (!placed_) PlaceBesideMainWindow();
    show();
    raise();
    activateWindow();
    Refit();
}

// The first time: right of the main window when the screen has room there,
// otherwise at the screen's right edge, low down, so that it hides little of the map.
void TfrmReferenzpunkte::PlaceBesideMainWindow() {
    // Set before the early return, so placing is tried once and a later Open() leaves the window
    // where the user has moved it.
    placed_ = true;
    QWidget* main = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const QScreen* screen = main != nullptr ? main->screen() : QGuiApplication::primaryScreen();
    if (main == nullptr || screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = main->frameGeometry();
    // QRect::right() is the last pixel inside, hence the + 1. With the main window ending at pixel
    // 1199, x is 1208, and a width of 520 fits on a screen ending at 1919. On a screen ending at
    // 1365 it does not, and x becomes 1366 - 520 - 8 = 838.
    int x = frame.right() + 1 + kGap;
    if (x + width() > area.right()) x = area.right() + 1 - width() - kGap;
    // The bottom edge aims at 32 pixels above that of the main window or of the screen, whichever
    // is higher up. The outer max lets the top edge win when the height does not fit.
    const int y = std::max(area.top(), std::min(frame.bottom() - height() - 4 * kGap, area.bottom() - height() - 4 * kGap));
    move(std::max(area.left(), x), y);
}

// Appends an empty point and returns its row. All six cells get an item here, which the other
// methods rely on when they use item(row, column) without a null test; the flag holds back Refit()
// while some are still missing. The current cell moves to the latitude, ready for typing.
int TfrmReferenzpunkte::AddRow() {
    const int row = gridPunkte->rowCount();
    refitting_ = true;
    gridPunkte->insertRow(row);
    SetCell(row, colNr, QString::number(row + 1), false);
    for (const int column : {colX, colY, colBreite, colLaenge}) SetCell(row, column, QString(), true);
    SetCell(row, colAbweichung, QString(), false);
    refitting_ = false;
    gridPunkte->setCurrentCell(row, colBreite);
    return row;
}

void TfrmReferenzpunkte::SetCell(int row, int column, const QString& text, bool editable) {
    QTableWidgetItem* item = gridPunkte->item(row, column);
    if (item == nullptr) {
        // setItem() hands the item to the table, which deletes it together with its row.
        item = new QTableWidgetItem;
        gridPunkte->setItem(row, column, item);
    }
    item->setText(text);
    // The flags are built from nothing because a new QTableWidgetItem is editable by default;
    // number and residual must not be.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    if (column != colNr) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TfrmReferenzpunkte::ForgetOtherPicture() {
    // Another picture was loaded meanwhile: the points belonged to the old one.
    if (pictureName_ == map_->PictureFileName) return;
    // Refit() calls this with the flag already set. Restoring the old value instead of writing
    // false keeps its later cell changes from starting another fit.
    const bool was = refitting_;
    refitting_ = true;
    gridPunkte->setRowCount(0);
    refitting_ = was;
    pictureName_ = map_->PictureFileName;
}

void TfrmReferenzpunkte::PickPixel(int x, int y) {
    ForgetOtherPicture();
    int row = gridPunkte->currentRow();
    // Free means that x and y are both empty. A row begun by TakeGraphCursor() thus receives the
    // next click as its pixel, while a row with just an x typed in is left alone and a new one
    // begins.
    const bool currentIsFree =
        row >= 0 && gridPunkte->item(row, colX)->text().trimmed().isEmpty() &&
        gridPunkte->item(row, colY)->text().trimmed().isEmpty();
    if (!currentIsFree) row = AddRow();
    // Both cells change under the flag, so there is one fit for the pair and none with the new x
    // and the old y.
    refitting_ = true;
    gridPunkte->item(row, colX)->setText(QString::number(x));
    gridPunkte->item(row, colY)->setText(QString::number(y));
    refitting_ = false;
    gridPunkte->setCurrentCell(row, colBreite);
    Refit();
}

void TfrmReferenzpunkte::TakeGraphCursor() {
    ForgetOtherPicture();
    const TVelomarList* tracks = map_->Tracks;
    // The position comes from the first track at the map's selected index; a null on the way there
    // leads to the message below.
    const TGPSPos* pos = tracks != nullptr && tracks->Get(0) != nullptr ? tracks->Get(0)->Get(map_->SelectedIndex) : nullptr;
    if (pos == nullptr) {
        MessageDlg(this, QStringLiteral("Bitte erst ein Logfile laden und im Graph eine Position w\u00e4hlen."),
                   TMsgKind::Warning, mbOK);
        return;
    }
    // Coordinates already in the current row are replaced, while its pixel stays. Pixel and
    // coordinates can therefore be entered in either order.
    int row = gridPunkte->currentRow();
    if (row < 0) row = AddRow();
    const char separator = FormatSettings().DecimalSeparator;
    refitting_ = true;
    // The position is stored as text like a typed entry, and Refit() reads it back through
    // ParseDegrees().
    gridPunkte->item(row, colBreite)->setText(UiText(DegreesText(pos->Lat, separator)));
    gridPunkte->item(row, colLaenge)->setText(UiText(DegreesText(pos->Lon, separator)));
    refitting_ = false;
    Refit();
}

void TfrmReferenzpunkte::DeleteCurrentPoint() {
    const int row = gridPunkte->currentRow();
    if (row < 0) return;
    refitting_ = true;
    gridPunkte->removeRow(row);
    // The rows below the deleted one have moved up, so the numbers are written anew: deleting 2
    // from 1, 2, 3 leaves 1, 2.
    for (int r = 0; r < gridPunkte->rowCount(); ++r) gridPunkte->item(r, colNr)->setText(QString::number(r + 1));
    refitting_ = false;
    Refit();
}

// Parsing stops at the first cell that cannot be read, so on false the point may be partly filled
// and must not be used.
bool TfrmReferenzpunkte::RowPoint(int row, TReferencePoint& point) const {
    const auto text = [this, row](int column) { return gridPunkte->item(row, column)->text(); };
    return ParsePixel(text(colX), point.X) && ParsePixel(text(colY), point.Y) &&
           ParseDegrees(text(colBreite).toStdString(), TAxis::Latitude, point.Lat) &&
           ParseDegrees(text(colLaenge).toStdString(), TAxis::Longitude, point.Lon);
}

std::vector<int> TfrmReferenzpunkte::CompleteRows() const {
    std::vector<int> rows;
    TReferencePoint p;
    for (int r = 0; r < gridPunkte->rowCount(); ++r) {
        if (RowPoint(r, p)) rows.push_back(r);
    }
    return rows;
}

std::vector<TReferencePoint> TfrmReferenzpunkte::Points() const {
    std::vector<TReferencePoint> points;
    for (const int r : CompleteRows()) {
        TReferencePoint p;
        RowPoint(r, p);
        points.push_back(p);
    }
    return points;
}

// Parses the whole grid from scratch, so it can follow any change without being told what changed.
// This is the one place that sets fit_, which Accept() hands to the map.
void TfrmReferenzpunkte::Refit() {
    refitting_ = true;
    ForgetOtherPicture();
    // Entries that are filled in but cannot be read are marked.
    for (int r = 0; r < gridPunkte->rowCount(); ++r) {
        double value = 0;
        const auto mark = [this, r](int column, bool good) {
            QTableWidgetItem* item = gridPunkte->item(r, column);
            // An empty cell is unfinished rather than wrong and stays unmarked. The default brush
            // takes away a mark from an earlier run.
            const bool bad = !good && !item->text().trimmed().isEmpty();
            item->setBackground(bad ? QBrush(kBadEntry) : QBrush());
        };
        mark(colX, ParsePixel(gridPunkte->item(r, colX)->text(), value));
        mark(colY, ParsePixel(gridPunkte->item(r, colY)->text(), value));
        mark(colBreite, ParseDegrees(gridPunkte->item(r, colBreite)->text().toStdString(), TAxis::Latitude, value));
        mark(colLaenge, ParseDegrees(gridPunkte->item(r, colLaenge)->text().toStdString(), TAxis::Longitude, value));
        // Emptied for each row before fitting, so that a row now incomplete, or a fit that fails,
        // leaves no old residual standing.
        gridPunkte->item(r, colAbweichung)->setText(QString());
    }
    // Points() goes through the same CompleteRows(), so residual i belongs to grid row rows[i]:
    // with rows 0 and 2 complete, ResidualsM[1] goes to row 2.
    const std::vector<int> rows = CompleteRows();
    fit_ = FitReferencePoints(Points(), map_->SurfaceHeight());
    if (fit_.Ok()) {
        double largest = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            gridPunkte->item(rows[i], colAbweichung)->setText(Number(fit_.ResidualsM[i], 1) + QStringLiteral(" m"));
            largest = std::max(largest, fit_.ResidualsM[i]);
        }
        // The first arg() fills %1, the lowest placeholder; the call with four strings then fills
        // %2 to %5 in one go.
        labErgebnis->setText(
            QStringLiteral("Kalibrierung aus %1 Punkten: mittlere Abweichung %2 m, gr\u00f6\u00dfte %3 m; "
                           "%4 \u00d7 %5 Pixel je Grad.")
                .arg(rows.size())
                .arg(Number(fit_.RmsM, 1), Number(largest, 1), Number(fit_.Calibration.ScaleX, 1),
                     Number(fit_.Calibration.ScaleY, 1)));
    } else if (fit_.Problem == TFitProblem::Mirrored) {
        labErgebnis->setText(QStringLiteral("Die Punkte ergeben eine gespiegelte Karte (Osten links oder Norden "
                                            "unten). Bitte Breite und L\u00e4nge pr\u00fcfen."));
    } else if (fit_.Problem == TFitProblem::ZeroScale) {
        labErgebnis->setText(QStringLiteral("Die Punkte haben alle dieselbe L\u00e4nge oder dieselbe Breite und "
                                            "ergeben keinen Ma\u00dfstab. Bitte Breite und L\u00e4nge pr\u00fcfen."));
    } else if (fit_.Problem == TFitProblem::OutOfRange) {
        labErgebnis->setText(QStringLiteral("Die Punkte ergeben einen Ma\u00dfstab au\u00dferhalb von 1E-9 bis 1E9 "
                                            "Pixel je Grad. Bitte Breite und L\u00e4nge pr\u00fcfen."));
    } else if (fit_.Problem == TFitProblem::Unusable) {
        labErgebnis->setText(QStringLiteral("Die Punkte ergeben keinen brauchbaren Ma\u00dfstab."));
    } else {
        labErgebnis->setText(QStringLiteral("Mindestens zwei vollst\u00e4ndige Punkte n\u00f6tig, die in "
                                            "verschiedenen Zeilen und Spalten der Karte liegen."));
    }
    pbUebernehmen->setEnabled(fit_.Ok());
    refitting_ = false;
    MarkOnMap();
}

void TfrmReferenzpunkte::MarkOnMap() {
    if (map_ == nullptr || !isVisible()) return;
    std::vector<QPoint> pixels;
    // A readable pixel is enough here, so a click is marked before its latitude and longitude are
    // known. Fractions are rounded: 12,5 is marked at 13.
    for (int r = 0; r < gridPunkte->rowCount(); ++r) {
        double x = 0, y = 0;
        if (ParsePixel(gridPunkte->item(r, colX)->text(), x) && ParsePixel(gridPunkte->item(r, colY)->text(), y))
            pixels.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    map_->MarkPoints(pixels);
}

void TfrmReferenzpunkte::Accept() {
    // Fits once more, so that the decision rests on the grid and the map's picture as they are at
    // this moment.
    Refit();
    if (!fit_.Ok()) return;
    // One step of the calibration's editing, to be undone as a whole.
    map_->TakeCalibration(fit_.Calibration);
    accept();
}

// accept(), reject() and the window's close button all end here. The click hook goes first, and
// the base class hides the window before the mode changes, which the handler in the constructor
// depends on.
void TfrmReferenzpunkte::done(int result) {
    map_->OnPickPoint = nullptr;
    QDialog::done(result);
    // The mode as it was before the window opened.
    if (!modeBefore_) map_->SetEditCalibration(false);
    // Without the crosses; with the new calibration when it was taken over.
    map_->Redraw();
}

}  // namespace velomar
