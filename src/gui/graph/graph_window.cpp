/*
 * Shows tracks as a scrollable profile graph with a cursor, a read-out of the position under it
 * and radio buttons for what the two axes show. TGraphImageView paints the composed picture and
 * passes mouse, key and wheel input on to callbacks that TfrmGraph sets. A new kind or size goes
 * through Rebuild, which finds ranges and scales, and then Redraw, which draws the layers with
 * them; stretching alters the scales directly and calls Redraw alone. Redraw ends in SetCursor,
 * where cursor moves also enter, so a plain move costs the cursor layer, the axis labels it
 * displaces and a repaint, but no new curves.
 */
#include "graph/graph_window.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "graph/graph_render.h"
#include "platform/picture_export.h"
#include "platform/convert.h"
#include "platform/date_time.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/ui_fonts.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

constexpr int kLeftPanelWidth = 137;
// Holds the x axis bar (25 high) and three text rows at 32, 48 and 64; the last row, 15 high, ends
// at 79.
constexpr int kReadOutHeight = 84;
constexpr int kXPanelHeight = 25;
// FormResize leaves the picture as it is while the view is this high or lower.
constexpr int kMinRebuildHeight = 50;
constexpr int kRadioHeight = 17;
// One notch of the wheel with Ctrl stretches the x axis by this factor.
constexpr double kWheelStretch = 1.25;
constexpr int kWheelNotch = 120;  // angle delta of one notch

// Stands in the read-out wherever there is no position or no height to show.
const QString kNoValue = QStringLiteral("[...]");

// The caption may need more room than the design gave it, so the size hint wins when it is wider.
// The hint depends on the font inherited from the parent, which must be set before.
QRadioButton* NewRadio(QWidget* parent, const char* name, const QString& caption, QPoint place, int designWidth) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(QLatin1String(name));
    radio->setGeometry(place.x(), place.y(), std::max(designWidth, radio->sizeHint().width()), kRadioHeight);
    return radio;
}

// The radio buttons of the value kinds and the x axes, by the names the window gives them.
struct TKindRadio {
    // Radio is a pointer to a member, not to a button: the tables can be constexpr, NewKindRadio
    // fills the member through it, and CheckedKind and CheckKinds reach the button of a given
    // window through it later.
    TValueKind Kind;
    const char* Name;
    QRadioButton* TfrmGraph::*Radio;
};

constexpr std::array<TKindRadio, kShownKinds.size()> kValueRadios{{
    {vk::Height, "rbHoehen", &TfrmGraph::rbHoehen},
    {vk::Speed, "rbSpeed", &TfrmGraph::rbSpeed},
    {vk::SatsInUse, "rbSatUse", &TfrmGraph::rbSatUse},
    {vk::SatsInView, "rbSatView", &TfrmGraph::rbSatView},
    {vk::HDOP, "rbHDOP", &TfrmGraph::rbHDOP},
    {vk::SnrInUse, "rbSNRInUse", &TfrmGraph::rbSNRInUse},
    {vk::SatsPerSystem, "rbSatSystems", &TfrmGraph::rbSatSystems},
}};

constexpr std::array<TKindRadio, kXAxisKinds.size()> kXAxisRadios{{
    {vk::PointIndex, "rbXMesspunkte", &TfrmGraph::rbXMesspunkte},
    {vk::DateTime, "rbXZeit", &TfrmGraph::rbXZeit},
    {vk::Distance, "rbXStrecke", &TfrmGraph::rbXStrecke},
}};

// Both arrays share N, so a table of another length does not compile; this compares the order as
// well. The static_assert below makes a reordered kind list a compile error instead of a button in
// the wrong place.
template <std::size_t N>
constexpr bool InOrderOf(const std::array<TKindRadio, N>& radios, const std::array<TValueKind, N>& kinds) {
    for (std::size_t i = 0; i < N; ++i) {
        if (radios[i].Kind != kinds[i]) return false;
    }
    return true;
}
static_assert(InOrderOf(kValueRadios, kShownKinds) && InOrderOf(kXAxisRadios, kXAxisKinds));

// The radio button of Kind with its caption and tool tip.
QRadioButton* NewKindRadio(TfrmGraph& window, QWidget* parent, const TKindRadio& radio, QPoint place, int designWidth) {
    const TValueKindText& text = ValueKindText(radio.Kind);
    QRadioButton* button = NewRadio(parent, radio.Name, UiText(text.Caption), place, designWidth);
    if (!text.Hint.empty()) button->setToolTip(UiText(text.Hint));
    window.*radio.Radio = button;
    return button;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// At most this many device pixels a screen picture (the widest picture at ratio 1
// has as many): a wider picture is drawn at a smaller ratio, down to 1.
double LimitedRatio(QSize size, double ratio) {
    // A ratio that is zero, negative or not a number becomes 1, and one between 0 and 1 is kept.
    // The limit below is for ratios above 1 and divides by the width, so an empty picture leaves
    // here too.
    if (!(ratio > 1) || size.width() <= 0) return ratio > 0 ? ratio : 1;
    // Width and height both grow with the ratio, so the pixel count grows with its square; hence
    // the root. A picture a quarter of kMaxPictureWidth wide gives 2: a screen ratio of 1.5 is
    // kept, one of 3 becomes 2.
    const double most = std::sqrt(double(kMaxPictureWidth) / size.width());
    return std::max(1.0, std::min(ratio, most));
}

}  // namespace

// ---- the view ----

TGraphImageView::TGraphImageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // Both bars always take their room: the plot area is laid out around them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Qt then does not clear the viewport before painting, which avoids flicker but obliges
    // paintEvent to fill the whole exposed rectangle itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only the pointers are kept, so both images must outlive the view or be replaced by another call.
// TfrmGraph passes its own members and later changes them in place; the next repaint shows the
// change without a new call.
void TGraphImageView::SetPicture(const QImage* base, const QImage* cursorLayer) {
    base_ = base;
    cursorLayer_ = cursorLayer;
    UpdateScrollBars();
}

QPoint TGraphImageView::ScrollOffset() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// Ranges are in graph pixels, whatever the picture's ratio: a picture 1200 wide in a viewport of
// 500 scrolls from 0 to 700. Without a picture the size is invalid (-1 by -1) and max makes the
// range 0. Shrinking a range can pull the current value down with it, so Redraw restores the
// scroll position afterwards.
void TGraphImageView::UpdateScrollBars() {
    const QSize picture = base_ != nullptr ? GraphSize(*base_) : QSize();
    const QSize shown = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, picture.width() - shown.width()));
    horizontalScrollBar()->setPageStep(std::max(1, shown.width()));
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setRange(0, std::max(0, picture.height() - shown.height()));
    verticalScrollBar()->setPageStep(std::max(1, shown.height()));
    verticalScrollBar()->setSingleStep(16);
}

void TGraphImageView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPoint offset = ScrollOffset();
    const QRect exposed = event->rect();
    // Runs before base_ is read, so a picture that the callback redraws for a new screen ratio is
    // the one painted below.
    if (OnPaint) OnPaint(devicePixelRatioF());
    painter.fillRect(exposed, palette().color(QPalette::Window));
    if (base_ == nullptr || base_->isNull()) return;
    // Viewport coordinates plus the scroll offset are picture coordinates. Cutting to the picture
    // leaves only the background where the viewport is larger than it.
    const QRect area = exposed.translated(offset) & QRect(QPoint(0, 0), GraphSize(*base_));
    if (area.isEmpty()) return;
    static const QImage kNoLayer;
    const QImage shown = ComposeArea(*base_, cursorLayer_ != nullptr ? *cursorLayer_ : kNoLayer, area);
    // The device pixels that cover the area begin at or just before its corner.
    const QRect device = DeviceRect(*base_, area);
    // Device pixels go back to graph pixels by the ratio, and the result may be a fraction. At
    // ratio 1.5 an area starting at 5 begins at device pixel 7.5, so pixel 7 is the first to cover
    // it and the image is placed at 7 / 1.5, about 4.67, less the offset. Placing it at 5 would
    // shift the picture between partial repaints.
    const double ratio = base_->devicePixelRatio();
    painter.drawImage(QPointF(device.left() / ratio, device.top() / ratio) - QPointF(offset), shown);
}

void TGraphImageView::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown) OnMouseDown(event, ToPicture(event->position().toPoint()));
}

void TGraphImageView::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) OnMouseMove(event, ToPicture(event->position().toPoint()));
}

void TGraphImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (OnMouseUp) OnMouseUp(event, ToPicture(event->position().toPoint()));
}

void TGraphImageView::keyPressEvent(QKeyEvent* event) {
    // A key the callback does not take goes to the scroll area, which scrolls with it.
    if (OnKeyDown && OnKeyDown(event)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TGraphImageView::wheelEvent(QWheelEvent* event) {
    if ((event->modifiers() & Qt::ControlModifier) && OnCtrlWheel) {
        OnCtrlWheel(event, ToPicture(event->position().toPoint()));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TGraphImageView::contextMenuEvent(QContextMenuEvent* event) {
    // A right click opens the menu when the button comes up without a drag (the graph sees to it).
    if (event->reason() == QContextMenuEvent::Keyboard && OnMenuKey) OnMenuKey(event->globalPos());
    event->accept();
}

void TGraphImageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TGraphImageView::scrollContentsBy(int, int) {
    // The viewport is painted anew instead of being shifted by the distances given. While
    // holdUpdates_ is set the scroll bars can move without asking for a repaint.
    if (!holdUpdates_) viewport()->update();
}

// ---- the window ----

TfrmGraph::TfrmGraph(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmGraph"));
    setWindowTitle(QStringLiteral("Profil"));
    // Set before any child exists: the children inherit it, and the radio buttons and the read-out
    // are measured with it as they are created.
    setFont(UiFontPixels(11));

    panLeft = new QFrame(this);
    panLeft->setObjectName(QStringLiteral("panLeft"));
    panLeft->setFrameShape(QFrame::NoFrame);

    Label1 = NewLabel(panLeft, "Label1", QStringLiteral("Ansicht"));
    Label1->setFont(UiFontPixels(11, true));
    Label1->move(4, 8);
    Label1->adjustSize();

    // Radio buttons with the same parent exclude each other. The value kinds sit in panLeft and
    // the x kinds in Panel2, so each group keeps its own choice. The rows are 20 apart: 28, 48, 68
    // and so on.
    for (std::size_t i = 0; i < kValueRadios.size(); ++i) {
        NewKindRadio(*this, panLeft, kValueRadios[i], {12, 28 + 20 * static_cast<int>(i)}, 113);
    }
    // After the loop, since NewKindRadio may already have set a tool tip from the kind's hint and
    // this one replaces it.
    rbSatSystems->setToolTip(QStringLiteral("Die benutzten Satelliten, nach Systemen gestapelt"));
    // Checked before the toggled signals are connected further down, so the first choice does not
    // start a rebuild from the constructor.
    rbHoehen->setChecked(true);

    panClient = new QFrame(this);
    panClient->setObjectName(QStringLiteral("panClient"));
    panClient->setFrameShape(QFrame::NoFrame);

    ImgViewGraph = new TGraphImageView(panClient);
    ImgViewGraph->setObjectName(QStringLiteral("ImgViewGraph"));
    ImgViewGraph->OnMouseDown = [this](QMouseEvent* e, QPoint p) {
        ImgViewGraphMouseDown(e->button(), e->modifiers(), p);
    };
    ImgViewGraph->OnMouseMove = [this](QMouseEvent* e, QPoint p) {
        ImgViewGraphMouseMove(e->buttons(), e->modifiers(), p);
    };
    ImgViewGraph->OnMouseUp = [this](QMouseEvent* e, QPoint) {
        // Worked out before the call below, which clears zooming_. A right press that moved was a
        // stretch and opens no menu.
        const bool rightClick = e->button() == Qt::RightButton && zooming_ && !rightDragged_;
        ImgViewGraphMouseUp(e->button());
        if (rightClick) ShowGraphMenu(e->globalPosition().toPoint());
    };
    ImgViewGraph->OnMenuKey = [this](QPoint globalPos) { ShowGraphMenu(globalPos); };
    ImgViewGraph->OnPaint = [this](double ratio) { FollowScreenRatio(ratio); };
    ImgViewGraph->OnKeyDown = [this](QKeyEvent* e) { return ImgViewGraphKeyDown(e->key(), e->modifiers()); };
    ImgViewGraph->OnCtrlWheel = [this](QWheelEvent* e, QPoint p) {
        ImgViewGraphCtrlWheel(e->angleDelta().y(), p.x(), static_cast<int>(e->position().x()));
    };
    // Clicking the graph gives it the keys.
    ImgViewGraph->setFocusPolicy(Qt::StrongFocus);

    Panel1 = new QFrame(panClient);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);

    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setLineWidth(1);

    // Lefts are 4, 96 and 188; a button of the design width 89 leaves a gap of 3 before the next.
    for (std::size_t i = 0; i < kXAxisRadios.size(); ++i) {
        NewKindRadio(*this, Panel2, kXAxisRadios[i], {4 + 92 * static_cast<int>(i), 4}, 89);
    }
    rbXMesspunkte->setChecked(true);

    CreateReadOut();
    CreateGraphMenu();
    // The bar of the x axes has the graph's menu too.
    Panel2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel2, &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { ShowGraphMenu(Panel2->mapToGlobal(pos)); });

    SaveDialog1.Title = QStringLiteral("Speichern unter");
    SetPictureFilters(SaveDialog1, TPictureFormat::Bitmap);

    // toggled comes from the button that goes off as well as from the one that goes on; testing
    // checked gives one rebuild for each change. The signal also follows setChecked, so CheckKinds
    // redraws the same way as a click.
    for (const TKindRadio& radio : kValueRadios) {
        connect(this->*radio.Radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked) rbHoehenClick();
        });
    }
    for (const TKindRadio& radio : kXAxisRadios) {
        connect(this->*radio.Radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked) rbXMesspunkteClick();
        });
    }

    // A hidden widget gets its resize event only when it is shown, so Arrange is called directly;
    // the next line needs the height it gives the view.
    resize(640, 300);
    Arrange();
    cursorY_ = ImgViewGraph->height() / 2;
}

// The panel forgets the event filter by itself when the window goes.
TfrmGraph::~TfrmGraph() = default;

// Creates the labels from one table, then places them column by column. The table holds the
// addresses of the members, so the first loop sets them and the later loops read them back.
void TfrmGraph::CreateReadOut() {
    struct TReadOut {
        QLabel** Caption;
        const char* CaptionName;
        const char* CaptionText;
        QLabel** Value;
        const char* ValueName;
        int Column;
        int Row;
    };
    const std::array<TReadOut, 10> readOut = {{
        {&Label2, "Label2", "Höhe (Geoid korr.):", &labHoehe, "labHoehe", 0, 0},
        {&Label3, "Label3", "Geschwindigkeit:", &labSpeed, "labSpeed", 0, 1},
        {&Label4, "Label4", "Satelliten (use/view):", &labSat, "labSat", 0, 2},
        {&Label5, "Label5", "HDOP:", &labHDOP, "labHDOP", 1, 0},
        {&Label6, "Label6", "Qual.:", &labQual, "labQual", 1, 1},
        {&Label7, "Label7", "Zeit (UTC):", &labZeitUTC, "labZeitUTC", 2, 0},
        {&Label11, "Label11", "Zeit (lokal):", &labZeitLocal, "labZeitLocal", 2, 1},
        {&Label10, "Label10", "Datum:", &labDatum, "labDatum", 2, 2},
        {&Label8, "Label8", "Länge:", &labLaenge, "labLaenge", 3, 0},
        {&Label9, "Label9", "Breite:", &labBreite, "labBreite", 3, 1},
    }};
    // Where the value labels of each column were placed for Tahoma, and the
    // widest value each column shows; DejaVu Sans is wider, so a column moves
    // right only as far as its captions and the column before need.
    constexpr std::array<int, 4> kDesignValueLeft = {104, 244, 360, 456};
    const std::array<QString, 4> widestValue = {
        QStringLiteral("-8.888,8 m (-88,8 m *)"), QStringLiteral("888,8"),
        QStringLiteral("88:88:88 PM"), QStringLiteral("-188° 88' 88''")};
    constexpr std::array<int, 3> kRowTop = {32, 48, 64};
    constexpr int kCaptionGap = 4;
    constexpr int kColumnGap = 12;

    for (const TReadOut& r : readOut) {
        *r.Caption = NewLabel(Panel1, r.CaptionName, QString::fromUtf8(r.CaptionText));
        *r.Value = NewLabel(Panel1, r.ValueName, kNoValue);
    }
    const QFontMetrics fm(font());
    int nextLeft = 8;
    for (int column = 0; column < 4; ++column) {
        int captionWidth = 0;
        for (const TReadOut& r : readOut) {
            if (r.Column == column) captionWidth = std::max(captionWidth, fm.horizontalAdvance((*r.Caption)->text()));
        }
        // With a caption 110 wide the first column gets max(104, 8 + 110 + 4) = 122, pushed right
        // of its design place; with one 90 wide it stays at 104. Captions of a column share a left
        // edge, here 122 - 4 - 110 = 8.
        const int valueLeft = std::max(kDesignValueLeft[column], nextLeft + captionWidth + kCaptionGap);
        const int valueWidth = fm.horizontalAdvance(widestValue[column]) + 4;
        for (const TReadOut& r : readOut) {
            if (r.Column != column) continue;
            const int top = kRowTop[r.Row];
            const int w = fm.horizontalAdvance((*r.Caption)->text()) + 2;
            (*r.Caption)->setGeometry(valueLeft - kCaptionGap - captionWidth, top, w, 15);
            (*r.Value)->setGeometry(valueLeft, top, valueWidth, 15);
        }
        nextLeft = valueLeft + valueWidth + kColumnGap;
    }
}

// Places the panels by hand, without a Qt layout. At 640 by 300, with captions that fit the design
// width, the view gets 503 by 216 and the read-out the 84 pixels below it. Negative sizes of a
// very small window are cut to 0.
void TfrmGraph::Arrange() {
    const int w = width();
    const int h = height();
    // As designed, or as wide as the captions of the radio buttons need in the font at hand.
    int leftWidth = kLeftPanelWidth;
    for (const QRadioButton* radio : panLeft->findChildren<QRadioButton*>()) {
        // right() is the last column inside the button, so 1 more is its edge and 4 the margin. A
        // button at 12 with width 113 needs 129 and the panel stays at 137; one 140 wide makes it
        // 156.
        leftWidth = std::max(leftWidth, radio->geometry().right() + 1 + 4);
    }
    panLeft->setGeometry(0, 0, leftWidth, h);
    const int clientWidth = std::max(0, w - leftWidth);
    panClient->setGeometry(leftWidth, 0, clientWidth, h);
    const int viewHeight = std::max(0, h - kReadOutHeight);
    ImgViewGraph->setGeometry(0, 0, clientWidth, viewHeight);
    Panel1->setGeometry(0, viewHeight, clientWidth, kReadOutHeight);
    Panel2->setGeometry(0, 0, clientWidth, kXPanelHeight);
}

// A widget is hidden when it gets a new parent, hence the show at the end. The event filter lets
// eventFilter follow the panel's size, since no layout does it.
void TfrmGraph::DockInto(QWidget* panel) {
    setWindowFlags(Qt::Widget);
    setParent(panel);
    panel->installEventFilter(this);
    docked_ = true;
    setGeometry(panel->rect());
    show();
}

int TfrmGraph::UsableHeight() const { return kReadOutHeight + ScrollBarExtent() + kMinPictureHeight; }

// The filter is removed while parentWidget() still names the panel; after setParent(nullptr) the
// window could no longer find it.
void TfrmGraph::Undock() {
    if (QWidget* panel = parentWidget()) panel->removeEventFilter(this);
    docked_ = false;
    close();
    setParent(nullptr);
}

bool TfrmGraph::eventFilter(QObject* watched, QEvent* event) {
    if (docked_ && watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    // The resize is only watched, not taken: the panel still gets its own event.
    return QWidget::eventFilter(watched, event);
}

void TfrmGraph::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window returns; the
    // cursor then stays where it was. A show by the program puts it at the left edge, halfway
    // down.
    if (event->spontaneous()) return;
    cursorX_ = 0;
    cursorY_ = ImgViewGraph->height() / 2;
}

void TfrmGraph::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Arrange comes first, because Rebuild and Redraw read the view's new size.
    Arrange();
    FormResize();
}

void TfrmGraph::FormResize() {
    if (ImgViewGraph->height() > kMinRebuildHeight) {
        Rebuild();
        Redraw();
    }
}

void TfrmGraph::rbHoehenClick() {
    // Rebuild prefers errorKind_ to the checked button, so it must be cleared or the chosen kind
    // would not appear. The handler serves all the value buttons, not just the height.
    errorKind_ = vk::None;
    Rebuild();
    Redraw();
}

void TfrmGraph::rbXMesspunkteClick() {
    Rebuild();
    Redraw();
}

int TfrmGraph::ScrollBarExtent() const {
    return ImgViewGraph->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ImgViewGraph);
}

namespace {

// vk::None when no button is checked; Rebuild then keeps the kind the scale already has.
template <std::size_t N>
TValueKind CheckedKind(const TfrmGraph& window, const std::array<TKindRadio, N>& radios) {
    for (const TKindRadio& radio : radios) {
        if ((window.*radio.Radio)->isChecked()) return radio.Kind;
    }
    return vk::None;
}

}  // namespace

TValueKind TfrmGraph::CheckedYKind() const { return CheckedKind(*this, kValueRadios); }

TValueKind TfrmGraph::CheckedXKind() const { return CheckedKind(*this, kXAxisRadios); }

// Checking a button emits toggled and so rebuilds and redraws, once for each axis that changes; a
// button already checked emits nothing. A kind without a button is passed over.
void TfrmGraph::CheckKinds(TValueKind yKind, TValueKind xKind) {
    for (const auto& radios : {std::span<const TKindRadio>(kValueRadios), std::span<const TKindRadio>(kXAxisRadios)}) {
        for (const TKindRadio& radio : radios) {
            if (radio.Kind == yKind || radio.Kind == xKind) (this->*radio.Radio)->setChecked(true);
        }
    }
}

// The order matters: the kinds decide the ranges, and the scales need both the ranges and the plot
// area. Redraw relies on the result, so a change of kind, tracks or view size has to come through
// here first.
void TfrmGraph::Rebuild() {
    if (!HasTracks()) return;
    try {
        UpdateErrorMenu();
        if (errorKind_ != vk::None) scale_.YKind = errorKind_;
        else if (const TValueKind y = CheckedYKind(); y != vk::None) scale_.YKind = y;
        if (const TValueKind x = CheckedXKind(); x != vk::None) scale_.XKind = x;

        Tracks->MinMax(scale_.XKind, scale_.XMin, scale_.XMax, Settings);
        Tracks->MinMax(scale_.YKind, scale_.YMin, scale_.YMax, Settings);
        ExtendRangesForLogs();
        // The systems' bands are stacked from 0: the axis starts there.
        if (scale_.YKind == vk::SatsPerSystem && scale_.YMin > 0) scale_.YMin = 0;

        const QFontMetrics fm(GraphFont());
        SetPlotArea(scale_, ImgViewGraph->width(), ImgViewGraph->height(), ScrollBarExtent(),
                    fm.horizontalAdvance(QStringLiteral("888,88")), fm.height());
        ComputeScales();
        // Kept as the x scale before any stretching; ImgViewGraphCtrlWheel hands it to StretchX.
        // The time steps are kept too, so that the many redraws of a drag need not find the
        // medians again.
        fitXScale_ = scale_.XScale;
        timeSteps_ = TimeSteps(scale_, *Tracks, Settings);
        colour_.Reset();
    } catch (...) {
        // Drawing goes on with what it has.
    }
}

// The qualified name is needed: inside the class a plain ComputeScales would find this member, not
// the function of the namespace.
void TfrmGraph::ComputeScales() {
    // Without a limit the HDOP graph ends at the data's largest HDOP.
    velomar::ComputeScales(scale_, Settings.HDOPMax.value_or(scale_.YMax));
}

// Draws all layers at the current scales without touching the ranges. The size and ratio are
// settled first because every layer must match them, and the cursor comes last because its repaint
// shows everything. It is also called on its own after a stretch, when Rebuild would discard the
// stretched scales.
void TfrmGraph::Redraw() {
    if (!HasTracks()) return;
    ++drawCount_;
    ImgViewGraph->BeginUpdate();
    QScrollBar* hbar = ImgViewGraph->horizontalScrollBar();
    // SetPicture sets new scroll ranges, which can change the value, so it is noted here and put
    // back afterwards.
    const int scrollX = hbar->value();
    try {
        // The horizontal bar always takes its strip of the view, so the picture is lower by that.
        // A height of 0 still runs the drawing, since DrawCurves fills Links even then and the
        // cursor keys need them.
        const int height = ImgViewGraph->height() - ScrollBarExtent();
        pictureSize_ = QSize(PictureWidth(scale_), std::max(0, height));
        screenRatio_ = ImgViewGraph->devicePixelRatioF();
        ratio_ = LimitedRatio(pictureSize_, screenRatio_);
        SetPictureSize(main_, pictureSize_, ratio_);
        // The last column of the picture, not its width: a picture 800 wide ends at 799.
        scale_.PlotRight = pictureSize_.width() - 1;
        colour_.ColourWindow = ColourWindow;
        colour_.Tracks = Tracks;
        colour_.Settings = Settings;
        DrawAxes();
        DrawCurves(main_, scale_, *Tracks, Settings, colour_, Links, timeSteps_);
        DrawOtherLogs();
    } catch (...) {
        // What was drawn so far is shown.
    }
    try {
        base_ = ComposeBase(main_, axisLayer_);
    } catch (...) {
        // Without a composed picture the curves alone are shown, so the view does not keep the
        // picture of an earlier scale.
        base_ = main_;
    }
    ImgViewGraph->SetPicture(&base_, &cursorLayer_);
    hbar->setValue(scrollX);
    ImgViewGraph->EndUpdate();
    // The one repaint of the view.
    SetCursor(cursorX_, cursorY_);
}

void TfrmGraph::DrawAxes() {
    try {
        // Room is made for the cursor's texts where it is drawn next.
        const TValuePoint at = ClampToPlot(scale_, cursorX_, cursorY_);
        const TTimeAxisView time = TimeAxisView();
        const TFormatSettings& fs = FormatSettings();
        const TAxisLabels labels =
            LayoutAxisLabels(scale_, pictureSize_, fs, time, CursorTextBoxes(scale_, at.X, at.Y, fs, time));
        // Remembered so that UpdateAxisLabels can tell which labels a cursor move has shifted,
        // hidden or brought back.
        axisLabels_ = labels.Rects;
        DrawAxisLayer(axisLayer_, pictureSize_, ratio_, scale_, labels);
    } catch (...) {
        // The picture goes without axes.
    }
}

// The labels give way to the cursor's texts, so a move can change them. Only the boxes that differ
// are composed again, which spares a full ComposeBase on each mouse move.
void TfrmGraph::UpdateAxisLabels(double x, double y) {
    // base_ is patched in place from main_ and the axis layer, which works only if it exists at
    // the same size.
    if (main_.isNull() || base_.size() != main_.size()) return;
    const TTimeAxisView time = TimeAxisView();
    const TFormatSettings& fs = FormatSettings();
    const TAxisLabels labels = LayoutAxisLabels(scale_, pictureSize_, fs, time, CursorTextBoxes(scale_, x, y, fs, time));
    QRect changed;
    for (std::size_t i = 0; i < labels.Rects.size(); ++i) {
        const TLabelRect& now = labels.Rects[i];
        const TLabelRect& before = axisLabels_[i];
        if (now.Shown == before.Shown && (!now.Shown || (now.Left == before.Left && now.Width == before.Width)))
            continue;
        // Both boxes count: the old one must lose its text and the new one gain it. Uniting them
        // all gives one rectangle, which may also cover unchanged labels between them; these are
        // composed again to the same result.
        changed |= QRect(before.Left, before.Top, before.Width, before.Height);
        changed |= QRect(now.Left, now.Top, now.Width, now.Height);
    }
    if (changed.isEmpty()) return;
    axisLabels_ = labels.Rects;
    DrawAxisLayer(axisLayer_, pictureSize_, ratio_, scale_, labels);
    RecomposeBase(base_, main_, axisLayer_, changed);
}

// The cursor goes by the first track alone, also when several are drawn. Null without tracks or
// without a first track.
const TGPSPos* TfrmGraph::PositionAt(double x) const {
    if (Tracks == nullptr) return nullptr;
    const TGPSPosList* track = Tracks->Get(0);
    return track != nullptr ? track->Get(IndexAt(x)) : nullptr;
}

// Keeps the point as given, even outside the plot; DrawCursor limits it for drawing only. A drag
// past the edge therefore keeps its distance and the cross comes back in only when the mouse has
// returned as far.
void TfrmGraph::SetCursor(double x, double y) {
    currentPos_ = PositionAt(x);
    cursorX_ = x;
    cursorY_ = y;
    DrawCursor();
}

void TfrmGraph::DrawCursor() {
    const TValuePoint at = ClampToPlot(scale_, cursorX_, cursorY_);
    try {
        DrawCursorLayer(cursorLayer_, pictureSize_, ratio_, scale_, at.X, at.Y, FormatSettings(), TimeAxisView());
        DrawLogMarkers(at.X);
        UpdateAxisLabels(at.X, at.Y);
    } catch (...) {
        // The cursor is left out; the view is updated all the same.
    }
    // repaint paints at once, where update would wait for the event loop. The cross thus follows
    // the mouse before the read-out and the receiver of OnPositionChanged take their time.
    ImgViewGraph->viewport()->repaint();
    try {
        ShowReadOut();
        if (OnPositionChanged) {
            const int index = IndexAt(at.X);
            // Without a position at the cursor the receiver is not called.
            if (index != -1) OnPositionChanged(index);
        }
    } catch (...) {
        // A failing read-out or receiver does not stop the graph.
    }
}

void TfrmGraph::ShowReadOut() {
    QLabel* const values[] = {labHoehe, labSpeed, labSat, labHDOP, labQual,
                              labZeitUTC, labZeitLocal, labDatum, labLaenge, labBreite};
    if (currentPos_ == nullptr) {
        for (QLabel* label : values) label->setText(kNoValue);
    } else {
        const TGPSPos& p = *currentPos_;
        const TFormatSettings& fs = FormatSettings();
        // The cursor's positions are those of the first track.
        const THeightReading reading = Tracks->Get(0)->HeightReading();
        const double corrected = p.CorrectedHeight(Settings, reading);
        // False only for NaN, the mark of a missing height. Otherwise the text is the corrected
        // height with the geoid value in brackets, such as 123,4 m (47,1 m *), where the star says
        // that the user's geoid value was used.
        if (corrected == corrected) {
            std::string height = FormatNumber(corrected, 1, fs) + " m (" +
                                 FormatNumber(p.GeoidValue(Settings, reading), 1, fs) + " m";
            if (p.UserGeoidUsed(Settings, reading)) height += " *";
            height += ")";
            labHoehe->setText(UiText(height));
        } else {
            labHoehe->setText(kNoValue);  // a position without height (made by an RMC or GLL)
        }
        labSpeed->setText(UiText(FormatNumber(p.Speed, 1, fs) + " km/h"));
        labSat->setText(UiText(FormatNumber(p.SatsInUse, 0, fs) + " / " + FormatNumber(p.SatsInView, 0, fs)));
        labHDOP->setText(UiText(FormatNumber(p.HDOP, 1, fs)));
        labQual->setText(UiText(FormatNumber(p.Quality, 1, fs)));
        labZeitUTC->setText(UiText(FormatLongTime(p.Time, fs)));
        // The window's own time zone if one is set, else the system's. The position's date goes in
        // with the time, as the offset from UTC can depend on the day.
        const ITimeZone& zone = TimeZone != nullptr ? *TimeZone : SystemTimeZone();
        labZeitLocal->setText(UiText(FormatLongTime(LocalTimeOfDay(zone, p.Date, p.Time, NowUtc()), fs)));
        labDatum->setText(UiText(p.DateText()));
        labLaenge->setText(UiText(p.LonText()));
        labBreite->setText(UiText(p.LatText()));
    }
    // One immediate repaint for all ten labels.
    Panel1->repaint();
}

void TfrmGraph::ImgViewGraphMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pos) {
    if (!HasTracks()) return;
    if (button == Qt::LeftButton) {
        // lastMouse is where the mouse was, drag the point being moved. They start equal and drift
        // apart once Shift slows the drag, so both are kept.
        lastMouseX_ = pos.x();
        lastMouseY_ = pos.y();
        dragX_ = pos.x();
        dragY_ = pos.y();
        SetCursor(pos.x(), pos.y());
    } else if (button == Qt::RightButton) {
        zooming_ = true;
        rightDragged_ = false;
        lastMouseX_ = pos.x();
        lastMouseY_ = pos.y();
        dragX_ = pos.x();
        dragY_ = pos.y();
        // The value under the mouse at the press is kept for the whole drag, and each move passes
        // it to StretchScales with the new point. Working from this fixed value keeps rounding
        // from adding up over the moves.
        const TValuePoint grab = PixelToValue(pos.x(), pos.y());
        grabX_ = grab.X;
        grabY_ = grab.Y;
        // Moves and the release then arrive here even outside the view; without the grab a release
        // elsewhere could leave zooming_ set. ImgViewGraphMouseUp lets go of it.
        ImgViewGraph->viewport()->grabMouse();
    }
}

void TfrmGraph::ImgViewGraphMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos) {
    if (!HasTracks()) return;
    if (pos.x() != lastMouseX_ || pos.y() != lastMouseY_) rightDragged_ = true;
    double dx = pos.x() - lastMouseX_;
    double dy = pos.y() - lastMouseY_;
    // Shift makes a drag ten times finer: 30 pixels of mouse move the point by 3. The drag point
    // is a double, so single pixels add up as 0.1 each instead of being lost.
    if (modifiers & Qt::ShiftModifier) {
        dx /= 10;
        dy /= 10;
    }
    if (buttons & Qt::LeftButton) {
        SetCursor(dragX_ + dx, dragY_ + dy);
        dragX_ += dx;
        dragY_ += dy;
        lastMouseX_ = pos.x();
        lastMouseY_ = pos.y();
    }
    if (zooming_) {
        const double nx = dragX_ + dx;
        const double ny = dragY_ + dy;
        StretchScales(scale_, grabX_, grabY_, nx, ny, pictureSize_.height());
        dragX_ = nx;
        dragY_ = ny;
        lastMouseX_ = pos.x();
        lastMouseY_ = pos.y();
        Redraw();
    }
}

void TfrmGraph::ImgViewGraphMouseUp(Qt::MouseButton) {
    // The last redraw runs while zooming_ is still set, so MoveCursorToPosition refuses a call
    // that comes back from OnPositionChanged meanwhile.
    if (zooming_) Redraw();
    if (QWidget::mouseGrabber() == ImgViewGraph->viewport()) ImgViewGraph->viewport()->releaseMouse();
    zooming_ = false;
}

bool TfrmGraph::ImgViewGraphKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: break;
    // False hands other keys, such as up and down, to the scroll area. The keys above are taken
    // even when nothing can move, so that they do not scroll the view instead.
    default: return false;
    }
    if (!HasTracks() || Links.Count() == 0 || zooming_) return true;
    // From where the cursor is drawn: a cursor left of the plot stands on the first position.
    const TValuePoint at = ClampToPlot(scale_, cursorX_, cursorY_);
    const int current = IndexAt(at.X);
    const int steps = (modifiers & Qt::ShiftModifier) ? 10 : 1;
    const double page = ImgViewGraph->viewport()->width();
    double x = at.X;
    switch (key) {
    case Qt::Key_Left: x = Links.Get(Links.Step(current, -steps))->X; break;
    case Qt::Key_Right: x = Links.Get(Links.Step(current, steps))->X; break;
    case Qt::Key_Home: x = Links.Get(0)->X; break;
    case Qt::Key_End: x = Links.Get(Links.Count() - 1)->X; break;
    // A page is one viewport width in pixels and stops at the edge of the plot, while the arrow
    // keys step along the links of the drawn points, ten at a time with Shift.
    case Qt::Key_PageUp: x = std::max<double>(scale_.PlotLeft, at.X - page); break;
    case Qt::Key_PageDown: x = std::min<double>(scale_.PlotRight, at.X + page); break;
    default: break;
    }
    MoveCursorTo(x);
    return true;
}

// Scrolls first, so that the repaint in SetCursor already shows the new part of the picture. The
// height of the cross stays.
void TfrmGraph::MoveCursorTo(double x) {
    KeepColumnInView(x);
    SetCursor(x, cursorY_);
}

// True only if the cursor was moved. The link's own index is compared so that a link standing for
// another position is not taken for the one asked for; during a stretch the call is refused, as
// the mouse is then in charge.
bool TfrmGraph::MoveCursorToPosition(int index) {
    if (!HasTracks() || zooming_) return false;
    // Every position of the first track has its link, in track order.
    const TMesspunktLink* link = Links.Get(index);
    if (link == nullptr || link->Index != index) return false;
    MoveCursorTo(link->X);
    return true;
}

void TfrmGraph::KeepColumnInView(double x) {
    QScrollBar* hbar = ImgViewGraph->horizontalScrollBar();
    const int width = ImgViewGraph->viewport()->width();
    // The column at value + width is the first one out of view. With 500 pixels shown from 0, x =
    // 800 scrolls to 550 and stands in the middle; the scroll bar limits the value near the ends.
    if (x >= hbar->value() && x < hbar->value() + width) return;
    hbar->setValue(static_cast<int>(std::lround(x)) - width / 2);
}

void TfrmGraph::ImgViewGraphCtrlWheel(int angleDelta, int x, int viewX) {
    if (!HasTracks() || angleDelta == 0 || zooming_) return;
    // Both values are read at the old scale, before StretchX changes it; afterwards the same
    // pixels would mean other values.
    const double grabbed = PixelToValue(x, 0).X;
    const double cursor = PixelToValue(ClampToPlot(scale_, cursorX_, cursorY_).X, 0).X;
    // The power makes notches multiply: 120 gives 1.25, -120 gives 0.8, and two half notches of 60
    // come to the same as one whole. If StretchX reports no change, nothing is redrawn.
    if (!StretchX(scale_, std::pow(kWheelStretch, double(angleDelta) / kWheelNotch), fitXScale_)) return;
    // The cursor keeps its position; the grabbed value stays under the mouse.
    cursorX_ = CurveX(scale_, cursor);
    Redraw();
    // After Redraw, because only then does the scroll range fit the new picture width. If the
    // grabbed value now lies at 900 and the mouse is 200 into the view, the bar goes to 700.
    ImgViewGraph->horizontalScrollBar()->setValue(static_cast<int>(std::lround(CurveX(scale_, grabbed))) - viewX);
}

}  // namespace velomar
