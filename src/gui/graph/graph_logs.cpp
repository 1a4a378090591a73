// The graph's part of several logs: with logs shown beside the main log, the
// ranges take them in, each one's curve is drawn in its colour (or by value,
// on the main log's scale), the time axis counts UTC for all, the cursor
// stands for a moment (each log's marker at its position nearest it, within
// twice its usual interval), and a box over the graph reads each log's value
// and its difference to the reference out. Without such logs none of this
// draws or shows anything.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>

#include "colour/colour_scale.h"
#include "graph/graph_window.h"
#include "platform/convert.h"
#include "platform/format_settings.h"
#include "platform/ui_text.h"

namespace velomar {
namespace {

// Moments are kept in seconds and the time axis in days, so this factor stands between the two in
// each direction; a moment of 43200 s lies at x = 0.5.
constexpr double kSecondsPerDay = 86400.0;
constexpr int kMarkerRadius = 4;

// The x value of position J of a log beside the main log: its moment on the
// main log's days for the time axis, its own value otherwise; NaN for none.
double OtherX(const TGraphScale& s, const TShownLog& log, int j) {
    // The axis kind decides the source: only the time axis needs the log's moments, since they put
    // its positions on the days of the main log.
    if (s.XKind == vk::DateTime) return log.Moments->MomentOf(j) / kSecondsPerDay;
    return log.Track->Value(s.XKind, j, log.Settings);
}

// Gives the filter that the curve and the markers share, so that a marker never stands on a
// position the curve leaves out. An invalid position passes only with the log's own UseInvalid
// setting.
bool Takes(const TShownLog& log, int j) {
    const TGPSPos* pos = log.Track->Get(j);
    return pos != nullptr && (pos->IsValid() || log.Settings.UseInvalid);
}

// NaN is the one value that differs from itself, so the first test catches a missing value and
// returns the placeholder without a unit.
std::string ValueText(TValueKind kind, double v) {
    if (!(v == v)) return "[...]";
    const TValueKindText& text = ValueKindText(kind);
    std::string s = FormatNumber(v, text.CursorDecimals, FormatSettings());
    if (!text.Unit.empty()) {
        s.push_back(' ');
        s.append(text.Unit);
    }
    return s;
}

}  // namespace

bool TfrmGraph::ShowsOtherLogs() const { return Logs != nullptr && Logs->Active(); }

// Widens the ranges already found in scale_ by those of the other logs; it can only enlarge a
// range that is set. It therefore has to run after the main log's range is known and before
// anything is drawn with the scale.
void TfrmGraph::ExtendRangesForLogs() {
    if (!ShowsOtherLogs()) return;
    const auto take = [](double& min, double& max, double lo, double hi) {
        if (!(lo == lo) || !(hi == hi)) return;
        // A range of -1 to -1 stands for "not set yet" and is replaced instead of widened. With
        // 100 to 300 coming in it becomes 100 to 300; widening would give -1 to 300 and squeeze
        // the curve.
        if (min == -1 && max == -1) {
            min = lo;
            max = hi;
            return;
        }
        min = std::min(min, lo);
        max = std::max(max, hi);
    };
    for (const TShownLog& log : Logs->Others) {
        if (log.Track == nullptr || log.Track->Count() == 0) continue;
        if (scale_.XKind == vk::DateTime) {
            if (!log.Moments->Empty())
                take(scale_.XMin, scale_.XMax, log.Moments->First() / kSecondsPerDay, log.Moments->Last() / kSecondsPerDay);
        } else {
            // Both ends start at the mark for "nothing found". If MinMax leaves them so, the log
            // adds nothing to the range.
            double lo = -1, hi = -1;
            log.Track->MinMax(scale_.XKind, lo, hi, log.Settings);
            if (lo != -1 || hi != -1) take(scale_.XMin, scale_.XMax, lo, hi);
        }
        double lo = -1, hi = -1;
        log.Track->MinMax(scale_.YKind, lo, hi, log.Settings);
        if (lo != -1 || hi != -1) take(scale_.YMin, scale_.YMax, lo, hi);
    }
}

// Draws onto the finished main picture, so it has to follow DrawCurves, which fills that picture
// white first. Each log's positions are joined in order; a missing value or a long pause starts a
// new piece.
void TfrmGraph::DrawOtherLogs() {
    if (!ShowsOtherLogs() || main_.isNull()) return;
    QPainter painter(&main_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(0.5, 0.5);
    const double width = pictureSize_.width() + 1.0;
    for (const TShownLog& log : Logs->Others) {
        if (log.Track == nullptr) continue;
        const int count = log.Track->Count();
        // Over time a pause of more than three usual steps breaks the line.
        const double gap = scale_.XKind == vk::DateTime && log.Moments->UsualInterval() > 0
                               ? 3 * log.Moments->UsualInterval() / kSecondsPerDay
                               : std::numeric_limits<double>::infinity();
        QPen pen(QColor::fromRgba(log.Colour));
        painter.setPen(pen);
        // Without a previous point no line is drawn, so the curve begins at the log's first usable
        // position and not at the corner of the plot.
        bool havePrevious = false;
        double pu = 0, px = 0, py = 0;
        TColor32 penColour = log.Colour;
        for (int j = 0; j < count; ++j) {
            // A position that is filtered out is skipped without ending the piece, so the line
            // runs on to the next accepted one. A missing value below does end it.
            if (!Takes(log, j)) continue;
            const double u = OtherX(scale_, log, j);
            const double v = log.Track->Value(scale_.YKind, j, log.Settings);
            if (!(u == u) || !(v == v)) {
                havePrevious = false;
                continue;
            }
            const double x = CurveX(scale_, u);
            const double y = CurveY(scale_, v);
            // A segment is left out when it breaks the gap limit or when both its ends lie beyond
            // the same side of the picture. One that crosses the picture with both ends outside is
            // still drawn.
            if (havePrevious && std::fabs(u - pu) <= gap && (x >= -2 || px >= -2) && (x <= width || px <= width)) {
                // The values are coloured on the scale held in colour_ and not on one of the log's
                // own, so equal values get equal colours in all these logs.
                if (Logs->EachByValue && ColourWindow != nullptr) {
                    const TColor32 c = ScaleColour(v, colour_.ScaleMin(), colour_.ScaleMid(), colour_.ScaleMax(),
                                                   ColourWindow->ColMin(), ColourWindow->ColMid(), ColourWindow->ColMax());
                    // The pen is changed only when the colour does, which saves work on long logs.
                    // The colour is remembered as ScaleColour gave it, before the alpha is forced
                    // to opaque, so the next comparison is like with like.
                    if (c != penColour) {
                        painter.setPen(QColor::fromRgba(c | 0xFF000000u));
                        penColour = c;
                    }
                }
                painter.drawLine(QLineF(px, py, x, y));
            }
            // The point is remembered even if its segment was left out, so that after a pause the
            // line starts again from here.
            havePrevious = true;
            pu = u;
            px = x;
            py = y;
        }
    }
}

// Gives the moment under column x in seconds, the unit in which the other logs are searched. On
// the time axis the column itself is converted; on another axis the main log's position at that
// column supplies the moment. The result is NaN if the main log has no moments.
double TfrmGraph::CursorMoment(double x) const {
    if (scale_.XKind == vk::DateTime) return PixelToValue(x, 0).X * kSecondsPerDay;
    if (Logs == nullptr || Logs->MainMoments == nullptr) return std::numeric_limits<double>::quiet_NaN();
    return Logs->MainMoments->MomentOf(IndexAt(x));
}

// Draws into the cursor layer and fills the box with one line per log. DrawCursorLayer empties its
// layer first, so the markers have to be drawn after the cross. When no other logs are shown the
// box is hidden, or text from before would stay.
void TfrmGraph::DrawLogMarkers(double x) {
    if (!ShowsOtherLogs()) {
        if (labLogs != nullptr) labLogs->hide();
        return;
    }
    const double moment = CursorMoment(x);
    QPainter painter(&cursorLayer_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QStringList lines;
    // The reference's value at the moment, for the differences.
    const TShownLog* reference = Logs->ReferenceLog();
    // NaN means "no reference value". It stays so if the reference has no position near the
    // moment, and the lines below then show values without a difference.
    double referenceValue = std::numeric_limits<double>::quiet_NaN();
    QString against;
    if (reference != nullptr) {
        const int r = reference->Moments->Nearest(moment);
        if (r >= 0) referenceValue = reference->Track->Value(scale_.YKind, r, reference->Settings);
        against = QStringLiteral("Referenz");
    } else if (currentPos_ != nullptr && Tracks != nullptr && Tracks->Get(0) != nullptr) {
        // The main log is the reference, or there is none: the differences to the main log.
        referenceValue = Tracks->Get(0)->Value(scale_.YKind, IndexAt(x), Settings);
        against = Logs->MainIsReference ? QStringLiteral("Referenz") : QStringLiteral("Hauptlog");
    }
    for (const TShownLog& log : Logs->Others) {
        const int j = log.Moments->Nearest(moment);
        QString line = QString::fromStdString(log.Name) + QStringLiteral(": ");
        // Nearest gives a negative index when no position is close enough to the moment; the index
        // must be tested before it is used.
        if (j < 0 || !Takes(log, j)) {
            lines << line + QStringLiteral("keine Position");
            continue;
        }
        const double v = log.Track->Value(scale_.YKind, j, log.Settings);
        // For an error kind the reference would be compared with itself, so its line carries only
        // the word, and it gets no marker.
        if (log.IsReference && IsErrorKind(scale_.YKind)) {
            lines << line + QStringLiteral("Referenz");
            continue;
        }
        line += UiText(ValueText(scale_.YKind, v));
        // The addresses are compared to recognise the reference, so the loop must take the logs by
        // reference and not by copy. A value of 120 against a reference value of 117.5 gives a
        // difference of 2.5.
        if (&log != reference && referenceValue == referenceValue && v == v)
            line += QStringLiteral("  (\u0394 %1 %2)").arg(against, UiText(ValueText(scale_.YKind, v - referenceValue)));
        lines << line;
        const double u = OtherX(scale_, log, j);
        if (!(u == u) || !(v == v)) continue;
        // The half pixel matches the painter shift in DrawOtherLogs, so the marker's centre lies
        // on the curve.
        const QPointF at(CurveX(scale_, u) + 0.5, CurveY(scale_, v) + 0.5);
        painter.setPen(QPen(QColor(0, 0, 0), 1));
        painter.setBrush(QColor::fromRgba(log.Colour | 0xFF000000u));
        painter.drawEllipse(at, kMarkerRadius, kMarkerRadius);
    }
    painter.end();
    // The box is made on first need and belongs to the graph view. It lets mouse events through,
    // so the cursor can still be moved in the part of the graph it covers.
    if (labLogs == nullptr) {
        labLogs = new QLabel(ImgViewGraph);
        labLogs->setObjectName(QStringLiteral("labLogs"));
        labLogs->setAttribute(Qt::WA_TransparentForMouseEvents);
        labLogs->setStyleSheet(QStringLiteral("QLabel { background: rgba(255,255,255,220); border: 1px solid #808080; "
                                              "padding: 2px; }"));
    }
    labLogs->setText(lines.join(QLatin1Char('\n')));
    // The size has to be fitted to the new text before the box is placed, as its width decides the
    // left edge. In a view 600 pixels wide, a box of 150 goes to x = 446; one wider than the view
    // starts at 0, so the beginnings of its lines stay readable.
    labLogs->adjustSize();
    const int right = ImgViewGraph->viewport()->width() - 4;
    labLogs->move(std::max(0, right - labLogs->width()), 4);
    labLogs->show();
    labLogs->raise();
}

QString TfrmGraph::LogsReadOut() const { return labLogs != nullptr && labLogs->isVisible() ? labLogs->text() : QString(); }

}  // namespace velomar

namespace velomar {

// Error values can be chosen as soon as the main log or one of the others carries errors; one log
// is enough.
bool TfrmGraph::HasErrors() const {
    if (Settings.Errors != nullptr) return true;
    if (Logs == nullptr) return false;
    for (const TShownLog& log : Logs->Others) {
        if (log.Settings.Errors != nullptr) return true;
    }
    return false;
}

// Brings the submenu and the chosen kind into line with the logs. The submenu is built once and
// afterwards only taken out of pmGraph and put back, so its actions and connections last.
// CreateGraphMenu must have run before.
void TfrmGraph::UpdateErrorMenu() {
    const bool errors = HasErrors();
    if (errors && mnuAbweichung == nullptr) {
        mnuAbweichung = new QMenu(QStringLiteral("Abweichung"), pmGraph);
        mnuAbweichung->setObjectName(QStringLiteral("mnuAbweichung"));
        for (TValueKind kind : kErrorKinds) {
            QAction* action = mnuAbweichung->addAction(UiText(std::string(ValueKindText(kind).Caption)));
            // The kind's number becomes part of the name, by which the loop further down finds the
            // entry to check. Both places must build the name in the same way.
            action->setObjectName(QStringLiteral("acAbweichung%1").arg(kind));
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this, kind] { SetErrorKind(kind); });
        }
    }
    if (mnuAbweichung != nullptr) {
        const bool inMenu = pmGraph->actions().contains(mnuAbweichung->menuAction());
        if (errors && !inMenu) pmGraph->addMenu(mnuAbweichung);
        if (!errors && inMenu) pmGraph->removeAction(mnuAbweichung->menuAction());
        // setChecked does not raise triggered, so setting the marks does not call SetErrorKind
        // again.
        for (QAction* action : mnuAbweichung->actions())
            action->setChecked(action->objectName() == QStringLiteral("acAbweichung%1").arg(errorKind_));
    }
    if (!errors && errorKind_ != vk::None) {
        // The errors are gone: the value of the radio buttons again.
        errorKind_ = vk::None;
        // The signals are blocked while the button is restored, so its handlers do not run in the
        // middle of the change. Unlike SetErrorKind, this path neither rebuilds nor redraws.
        for (QRadioButton* radio : panLeft->findChildren<QRadioButton*>()) radio->blockSignals(true);
        CheckKinds(radioKindBeforeError_, vk::None);
        for (QRadioButton* radio : panLeft->findChildren<QRadioButton*>()) radio->blockSignals(false);
    }
}

// Switches the y axis to an error kind, or with vk::None back to the radio buttons' value. Another
// kind is ignored.
void TfrmGraph::SetErrorKind(TValueKind kind) {
    if (kind != vk::None && !IsErrorKind(kind)) return;
    // The radio buttons' kind is noted only on the way from a normal value to an error. On a
    // change from one error to another no button is checked, and reading them then would lose the
    // kind to return to.
    if (kind != vk::None && errorKind_ == vk::None) radioKindBeforeError_ = CheckedYKind();
    errorKind_ = kind;
    for (QRadioButton* radio : panLeft->findChildren<QRadioButton*>()) radio->blockSignals(true);
    if (kind != vk::None) {
        for (QRadioButton* radio : panLeft->findChildren<QRadioButton*>()) {
            // An exclusive button that is checked cannot be unchecked by itself, so the
            // exclusiveness is lifted for that moment and then restored.
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
        }
    } else {
        CheckKinds(radioKindBeforeError_, vk::None);
    }
    for (QRadioButton* radio : panLeft->findChildren<QRadioButton*>()) radio->blockSignals(false);
    // The new kind has another range of values, so the graph is rebuilt before it is drawn.
    Rebuild();
    Redraw();
}

}  // namespace velomar
