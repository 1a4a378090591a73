#pragma once
// The profile graph: one value of every position (height, speed, satellites in
// use or in view, HDOP, the mean SNR of the satellites in use, the satellites
// in use per system) over the point number, the time or the distance, coloured
// by the colour window's scale, with a blue cursor cross that selects a position,
// ten read-out labels for it, stretching with the right mouse button, and saving
// the picture as a bitmap file. Docked into a panel of the main window.
//
// A right click (without dragging) into the graph, or on the bar of the x
// axes, opens a menu: what the time axis counts (the time since the first
// position, or the time of day in UTC or local) and how large "Profil-Grafik
// speichern..." writes the picture. The pictures are drawn at the screen's
// device pixel ratio, in the graph's pixels as before (the menu and the saved
// picture: graph_menu.cpp).

#include <QAbstractScrollArea>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "colour/colour_scale.h"
#include "graph/axis_labels.h"
#include "graph/graph_scale.h"
#include "graph/point_links.h"
#include "platform/dialog_service.h"
#include "platform/picture_export.h"
#include "platform/saved_file.h"
#include "platform/time_zone.h"
#include "logs/shown_logs.h"
#include "track/gps.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QRadioButton;

namespace velomar {

// Raised with the index (in the first track) of the position under the cursor.
using TPositionChangedEvent = std::function<void(std::int32_t index)>;

// The scrollable picture: the main picture with the axis layer over it (kept
// between cursor moves) and the cursor layer over both, at scale 1 from the
// top-left corner. Mouse events reach the graph in picture coordinates.
class TGraphImageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TGraphImageView(QWidget* parent = nullptr);

    // Sets the picture's size and what it shows; keeps the horizontal scroll position where it can.
    void SetPicture(const QImage* base, const QImage* cursorLayer);
    QPoint ScrollOffset() const;
    // Picture coordinates of a point of the viewport.
    QPoint ToPicture(QPoint viewportPoint) const { return viewportPoint + ScrollOffset(); }
    void UpdateScrollBars();
    // Between the two, changes to the picture or the scroll position paint nothing.
    void BeginUpdate() { holdUpdates_ = true; }
    void EndUpdate() { holdUpdates_ = false; }

    std::function<void(QMouseEvent*, QPoint picturePos)> OnMouseDown;
    std::function<void(QMouseEvent*, QPoint picturePos)> OnMouseMove;
    std::function<void(QMouseEvent*, QPoint picturePos)> OnMouseUp;
    // True when the graph took the key; otherwise the view scrolls as usual.
    std::function<bool(QKeyEvent*)> OnKeyDown;
    // The wheel turned with Ctrl held, over picture point PicturePos.
    std::function<void(QWheelEvent*, QPoint picturePos)> OnCtrlWheel;
    // The menu key: the graph's menu at GlobalPos.
    std::function<void(QPoint globalPos)> OnMenuKey;
    // Before each paint, with the view's device pixel ratio.
    std::function<void(double ratio)> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    const QImage* base_ = nullptr;
    const QImage* cursorLayer_ = nullptr;
    bool holdUpdates_ = false;
};

class TfrmGraph : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGraph(QWidget* parent = nullptr);
    ~TfrmGraph() override;

    // Set by the main window right after creating the window; only read here.
    const TVelomarList* Tracks = nullptr;
    const IColourChoice* ColourWindow = nullptr;
    // The logs shown beside the main log (graph_logs.cpp); none or empty: the graph of one log.
    const TShownLogs* Logs = nullptr;
    // How the tracks are measured and the top of the HDOP profile; set by the
    // main window whenever the settings change, taken in by the next Rebuild,
    // Redraw and cursor move.
    TTrackSettings Settings;
    TPositionChangedEvent OnPositionChanged;
    // Where local times come from; the system's rules unless a caller puts its own in place (not owned).
    const ITimeZone* TimeZone = &SystemTimeZone();

    // Borderless in Panel, filling it, shown.
    void DockInto(QWidget* panel);
    // The least height of the window that shows a graph above the read-out: a
    // picture kMinPictureHeight high (its axis texts and some 25 pixels of the
    // curve between them) over the scroll bar.
    static constexpr int kMinPictureHeight = 40;
    int UsableHeight() const;
    // Hidden and out of its panel again.
    void Undock();

    // Kinds from the radio buttons, extremes, plot area and scales; undoes a stretch.
    void Rebuild();
    // Scales from the plot area and the extremes.
    void ComputeScales();
    // Draws curves, axes and the cursor from the current state; one repaint at the end.
    void Redraw();
    void DrawAxes();

    TValuePoint PixelToValue(double x, double y) const { return velomar::PixelToValue(scale_, x, y); }
    double ValueAtRow(double y) const { return velomar::ValueAtRow(scale_, y); }
    TValuePoint ValueToPixel(double xValue, double yValue) const {
        return velomar::ValueToPixel(scale_, xValue, yValue, pictureSize_.height());
    }
    int IndexAt(double x) const { return Links.NearestIndex(x); }
    // The first track's position at IndexAt(X), or null.
    const TGPSPos* PositionAt(double x) const;

    // Moves the cursor to picture point (X, Y) and shows the position under it.
    void SetCursor(double x, double y);
    void DrawCursor();

    // Asks for a file name and writes the picture with the cursor as a 32-bit
    // bitmap, or as PNG for a name ending in ".png", at PictureScale times the
    // picture on the screen (its device pixels); what it wrote, or nothing
    // when the dialog was cancelled. The dialog offers first the format
    // *LastPictureFormat names and changes it to the one chosen. Write errors
    // reach the caller.
    std::optional<TSavedFile> SaveProfilePicture();
    // Shared with the map's picture; null: bitmaps first. Not owned.
    TPictureFormat* LastPictureFormat = nullptr;

    // What the time axis counts (the menu's "Zeitachse"); a change redraws.
    TTimeAxis TimeAxis() const { return timeAxis_; }
    void SetTimeAxis(TTimeAxis axis);
    // How many times the picture on the screen a saved picture is (1 to kMaxPictureScale).
    static constexpr int kMaxPictureScale = 3;
    int PictureScale() const { return pictureScale_; }
    void SetPictureScale(int scale);
    // The menu of a right click into the graph, shown at GlobalPos.
    void ShowGraphMenu(QPoint globalPos);

    // Handlers of ImgViewGraph, in picture coordinates.
    void ImgViewGraphMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void ImgViewGraphMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
    void ImgViewGraphMouseUp(Qt::MouseButton button);
    // Moves the cursor to picture column X as the keys move it: the view
    // scrolls to it, the read-out and the other views follow.
    void MoveCursorTo(double x);
    // Keys on ImgViewGraph: Left/Right one position (ten with Shift), Home/End
    // the first and last, PageUp/PageDown a view's width; the cursor moves as
    // by the mouse, so the map and the sky view follow. False for other keys.
    bool ImgViewGraphKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // MoveCursorTo the column of position Index of the first track; false
    // when the graph shows no such position.
    bool MoveCursorToPosition(int index);
    // Ctrl and the wheel: the x axis stretches about picture column X, which
    // stays at view column ViewX; the cursor stays on its position.
    void ImgViewGraphCtrlWheel(int angleDelta, int x, int viewX);

    // The value kind and x axis the radio buttons choose, and choosing them.
    TValueKind CheckedYKind() const;
    TValueKind CheckedXKind() const;
    // Kinds that have no radio button are left as they are.
    void CheckKinds(TValueKind yKind, TValueKind xKind);

    void rbHoehenClick();
    void rbXMesspunkteClick();

    // ---- Several logs (graph_logs.cpp).
    bool ShowsOtherLogs() const;
    // The moment (s on the main log's UTC axis) picture column X stands for.
    double CursorMoment(double x) const;
    // The lines of the read-out of the other logs, as shown; empty without them.
    QString LogsReadOut() const;
    QLabel* labLogs = nullptr;  // created with the first other log
    // The errors against the reference as the graph's value (its menu's
    // "Abweichung", there while a log has errors); vk::None: the radio buttons' value.
    void SetErrorKind(TValueKind kind);
    TValueKind ErrorKind() const { return errorKind_; }
    QMenu* mnuAbweichung = nullptr;

    // Counts the drawings: a view that follows the graph's x axis knows by it
    // when the axis, the stretch or the points may have changed.
    std::uint64_t DrawCount() const { return drawCount_; }

    // State, for the main window and tests.
    const TGraphScale& Scale() const { return scale_; }
    TValueKind YKind() const { return scale_.YKind; }
    TValueKind XKind() const { return scale_.XKind; }
    double CursorX() const { return cursorX_; }
    double CursorY() const { return cursorY_; }
    const TGPSPos* CurrentPos() const { return currentPos_; }
    bool Zooming() const { return zooming_; }
    // The pictures in device pixels (PixelRatio() a graph pixel); PictureSize() in graph pixels.
    const QImage& MainPicture() const { return main_; }
    const QImage& AxisLayer() const { return axisLayer_; }
    const QImage& CursorLayer() const { return cursorLayer_; }
    QSize PictureSize() const { return pictureSize_; }
    double PixelRatio() const { return ratio_; }
    // The axis texts as drawn now, with their boxes and which of them are shown.
    const TAxisLabelRects& AxisLabels() const { return axisLabels_; }
    // The whole picture as it is saved, at Scale times the screen's device pixels.
    QImage ProfilePicture(int scale = 1) const;

    TMesspunktLinkList Links;
    // The save dialog's settings.
    TFileDialogOptions SaveDialog1;

    // Controls.
    QFrame* panLeft = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* rbHoehen = nullptr;
    QRadioButton* rbSpeed = nullptr;
    QRadioButton* rbSatUse = nullptr;
    QRadioButton* rbSatView = nullptr;
    QRadioButton* rbHDOP = nullptr;
    QRadioButton* rbSNRInUse = nullptr;
    QRadioButton* rbSatSystems = nullptr;
    QFrame* panClient = nullptr;
    TGraphImageView* ImgViewGraph = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QRadioButton* rbXMesspunkte = nullptr;
    QRadioButton* rbXZeit = nullptr;
    QRadioButton* rbXStrecke = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* labHoehe = nullptr;
    QLabel* labSpeed = nullptr;
    QLabel* labSat = nullptr;
    QLabel* labHDOP = nullptr;
    QLabel* labQual = nullptr;
    QLabel* labZeitUTC = nullptr;
    QLabel* labZeitLocal = nullptr;
    QLabel* labDatum = nullptr;
    QLabel* labLaenge = nullptr;
    QLabel* labBreite = nullptr;
    // The graph's menu and its entries.
    QMenu* pmGraph = nullptr;
    QAction* acTimeAxisElapsed = nullptr;
    QAction* acTimeAxisUtc = nullptr;
    QAction* acTimeAxisLocal = nullptr;
    QAction* acPictureScale1 = nullptr;
    QAction* acPictureScale2 = nullptr;
    QAction* acPictureScale3 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Follows the size of the panel it is docked into.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateReadOut();
    void ExtendRangesForLogs();
    void DrawOtherLogs();
    void DrawLogMarkers(double x);
    bool HasErrors() const;
    void UpdateErrorMenu();
    TValueKind errorKind_ = vk::None;
    TValueKind radioKindBeforeError_ = vk::None;
    void CreateGraphMenu();
    TTimeAxisView TimeAxisView() const;
    // The axis texts again where the cursor's texts now take or free their room.
    void UpdateAxisLabels(double x, double y);
    // A Redraw once the events are done, when the view's screen has another ratio.
    void FollowScreenRatio(double ratio);
    void Arrange();
    void FormResize();
    void ShowReadOut();
    bool HasTracks() const { return Tracks != nullptr && Tracks->Count() > 0; }
    int ScrollBarExtent() const;
    // Scrolls so that picture column X is in view.
    void KeepColumnInView(double x);

    TGraphScale scale_;
    TTrackColour colour_{TColourAlpha::Blended};
    QImage main_;
    QImage axisLayer_;
    QImage cursorLayer_;
    QImage base_;  // main picture with the axis layer, for the screen
    QSize pictureSize_;       // of the pictures in graph pixels
    double ratio_ = 1;        // their device pixels a graph pixel
    double screenRatio_ = 1;  // the view's at the last Redraw (ratio_ is less for very wide pictures)
    bool ratioRedrawPending_ = false;
    TAxisLabelRects axisLabels_{};
    // The tracks' median time steps of the last Rebuild, so that a redraw finds the gaps at once.
    std::vector<double> timeSteps_;
    TTimeAxis timeAxis_ = TTimeAxis::Elapsed;
    int pictureScale_ = 1;
    bool rightDragged_ = false;  // the right button moved since it went down

    double cursorX_ = 0;
    double cursorY_ = 0;
    const TGPSPos* currentPos_ = nullptr;
    int lastMouseX_ = 0;
    int lastMouseY_ = 0;
    double dragX_ = 0;
    double dragY_ = 0;
    double grabX_ = 0;
    double grabY_ = 0;
    bool zooming_ = false;
    bool docked_ = false;
    double fitXScale_ = 0;  // the x scale of the last Rebuild: the whole graph in view
    std::uint64_t drawCount_ = 0;
};

}  // namespace velomar
