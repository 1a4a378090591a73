/*
 * Lets the user choose the value that colours the tracks and the colours of its scale, and shows
 * the range of that value. A newly checked radio button or a picked colour changes the state,
 * repaints through PaintSamples and then calls OnColoursChanged; the SetCol methods repaint
 * without that call. PaintSamples ends in ShowScaleValues, which gets its numbers from Tracks
 * through ScaleValues. An error kind, while set, takes precedence over the radio buttons. The
 * constructor builds all widgets before FormCreate paints them.
 */
#include "colour/colour_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QShowEvent>

#include <algorithm>
#include <array>
#include <string>

#include "platform/convert.h"
#include "platform/dialog_service.h"
#include "platform/format_settings.h"
#include "platform/ui_fonts.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

constexpr int kClientWidth = 157;
// Room for the two kinds of the satellites' signals under the five of old:
// what lies below them moves down by kSignalRows.
constexpr int kSignalRows = 40;
// The row of the values under the scale's panel.
constexpr int kScaleTextTop = 198 + kSignalRows;
constexpr int kScaleTextHeight = 14;
// 204 + 40 + 14 = 258. The row of values runs from 238 to 252, which leaves 6 pixels below it.
constexpr int kClientHeight = 204 + kSignalRows + kScaleTextHeight;
constexpr QSize kColourPictureSize(25, 21);
// The panel's width of 149 less one pixel of frame on each side.
constexpr QSize kStripSize(147, 15);

// The bottom line of a box: a lowered line (shadow over light) along its lower edge.
class TBevelLine : public QWidget {
public:
    explicit TBevelLine(QWidget* parent) : QWidget(parent) {}

protected:
    // Only the two lowest pixel rows are drawn: at a height of 9 the shadow lies at y = 7 and the
    // light at y = 8.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int w = width();
        const int h = height();
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, h - 2, w - 1, h - 2);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, h - 1, w - 1, h - 1);
    }
};

// A radio button at Place, made wider when its caption would be cut off in the
// font and style at hand (but never beyond the window's right edge).
QRadioButton* NewRadio(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(QLatin1String(name));
    QRect fitted = place;
    const int widest = kClientWidth - place.left() - 2;
    // At left 12 the limit is 157 - 12 - 2 = 143. A place 109 wide stays 109 for a hint of 90,
    // grows to 130 for a hint of 130 and stops at 143 for 160. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp does not allow.
    fitted.setWidth(std::clamp(radio->sizeHint().width(), place.width(), std::max(widest, place.width())));
    radio->setGeometry(fitted);
    return radio;
}

// The radio buttons of the value kinds, by the names the window gives them,
// and how wide each was laid out.
struct TKindRadio {
    TValueKind Kind;
    const char* Name;
    // Names the window's field that receives the button, so that the table can be constant and
    // exist before any window does.
    QRadioButton* TfrmFarbenType::*Radio;
    int DesignWidth;
};

// Holds the shown kinds in their order, then the single colour as the last entry. The constructor
// relies on that when it places the buttons by index.
constexpr std::array<TKindRadio, kShownKinds.size() + 1> kKindRadios{{
    {vk::Height, "rbHoehe", &TfrmFarbenType::rbHoehe, 88},
    {vk::Speed, "rbSpeed", &TfrmFarbenType::rbSpeed, 109},
    {vk::SatsInUse, "rbSatUse", &TfrmFarbenType::rbSatUse, 109},
    {vk::SatsInView, "rbSatView", &TfrmFarbenType::rbSatView, 109},
    {vk::HDOP, "rbHDOP", &TfrmFarbenType::rbHDOP, 109},
    {vk::SnrInUse, "rbSNRInUse", &TfrmFarbenType::rbSNRInUse, 109},
    {vk::SatsPerSystem, "rbSatSystems", &TfrmFarbenType::rbSatSystems, 109},
    // Below the line under the others.
    {vk::SingleColour, "rbSingleColor", &TfrmFarbenType::rbSingleColor, 113},
}};

// Evaluated at compile time: a row out of order, or a kind added to kShownKinds without its button
// here, stops the build.
constexpr bool InOrderOfShownKinds() {
    for (std::size_t i = 0; i < kShownKinds.size(); ++i) {
        if (kKindRadios[i].Kind != kShownKinds[i]) return false;
    }
    return kKindRadios.back().Kind == vk::SingleColour;
}
static_assert(InOrderOfShownKinds());

// The radio button of Kind at Top, with its caption and tool tip.
QRadioButton* NewKindRadio(TfrmFarbenType& window, QWidget* parent, const TKindRadio& radio, int top) {
    const TValueKindText& text = ValueKindText(radio.Kind);
    QRadioButton* button = NewRadio(parent, radio.Name, UiText(text.Caption), QRect(12, top, radio.DesignWidth, 17));
    if (!text.Hint.empty()) button->setToolTip(UiText(text.Hint));
    // Fills the window's field. SelectedKind follows these pointers for the whole table, so every
    // entry needs its button before that is called.
    window.*radio.Radio = button;
    return button;
}

TColourPicture* NewPicture(QWidget* parent, const char* name, const QRect& place) {
    auto* picture = new TColourPicture(parent);
    picture->setObjectName(QLatin1String(name));
    picture->setGeometry(place);
    return picture;
}

// Resizes Bitmap to Size (contents undefined) unless it has that size already.
void SetBitmapSize(QImage& bitmap, QSize size) {
    // The format counts as well as the size, since PaintSamples writes the rows as 32-bit pixels.
    if (bitmap.size() != size || bitmap.format() != QImage::Format_ARGB32) {
        bitmap = QImage(size, QImage::Format_ARGB32);
    }
}

// The bitmap must have its size by now, as filling a null image does nothing.
void FillPicture(TColourPicture& picture, TColor32 colour) {
    picture.Bitmap().fill(colour);
    picture.Changed();
}

}  // namespace

TColourPicture::TColourPicture(QWidget* parent) : QWidget(parent) {}

void TColourPicture::paintEvent(QPaintEvent*) {
    if (bitmap_.isNull()) return;
    // The alpha channel is not shown: every pixel as if it were opaque.
    QImage shown(bitmap_.size(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap_.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(bitmap_.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(shown.scanLine(y));
        // Works on a copy, so the alpha in the bitmap itself stays: 0x00FF0000 is drawn as full
        // red but remains stored as it was.
        for (int x = 0; x < bitmap_.width(); ++x) to[x] = from[x] | 0xFF000000u;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, shown);
}

void TColourPicture::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    QWidget::mousePressEvent(event);
}

void TColourPicture::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs both press and release of the left button inside the picture; dragging out
    // before the release cancels it. Evaluated before pressed_ is reset.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) pressed_ = false;
    QWidget::mouseReleaseEvent(event);
    // Comes last, with pressed_ already cleared, because the handler may open a dialog that runs
    // its own event loop.
    if (click && OnClick) OnClick();
}

TfrmFarbenType::TfrmFarbenType(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmFarbenType"));
    setWindowTitle(QStringLiteral("Farbe"));
    setFont(UiFontPixels(11));
    // The size is fixed because the contents are placed at absolute pixel positions without a
    // layout.
    setFixedSize(kClientWidth, kClientHeight);

    panLeft = new QFrame(this);
    panLeft->setObjectName(QStringLiteral("panLeft"));
    panLeft->setFrameShape(QFrame::NoFrame);
    panLeft->setGeometry(0, 0, kClientWidth, kClientHeight);

    Label1 = new QLabel(QStringLiteral("Farbe"), panLeft);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(UiFontPixels(11, true));
    Label1->move(4, 8);
    Label1->adjustSize();

    // One group: the radio buttons share their parent.
    for (std::size_t i = 0; i < kShownKinds.size(); ++i) {
        // Buttons stand 20 pixels apart, the first at 28. The seventh, at 148, ends at 165, just
        // above the line drawn at 167.
        NewKindRadio(*this, panLeft, kKindRadios[i], 28 + 20 * static_cast<int>(i));
    }
    // Replaces any hint that NewKindRadio set, so it has to follow the loop.
    rbSatSystems->setToolTip(QStringLiteral("Die Zahl der benutzten Satelliten aller Systeme"));

    Bevel1 = new TBevelLine(panLeft);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(4, 120 + kSignalRows, 149, 9);

    NewKindRadio(*this, panLeft, kKindRadios.back(), 132 + kSignalRows);
    // Checked before the toggled signals are connected below; otherwise rbHDOPClick would run
    // while the pictures do not exist yet.
    rbSpeed->setChecked(true);

    Panel1 = new QFrame(panLeft);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    // Reaches from 196 to 238, exactly where the row of values begins.
    Panel1->setGeometry(4, 156 + kSignalRows, 149, 42);

    imgSample = NewPicture(Panel1, "imgSample", QRect(QPoint(1, 2), kStripSize));
    imgMin = NewPicture(Panel1, "imgMin", QRect(QPoint(1, 19), kColourPictureSize));
    // This place is temporary: FormCreate moves the picture onto that of imgMin.
    imgSingle = NewPicture(Panel1, "imgSingle", QRect(QPoint(29, 19), kColourPictureSize));
    imgMid = NewPicture(Panel1, "imgMid", QRect(QPoint(62, 19), kColourPictureSize));
    imgMax = NewPicture(Panel1, "imgMax", QRect(QPoint(123, 19), kColourPictureSize));
    for (TColourPicture* picture : {imgMin, imgSingle, imgMid, imgMax}) {
        picture->setCursor(Qt::PointingHandCursor);
    }
    imgSample->setToolTip(QStringLiteral("Die Farbskala vom kleinsten zum gr\u00f6\u00dften Wert"));
    imgMin->setToolTip(QStringLiteral("Farbe des kleinsten Werts \u2013 klicken zum \u00c4ndern"));
    imgMid->setToolTip(QStringLiteral("Farbe des mittleren Werts \u2013 klicken zum \u00c4ndern"));
    imgMax->setToolTip(QStringLiteral("Farbe des gr\u00f6\u00dften Werts \u2013 klicken zum \u00c4ndern"));
    imgSingle->setToolTip(QStringLiteral("Farbe des einfarbigen Tracks \u2013 klicken zum \u00c4ndern"));
    auto newValueLabel = [this](const char* name, Qt::Alignment alignment, int left, int width) {
        auto* label = new QLabel(panLeft);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(alignment | Qt::AlignVCenter);
        label->setGeometry(left, kScaleTextTop, width, kScaleTextHeight);
        return label;
    };
    // Left, middle and right thirds of the panel's width; the middle one centred.
    labScaleMin = newValueLabel("labScaleMin", Qt::AlignLeft, 5, 48);
    labScaleMid = newValueLabel("labScaleMid", Qt::AlignHCenter, 53, 50);
    labScaleMax = newValueLabel("labScaleMax", Qt::AlignRight, 103, 49);
    labScaleMin->setToolTip(QStringLiteral("Der kleinste Wert"));
    labScaleMid->setToolTip(QStringLiteral("Die Mitte zwischen kleinstem und gr\u00f6\u00dftem Wert"));
    labScaleMax->setToolTip(QStringLiteral("Der gr\u00f6\u00dfte Wert"));

    imgMin->OnClick = [this] { imgMinClick(); };
    imgMid->OnClick = [this] { imgMidClick(); };
    imgMax->OnClick = [this] { imgMaxClick(); };
    imgSingle->OnClick = [this] { imgSingleClick(); };

    for (const TKindRadio& radio : kKindRadios) {
        connect(this->*radio.Radio, &QRadioButton::toggled, this, [this](bool checked) {
            // A change of choice toggles two buttons, one off and one on. Acting only on the one
            // switched on gives one repaint and one OnColoursChanged.
            if (checked) rbHDOPClick();
        });
    }

    FormCreate();
}

TfrmFarbenType::~TfrmFarbenType() = default;

void TfrmFarbenType::FormCreate() {
    colMin_ = 0xFFFF0000u;
    colMid_ = 0xFFFFFF00u;
    colMax_ = 0xFF007F00u;
    colSingle_ = 0xFF0000FFu;
    for (TColourPicture* picture : {imgMin, imgMid, imgMax, imgSingle}) {
        // Gives each picture a bitmap before PaintSamples fills it.
        SetBitmapSize(picture->Bitmap(), picture->size());
    }
    imgSingle->hide();
    // The single colour and the smallest value's colour share one place; only one of the two is
    // visible at a time.
    imgSingle->move(imgMin->pos());
    PaintSamples();
}

// An error kind wins, as SetErrorKind unchecks all radio buttons while one is active. With
// neither, the result is vk::None and the scale has no values.
TValueKind TfrmFarbenType::SelectedKind() const {
    if (errorKind_ != vk::None) return errorKind_;
    for (const TKindRadio& radio : kKindRadios) {
        if ((this->*radio.Radio)->isChecked()) return radio.Kind;
    }
    return vk::None;
}

// Like the other three setters, repaints but does not call OnColoursChanged, so a caller that sets
// colours has to redraw its own views.
void TfrmFarbenType::SetColMin(TColor32 colour) {
    colMin_ = colour;
    PaintSamples();
}

void TfrmFarbenType::SetColMid(TColor32 colour) {
    colMid_ = colour;
    PaintSamples();
}

void TfrmFarbenType::SetColMax(TColor32 colour) {
    colMax_ = colour;
    PaintSamples();
}

void TfrmFarbenType::SetColSingle(TColor32 colour) {
    colSingle_ = colour;
    PaintSamples();
}

void TfrmFarbenType::PaintSamples() {
    FillPicture(*imgMin, colMin_);
    FillPicture(*imgMid, colMid_);
    FillPicture(*imgMax, colMax_);
    FillPicture(*imgSingle, colSingle_);

    QImage& strip = imgSample->Bitmap();
    SetBitmapSize(strip, imgSample->size());
    // Unchecked while an error kind is active, so errors get the graded strip.
    if (rbSingleColor->isChecked()) {
        strip.fill(colSingle_);
    } else {
        const int width = strip.width();
        for (int column = 0; column < width; ++column) {
            // The colour depends on the column alone, so it is worked out once and written down
            // through all rows.
            const TColor32 colour = StripColour(column, width, colMin_, colMid_, colMax_);
            for (int y = 0; y < strip.height(); ++y) {
                reinterpret_cast<QRgb*>(strip.scanLine(y))[column] = colour;
            }
        }
    }
    imgSample->Changed();
    ShowScaleValues();
}

// Keeps a copy, because the settings take part in the minimum and maximum that ScaleValues asks
// for.
void TfrmFarbenType::SetTrackSettings(const TTrackSettings& settings) {
    settings_ = settings;
    ShowScaleValues();
}

// Nothing here watches Tracks, so the owner of the data has to call this after changing it.
void TfrmFarbenType::DataChanged() { ShowScaleValues(); }

// Returns false, with the three results untouched, if there are no tracks, none has a position, or
// the kind has no scale. Otherwise the middle is halfway between the ends, not an average of the
// data: 100 and 300 give 200.
bool TfrmFarbenType::ScaleValues(double& min, double& mid, double& max) const {
    const TValueKind kind = SelectedKind();
    if (Tracks == nullptr || kind == vk::SingleColour || kind == vk::None) return false;
    bool any = false;
    for (int i = 0; i < Tracks->Count() && !any; ++i) any = Tracks->Get(i) != nullptr && Tracks->Get(i)->Count() > 0;
    if (!any) return false;
    Tracks->MinMax(kind, min, max, settings_);
    mid = min + (max - min) / 2.0;
    return true;
}

void TfrmFarbenType::ShowScaleValues() {
    if (labScaleMin == nullptr) return;  // not yet built
    double min = 0, mid = 0, max = 0;
    if (!ScaleValues(min, mid, max)) {
        // Clears old numbers, which would otherwise stay beside a strip they no longer belong to.
        for (QLabel* label : {labScaleMin, labScaleMid, labScaleMax}) label->clear();
        return;
    }
    const TValueKindText& text = ValueKindText(SelectedKind());
    const TFormatSettings& fs = FormatSettings();
    labScaleMin->setText(UiText(FormatNumber(min, text.AxisDecimals, fs)));
    labScaleMid->setText(UiText(FormatNumber(mid, text.AxisDecimals, fs)));
    std::string right = FormatNumber(max, text.AxisDecimals, fs);
    // The unit is put on the right-hand label only and stands for all three.
    if (!text.Unit.empty()) {
        right += ' ';
        right += text.Unit;
    }
    labScaleMax->setText(UiText(right));
}

// Serves every radio button, not just one. The error kind is dropped first, because PaintSamples
// leads to SelectedKind, which would still report it.
void TfrmFarbenType::rbHDOPClick() {
    errorKind_ = vk::None;
    const bool single = rbSingleColor->isChecked();
    imgSingle->setVisible(single);
    imgMin->setVisible(!single);
    imgMid->setVisible(!single);
    imgMax->setVisible(!single);
    PaintSamples();
    if (OnColoursChanged) OnColoursChanged(this);
}

TColor32& TfrmFarbenType::Colour(TColourSlot slot) {
    switch (slot) {
        case TColourSlot::Min: return colMin_;
        case TColourSlot::Mid: return colMid_;
        case TColourSlot::Max: return colMax_;
        // Leaves the switch for the return below, so that every path yields a reference to a
        // member.
        case TColourSlot::Single: break;
    }
    return colSingle_;
}

void TfrmFarbenType::PickColour(TColourSlot slot) {
    // A reference to the member itself, so the assignment below is what stores the choice. If the
    // dialog is cancelled, nothing is changed, repainted or announced.
    TColor32& colour = Colour(slot);
    // The dialog gets red, green and blue; the alpha is dropped.
    const QColor preset(RedOf(colour), GreenOf(colour), BlueOf(colour));
    QColor chosen;
    if (!Dialogs().PickColour(this, preset, chosen)) return;
    const QColor rgb = chosen.toRgb();
    colour = Color32(static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
                     static_cast<std::uint8_t>(rgb.blue()), 255);
    PaintSamples();
    if (OnColoursChanged) OnColoursChanged(this);
}

void TfrmFarbenType::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance on return from being minimised,
    // and are not announced as a new showing.
    if (!event->spontaneous()) FormShow();
}

void TfrmFarbenType::closeEvent(QCloseEvent* event) {
    FormClose();
    // Closing hides the window; it lives on until the application ends.
    event->accept();
}

void TfrmFarbenType::FormShow() {
    if (OnVisibleChanged) OnVisibleChanged(this, true);
}

void TfrmFarbenType::FormClose() {
    if (OnVisibleChanged) OnVisibleChanged(this, false);
}

}  // namespace velomar
