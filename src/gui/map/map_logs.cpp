// The map's part of several logs: each shown log beside the main log drawn
// under it in its own colour (or by value, on the main log's scale), a marker
// for each at the moment of the main log's selected position, and a legend of
// the logs in the view's upper left corner. Without such logs nothing changes.
#include <QPainter>

#include <algorithm>

#include "colour/colour_scale.h"
#include "map/map_view.h"
#include "map/map_window.h"
#include "map/tile_map_view.h"

namespace velomar {
namespace {

constexpr int kMarkerRadius = 5;

}  // namespace

void TfrmMap::AddOtherLogs(TTrackDrawing& drawing, const ITrackProjection& projection) {
    // Hooked in before the test for active logs and only where no handler is set, so repeated
    // calls change nothing. PaintLogsOverlay tests Logs again at each paint, so the hooks can stay
    // when the logs go.
    if (ImgViewMap != nullptr && !ImgViewMap->OnPaintOverlay)
        ImgViewMap->OnPaintOverlay = [this](QPainter& painter) { PaintLogsOverlay(painter, false); };
    if (TileViewMap != nullptr && !TileViewMap->OnPaintOverlay)
        TileViewMap->OnPaintOverlay = [this](QPainter& painter) { PaintLogsOverlay(painter, true); };
    if (Logs == nullptr || !Logs->Active()) return;
    // The others first: the main log is drawn over them.
    TTrackDrawing others;
    others.PenWidth = drawing.PenWidth;
    for (const TShownLog& log : Logs->Others) {
        if (log.Track == nullptr) continue;
        // Noted before the log's points are added, so it is the index of its first point.
        others.Starts.push_back(others.Points.size());
        TTrackColour byValue(TColourAlpha::Opaque);
        byValue.ColourWindow = ColourWindow;
        byValue.Settings = log.Settings;
        const bool eachByValue = Logs->EachByValue && ColourWindow != nullptr;
        for (int j = 0; j < log.Track->Count(); ++j) {
            const TGPSPos* pos = log.Track->Get(j);
            // An invalid position adds no point, so the valid ones before and after it become
            // neighbours in the drawing.
            if (!pos->IsValid()) continue;
            const TPointD p = projection.Project(pos->Lon, pos->Lat);
            TColor32 c = log.Colour | 0xFF000000u;
            if (eachByValue) {
                // The value is computed with the log's own settings but coloured between the
                // limits of colours_, which do not change from log to log, so equal values look
                // equal.
                const double v = log.Track->Value(ColourWindow->SelectedKind(), j, log.Settings);
                c = ColourWindow->SelectedKind() == vk::SingleColour
                        ? ColourWindow->ColSingle()
                        : ScaleColour(v, colours_.ScaleMin(), colours_.ScaleMid(), colours_.ScaleMax(),
                                      ColourWindow->ColMin(), ColourWindow->ColMid(), ColourWindow->ColMax()) | 0xFF000000u;
            }
            others.Points.push_back({p.X, p.Y, c});
        }
    }
    const std::size_t shift = others.Points.size();
    // The main log's points move behind the others', so its starts move by as many: with 120
    // points before them, starts 0 and 50 become 120 and 170.
    for (std::size_t start : drawing.Starts) others.Starts.push_back(start + shift);
    others.Points.insert(others.Points.end(), drawing.Points.begin(), drawing.Points.end());
    drawing = std::move(others);
}

// Only widens the box, so the four limits must already be set when this is called.
void TfrmMap::ExtendBoxForLogs() {
    if (Logs == nullptr || !Logs->Active()) return;
    for (const TShownLog& log : Logs->Others) {
        if (log.Track == nullptr) continue;
        for (int j = 0; j < log.Track->Count(); ++j) {
            const TGPSPos* pos = log.Track->Get(j);
            if (!pos->IsValid()) continue;
            LatMin = std::min(LatMin, pos->Lat);
            LatMax = std::max(LatMax, pos->Lat);
            LonMin = std::min(LonMin, pos->Lon);
            LonMax = std::max(LonMax, pos->Lon);
        }
    }
}

void TfrmMap::PlaceLogMarkers(int index) {
    // Cleared before any return, so that markers of an earlier position do not linger.
    logMarkers_.clear();
    if (Logs == nullptr || !Logs->Active() || Logs->MainMoments == nullptr) return;
    const double moment = Logs->MainMoments->MomentOf(index);
    for (const TShownLog& log : Logs->Others) {
        // The logs are matched by time, not by index: the main log's index gives a moment, and
        // each other log its position nearest to that. A negative answer means no position and so
        // no marker.
        const int j = log.Moments->Nearest(moment);
        const TGPSPos* pos = j >= 0 ? log.Track->Get(j) : nullptr;
        if (pos == nullptr || !pos->IsValid()) continue;
        // Kept as longitude and latitude, so that each paint converts them afresh for the view as
        // it then stands. Some logs get no marker, so the colour is stored with it.
        logMarkers_.push_back({pos->Lon, pos->Lat, log.Colour});
    }
    if (HasTiles()) TileViewMap->update();
    else ImgViewMap->viewport()->update();
}

void TfrmMap::PaintLogsOverlay(QPainter& painter, bool tiles) {
    if (Logs == nullptr || !Logs->Active()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const TLogMarker& m : logMarkers_) {
        QPointF at;
        if (tiles) {
            at = TileViewMap->ToView(m.Lon, m.Lat);
        } else {
            const TPointD p = GeoToPixel(m.Lon, m.Lat);
            at = QPointF(ImgViewMap->SurfaceToView(std::nearbyint(p.X), std::nearbyint(p.Y)));
        }
        painter.setPen(QPen(QColor(0, 0, 0), 1.5));
        // The alpha is forced to full, as fromRgba would take a zero alpha for invisible.
        painter.setBrush(QColor::fromRgba(m.Colour | 0xFF000000u));
        painter.drawEllipse(at, kMarkerRadius, kMarkerRadius);
    }
    // The legend: the main log first.
    struct TEntry {
        QString Name;
        TColor32 Colour;
        bool ByValue;
    };
    std::vector<TEntry> entries;
    entries.push_back({QString::fromStdString(Logs->MainName) + QStringLiteral(" (Hauptlog, nach Wert)"), Logs->MainColour, true});
    for (const TShownLog& log : Logs->Others) {
        QString name = QString::fromStdString(log.Name);
        if (log.IsReference) name += QStringLiteral(" (Referenz)");
        entries.push_back({name, log.Colour, false});
    }
    painter.setFont(font());
    const QFontMetrics fm(painter.font());
    int width = 0;
    for (const TEntry& e : entries) width = std::max(width, fm.horizontalAdvance(e.Name));
    const int line = fm.height() + 2;
    // The text starts 30 pixels in, after the colour stroke, and has 4 to spare. With a widest
    // name of 100 and a font height of 16, a line takes 18, and two entries make a box of 134 x 42
    // whose rows start at y 9 and 27.
    const QRect box(6, 6, width + 34, line * static_cast<int>(entries.size()) + 6);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(QColor(255, 255, 255, 225));
    painter.drawRect(box);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int y = box.top() + 3 + static_cast<int>(i) * line;
        painter.setPen(QPen(QColor::fromRgba(entries[i].Colour | 0xFF000000u), 3));
        painter.drawLine(box.left() + 6, y + line / 2, box.left() + 24, y + line / 2);
        painter.setPen(QColor(0, 0, 0));
        painter.drawText(QRect(box.left() + 30, y, width + 4, line), Qt::AlignVCenter | Qt::AlignLeft, entries[i].Name);
    }
    painter.restore();
}

}  // namespace velomar
