// The profile graph's menu (a right click into the graph or on the bar of the
// x axes): what the time axis counts and how large the saved picture is; the
// redraw when the view's screen has another device pixel ratio; the saved picture.
#include "graph/graph_window.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "graph/graph_render.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/picture_export.h"

namespace velomar {

namespace {

// A saved picture larger than the screen's holds at most this many pixels.
constexpr double kMaxSavedPixels = 40e6;

// The umlaut and the sharp s are single bytes of code page 1252 here, while the menu captions
// below are read as UTF-8; text must not be moved between the two without conversion.
constexpr const char* kTooLarge = "Das Bild ist zu gro\xDF f\xFCr den Arbeitsspeicher";

}  // namespace

// Builds both submenus with one helper, which stores each new action in the member whose address
// the list holds. The other methods here check these actions without a null test, so the menu has
// to be created before they are called.
void TfrmGraph::CreateGraphMenu() {
    pmGraph = new QMenu(this);
    pmGraph->setObjectName(QStringLiteral("pmGraph"));
    const auto entries = [this](QMenu* menu, std::initializer_list<std::pair<QAction**, const char*>> list,
                                std::initializer_list<const char*> captions) {
        // An action group is exclusive by default, so checking one entry unchecks the others; the
        // setters below rely on this and only ever check. The menu owns the group.
        auto* group = new QActionGroup(menu);
        // The captions are taken in step with the list, so both must have the same length and
        // order.
        auto caption = captions.begin();
        for (const auto& [action, name] : list) {
            *action = menu->addAction(QString::fromUtf8(*caption++));
            (*action)->setObjectName(QLatin1String(name));
            (*action)->setCheckable(true);
            group->addAction(*action);
        }
    };
    QMenu* time = pmGraph->addMenu(QStringLiteral("Zeitachse"));
    time->setObjectName(QStringLiteral("mnuTimeAxis"));
    entries(time,
            {{&acTimeAxisElapsed, "acTimeAxisElapsed"}, {&acTimeAxisUtc, "acTimeAxisUtc"},
             {&acTimeAxisLocal, "acTimeAxisLocal"}},
            {"Zeit seit Beginn", "Uhrzeit (UTC)", "Uhrzeit (lokal)"});
    QMenu* scale = pmGraph->addMenu(QStringLiteral("Gespeicherte Grafik"));
    scale->setObjectName(QStringLiteral("mnuPictureScale"));
    entries(scale,
            {{&acPictureScale1, "acPictureScale1"}, {&acPictureScale2, "acPictureScale2"},
             {&acPictureScale3, "acPictureScale3"}},
            {"So gro\u00DF wie auf dem Bildschirm", "Doppelt so gro\u00DF", "Dreimal so gro\u00DF"});
    // Checking an entry by code does not raise triggered, so these defaults start neither a redraw
    // nor a change of the axis.
    acTimeAxisElapsed->setChecked(true);
    acPictureScale1->setChecked(true);

    const std::array<std::pair<QAction*, TTimeAxis>, 3> axes = {
        {{acTimeAxisElapsed, TTimeAxis::Elapsed}, {acTimeAxisUtc, TTimeAxis::Utc}, {acTimeAxisLocal, TTimeAxis::Local}}};
    for (const auto& [action, axis] : axes) {
        // The handler outlives the loop and so keeps its own copy of the axis. SetTimeAxis comes
        // first: if another x axis is shown it only stores the choice, and selecting the radio
        // button then brings up the time axis with the new setting.
        connect(action, &QAction::triggered, this, [this, axis = axis] {
            SetTimeAxis(axis);
            // The choice is seen at once: the x axis becomes the time.
            if (!rbXZeit->isChecked()) rbXZeit->setChecked(true);
        });
    }
    // The array takes its length from kMaxPictureScale, so a larger maximum needs more entries
    // here and in SetPictureScale; otherwise the added elements would be null pointers.
    const std::array<QAction*, kMaxPictureScale> scales = {acPictureScale1, acPictureScale2, acPictureScale3};
    for (int i = 0; i < kMaxPictureScale; ++i) {
        connect(scales[static_cast<std::size_t>(i)], &QAction::triggered, this, [this, i] { SetPictureScale(i + 1); });
    }
}

void TfrmGraph::ShowGraphMenu(QPoint globalPos) { pmGraph->popup(globalPos); }

// The entry is checked even if the axis stays the same, which keeps the menu in step with
// timeAxis_. A redraw follows only while the time axis is shown; the ranges do not change, so
// nothing is rebuilt.
void TfrmGraph::SetTimeAxis(TTimeAxis axis) {
    QAction* const checked = axis == TTimeAxis::Utc     ? acTimeAxisUtc
                             : axis == TTimeAxis::Local ? acTimeAxisLocal
                                                        : acTimeAxisElapsed;
    checked->setChecked(true);
    if (axis == timeAxis_) return;
    timeAxis_ = axis;
    if (scale_.XKind == vk::DateTime) Redraw();
}

void TfrmGraph::SetPictureScale(int scale) {
    // The value is limited before it serves as an index: 0 becomes 1 and so picks element 0.
    pictureScale_ = std::clamp(scale, 1, kMaxPictureScale);
    const std::array<QAction*, kMaxPictureScale> scales = {acPictureScale1, acPictureScale2, acPictureScale3};
    scales[static_cast<std::size_t>(pictureScale_ - 1)]->setChecked(true);
}

// Gives what the axis and cursor texts need to show a time. The change from elapsed time to UTC is
// made only in the result; timeAxis_ keeps the user's choice, which applies again once no other
// logs are shown. The result holds only a pointer to the time zone.
TTimeAxisView TfrmGraph::TimeAxisView() const {
    // Logs shown together share one absolute axis: the time since the main log's start would mislead.
    const TTimeAxis kind = ShowsOtherLogs() && timeAxis_ == TTimeAxis::Elapsed ? TTimeAxis::Utc : timeAxis_;
    return {kind, TimeZone != nullptr ? TimeZone : &SystemTimeZone(), NowUtc()};
}

// Puts the redraw off until the event loop runs again, and the pending flag merges several calls
// into one redraw. The ratio is only compared here, not stored. As the window is the timer's
// context, the redraw is dropped if the window is destroyed first.
void TfrmGraph::FollowScreenRatio(double ratio) {
    if (ratio == screenRatio_ || ratioRedrawPending_ || !HasTracks() || main_.isNull()) return;
    ratioRedrawPending_ = true;
    QTimer::singleShot(0, this, [this] {
        ratioRedrawPending_ = false;
        Redraw();
    });
}

// At scale 1 the layers on the screen are simply put together. Above that, the curves, axes and
// cursor are drawn again into local images, and the window's own layers stay untouched.
QImage TfrmGraph::ProfilePicture(int scale) const {
    if (scale <= 1 || main_.isNull() || !HasTracks()) return ComposePicture(main_, axisLayer_, cursorLayer_);
    // The same picture drawn again with more device pixels, up to a size that fits the memory.
    const double pixels = double(pictureSize_.width()) * pictureSize_.height();
    // At screen ratio 2 and scale 3 the ratio is 6. A graph of 2000 by 1200 has 2.4 million pixels
    // and would grow to 86.4 million, so the ratio falls to the square root of 40 / 2.4, about
    // 4.08. It does not fall below ratio_.
    double ratio = screenRatio_ * scale;
    if (pixels * ratio * ratio > kMaxSavedPixels) ratio = std::max(ratio_, std::sqrt(kMaxSavedPixels / pixels));
    QImage main;
    QImage axis;
    QImage cursor;
    SetPictureSize(main, pictureSize_, ratio);
    // A null image tells the caller that there was no memory for this size.
    if (main.isNull()) return main;
    // DrawCurves writes to the colours and the links, so it gets a copy and a local list; the
    // links the cursor uses on the screen stay as they are.
    TTrackColour colour = colour_;
    TMesspunktLinkList links;
    DrawCurves(main, scale_, *Tracks, Settings, colour, links, timeSteps_);
    TAxisLabels labels;
    labels.Texts = AxisTexts(scale_, FormatSettings(), TimeAxisView());
    // The rectangles are in picture coordinates, not device pixels, so those found for the screen
    // fit at each ratio.
    labels.Rects = axisLabels_;
    DrawAxisLayer(axis, pictureSize_, ratio, scale_, labels);
    const TValuePoint at = ClampToPlot(scale_, cursorX_, cursorY_);
    DrawCursorLayer(cursor, pictureSize_, ratio, scale_, at.X, at.Y, FormatSettings(), TimeAxisView());
    return ComposePicture(main, axis, cursor);
}

// A cancelled dialog returns nothing and changes no setting. The format is remembered only after
// SavePicture has returned, so a failed save that throws leaves the last format in place.
std::optional<TSavedFile> TfrmGraph::SaveProfilePicture() {
    SetPictureFilters(SaveDialog1, LastPictureFormat != nullptr ? *LastPictureFormat : TPictureFormat::Bitmap);
    QString fileName;
    if (!Dialogs().SaveFile(this, SaveDialog1, fileName)) return std::nullopt;
    const QImage picture = ProfilePicture(pictureScale_);
    // A null picture means lack of memory only if there was a picture on the screen to begin with.
    if (picture.isNull() && !main_.isNull()) throw EInOutError(kTooLarge, ENOMEM);
    SavePicture(picture, fileName);
    if (LastPictureFormat != nullptr) *LastPictureFormat = PictureFormatOf(fileName);
    return TSavedFile{fileName, PictureSizeText(picture.size())};
}

}  // namespace velomar
