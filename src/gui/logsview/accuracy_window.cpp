/*
 * Draws the errors of several logs against one reference as a scatter picture and lists their
 * accuracy figures in a table. A new set of logs or a changed combo box leads to Refresh, which
 * computes the statistics of each log that can be compared, picks the log whose circles are drawn,
 * passes both to the plot and rebuilds the table. The plot renders into a cached image and paints
 * only that, so a new picture is made on new data or a new size, not on each repaint. The plot
 * keeps a pointer to the window's own list of logs, while the error series and the reference
 * belong to the caller and must outlive their use here.
 */
#include "logsview/accuracy_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "logs/scatter_geometry.h"
#include "platform/ui_fonts.h"

namespace velomar {
namespace {

// One choice of the filter box: the UTF-8 caption and the filter it stands for.
struct TFilterEntry {
    const char* Text;
    TQualityFilter Filter;
};
// The order is the order in cbFilter: the constructor adds the captions one by one and Filter()
// uses the selected index to look up the entry here. A new entry needs no other change.
const TFilterEntry kFilters[] = {
    {"Alle Positionen", TQualityFilter::All()},
    {"Nur RTK fest (4)", TQualityFilter::RtkFixed()},
    {"RTK fest oder schwimmend (4, 5)", TQualityFilter::RtkFloatOrFixed()},
    {"Nur DGPS (2)", TQualityFilter::Of(2)},
    {"Nur GPS (1)", TQualityFilter::Of(1)},
};

// From this number of plotted points on, all logs together, Render draws single pixels instead of
// 3 × 3 dots.
constexpr std::size_t kSmallScatter = 5000;

// Formats with a German decimal comma, so 1.5 becomes "1,500 m". NaN is the one value unequal to
// itself; it marks a figure that does not exist and gives a dash.
QString Metres(double value, int decimals = 3) {
    if (!(value == value)) return QStringLiteral("\u2013");
    return QLocale(QLocale::German).toString(value, 'f', decimals) + QStringLiteral(" m");
}

}  // namespace

// Codes without a case, such as 0 or 7, come out grey. The values carry a full alpha byte because
// Render writes them unchanged into an ARGB picture.
TColor32 QualityColour(int quality) {
    switch (quality) {
    case 1: return 0xFFD62728u;  // GPS
    case 2: return 0xFFFF7F0Eu;  // DGPS
    case 4: return 0xFF2CA02Cu;  // RTK fixed
    case 5: return 0xFF1F77B4u;  // RTK float
    case 3: return 0xFF9467BDu;  // PPS
    case 6: return 0xFF8C564Bu;  // estimated
    default: return 0xFF7F7F7Fu;
    }
}

TScatterPlot::TScatterPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pbStreuung"));
    setMinimumSize(240, 240);
}

// Keeps the pointer to the logs but copies the circles. The list must therefore stay alive for
// later resizes, whereas the statistics may be replaced after the call. A null circles pointer
// switches the circles off.
void TScatterPlot::SetData(const std::vector<TAccuracyLog>* logs, TQualityFilter filter, TScatterColouring colouring,
                           const TErrorStats* circles) {
    logs_ = logs;
    filter_ = filter;
    colouring_ = colouring;
    hasCircles_ = circles != nullptr;
    if (circles != nullptr) circles_ = *circles;
    Redraw();
}

// Works in two passes over the errors: the first finds how far the points reach, which fixes the
// scale, and the second plots them. Grid, points and circles are drawn in this order, so the
// circles and their labels lie on top.
QImage TScatterPlot::Render(QSize size) const {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(0xFFFFFFFFu);
    // A widget without an area yields an empty picture; the scale and the pixel access below need
    // at least one pixel.
    if (size.isEmpty()) return image;
    // The extent from the points that pass the filter and the circles.
    std::vector<float> reach;
    if (logs_ != nullptr) {
        for (const TAccuracyLog& log : *logs_) {
            if (log.Errors == nullptr) continue;
            for (const TPositionError& e : log.Errors->Entries()) {
                // The larger of the two distances counts, as the picture is bounded by straight
                // edges: 0.3 m east and -0.5 m north give a reach of 0.5 m. The plotting pass must
                // use the same test, or points would be drawn that the scale did not consider.
                if (e.HasReference() && filter_.Passes(e.Quality))
                    reach.push_back(std::max(std::fabs(e.East), std::fabs(e.North)));
            }
        }
    }
    const std::array<TScatterCircle, 3> circles = ScatterCircles(circles_);
    std::vector<double> radii;
    if (hasCircles_) {
        for (const TScatterCircle& c : circles) radii.push_back(c.Radius);
    }
    const bool empty = reach.empty();
    const double extent = ScatterExtent(reach, radii);
    const TScatterFrame frame = ScatterFrameOf(extent, size.width(), size.height(), 24);
    QPainter painter(&image);
    // Grid lines are numbered outwards from the reference in both directions, and enough are drawn
    // to span the longer side from there. With 500 pixels at 0.01 m each and a step of 1 m the
    // span is 5 m, so k runs from -6 to 6; lines beyond the edge are clipped.
    painter.setFont(UiFontPixels(10));
    // The grid, the axes through the reference darker.
    const int lines = static_cast<int>(std::ceil(std::max(size.width(), size.height()) * frame.MetresPerPixel / frame.GridStep)) + 1;
    for (int k = -lines; k <= lines; ++k) {
        const double m = k * frame.GridStep;
        painter.setPen(QColor(QRgb(k == 0 ? 0xA0A0A0u : 0xE4E4E4u)));
        painter.drawLine(QPointF(frame.ToX(m), 0), QPointF(frame.ToX(m), size.height()));
        painter.drawLine(QPointF(0, frame.ToY(m)), QPointF(size.width(), frame.ToY(m)));
    }
    painter.setPen(QColor(0x60, 0x60, 0x60));
    // Steps below one metre get three decimals, larger ones none: "0,500 m" but "10 m".
    painter.drawText(QPointF(4, size.height() - 6),
                     QStringLiteral("Gitter: %1  (Ost \u2192, Nord \u2191)").arg(Metres(frame.GridStep, frame.GridStep < 1 ? 3 : 0)));
    // The painter is closed while the pixels are written directly and opened again afterwards for
    // what lies above the points.
    painter.end();
    // The points, straight into the picture: a million and more of them.
    auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
    // The row length in pixels rather than bytes, taken from the image and not from the width,
    // since rows may be padded.
    const qsizetype stride = image.bytesPerLine() / 4;
    const int w = size.width(), h = size.height();
    // A few points are drawn as 3 × 3 dots, many as single pixels.
    const int dot = reach.size() < kSmallScatter ? 1 : 0;
    if (logs_ != nullptr) {
        for (const TAccuracyLog& log : *logs_) {
            if (log.Errors == nullptr) continue;
            for (const TPositionError& e : log.Errors->Entries()) {
                if (!e.HasReference() || !filter_.Passes(e.Quality)) continue;
                const int x = static_cast<int>(std::lround(frame.ToX(e.East)));
                const int y = static_cast<int>(std::lround(frame.ToY(e.North)));
                // A log's colour may come without alpha; the byte is set so that the point is
                // opaque.
                const TColor32 c = colouring_ == TScatterColouring::ByLog ? (log.Colour | 0xFF000000u)
                                                                          : QualityColour(e.Quality);
                for (int dy = -dot; dy <= dot; ++dy) {
                    for (int dx = -dot; dx <= dot; ++dx) {
                        // Checked for each pixel of the dot, so a dot at the edge is cut off there
                        // and no write leaves the buffer.
                        if (x + dx < 0 || y + dy < 0 || x + dx >= w || y + dy >= h) continue;
                        bits[(y + dy) * stride + x + dx] = c;
                    }
                }
            }
        }
    }
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // begin() resets the painter's state, so the font has to be set a second time.
    painter.setFont(UiFontPixels(10));
    if (hasCircles_) {
        // Colours and pen styles go by position and must have as many entries as ScatterCircles
        // returns, which is three.
        const QColor colours[3] = {QColor(0, 0, 0), QColor(0x40, 0x40, 0x40), QColor(0, 0, 0xC0)};
        const Qt::PenStyle styles[3] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
        for (std::size_t i = 0; i < circles.size(); ++i) {
            const double r = circles[i].Radius;
            // Written so that NaN is skipped as well as zero and negative radii.
            if (!(r > 0)) continue;
            QPen pen(colours[i]);
            pen.setStyle(styles[i]);
            pen.setWidthF(1.5);
            painter.setPen(pen);
            const double pr = r / frame.MetresPerPixel;
            painter.drawEllipse(QPointF(frame.CentreX, frame.CentreY), pr, pr);
            // 0.7071 is the cosine of 45°, so the label starts just outside the circle at its
            // upper right. A radius of 100 pixels puts it about 74 pixels right of and above the
            // centre.
            painter.drawText(QPointF(frame.CentreX + pr * 0.7071 + 3, frame.CentreY - pr * 0.7071 - 3),
                             QStringLiteral("%1 %2").arg(QString::fromLatin1(circles[i].Name), Metres(r, 2)));
        }
    }
    // Reached when no log is set, no entry has a reference or the filter lets none through; the
    // grid is still drawn behind the text.
    if (empty) {
        painter.setPen(QColor(0x60, 0x60, 0x60));
        painter.drawText(QRect(0, 0, w, h), Qt::AlignCenter,
                         QStringLiteral("Keine Abweichungen: keine Referenz gew\u00e4hlt,\n"
                                        "keine zeitliche \u00dcberschneidung oder keine Position im Filter."));
    }
    return image;
}

// Renders at once and only then asks for a repaint, so Picture() is up to date as soon as SetData
// returns.
void TScatterPlot::Redraw() {
    picture_ = Render(size());
    update();
}

void TScatterPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void TScatterPlot::resizeEvent(QResizeEvent*) { Redraw(); }

// The signals are connected last. Adding the first item to an empty combo box already changes its
// index, and Refresh would then run before the plot, the table and the note exist.
TfrmAccuracy::TfrmAccuracy(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmAccuracy"));
    setWindowTitle(QStringLiteral("Genauigkeit"));
    setFont(UiFontPixels(11));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* top = new QHBoxLayout;
    cbFilter = new QComboBox(this);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    for (const TFilterEntry& f : kFilters) cbFilter->addItem(QString::fromUtf8(f.Text));
    cbFarbe = new QComboBox(this);
    cbFarbe->setObjectName(QStringLiteral("cbFarbe"));
    cbFarbe->addItems({QStringLiteral("Punkte nach Fix-Qualit\u00e4t"), QStringLiteral("Punkte nach Log")});
    top->addWidget(new QLabel(QStringLiteral("Fix-Qualit\u00e4t:"), this));
    top->addWidget(cbFilter);
    top->addWidget(cbFarbe);
    top->addStretch(1);
    layout->addLayout(top);
    auto* middle = new QHBoxLayout;
    pbStreuung = new TScatterPlot(this);
    middle->addWidget(pbStreuung, 1);
    tvKennzahlen = new QTableWidget(this);
    tvKennzahlen->setObjectName(QStringLiteral("tvKennzahlen"));
    tvKennzahlen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvKennzahlen->setMinimumWidth(300);
    middle->addWidget(tvKennzahlen, 1);
    layout->addLayout(middle, 1);
    labHinweis = new QLabel(this);
    labHinweis->setObjectName(QStringLiteral("labHinweis"));
    labHinweis->setWordWrap(true);
    layout->addWidget(labHinweis);
    connect(cbFilter, &QComboBox::currentIndexChanged, this, [this](int) { Refresh(); });
    connect(cbFarbe, &QComboBox::currentIndexChanged, this, [this](int) { Refresh(); });
    resize(820, 520);
}

// Without a selection the index is -1, and all positions pass.
TQualityFilter TfrmAccuracy::Filter() const {
    const int i = cbFilter->currentIndex();
    return i >= 0 && i < static_cast<int>(std::size(kFilters)) ? kFilters[i].Filter : TQualityFilter::All();
}

// Takes over the list but only borrows the reference and the error series it points to. They must
// stay valid until the next call, as a later change of a combo box reads them again.
void TfrmAccuracy::SetLogs(std::vector<TAccuracyLog> logs, const TReference* reference) {
    logs_ = std::move(logs);
    reference_ = reference;
    Refresh();
}

void TfrmAccuracy::Refresh() {
    const TQualityFilter filter = Filter();
    // stats_ runs parallel to logs_; a log that is not compared keeps default statistics. The size
    // is fixed before the loop, so the pointer to the chosen entry stays valid.
    stats_.assign(logs_.size(), TErrorStats{});
    const TErrorStats* circles = nullptr;
    std::vector<int> compared;
    for (std::size_t i = 0; i < logs_.size(); ++i) {
        if (logs_[i].Errors == nullptr || reference_ == nullptr) continue;
        stats_[i] = ErrorStatsOf(*logs_[i].Errors, *reference_, filter);
        // The table has columns only for compared logs, and this list leads from column to log. If
        // log 0 is the reference and has no errors, it holds 1 and 2, and column 0 shows log 1.
        compared.push_back(static_cast<int>(i));
        // The first log with compared positions gives the circles until the main log replaces it.
        // If A has 10, B as main log 200 and C 50, the choice goes from A to B and stays there. A
        // main log with none compared leaves the earlier choice standing.
        if ((circles == nullptr || logs_[i].Main) && stats_[i].Compared > 0) circles = &stats_[i];
    }
    pbStreuung->SetData(&logs_, filter, cbFarbe->currentIndex() == 1 ? TScatterColouring::ByLog
                                                                     : TScatterColouring::ByQuality, circles);
    // The row captions; texts below must list its values in the same order and number.
    const char* const figures[] = {"Verglichene Positionen", "Verf\u00fcgbarkeit", "Mittel Ost", "Mittel Nord",
                                   "Mittel H\u00f6he", "Std.-Abw. Ost", "Std.-Abw. Nord", "Std.-Abw. H\u00f6he",
                                   "CEP50", "CEP95", "2DRMS", "R95", "Gr\u00f6\u00dfte horizontal",
                                   "Vertikal 95 %", "RMS 3D"};
    tvKennzahlen->clear();
    tvKennzahlen->setRowCount(static_cast<int>(std::size(figures)));
    tvKennzahlen->setColumnCount(static_cast<int>(compared.size()));
    QStringList rowNames;
    for (const char* f : figures) rowNames << QString::fromUtf8(f);
    tvKennzahlen->setVerticalHeaderLabels(rowNames);
    QStringList names;
    for (std::size_t c = 0; c < compared.size(); ++c) {
        const TErrorStats& s = stats_[static_cast<std::size_t>(compared[c])];
        names << logs_[static_cast<std::size_t>(compared[c])].Name;
        const QString texts[] = {QString::number(s.Compared),
                                 s.Availability == s.Availability ? QLocale(QLocale::German).toString(100 * s.Availability, 'f', 1) + QStringLiteral(" %") : QStringLiteral("\u2013"),
                                 Metres(s.MeanEast), Metres(s.MeanNorth), Metres(s.MeanUp),
                                 Metres(s.StdEast), Metres(s.StdNorth), Metres(s.StdUp),
                                 Metres(s.Cep50), Metres(s.Cep95), Metres(s.Drms2), Metres(s.R95),
                                 Metres(s.MaxHorizontal), Metres(s.Vertical95), Metres(s.Rms3D)};
        for (int r = 0; r < static_cast<int>(std::size(texts)); ++r) {
            auto* item = new QTableWidgetItem(texts[r]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item.
            tvKennzahlen->setItem(r, static_cast<int>(c), item);
        }
    }
    tvKennzahlen->setHorizontalHeaderLabels(names);
    tvKennzahlen->resizeColumnsToContents();
    // A missing reference is reported first, since without one the list of compared logs is empty
    // too.
    if (reference_ == nullptr) labHinweis->setText(QStringLiteral("Keine Referenz gew\u00e4hlt (Fenster \u201ELogs\u201C)."));
    else if (compared.empty()) labHinweis->setText(QStringLiteral("Kein Log au\u00dfer der Referenz."));
    else labHinweis->setText(QStringLiteral("H\u00f6hen \u00fcber dem Ellipsoid (H\u00f6he des Logs plus seine Geoidh\u00f6he). "
                                            "CEP50/CEP95/R95: 50./95. Perzentil der horizontalen Abweichung (n\u00e4chster Rang); "
                                            "2DRMS = 2\u00b7\u221a(Mittel von Ost\u00b2 + Nord\u00b2); Std.-Abw. mit n \u2212 1."));
}

}  // namespace velomar
