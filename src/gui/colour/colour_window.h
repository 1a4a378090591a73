#pragma once
// The colour window: a small tool window floating above the main window in which
// the user chooses what the track colours show (height, speed, satellites in use,
// satellites in view, HDOP, the signals of the satellites in use, or one colour
// for everything) and the colours of the
// scale. A strip shows the scale from the minimum on the left to the maximum on
// the right. The graph and the map read the choice whenever they colour a position.

#include <QImage>
#include <QWidget>

#include <functional>

#include "platform/colour32.h"
#include "colour/colour_scale.h"
#include "platform/ui_events.h"
#include "track/gps.h"

class QFrame;
class QLabel;
class QRadioButton;

class QMenu;

namespace velomar {

// A 32-bit bitmap (Format_ARGB32) shown at scale 1 from the top-left corner,
// without its alpha channel.
class TColourPicture : public QWidget {
    Q_OBJECT
public:
    explicit TColourPicture(QWidget* parent = nullptr);

    // Change the bitmap, then call Changed() to show it.
    QImage& Bitmap() { return bitmap_; }
    const QImage& Bitmap() const { return bitmap_; }
    void Changed() { update(); }

    // Raised when the left button is pressed and released over the picture.
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage bitmap_;
    bool pressed_ = false;
};

// The four colours of the window.
enum class TColourSlot { Min, Mid, Max, Single };

class TfrmFarbenType : public QWidget, public IColourChoice {
    Q_OBJECT
public:
    // Owner: the main window, above which the window floats.
    explicit TfrmFarbenType(QWidget* owner = nullptr);
    ~TfrmFarbenType() override;

    // Raised when the user changes the choice or a colour.
    TNotifyEvent OnColoursChanged;
    // Raised with true when the window is shown, with false when it is closed.
    TVisibleChangedEvent OnVisibleChanged;

    // The colour kind of the selected radio button: 1 height, 2 speed,
    // 3 satellites in use, 4 satellites in view, 5 HDOP, 13 mean SNR in use,
    // 14 satellites in use of all systems, 8 one colour.
    TValueKind SelectedKind() const override;
    // The errors against a reference as the colours' value, chosen in the
    // window's menu (a right click) while Available (colour_errors.cpp);
    // vk::None: the radio buttons' value.
    void SetErrorKindsAvailable(bool available);
    void SetErrorKind(TValueKind kind);
    TValueKind ErrorKind() const { return errorKind_; }
    QMenu* pmAbweichung = nullptr;
    TColor32 ColMin() const override { return colMin_; }
    TColor32 ColMid() const override { return colMid_; }
    TColor32 ColMax() const override { return colMax_; }
    TColor32 ColSingle() const override { return colSingle_; }

    // Store the colour and repaint the pictures; no event.
    void SetColMin(TColor32 colour);
    void SetColMid(TColor32 colour);
    void SetColMax(TColor32 colour);
    void SetColSingle(TColor32 colour);

    // Fills the four colour pictures and draws the strip (the scale, or ColSingle in single mode).
    void PaintSamples();

    // The tracks whose values the scale spans and how they are measured, as
    // the graph and the map take them; set by the main window, only read here.
    const TVelomarList* Tracks = nullptr;
    void SetTrackSettings(const TTrackSettings& settings);
    // A log was loaded (or failed to): the values at the scale's ends anew.
    void DataChanged();
    // The values the strip spans for the selected kind: its smallest and
    // largest over all tracks and the middle between them, as the graph and
    // the map colour by. False without positions or with one colour.
    bool ScaleValues(double& min, double& mid, double& max) const;
    // Lets the user choose a new colour for Slot in the colour dialog; a cancelled
    // dialog changes nothing.
    void PickColour(TColourSlot slot);

    // A radio button was selected.
    void rbHDOPClick();
    void imgMinClick() { PickColour(TColourSlot::Min); }
    void imgMidClick() { PickColour(TColourSlot::Mid); }
    void imgMaxClick() { PickColour(TColourSlot::Max); }
    void imgSingleClick() { PickColour(TColourSlot::Single); }

    // Controls.
    QFrame* panLeft = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* rbHoehe = nullptr;
    QRadioButton* rbSpeed = nullptr;
    QRadioButton* rbSatUse = nullptr;
    QRadioButton* rbSatView = nullptr;
    QRadioButton* rbHDOP = nullptr;
    QRadioButton* rbSNRInUse = nullptr;
    QRadioButton* rbSatSystems = nullptr;
    QWidget* Bevel1 = nullptr;
    QRadioButton* rbSingleColor = nullptr;
    QFrame* Panel1 = nullptr;
    TColourPicture* imgSample = nullptr;
    TColourPicture* imgMin = nullptr;
    TColourPicture* imgSingle = nullptr;
    TColourPicture* imgMid = nullptr;
    TColourPicture* imgMax = nullptr;
    // Under the strip: the values at its left end, its middle and its right end
    // (the last with the unit); empty without a log and with one colour.
    QLabel* labScaleMin = nullptr;
    QLabel* labScaleMid = nullptr;
    QLabel* labScaleMax = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    TColor32& Colour(TColourSlot slot);
    void ShowScaleValues();

    TColor32 colMin_ = 0;
    TColor32 colMax_ = 0;
    TColor32 colMid_ = 0;
    TColor32 colSingle_ = 0;
    TTrackSettings settings_;
    TValueKind errorKind_ = vk::None;
    TValueKind radioKindBeforeError_ = vk::None;
    bool errorsAvailable_ = false;
};

}  // namespace velomar
