// The map window over a tile map: the tile view in place of the picture's
// view, the track and the marker handed to it, and the track picture saved
// with its tiles and the files that place it in Web Mercator.
#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>

#include "map/map_pictures.h"
#include "map/map_view.h"
#include "map/map_window.h"
#include "map/mercator_world_file.h"
#include "map/tile_map_view.h"
#include "map/world_file.h"
#include "platform/bmp_writer.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/picture_export.h"
#include "platform/replace_file.h"
#include "platform/ui_text.h"
#include "tiles/tile_loader.h"
#include "tiles/tile_source.h"

namespace velomar {

namespace {

constexpr std::string_view kTooLarge =
    "Das Bild ist zu gro\xDF f\xFCr den Arbeitsspeicher; als Bitmap (.bmp) l\xE4sst es sich speichern";
// Around the track in the saved picture, in pixels.
constexpr int kExportMargin = 16;
// How long the tiles of one strip of the saved picture are waited for.
constexpr int kStripWaitMs = 30000;

void WriteBeside(const std::string& name, std::string_view text) {
    const int err = ReplaceFile(name, [text](int fd) { return WriteAllBytes(fd, text.data(), text.size()); });
    if (err != 0) throw EInOutError(FormatMessage(msg::CannotWrite, FileNameToCp1252(name)), err);
}

}  // namespace

void TfrmMap::CreateTileView() {
    TileViewMap = new TTileMapView(this);
    TileViewMap->setObjectName(QStringLiteral("TileViewMap"));
    TileViewMap->SetMarkerPicture(HandMarker());
    TileViewMap->hide();
}

bool TfrmMap::HasTiles() const { return TileViewMap != nullptr && TileViewMap->Loader() != nullptr; }

void TfrmMap::SetTileSource(std::shared_ptr<TTileSource> source) {
    const bool tiles = source != nullptr;
    TileViewMap->SetSource(std::move(source));
    fitTiles_ = true;
    // The zoom slider and the mouse calibration belong to the picture.
    Panel4->setEnabled(!tiles);
    if (tiles) SetEditCalibration(false);
    Panning = false;
    Scaling = false;
    // What the map says about the track's place on the picture goes with the picture.
    UpdatePlacement(false);
    CalibrationStateTold();
    LayoutControls();
    Redraw();
}

void TfrmMap::RedrawTiles() {
    try {
        TileViewMap->SetBrightness(brightness_);
        TileViewMap->SetPenWidth(PenWidth());
        TTrackDrawing drawing;
        if (HasTrack()) {
            colours_.Tracks = Tracks;
            colours_.Settings = Settings;
            colours_.ColourWindow = ColourWindow;
            TTrackScene tracks;
            tracks.Tracks = Tracks;
            tracks.PenWidth = PenWidth();
            tracks.Colours = &colours_;
            drawing = ProjectTracks(tracks, TMercatorProjection(TTileMapView::kTrackWorld));
            AddOtherLogs(drawing, TMercatorProjection(TTileMapView::kTrackWorld));
        }
        TileViewMap->SetTrack(std::move(drawing));
        if (fitTiles_) {
            TileViewMap->Fit();
            fitTiles_ = false;
        }
        if (HasTrack()) ShowTilePosition(SelectedIndex);
    } catch (...) {
        // What was drawn so far stays.
    }
    TileViewMap->update();
}

void TfrmMap::ShowTilePosition(int index) {
    try {
        if (!HasTrack()) return;
        const TGPSPos* pos = Tracks->Get(0)->Get(index);
        if (pos == nullptr) return;
        SelectedIndex = index;
        TileViewMap->SetMarker(pos->Lon, pos->Lat);
        PlaceLogMarkers(index);
    } catch (...) {
    }
}

std::optional<TSavedFile> TfrmMap::SaveTileTrackPicture(const QString& fileName) {
    TTileMapView& view = *TileViewMap;
    // The track's extent, or the view without a track.
    double zoom = view.Zoom();
    TWorldPoint from = view.TopLeft();
    TWorldPoint to = view.ToWorld(QPointF(view.width(), view.height()));
    if (HasTrack()) {
        RedrawTiles();
        from = {1e300, 1e300};
        to = {-1e300, -1e300};
        for (int t = 0; t < Tracks->Count(); ++t) {
            const TGPSPosList* track = Tracks->Get(t);
            for (int i = 0; track != nullptr && i < track->Count(); ++i) {
                const TGPSPos* pos = track->Get(i);
                if (!pos->IsValid()) continue;
                const TWorldPoint w = LonLatToWorld(pos->Lon, pos->Lat);
                from = {std::min(from.X, w.X), std::min(from.Y, w.Y)};
                to = {std::max(to.X, w.X), std::max(to.Y, w.Y)};
            }
        }
        if (from.X > to.X) {
            from = view.TopLeft();
            to = view.ToWorld(QPointF(view.width(), view.height()));
        }
    }
    // A level lower while the picture would be too large.
    const auto sideAt = [&](double z) {
        const double world = WorldPixels(z);
        return std::max((to.X - from.X) * world, (to.Y - from.Y) * world) + 2 * kExportMargin;
    };
    while (sideAt(zoom) > kMaxTilePictureSide && zoom > 0) zoom = std::max(0.0, zoom - 1);
    const double world = WorldPixels(zoom);
    // Whole pixels of the level, so that the tiles fall on whole pixels too.
    const double left = std::floor(from.X * world) - kExportMargin;
    const double top = std::floor(from.Y * world) - kExportMargin;
    const QSize size(std::min<int>(kMaxTilePictureSide, int(std::ceil(to.X * world - left)) + kExportMargin + 1),
                     std::min<int>(kMaxTilePictureSide, int(std::ceil(to.Y * world - top)) + kExportMargin + 1));
    const TWorldPoint corner{left / world, top / world};

    // Each strip's tiles are fetched and waited for, then painted; the view,
    // repainted meanwhile as tiles arrive, does not take the loader from them.
    struct THold {
        TTileMapView& View;
        explicit THold(TTileMapView& view) : View(view) { View.HoldWants(true); }
        ~THold() {
            View.HoldWants(false);
            View.update();  // the view asks for its own tiles again
        }
    } hold(view);
    const auto paint = [&](QImage& strip, int stripTop, int rows) {
        const TWorldPoint at{corner.X, corner.Y + stripTop / world};
        if (strip.size() != QSize(size.width(), rows) || strip.format() != QImage::Format_ARGB32)
            strip = QImage(size.width(), rows, QImage::Format_ARGB32);
        if (strip.isNull()) return;
        view.Render(strip, zoom, at, true);
        view.Loader()->WaitIdle(kStripWaitMs);
        view.Render(strip, zoom, at, false);
    };
    if (IsPngName(fileName)) {
        QImage whole(size, QImage::Format_ARGB32);
        if (whole.isNull()) throw EInOutError(std::string(kTooLarge), ENOMEM);
        constexpr int kRows = 256;
        for (int y = 0; y < size.height(); y += kRows) {
            const int rows = std::min(kRows, size.height() - y);
            QImage strip;
            paint(strip, y, rows);
            for (int r = 0; r < rows && !strip.isNull(); ++r)
                std::copy_n(strip.constScanLine(r), strip.bytesPerLine(), whole.scanLine(y + r));
        }
        SavePicture(whole, fileName);
    } else {
        SaveBitmap32Strips(size, fileName, paint);
    }
    const std::string name = FileNameBytes(fileName);
    WriteBeside(WorldFileNameFor(name), MercatorWorldFileText(zoom, corner));
    WriteBeside(PrjFileNameFor(name), MercatorPrjText());
    WriteBeside(name + ".aux.xml", MercatorAuxXmlText());
    if (LastPictureFormat != nullptr) *LastPictureFormat = PictureFormatOf(fileName);
    return TSavedFile{fileName, PictureSizeText(size)};
}

}  // namespace velomar
