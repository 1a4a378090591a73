/*
 * Shows the signal chart in a tool window and ties it to the profile graph. The view hands
 * painting, mouse, tooltips and scrolling to TfrmSignals through callbacks; the window holds the
 * rows, the column table and a finished picture, which Refresh rebuilds only when their dirty
 * flags are set. Rows come from the first track, columns from the graph's points and scale, and
 * the picture from both. The cursor line is painted over the picture, so moving it alone needs no
 * new chart. The selected position comes in by ShowPosition, and a click goes out by
 * OnCursorWanted as a column of the graph.
 */
#include "signals/signal_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "graph/graph_window.h"
#include "graph/plot_columns.h"
#include "platform/convert.h"
#include "platform/format_settings.h"
#include "platform/ui_fonts.h"
#include "platform/ui_text.h"
#include "satview/sat_chart.h"
#include "signals/signal_chart.h"

namespace velomar {

namespace {

constexpr QSize kDesignSize(640, 320);
constexpr int kLegendHeight = 22;
constexpr TColor32 kCursorBlue = 0xFF0000FFu;

// Takes a fraction, not a percentage: 0.25 is formatted as 25.
QString Percent(double share) {
    return UiText(FormatNumber(share * 100.0, 0, FormatSettings())) + QStringLiteral(" %");
}

QString Number(double value, int decimals) { return UiText(FormatNumber(value, decimals, FormatSettings())); }

}  // namespace

// ---- the legend ----

TSignalLegend::TSignalLegend(QWidget* parent) : QWidget(parent) {
    setFont(UiFontPixels(10));
    setToolTip(QStringLiteral("Farbe: Signal-Rausch-Verh\u00e4ltnis wie in der Satellitenansicht"));
}

QSize TSignalLegend::sizeHint() const { return {kDesignSize.width(), kLegendHeight}; }

// Laid out from left to right by a running x that both lambdas capture by reference and advance,
// so the order of the calls is the order on screen.
void TSignalLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QFontMetrics fm(font());
    const int mid = height() / 2;
    const int baseline = mid + (fm.ascent() - fm.descent()) / 2;
    int x = 6;
    const auto text = [&](const QString& t) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(x, baseline, t);
        x += fm.horizontalAdvance(t) + 4;
    };
    // The scale of the ratio, 0 to 50, one pixel per unit and a half.
    text(QStringLiteral("SNR 0"));
    constexpr int kScaleWidth = 75;
    for (int i = 0; i < kScaleWidth; ++i) {
        // Divided by one less than the width so that the last line reaches the end of the scale: i
        // = 0 gives 0, 37 gives 25 and 74 gives 50.
        painter.setPen(QColor::fromRgba(SignalColour(i * 50.0 / (kScaleWidth - 1))));
        painter.drawLine(x + i, mid - 4, x + i, mid + 3);
    }
    x += kScaleWidth + 4;
    text(QStringLiteral("50"));
    x += 10;
    // The marks of a cell.
    const auto swatch = [&](TColor32 colour, bool framed) {
        painter.fillRect(QRect(x, mid - 4, 14, 8), QColor::fromRgba(colour));
        // The fill covers mid - 4 to mid + 3, so both lines lie just outside it, as the frame of a
        // cell does in the chart.
        if (framed) {
            painter.setPen(QColor::fromRgba(kInUseFrame));
            painter.drawLine(x, mid - 5, x + 13, mid - 5);
            painter.drawLine(x, mid + 4, x + 13, mid + 4);
        }
        x += 18;
    };
    swatch(SignalColour(40), true);
    text(QStringLiteral("benutzt"));
    x += 6;
    swatch(kSignalNone, false);
    text(QStringLiteral("ohne SNR"));
    x += 6;
    swatch(kNoPositionColour, false);
    text(QStringLiteral("keine Position"));
}

// ---- the view ----

TSignalChartView::TSignalChartView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Qt no longer clears the viewport before a paint, so the paint callback has to cover the
    // whole exposed area; TfrmSignals::Paint fills it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves arrive only while a button is held, which is all that dragging needs.
    viewport()->setMouseTracking(false);
}

void TSignalChartView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    if (OnPaint) OnPaint(painter, event->rect());
}

void TSignalChartView::mousePressEvent(QMouseEvent* event) {
    if (OnMouse) OnMouse(event);
}

void TSignalChartView::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouse) OnMouse(event);
}

void TSignalChartView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (OnScrolled) OnScrolled();
}

// Asks for a new picture instead of shifting the pixels on screen, because the labels' column must
// stay in place when the cells scroll sideways.
void TSignalChartView::scrollContentsBy(int, int) {
    if (OnScrolled) OnScrolled();
}

// Tooltips are caught here because the viewport's events pass through this method, with positions
// already in viewport coordinates. The event counts as handled even when there is no text, so the
// base class does not see it.
bool TSignalChartView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && OnToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = OnToolTip(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, viewport());
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// ---- the window ----

TfrmSignals::TfrmSignals(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSignals"));
    setWindowTitle(QStringLiteral("Signalverlauf"));
    setFont(UiFontPixels(11));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panLegend = new TSignalLegend(this);
    panLegend->setObjectName(QStringLiteral("panLegend"));
    panLegend->setFixedHeight(kLegendHeight);
    layout->addWidget(panLegend);
    imgSignals = new TSignalChartView(this);
    imgSignals->setObjectName(QStringLiteral("imgSignals"));
    layout->addWidget(imgSignals, 1);

    imgSignals->OnPaint = [this](QPainter& painter, const QRect& exposed) { Paint(painter, exposed); };
    imgSignals->OnMouse = [this](QMouseEvent* event) { Mouse(event); };
    imgSignals->OnToolTip = [this](QPoint point) { return ToolTipAt(point); };
    // Only marks the picture and asks for a paint; Paint then redraws it through Refresh, so
    // several scroll steps before the next paint cost one drawing.
    imgSignals->OnScrolled = [this] {
        pictureDirty_ = true;
        imgSignals->viewport()->update();
    };
    imgSignals->horizontalScrollBar()->setSingleStep(16);
    imgSignals->verticalScrollBar()->setSingleStep(kSignalRowHeight);

    resize(kDesignSize);
}

TfrmSignals::~TfrmSignals() = default;

const TGPSPosList* TfrmSignals::Track() const { return Tracks != nullptr ? Tracks->Get(0) : nullptr; }

QPoint TfrmSignals::ScrollPosition() const {
    return {imgSignals->horizontalScrollBar()->value(), imgSignals->verticalScrollBar()->value()};
}

// Marks everything and computes nothing; while the window is hidden, the work waits for the next
// Refresh.
void TfrmSignals::DataChanged() {
    rowsDirty_ = true;
    columnsDirty_ = true;
    pictureDirty_ = true;
    if (isVisible()) imgSignals->viewport()->update();
}

void TfrmSignals::ShowPosition(int index) {
    // Stored before the visibility test, so that showEvent finds the latest position.
    currentIndex_ = index;
    // Hidden, the chart waits until it is shown.
    if (!isVisible()) return;
    // Has to come before KeepCursorInView, which reads the cursor column and the scroll ranges
    // that are set here.
    Refresh();
    KeepCursorInView();
    imgSignals->viewport()->update();
}

// Brings the window's state up to date in stages: rows, columns, scroll bars, cursor, picture. A
// rebuilt stage marks the picture dirty, so the picture must stay last. When nothing has changed,
// only the cheap middle stages run, which lets Paint call this every time.
void TfrmSignals::Refresh() {
    const TGPSPosList* track = Track();
    if (rowsDirty_) {
        // Summary and layout are replaced together, since a row number indexes both of them.
        summary_ = track != nullptr ? SummariseSignals(*track) : TSignalSummary();
        layout_ = LayoutSignalRows(summary_.Satellites);
        rowsDirty_ = false;
        ++rowBuilds_;
        pictureDirty_ = true;
    }
    // A different count means that the graph was drawn since the columns were made, so its scale
    // and the X values of its points may have moved.
    if (Graph != nullptr && Graph->DrawCount() != graphDrawCount_) columnsDirty_ = true;
    if (columnsDirty_) {
        // Emptied first: without a graph or positions the table stays empty, all cells show grey
        // and clicks are ignored.
        columns_.clear();
        firstGraphColumn_ = 0;
        if (Graph != nullptr && track != nullptr && track->Count() > 0) {
            const TGraphScale& s = Graph->Scale();
            const TMesspunktLinkList& links = Graph->Links;
            std::vector<double> xs(static_cast<std::size_t>(links.Count()));
            for (int i = 0; i < links.Count(); ++i) xs[static_cast<std::size_t>(i)] = links.Get(i)->X;
            firstGraphColumn_ = s.PlotLeft;
            // Both edges belong to the plot area, hence the + 1: PlotLeft 50 and PlotRight 249
            // make 200 columns, and column 0 stands for the graph's x = 50.
            columns_ = PlotColumns(xs, s.PlotLeft, s.PlotRight - s.PlotLeft + 1, ColumnGapLimit(s.XKind, xs));
            // List positions to the positions' indices.
            for (int& column : columns_) {
                // Negative entries mark columns without a position and stay as they are.
                if (column >= 0) column = links.Get(column)->Index;
            }
        }
        graphDrawCount_ = Graph != nullptr ? Graph->DrawCount() : 0;
        columnsDirty_ = false;
        ++columnBuilds_;
        pictureDirty_ = true;
    }
    // Must run before the scene is filled: a smaller range can pull the scroll values back, and
    // the scene reads them below.
    UpdateScrollBars();
    UpdateCursorColumn();
    // Moved to a screen of another pixel ratio.
    if (picture_.devicePixelRatio() != imgSignals->viewport()->devicePixelRatioF()) pictureDirty_ = true;
    // While hidden, the flag stays set and the drawing is left for later.
    if (pictureDirty_ && isVisible()) {
        TSignalScene scene;
        scene.Track = track;
        scene.Summary = &summary_;
        scene.Layout = &layout_;
        scene.Columns = &columns_;
        scene.ScrollX = imgSignals->horizontalScrollBar()->value();
        scene.ScrollY = imgSignals->verticalScrollBar()->value();
        try {
            DrawSignalChart(picture_, imgSignals->viewport()->size(), scene, imgSignals->viewport()->devicePixelRatioF());
        } catch (...) {
            // What was drawn stays; the view is painted all the same.
        }
        // Cleared after a failure too, so that a chart that cannot be drawn is not tried again at
        // every paint, only after the next change.
        pictureDirty_ = false;
        ++pictureDraws_;
    }
}

void TfrmSignals::UpdateCursorColumn() {
    // -1 means no cursor; Paint and KeepCursorInView both test for it.
    cursorColumn_ = -1;
    const int count = static_cast<int>(columns_.size());
    if (Graph == nullptr || count == 0) return;
    const TMesspunktLink* link = Graph->Links.Get(currentIndex_);
    // The point found counts only if it carries the selected index itself; a different one, or one
    // without a finite X, shows no cursor.
    if (link == nullptr || link->Index != currentIndex_ || !std::isfinite(link->X)) return;
    // At the edges as the graph's cursor: inside the plot area.
    const double column = std::floor(link->X + 0.5) - firstGraphColumn_;
    // With 200 columns from x = 50, X = 152.6 rounds to 153 and gives column 103, while -3 is held
    // at 0 and 205 at 199. The limits are tested on the double, before the cast, so a huge X
    // cannot overflow the int.
    cursorColumn_ = column < 0 ? 0 : column >= count ? count - 1 : static_cast<int>(column);
}

void TfrmSignals::UpdateScrollBars() {
    const QSize shown = imgSignals->viewport()->size();
    const int cells = std::max(1, shown.width() - kSignalLabelWidth);
    QScrollBar* h = imgSignals->horizontalScrollBar();
    // The largest value puts the last column at the right edge: 600 columns with room for 500
    // scroll from 0 to 100. If all of them fit, the range is 0 to 0.
    h->setRange(0, std::max(0, static_cast<int>(columns_.size()) - cells));
    h->setPageStep(cells);
    QScrollBar* v = imgSignals->verticalScrollBar();
    v->setRange(0, std::max(0, layout_.Height - shown.height()));
    v->setPageStep(std::max(1, shown.height()));
}

void TfrmSignals::KeepCursorInView() {
    if (cursorColumn_ < 0) return;
    QScrollBar* h = imgSignals->horizontalScrollBar();
    const int cells = std::max(1, imgSignals->viewport()->width() - kSignalLabelWidth);
    // A cursor already in view moves nothing, so the chart stands still while the selection
    // changes within it.
    if (cursorColumn_ >= h->value() && cursorColumn_ < h->value() + cells) return;
    // Brings the cursor to the middle: column 450 with 200 cells asks for 350. The scroll bar
    // limits the value to its range, so near the ends the cursor stays off centre.
    h->setValue(cursorColumn_ - cells / 2);
}

void TfrmSignals::Paint(QPainter& painter, const QRect& exposed) {
    Refresh();
    // Covers what the picture may not, for instance when it could not be drawn at the present
    // size.
    painter.fillRect(exposed, QColor::fromRgba(kNoPositionColour));
    const double ratio = picture_.devicePixelRatio();
    // The target is in logical pixels but the source in the image's device pixels: at ratio 2, an
    // exposed strip at x = 10, 20 wide, is read from 40 device columns starting at 20.
    painter.drawImage(QRectF(exposed), picture_,
                      QRectF(exposed.x() * ratio, exposed.y() * ratio, exposed.width() * ratio, exposed.height() * ratio));
    if (cursorColumn_ < 0) return;
    const int x = PictureColumnOf(cursorColumn_, imgSignals->horizontalScrollBar()->value());
    // A cursor scrolled to the left would otherwise run across the labels.
    if (x < kSignalLabelWidth || x >= imgSignals->viewport()->width()) return;
    // The line ends with the last row when the rows do not fill the viewport.
    const int bottom = std::min(imgSignals->viewport()->height(), layout_.Height - imgSignals->verticalScrollBar()->value());
    painter.setPen(QColor::fromRgba(kCursorBlue));
    painter.drawLine(x, 0, x, std::max(0, bottom - 1));
}

// A left press and a drag with the left button held both ask for a cursor. The cursor is not moved
// here: the wish goes to OnCursorWanted.
void TfrmSignals::Mouse(QMouseEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton;
    const bool drag = event->type() == QEvent::MouseMove && (event->buttons() & Qt::LeftButton);
    if (!press && !drag) return;
    const int count = static_cast<int>(columns_.size());
    if (count == 0 || !OnCursorWanted) return;
    const int x = static_cast<int>(event->position().x());
    // A press on the labels does nothing; a drag beyond the cells holds at their ends.
    if (press && x < kSignalLabelWidth) return;
    // Over the labels, x is first raised to the first cell, so a drag holds at the leftmost column
    // shown. Without that, ChartColumnAt would give -1 and the clamp would jump to the chart's
    // column 0, however far it is scrolled.
    const int column = std::clamp(ChartColumnAt(std::max(x, kSignalLabelWidth), imgSignals->horizontalScrollBar()->value()),
                                  0, count - 1);
    // Turned back into the graph's own x: column 103 with the plot starting at 50 is reported as
    // 153.
    OnCursorWanted(firstGraphColumn_ + column);
}

// Works on the rows and columns of the last Refresh and rebuilds nothing. Over the labels it
// describes the satellite across the whole log, over the cells its report at one position; an
// empty text, outside rows and columns, makes the view hide the tip.
QString TfrmSignals::ToolTipAt(QPoint point) const {
    const int scrollY = imgSignals->verticalScrollBar()->value();
    const int row = layout_.RowAt(point.y() + scrollY);
    if (row < 0 || row >= static_cast<int>(summary_.Satellites.size())) return {};
    const TSatelliteStats& s = summary_.Satellites[static_cast<std::size_t>(row)];
    TSatellit key;
    key.System = s.Key.System;
    key.PRN = s.Key.PRN;
    const QString label = SatelliteLabel(key);
    if (point.x() < kSignalLabelWidth) {
        QString text = label + QStringLiteral(": gemeldet an ") + Percent(summary_.SeenShare(row)) +
                       QStringLiteral(" der Positionen, benutzt an ") + Percent(summary_.UsedShare(row));
        // Without a single measured ratio there is no mean or maximum to show, so the line is left
        // out.
        if (s.SnrCount > 0) {
            text += QStringLiteral("\nSNR im Mittel ") + Number(s.MeanSnr(), 1) + QStringLiteral(", h\u00f6chstens ") +
                    Number(s.SnrMax, 0);
        }
        text += QStringLiteral("\nmittlere Elevation ") + Number(s.MeanElevation(), 0) + QStringLiteral("\u00b0");
        return text;
    }
    const int c = ChartColumnAt(point.x(), imgSignals->horizontalScrollBar()->value());
    if (c < 0 || c >= static_cast<int>(columns_.size())) return {};
    const int index = columns_[static_cast<std::size_t>(c)];
    const TGPSPosList* track = Track();
    const TGPSPos* pos = index >= 0 && track != nullptr ? track->Get(index) : nullptr;
    if (pos == nullptr) return QStringLiteral("Keine Position");
    const QString where = label + QStringLiteral(" an Position ") + Number(index, 0);
    for (const TSatellit& sat : pos->Satellites) {
        // The first report with the row's key is used; if the loop ends without one, the satellite
        // was not reported at this position.
        if (!(KeyOf(sat) == s.Key)) continue;
        QString text = where + QStringLiteral(": ");
        // A negative SNR means that the report had none; 0 is a measured value and is shown.
        text += sat.SNR >= 0 ? QStringLiteral("SNR ") + Number(sat.SNR, 0) : QStringLiteral("ohne SNR");
        text += QStringLiteral(", Elevation ") + Number(sat.Elevation, 0) + QStringLiteral("\u00b0, Azimut ") +
                Number(sat.Azimuth, 0) + QStringLiteral("\u00b0");
        if (sat.InUse) text += QStringLiteral(", benutzt");
        return text;
    }
    return where + QStringLiteral(": nicht gemeldet");
}

void TfrmSignals::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored; for
    // the listener the window was open all along.
    if (event->spontaneous()) return;
    // The viewport may have got another size while the window was hidden, so the picture is drawn
    // anew in any case.
    pictureDirty_ = true;
    Refresh();
    KeepCursorInView();
    if (OnVisibleChanged) OnVisibleChanged(this, true);
}

void TfrmSignals::closeEvent(QCloseEvent* event) {
    if (OnVisibleChanged) OnVisibleChanged(this, false);
    event->accept();  // closing only hides the window
}

}  // namespace velomar
