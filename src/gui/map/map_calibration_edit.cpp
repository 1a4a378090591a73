// The map window's editing of the calibration: its mode (the button beside the
// zoom slider), the mouse calibration within it (a left drag moves the track, a
// double click sets the anchor, a right drag stretches about it), the steps
// that undo and redo it, and what the map says about the track's place on the
// picture.
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include "map/map_pictures.h"
#include "map/map_view.h"
#include "map/map_window.h"
#include "map/track_fit.h"
#include "platform/dialog_service.h"

namespace velomar {

namespace {

// Below the zoom group in the panel left of the view.
constexpr QRect kEditButtonPlace{3, 238, 36, 32};
const QColor kNoticeGround(255, 244, 190);

}  // namespace

// Panel4 and ImgViewMap have to exist before this runs: the button is a child of the one, and the
// other's own dragging is switched on at the end.
void TfrmMap::CreateCalibrationControls() {
    tbEditCalibration = new QToolButton(Panel4);
    tbEditCalibration->setObjectName(QStringLiteral("tbEditCalibration"));
    tbEditCalibration->setGeometry(kEditButtonPlace);
    tbEditCalibration->setCheckable(true);
    tbEditCalibration->setAutoRaise(false);
    tbEditCalibration->setIcon(QPixmap::fromImage(CalibrationPicture()));
    tbEditCalibration->setIconSize(QSize(25, 25));
    tbEditCalibration->setToolTip(
        QStringLiteral("Kalibrierung bearbeiten: den Track auf der Karte verschieben (linke Maustaste), einen "
                       "Ankerpunkt setzen (Doppelklick) und um ihn strecken (rechte Maustaste)"));
    // clicked comes from the user's clicks and not from setChecked, so SetEditCalibration can set
    // the button without calling itself again.
    connect(tbEditCalibration, &QToolButton::clicked, this, [this](bool checked) { SetEditCalibration(checked); });

    panNotice = new QFrame(this);
    panNotice->setObjectName(QStringLiteral("panNotice"));
    panNotice->setFrameStyle(QFrame::Box | QFrame::Plain);
    panNotice->setAutoFillBackground(true);
    QPalette ground = panNotice->palette();
    ground.setColor(QPalette::Window, kNoticeGround);
    ground.setColor(QPalette::WindowText, Qt::black);
    panNotice->setPalette(ground);
    auto* layout = new QHBoxLayout(panNotice);
    layout->setContentsMargins(6, 2, 2, 2);
    labNotice = new QLabel(panNotice);
    labNotice->setObjectName(QStringLiteral("labNotice"));
    // With its width hint ignored, a long picture name cannot force the notice wide;
    // UpdatePlacement puts the full text into the tooltip.
    labNotice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pbWithoutPicture = new QPushButton(QStringLiteral("Ohne Karte anzeigen"), panNotice);
    pbWithoutPicture->setObjectName(QStringLiteral("pbWithoutPicture"));
    tbCloseNotice = new QToolButton(panNotice);
    tbCloseNotice->setObjectName(QStringLiteral("tbCloseNotice"));
    tbCloseNotice->setText(QStringLiteral("\u00d7"));
    tbCloseNotice->setAutoRaise(true);
    tbCloseNotice->setToolTip(QStringLiteral("Hinweis schlie\u00dfen"));
    layout->addWidget(labNotice, 1);
    layout->addWidget(pbWithoutPicture);
    layout->addWidget(tbCloseNotice);
    panNotice->hide();
    // If QueryClose refuses inside ClosePicture, the picture and the notice both stay.
    connect(pbWithoutPicture, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ClosePicture(); }); });
    // Hides just the frame. The status text about the track remains, and a later
    // UpdatePlacement(true) can show the notice again.
    connect(tbCloseNotice, &QToolButton::clicked, panNotice, &QWidget::hide);

    ImgViewMap->SetDragScrolls(true);
}

// --- The mode -------------------------------------------------------------

void TfrmMap::SetEditCalibration(bool on) {
    // Done before the early return, so the button follows even when the mode itself does not
    // change.
    tbEditCalibration->setChecked(on);
    if (on == editCalibration_) return;
    // A drag under way ends as one step.
    if (!on && (Panning || Scaling)) ImgViewMapMouseUp();
    // ImgViewMapMouseMove tests Panning and Scaling but not the mode, so a drag left open above
    // would go on moving the track after the mode is off.
    editCalibration_ = on;
    // The view's own scrolling and the mouse calibration exclude each other; otherwise one left
    // drag would do both.
    ImgViewMap->SetDragScrolls(!on);
    CalibrationStateTold();
}

void TfrmMap::CalibrationStateTold() { emit CalibrationStateChanged(); }

// --- Steps ----------------------------------------------------------------

void TfrmMap::StartHistory() {
    // Calibration and PictureCalibrated must already hold the loaded state, because CurrentStep()
    // is what the history starts from.
    history_.Reset(CurrentStep());
    dragStart_ = CurrentStep();
    CalibrationStateTold();
}

void TfrmMap::RecordStep() {
    // Takes the state as it stands, so callers have to set Calibration and PictureCalibrated
    // first.
    history_.Push(CurrentStep());
    // Dragging sets the flag to true without asking; here the history has the last word.
    CalibrationChanged = history_.Unsaved();
    // False: an edit may hide the notice but does not bring it up.
    UpdatePlacement(false);
    CalibrationStateTold();
}

void TfrmMap::GoToStep(const TCalibrationStep& step) {
    Calibration = step.Calibration;
    // Placed travels with the calibration, so undoing the first edit of an uncalibrated picture
    // also brings back its "nicht verortet" status.
    PictureCalibrated = step.Placed;
    // Asked of the history after it has moved, which the callers do while forming the argument.
    // Nothing is pushed here.
    CalibrationChanged = history_.Unsaved();
    Redraw();
    UpdatePlacement(false);
    CalibrationStateTold();
}

void TfrmMap::UndoCalibration() {
    // A running drag is closed as a step first, so undo takes back that drag. Otherwise the next
    // mouse move would go on changing the restored calibration.
    if (Panning || Scaling) ImgViewMapMouseUp();
    // Asked after the drag has been recorded, since that may be the first step there is to undo.
    if (CanUndoCalibration()) GoToStep(history_.Undo());
}

void TfrmMap::RedoCalibration() {
    if (Panning || Scaling) ImgViewMapMouseUp();
    if (CanRedoCalibration()) GoToStep(history_.Redo());
}

void TfrmMap::ResetCalibration() {
    if (Panning || Scaling) ImgViewMapMouseUp();
    if (history_.AtLoaded()) return;
    // The reset is pushed as a step of its own instead of clearing the history, so it can be
    // undone too.
    history_.Push(history_.Loaded());
    GoToStep(history_.Current());
}

void TfrmMap::TakeCalibration(const TMapCalibration& calibration) {
    Calibration = calibration;
    PictureCalibrated = true;
    RecordStep();
}

bool TfrmMap::ClosePicture() {
    if (!HasPicture()) return true;
    // Comes before anything is cleared: on a refusal the picture, its calibration and the unsaved
    // flag are unchanged.
    if (!QueryClose()) return false;
    picture_ = QImage();
    PictureFileName.clear();
    CalibrationChanged = false;
    PictureCalibrated = false;
    georefToldFor_.clear();
    panNotice->hide();
    LayoutControls();
    // Without the picture the track is fitted in its true shape.
    Rebuild();
    Redraw();
    CalibrationStateTold();
    return true;
}

// --- The track's place ----------------------------------------------------

bool TfrmMap::NoticeVisible() const { return !panNotice->isHidden(); }

void TfrmMap::SetStatusText(const QString& text) {
    // UpdatePlacement runs after each recorded step, so an unchanged text must not raise the
    // signal again.
    if (text == statusText_) return;
    statusText_ = text;
    emit StatusTextChanged(text);
}

void TfrmMap::UpdatePlacement(bool offer) {
    QString text;
    bool beside = false;
    const TGPSPosList* first = HasTrack() ? Tracks->Get(0) : nullptr;
    if (HasPicture() && !HasTiles() && first != nullptr && first->Count() > 0) {
        // Tested first, because without a calibration the track is merely fitted in and comparing
        // its box with the picture would say nothing about its place.
        if (!PictureCalibrated) {
            text = QStringLiteral("Karte ohne Kalibrierung: Track eingepasst, nicht verortet");
        } else if (BoxBesidePicture(Calibration, SurfaceHeight(), picture_.width(), picture_.height(), LonMin, LonMax,
                                    LatMin, LatMax)) {
            beside = true;
            text = QStringLiteral("Track au\u00dferhalb der Karte");
        }
    }
    // Showing needs offer, hiding does not. With the track beside the picture and offer false
    // neither branch runs, so a visible notice stays and a closed one stays closed.
    if (offer && beside) {
        labNotice->setText(QStringLiteral("Der Track liegt ganz au\u00dferhalb der Karte \u201e%1\u201c.")
                               .arg(QFileInfo(PictureFileName).fileName()));
        labNotice->setToolTip(labNotice->text());
        panNotice->show();
        panNotice->raise();
        LayoutControls();
    } else if (!beside) {
        panNotice->hide();
    }
    SetStatusText(text);
}

// --- Mouse calibration ----------------------------------------------------

void TfrmMap::ImgViewMapMouseDown(Qt::MouseButton button, Qt::MouseButtons held, int x, int y, bool) {
    // Point picking takes the left press before the mode is looked at, so it works in and out of
    // the mode and starts no drag.
    if (OnPickPoint && button == Qt::LeftButton) {
        OnPickPoint(x, y);
        return;
    }
    // Outside the mode the view moves itself (TMapView::SetDragScrolls).
    if (!editCalibration_ || !HasTrack()) return;
    // A second button pressed during a drag keeps the first start, so moving and then stretching
    // without letting go is one step.
    if (!Panning && !Scaling) dragStart_ = CurrentStep();
    // The right button is tested first: with both held, the drag stretches.
    if (held & Qt::RightButton) {
        Panning = false;
        Scaling = true;
        DragX = x;
        DragY = y;
        scaleDrag_.AnchorLon = AnchorLon;
        scaleDrag_.AnchorLat = AnchorLat;
        scaleDrag_.PointerX = x;
        scaleDrag_.PointerY = y;
        // Fixes which place on the map was under the pointer at the press, by the calibration of
        // that moment; ScaleStep gets it together with the anchor.
        const TPointD grab = PixelToGeo(x, y);
        scaleDrag_.GrabLon = grab.X;
        scaleDrag_.GrabLat = grab.Y;
    } else if (held & Qt::LeftButton) {
        Scaling = false;
        Panning = true;
        DragX = x;
        DragY = y;
    }
}

void TfrmMap::ImgViewMapMouseMove(int x, int y, bool shift) {
    if ((Panning || Scaling) && HasTrack()) {
        const double dx = DragDelta(x, DragX, shift);
        const double dy = DragDelta(y, DragY, shift);
        if (Panning) {
            PanStep(Calibration, dx, dy);
        } else {
            ScaleStep(Calibration, SurfaceHeight(), scaleDrag_, dx, dy);
        }
        // Moves the base on, so that the next event adds just its own part: a press at 100 with
        // moves to 110 and 125 hands DragDelta the pairs (110, 100) and (125, 110).
        DragX = x;
        DragY = y;
        Redraw(true);
        CalibrationChanged = true;
        // Provisional: it is set even by a move without effect, and ImgViewMapMouseUp takes it
        // back if the calibration ended where it began.
        PictureCalibrated = true;
    }
    // Kept without a drag as well, because ImgViewMapDblClick gets no coordinates and reads the
    // pointer from here.
    LastMouseX = x;
    LastMouseY = y;
}

void TfrmMap::ImgViewMapMouseUp() {
    // Remembered before the flags are cleared. A release without a drag ends below and records
    // nothing.
    const bool dragged = Panning || Scaling;
    Panning = false;
    Scaling = false;
    if (!dragged) return;
    Redraw();
    // The drag is one step; one that moved nothing is none.
    if (CurrentStep().Calibration == dragStart_.Calibration) PictureCalibrated = dragStart_.Placed;
    // Has to follow the correction of PictureCalibrated, which is part of the step; otherwise a
    // press that moved nothing could mark an uncalibrated picture as placed.
    RecordStep();
}

void TfrmMap::MarkPoints(const std::vector<QPoint>& points) {
    Redraw();
    // Without a valid scene size there is no surface to put the crosses on.
    if (!scene_.Size.isValid()) return;
    for (const QPoint& p : points) scene_.Crosses.push_back({double(p.x()), double(p.y())});
    ImgViewMap->SurfaceChanged();
    ImgViewMap->viewport()->update();
}

void TfrmMap::ImgViewMapDblClick() {
    if (!editCalibration_ || !HasTrack()) return;
    const TPointD anchor = PixelToGeo(LastMouseX, LastMouseY);
    // Kept in degrees, so the anchor holds its place on the map when the calibration changes. It
    // takes effect at the next right press, which copies it into scaleDrag_, and is not itself a
    // step to undo.
    AnchorLon = anchor.X;
    AnchorLat = anchor.Y;
    const TPointD p = GeoToPixel(AnchorLon, AnchorLat);
    if (scene_.Size.isValid()) {
        scene_.Crosses.push_back(p);
        ImgViewMap->SurfaceChanged();
    }
    ImgViewMap->viewport()->update();
}

}  // namespace velomar
