#pragma once
// The map window: the user's map picture with the track drawn onto it by a
// linear calibration, the position marker, zoom, brightness and pen width, the
// mouse calibration (in its mode, with undo), what the map says about the
// track's place, and saving the drawn picture.

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

#include "colour/colour_scale.h"
#include "map/calibration_history.h"
#include "map/map_calibration.h"
#include "map/map_render.h"
#include "map/map_surface.h"
#include "platform/picture_export.h"
#include "platform/saved_file.h"
#include "logs/shown_logs.h"
#include "track/gps.h"

class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace velomar {

class TMapView;
class TTileMapView;
class TTileSource;

class TfrmMap : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMap(QWidget* parent = nullptr);
    ~TfrmMap() override;

    // Controls, named as their objectName.
    TMapView* ImgViewMap = nullptr;
    QFrame* panToolsBottom = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QSlider* GaugeBarDunkeln = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image4 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QSlider* GaugeBarPenWidth = nullptr;
    QFrame* Panel4 = nullptr;
    QFrame* Panel5 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Image5 = nullptr;
    QLabel* Image6 = nullptr;
    QSlider* GaugeBarZoom = nullptr;
    // Beside the zoom slider: the mode in which the mouse changes the calibration.
    QToolButton* tbEditCalibration = nullptr;
    // Over the top of the view: the offer to show a track beside the picture without it.
    QFrame* panNotice = nullptr;
    QLabel* labNotice = nullptr;
    QPushButton* pbWithoutPicture = nullptr;
    QToolButton* tbCloseNotice = nullptr;
    // In place of ImgViewMap while a tile map is the background (map_window_tiles.cpp).
    TTileMapView* TileViewMap = nullptr;

    // Set by the main window; not owned, only read.
    const IColourChoice* ColourWindow = nullptr;
    const TVelomarList* Tracks = nullptr;
    // The logs shown beside the main log (map_logs.cpp); none or empty: the map of one log.
    const TShownLogs* Logs = nullptr;
    // How the tracks are measured (the positions the extent and the colour
    // scale take in, the heights' correction); set by the main window
    // whenever the settings change, taken in by the next Rebuild and Redraw.
    TTrackSettings Settings;

    // The state of the window.
    double LatMin = 0, LatMax = 0, LatRange = 0;
    double LonMin = 0, LonMax = 0, LonRange = 0;
    TMapCalibration Calibration;  // OffLaenge, OffBreite, ScaleX, ScaleY
    double AnchorLon = 0, AnchorLat = 0;
    int LastMouseX = 0, LastMouseY = 0;
    bool Panning = false;
    bool Scaling = false;
    int DragX = 0, DragY = 0;
    QString PictureFileName;  // empty while no picture is loaded
    // The calibration differs from what its file holds (the calibration the
    // picture was loaded with, or the one saved last): the question when the
    // picture is replaced or the program ends.
    bool CalibrationChanged = false;
    int SelectedIndex = 0;
    bool ZoomDetails = false;
    // The calibration places the picture (read from a file, set by the mouse or
    // by reference points, or saved), not only fitted to the track.
    bool PictureCalibrated = false;
    // While set, a left click on the map hands its surface pixel here instead
    // of starting a drag (the reference-point dialog).
    std::function<void(int x, int y)> OnPickPoint;

    // Coordinates and surface pixels, with the surface's present height.
    TPointD GeoToPixel(double lon, double lat) const;
    TPointD PixelToGeo(double x, double y) const;
    bool HasTrack() const;

    // Fits the calibration to the tracks and reads the picture's calibration file.
    void Rebuild();
    // Applies the calibration file of PictureName when there is one, and redraws.
    void ReadCalibration(const QString& pictureName);
    // Loads a map picture. A file that does not exist is ignored; a picture
    // that cannot be read throws (EPictureError, EInOutError) and leaves
    // picture, name and calibration as they were.
    void LoadPicture(const QString& fileName);
    // Writes the calibration file; throws EInOutError when it cannot be written.
    void SaveCalibration();
    // Paints the surface anew; Fast draws about 175 segments of the first track
    // (the same step for every track), for mouse drags.
    void Redraw(bool fast = false);
    // False when the user cancelled the question to save a changed calibration.
    bool QueryClose();
    // Puts the marker on position Index of the first track.
    void ShowPosition(int index);

    void DockInto(QWidget* panel);
    void Undock();
    void Zoom100();
    void SetZoomDetails(bool value);
    // Asks for a file name and writes the drawing surface as a 32-bit bitmap
    // (PNG for a name ending in ".png"); what it wrote, nothing when cancelled.
    // The dialog offers first the format *LastPictureFormat names (shared with
    // the graph's picture; null: bitmaps) and changes it to the one chosen.
    std::optional<TSavedFile> SaveTrackPicture();
    TPictureFormat* LastPictureFormat = nullptr;

    // The drawing surface as it stands since the last redraw (what the view
    // shows and the export writes), painted whole: for small surfaces only.
    QImage Surface() const;
    // The size the last redraw gave the surface; not valid before the first.
    QSize CurrentSurfaceSize() const { return scene_.Size; }
    const QImage& MapPicture() const { return picture_; }
    bool HasPicture() const { return !PictureFileName.isEmpty(); }
    int PenWidth() const;
    // The calibration file that belongs to the loaded picture.
    QString CalibrationFile() const;
    // The size the next redraw gives the surface.
    QSize SurfaceSize() const;
    // The height H the calibration refers to: the surface's, or the next redraw's.
    int SurfaceHeight() const;
    // Redraws and marks each of Points (surface pixels) with a cross until the next redraw.
    void MarkPoints(const std::vector<QPoint>& points);

    // ---- Editing the calibration (map_calibration_edit.cpp).
    // Only in this mode do the drags below change the calibration; otherwise a
    // left drag moves the view as the scroll bars do. On while the
    // reference-point window is open.
    bool EditingCalibration() const { return editCalibration_; }
    void SetEditCalibration(bool on);
    // Each drag, reference points taken over and a reset is one step, back to
    // the calibration the picture (or the log) was loaded with.
    bool CanUndoCalibration() const { return history_.CanUndo(); }
    bool CanRedoCalibration() const { return history_.CanRedo(); }
    void UndoCalibration();
    void RedoCalibration();
    // Back to the loaded calibration at once, as one step.
    void ResetCalibration();
    bool CalibrationIsLoaded() const { return history_.AtLoaded(); }
    // A calibration that places the picture, as one step (reference points).
    void TakeCalibration(const TMapCalibration& calibration);
    // Takes the picture away after the question about an unsaved calibration;
    // the track is then fitted in its true shape. False when the user cancelled.
    bool ClosePicture();
    // What the map says about the track's place: beside the picture, or
    // fitted to a picture without calibration; empty otherwise.
    QString StatusText() const { return statusText_; }
    bool NoticeVisible() const;
    // ---- Tile maps (map_window_tiles.cpp). The background is a tile map
    // while a source is set, the picture (kept meanwhile) again without one.
    void SetTileSource(std::shared_ptr<TTileSource> source);
    bool HasTiles() const;
    // The track's extent at the view's zoom (at most kMaxTilePictureSide a
    // side) with its tiles, plus a world file and a ".prj" in EPSG:3857 (and
    // the same as GDAL's "NAME.aux.xml").
    static constexpr int kMaxTilePictureSide = 16000;
    std::optional<TSavedFile> SaveTileTrackPicture(const QString& fileName);

    // Event handlers, callable from tests; X, Y are surface pixels.
    void ImgViewMapMouseDown(Qt::MouseButton button, Qt::MouseButtons held, int x, int y, bool shift);
    void ImgViewMapMouseMove(int x, int y, bool shift);
    void ImgViewMapMouseUp();
    void ImgViewMapDblClick();
    void GaugeBarZoomMouseDown(Qt::MouseButton button);
    void GaugeBarZoomMouseUp();
    // The wheel over the map at view point ViewPos: zooms about that point, the zoom slider following.
    void ImgViewMapWheel(QPoint viewPos, int angleDelta);

signals:
    // The mode, the steps that can be undone or redone, the picture, or whether
    // the calibration is unsaved changed.
    void CalibrationStateChanged();
    void StatusTextChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    // The size rule of the view and the two panels; hides the view when the window is too low.
    void LayoutControls();
    void GaugeBarZoomChange(int position);
    void TrackBarDunkelnChange(int position);
    void TrackBarPenWidthChange(int position);
    void UpdateBrightness();
    void ApplyZoomDetails();
    void CreateCalibrationControls();
    TCalibrationStep CurrentStep() const { return {Calibration, PictureCalibrated}; }
    // Sets the calibration of Step, redraws, and tells who listens.
    void GoToStep(const TCalibrationStep& step);
    // Records the present calibration as a step, after a change.
    void RecordStep();
    // The calibration was just fitted or loaded: editing starts anew from it.
    void StartHistory();
    void CalibrationStateTold();
    // The track's place on the picture into the status; Offer shows the notice
    // when the track lies beside the picture (after a log or a picture was loaded).
    void UpdatePlacement(bool offer);
    void SetStatusText(const QString& text);
    void CreateTileView();
    void RedrawTiles();
    void ShowTilePosition(int index);
    // map_logs.cpp: the logs beside the main log drawn under it, their markers
    // at the cursor's moment and the legend over the view.
    void AddOtherLogs(TTrackDrawing& drawing, const ITrackProjection& projection);
    // The track's box takes in the valid positions of the other shown logs.
    void ExtendBoxForLogs();
    void PlaceLogMarkers(int index);
    void PaintLogsOverlay(QPainter& painter, bool tiles);
    struct TLogMarker {
        double Lon, Lat;
        TColor32 Colour;
    };
    std::vector<TLogMarker> logMarkers_;

public:
    // The markers of the other logs at the moment of the main log's selected position.
    std::size_t LogMarkerCount() const { return logMarkers_.size(); }

private:
    TTrackColour colours_{TColourAlpha::Opaque};
    QImage picture_;  // MapPicture: the loaded picture, opaque ARGB32; the one full-size picture
    TBrightness brightness_;
    // What the surface holds since the last redraw; the view paints the parts it shows.
    TMapScene scene_;
    TScaleDrag scaleDrag_;  // anchor, grabbed point and pointer of a scale drag
    int wheelRest_ = 0;     // wheel turn not yet worth a slider step
    QString georefToldFor_;  // the picture whose other calibration file was already reported
    bool editCalibration_ = false;
    TCalibrationHistory history_;
    TCalibrationStep dragStart_;  // the calibration when the present drag began
    QString statusText_;
    bool fitTiles_ = false;  // the tile map fits the tracks at the next redraw
};

}  // namespace velomar
