#include "map/map_window.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QSlider>
#include <QStyle>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <string_view>

#include "map/map_georef.h"
#include "map/map_pictures.h"
#include "map/map_view.h"
#include "map/track_fit.h"
#include "map/tile_map_view.h"
#include "platform/bmp_writer.h"
#include "platform/picture_export.h"
#include "platform/dialog_service.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/picture_file.h"
#include "platform/regular_file.h"
#include "platform/ui_fonts.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

constexpr int kDesignWidth = 692;
constexpr std::string_view kPngTooLarge =
    "Das Bild ist zu gro\xDF f\xFCr den Arbeitsspeicher; als Bitmap (.bmp) l\xE4sst es sich speichern";
constexpr int kDesignHeight = 458;
constexpr int kToolsHeight = 41;
constexpr int kZoomPanelWidth = 42;
// Below this window height the view is hidden and only the slider panels remain.
constexpr int kMinViewHeight = kToolsHeight + 15;
// Left edge of the pictures at the high end of the two horizontal sliders.
constexpr int kRightPictureX = 192;
// One notch of the mouse wheel (angle delta 120) moves the zoom slider by 10,
// a factor of 10^0.1 (about 1.26).
constexpr int kWheelUnitsPerStep = 12;

QFrame* NewPanel(QWidget* parent, const char* name, bool lowered) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    if (lowered) panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

QLabel* NewPicture(QWidget* parent, const char* name, const QRect& place, TSliderPicture which) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setPixmap(QPixmap::fromImage(SliderPicture(which)));
    return label;
}

// A label at Place; one that would run into the picture at the panel's right
// (from RightLimit on) is moved left, as the wider stand-in font needs.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, QPoint place, int rightLimit = 0) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->adjustSize();
    if (rightLimit > 0) place.setX(std::min(place.x(), rightLimit - label->width()));
    label->move(place);
    return label;
}

QSlider* NewSlider(QWidget* parent, const char* name, Qt::Orientation orientation, const QRect& place, int min,
                   int max, int position) {
    auto* slider = new QSlider(orientation, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setGeometry(place);
    slider->setRange(min, max);
    slider->setValue(position);
    return slider;
}


}  // namespace

TfrmMap::TfrmMap(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMap"));
    setWindowTitle(QStringLiteral("Route"));
    setFont(UiFontPixels(11));
    CreateControls();
    resize(kDesignWidth, kDesignHeight);
    // Also before the first show, so that a redraw while hidden has the view's size.
    LayoutControls();
    // FormCreate: the marker is prepared, invisible until the first ShowPosition.
    ImgViewMap->SetMarkerPicture(HandMarker(ImgViewMap->devicePixelRatioF()));
    ImgViewMap->SetRenderer([this](const TSurfacePart& part, QImage& target) {
        try {
            RenderPart(scene_, part, target);
        } catch (...) {
            // What was painted so far stays.
        }
    });
    UpdateBrightness();
}

TfrmMap::~TfrmMap() {
    // The view must not paint a surface that is going away.
    ImgViewMap->SetRenderer(nullptr);
}

void TfrmMap::CreateControls() {
    ImgViewMap = new TMapView(this);
    ImgViewMap->setObjectName(QStringLiteral("ImgViewMap"));
    ImgViewMap->OnMouseDown = [this](Qt::MouseButton button, Qt::MouseButtons held, QPoint p,
                                     Qt::KeyboardModifiers mods) {
        ImgViewMapMouseDown(button, held, p.x(), p.y(), mods & Qt::ShiftModifier);
    };
    ImgViewMap->OnMouseMove = [this](QPoint p, Qt::KeyboardModifiers mods) {
        ImgViewMapMouseMove(p.x(), p.y(), mods & Qt::ShiftModifier);
    };
    ImgViewMap->OnMouseUp = [this](Qt::MouseButton, QPoint) { ImgViewMapMouseUp(); };
    ImgViewMap->OnDblClick = [this] { ImgViewMapDblClick(); };
    ImgViewMap->OnScroll = [this] { ShowPosition(SelectedIndex); };
    CreateTileView();

    panToolsBottom = NewPanel(this, "panToolsBottom", false);

    Panel2 = NewPanel(panToolsBottom, "Panel2", true);
    Panel2->setGeometry(2, 2, 231, 36);
    Image1 = NewPicture(Panel2, "Image1", QRect(12, 6, 25, 25), TSliderPicture::Darker);
    Image2 = NewPicture(Panel2, "Image2", QRect(192, 6, 25, 25), TSliderPicture::Lighter);
    Label1 = NewLabel(Panel2, "Label1", QStringLiteral("dunkler"), QPoint(40, 21));
    Label2 = NewLabel(Panel2, "Label2", QStringLiteral("heller"), QPoint(164, 21), kRightPictureX - 1);
    GaugeBarDunkeln = NewSlider(Panel2, "GaugeBarDunkeln", Qt::Horizontal, QRect(40, 4, 149, 17), 0, 512, 255);

    Panel3 = NewPanel(panToolsBottom, "Panel3", true);
    Panel3->setGeometry(236, 2, 231, 36);
    Image3 = NewPicture(Panel3, "Image3", QRect(12, 6, 25, 25), TSliderPicture::ThinPen);
    Image4 = NewPicture(Panel3, "Image4", QRect(192, 6, 25, 25), TSliderPicture::ThickPen);
    Label3 = NewLabel(Panel3, "Label3", QStringLiteral("d\u00fcnner"), QPoint(40, 21));
    Label4 = NewLabel(Panel3, "Label4", QStringLiteral("dicker"), QPoint(162, 21), kRightPictureX - 1);
    GaugeBarPenWidth = NewSlider(Panel3, "GaugeBarPenWidth", Qt::Horizontal, QRect(40, 4, 145, 17), 1, 20, 1);

    Panel4 = NewPanel(this, "Panel4", false);
    Panel5 = NewPanel(Panel4, "Panel5", true);
    Panel5->setGeometry(3, 3, 36, 231);
    Label5 = NewLabel(Panel5, "Label5", QStringLiteral("Zoom"), QPoint(4, 4));
    Image5 = NewPicture(Panel5, "Image5", QRect(5, 22, 25, 25), TSliderPicture::CloseUp);
    Image6 = NewPicture(Panel5, "Image6", QRect(5, 202, 25, 25), TSliderPicture::Overview);
    GaugeBarZoom = NewSlider(Panel5, "GaugeBarZoom", Qt::Vertical, QRect(8, 49, 17, 149), -200, 200, 0);
    // -200 (zoomed in) at the top.
    GaugeBarZoom->setInvertedAppearance(true);
    GaugeBarZoom->setInvertedControls(true);
    GaugeBarZoom->installEventFilter(this);
    ImgViewMap->viewport()->installEventFilter(this);

    GaugeBarDunkeln->setToolTip(QStringLiteral("Helligkeit der Karte"));
    GaugeBarPenWidth->setToolTip(QStringLiteral("Strichst\u00e4rke des Tracks"));
    GaugeBarZoom->setToolTip(QStringLiteral("Zoom (Mausrad \u00fcber der Karte; Rechtsklick: 100 %)"));
    Image1->setToolTip(QStringLiteral("Karte dunkler"));
    Image2->setToolTip(QStringLiteral("Karte heller"));
    Image3->setToolTip(QStringLiteral("D\u00fcnner Track"));
    Image4->setToolTip(QStringLiteral("Dicker Track"));
    Image5->setToolTip(QStringLiteral("Vergr\u00f6\u00dfern"));
    Image6->setToolTip(QStringLiteral("Verkleinern"));

    connect(GaugeBarDunkeln, &QSlider::valueChanged, this, &TfrmMap::TrackBarDunkelnChange);
    connect(GaugeBarPenWidth, &QSlider::valueChanged, this, &TfrmMap::TrackBarPenWidthChange);
    connect(GaugeBarZoom, &QSlider::valueChanged, this, &TfrmMap::GaugeBarZoomChange);
    CreateCalibrationControls();
}

// --- Calibration ----------------------------------------------------------

QSize TfrmMap::SurfaceSize() const {
    const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ImgViewMap);
    const int frame = 2 * ImgViewMap->frameWidth();
    int w = ImgViewMap->width() - frame - s;
    int h = ImgViewMap->height() - frame - s;
    if (!picture_.isNull()) {
        w = std::max(w, picture_.width());
        h = std::max(h, picture_.height());
    }
    return {std::max(1, w), std::max(1, h)};
}

namespace {
int HeightOf(QSize surface, QSize next) { return surface.isValid() ? surface.height() : next.height(); }
}  // namespace

int TfrmMap::SurfaceHeight() const { return HeightOf(scene_.Size, SurfaceSize()); }

TPointD TfrmMap::GeoToPixel(double lon, double lat) const {
    return velomar::GeoToPixel(Calibration, HeightOf(scene_.Size, SurfaceSize()), lon, lat);
}

TPointD TfrmMap::PixelToGeo(double x, double y) const {
    return velomar::PixelToGeo(Calibration, HeightOf(scene_.Size, SurfaceSize()), x, y);
}

bool TfrmMap::HasTrack() const { return Tracks != nullptr && Tracks->Count() > 0; }

QString TfrmMap::CalibrationFile() const {
    return FileNameFromBytes(CalibrationFileName(FileNameBytes(PictureFileName)));
}

void TfrmMap::Rebuild() {
    if (!HasTrack()) {
        StartHistory();
        UpdatePlacement(false);
        return;
    }
    fitTiles_ = true;
    Tracks->MinMax(vk::Lat, LatMin, LatMax, Settings);
    Tracks->MinMax(vk::Lon, LonMin, LonMax, Settings);
    ExtendBoxForLogs();
    LatRange = LatMax - LatMin;
    LonRange = LonMax - LonMin;
    if (LatRange == 0) LatRange = 1.0;
    if (LonRange == 0) LonRange = 1.0;
    const QSize size = SurfaceSize();
    // Under a picture the track's box fills it until the picture's calibration
    // places it; without one the track keeps its shape.
    Calibration = HasPicture() ? FitCalibration(LonMin, LonMax, LatMin, LatMax, size.width(), size.height())
                               : FitTrackShape(LonMin, LonMax, LatMin, LatMax, size.width(), size.height());
    colours_.Reset();
    PictureCalibrated = false;
    if (HasPicture()) ReadCalibration(PictureFileName);
    CalibrationChanged = false;
    StartHistory();
    UpdatePlacement(true);
}

void TfrmMap::ReadCalibration(const QString& pictureName) {
    const std::string file = CalibrationFileName(FileNameBytes(pictureName));
    if (!ReadCalibrationFile(file, Calibration, FormatSettings().DecimalSeparator)) {
        // No ".kal" file: the calibration another program keeps beside the picture, if any.
        if (pictureName != PictureFileName) return;
        const bool tell = georefToldFor_ != pictureName;
        georefToldFor_ = pictureName;
        if (!TakeForeignCalibration(this, pictureName, picture_.size(), SurfaceSize().height(), tell, Calibration))
            return;
    }
    PictureCalibrated = true;
    Redraw();
}

void TfrmMap::LoadPicture(const QString& fileName) {
    // A name that is gone is passed over; a folder, a FIFO or a device is refused.
    const std::string name = FileNameBytes(fileName);
    const TFileKind kind = FileKindOf(name);
    if (kind == TFileKind::Missing) return;
    if (kind != TFileKind::Regular) RaiseNotAFile(name, kind);
    if (HasPicture() && !QueryClose()) return;
    // Into a new picture first: a failed load keeps the old one.
    QImage loaded = LoadPictureFile(fileName);
    picture_ = std::move(loaded);
    PictureFileName = fileName;
    CalibrationChanged = false;
    PictureCalibrated = false;
    georefToldFor_.clear();
    Rebuild();
    Redraw();
}

void TfrmMap::SaveCalibration() {
    if (!HasPicture()) {
        MessageDlg(this,
                   QStringLiteral("Bitte erst eine Karte laden.\nEine Kalibrierung kann nur zu einer "
                                  "geladenen Karte gespeichert werden."),
                   TMsgKind::Warning, mbOK);
        return;
    }
    const QString file = CalibrationFile();
    WriteCalibrationFile(FileNameBytes(file), Calibration, FormatSettings().DecimalSeparator);
    CalibrationChanged = false;
    PictureCalibrated = true;
    history_.MarkSaved();
    UpdatePlacement(false);
    CalibrationStateTold();
    WriteWorldFileBeside(this, PictureFileName, picture_.size(), SurfaceHeight(), Calibration);
    MessageDlg(this, QStringLiteral("Kalibrierung wurde gespeichert.\n\n") + file, TMsgKind::Information, mbOK);
}

bool TfrmMap::QueryClose() {
    if (!HasPicture() || !CalibrationChanged) return true;
    const TModalResult answer =
        MessageDlg(this,
                   QStringLiteral("M\u00f6chten Sie die aktuelle Kalibrierung speichern?\n(") + CalibrationFile() +
                       QStringLiteral(")"),
                   TMsgKind::Question, mbYes | mbNo | mbCancel);
    if (answer == TModalResult::Cancel || answer == TModalResult::None) return false;
    if (answer == TModalResult::Yes) SaveCalibration();
    return true;
}

// --- Drawing --------------------------------------------------------------

int TfrmMap::PenWidth() const { return GaugeBarPenWidth->value(); }

void TfrmMap::UpdateBrightness() { brightness_ = BrightnessFor(GaugeBarDunkeln->value()); }

QImage TfrmMap::Surface() const {
    QImage whole;
    if (scene_.Size.isValid()) RenderPart(scene_, TSurfacePart::Whole(scene_.Size), whole);
    return whole;
}

// The surface is described anew; the view paints what it shows of it, and a
// part (a strip of the track picture) is painted whenever it is needed.
void TfrmMap::Redraw(bool fast) {
    if (HasTiles()) {
        RedrawTiles();
        return;
    }
    try {
        TMapScene scene;
        scene.Size = SurfaceSize();
        scene.Picture = picture_.isNull() ? nullptr : &picture_;
        scene.Brightness = brightness_;
        if (HasTrack()) {
            colours_.Tracks = Tracks;
            colours_.Settings = Settings;
            colours_.ColourWindow = ColourWindow;
            TTrackScene tracks;
            tracks.Tracks = Tracks;
            tracks.Calibration = Calibration;
            tracks.PenWidth = PenWidth();
            tracks.Step = fast ? FastStep(Tracks->Get(0)->Count()) : 1;
            tracks.Colours = &colours_;
            scene.Track = ProjectTracks(tracks, scene.Size.height());
            AddOtherLogs(scene.Track, TCalibrationProjection(Calibration, scene.Size.height()));
        }
        scene_ = std::move(scene);
        // Without a picture the track alone shows the distances: a scale bar says them.
        ImgViewMap->SetScaleBar(HasTrack() && !HasPicture() ? MetresPerColumn(Calibration, (LatMin + LatMax) / 2) : 0);
        ImgViewMap->SetSurfaceSize(scene_.Size);
        ImgViewMap->SurfaceChanged();
        if (HasTrack()) ShowPosition(SelectedIndex);
    } catch (...) {
        // What was drawn so far stays; the view is updated all the same.
    }
    ImgViewMap->viewport()->update();
}

void TfrmMap::ShowPosition(int index) {
    if (HasTiles()) {
        ShowTilePosition(index);
        return;
    }
    try {
        if (!HasTrack()) return;
        const TGPSPos* pos = Tracks->Get(0)->Get(index);
        if (pos == nullptr) return;
        SelectedIndex = index;
        const TPointD p = GeoToPixel(pos->Lon, pos->Lat);
        // Whole pixels, halves to the even neighbour.
        const QPoint place = ImgViewMap->SurfaceToView(std::nearbyint(p.X), std::nearbyint(p.Y));
        ImgViewMap->PlaceMarker(place);
        PlaceLogMarkers(index);
    } catch (...) {
    }
}

void TfrmMap::TrackBarDunkelnChange(int) {
    GaugeBarDunkeln->repaint();
    UpdateBrightness();
    Redraw();
}

void TfrmMap::TrackBarPenWidthChange(int) {
    GaugeBarPenWidth->repaint();
    Redraw();
}

// --- Zoom -----------------------------------------------------------------

void TfrmMap::GaugeBarZoomChange(int position) {
    ImgViewMap->SetScale(ZoomScale(position));
    ShowPosition(SelectedIndex);
}

void TfrmMap::Zoom100() {
    ImgViewMap->SetScale(1.0f);
    GaugeBarZoom->setValue(0);
}

void TfrmMap::ApplyZoomDetails() { ImgViewMap->SetSmooth(ZoomDetails); }

void TfrmMap::SetZoomDetails(bool value) {
    ZoomDetails = value;
    ApplyZoomDetails();
}

void TfrmMap::GaugeBarZoomMouseDown(Qt::MouseButton button) {
    if (button == Qt::LeftButton) ImgViewMap->SetSmooth(false);
    else if (button == Qt::RightButton) Zoom100();
}

void TfrmMap::GaugeBarZoomMouseUp() { ApplyZoomDetails(); }

void TfrmMap::ImgViewMapWheel(QPoint viewPos, int angleDelta) {
    wheelRest_ += angleDelta;
    const int steps = wheelRest_ / kWheelUnitsPerStep;
    wheelRest_ -= steps * kWheelUnitsPerStep;
    // Turned away from the user (positive) zooms in, towards the top of the slider.
    const int position = std::clamp(GaugeBarZoom->value() - steps, GaugeBarZoom->minimum(), GaugeBarZoom->maximum());
    if (position == GaugeBarZoom->value()) return;
    const double before = ImgViewMap->Scale();
    const QPointF grabbed = (QPointF(viewPos) - ImgViewMap->SurfaceOrigin()) / before;
    GaugeBarZoom->setValue(position);
    // The slider's change zoomed about the view's middle; the grabbed surface
    // point goes back under the mouse where the surface can scroll.
    const double after = ImgViewMap->Scale();
    ImgViewMap->horizontalScrollBar()->setValue(static_cast<int>(std::lround(grabbed.x() * after - viewPos.x())));
    ImgViewMap->verticalScrollBar()->setValue(static_cast<int>(std::lround(grabbed.y() * after - viewPos.y())));
}

bool TfrmMap::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ImgViewMap->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // A sideways wheel still scrolls.
        if (wheel->angleDelta().y() == 0) return false;
        ImgViewMapWheel(wheel->position().toPoint(), wheel->angleDelta().y());
        return true;
    }
    if (watched == GaugeBarZoom) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto button = static_cast<QMouseEvent*>(event)->button();
            GaugeBarZoomMouseDown(button);
            // The right button only resets the zoom; the slider does not act on it.
            if (button == Qt::RightButton) return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            GaugeBarZoomMouseUp();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Export and docking ---------------------------------------------------

std::optional<TSavedFile> TfrmMap::SaveTrackPicture() {
    TFileDialogOptions options;
    options.Title = QStringLiteral("Speichern unter");
    SetPictureFilters(options, LastPictureFormat != nullptr ? *LastPictureFormat : TPictureFormat::Bitmap);
    // The track picture is a scratch export: an existing file is replaced without a question.
    options.OverwritePrompt = false;
    QString fileName;
    if (!Dialogs().SaveFile(this, options, fileName)) return std::nullopt;
    if (HasTiles()) return SaveTileTrackPicture(fileName);
    if (!scene_.Size.isValid()) Redraw();
    // The surface as it is: picture, overlay, track and a cross, not the marker or the zoom.
    if (IsPngName(fileName)) {
        // The PNG writer takes the whole picture: one copy of it for the time of the save.
        const QImage whole = Surface();
        if (whole.isNull()) throw EInOutError(std::string(kPngTooLarge), ENOMEM);
        SavePicture(whole, fileName);
    } else {
        // A bitmap is painted strip by strip, so a picture of any size is written without its whole copy.
        SaveBitmap32Strips(scene_.Size, fileName, [this](QImage& strip, int top, int rows) {
            RenderPart(scene_, TSurfacePart::Rectangle(scene_.Size, QRect(0, top, scene_.Size.width(), rows)), strip);
        });
    }
    if (LastPictureFormat != nullptr) *LastPictureFormat = PictureFormatOf(fileName);
    return TSavedFile{fileName, PictureSizeText(scene_.Size)};
}

void TfrmMap::DockInto(QWidget* panel) {
    setWindowFlags(Qt::Widget);
    setParent(panel);
    if (panel->layout() == nullptr) {
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    panel->layout()->addWidget(this);
    // At once, not at the next turn of the event loop: the first redraw needs the size.
    setGeometry(panel->contentsRect());
    show();
}

void TfrmMap::Undock() {
    close();
    if (QWidget* parent = parentWidget(); parent != nullptr && parent->layout() != nullptr)
        parent->layout()->removeWidget(this);
    setParent(nullptr);
}

void TfrmMap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutControls();
}

void TfrmMap::LayoutControls() {
    const int w = width();
    const int h = height();
    panToolsBottom->setGeometry(0, h - kToolsHeight, w, kToolsHeight);
    Panel4->setGeometry(0, 0, kZoomPanelWidth, std::max(0, h - kToolsHeight));
    ImgViewMap->setGeometry(kZoomPanelWidth, 0, std::max(0, w - kZoomPanelWidth), std::max(0, h - kToolsHeight));
    // The notice lies over the top of the view, which keeps its size, beside its vertical scroll bar.
    const int frame = ImgViewMap->frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ImgViewMap);
    panNotice->setGeometry(kZoomPanelWidth + frame, frame, std::max(0, ImgViewMap->width() - 2 * frame - bar),
                           panNotice->sizeHint().height());
    TileViewMap->setGeometry(ImgViewMap->geometry());
    // FormResize
    ImgViewMap->setVisible(h >= kMinViewHeight && !HasTiles());
    TileViewMap->setVisible(h >= kMinViewHeight && HasTiles());
}

}  // namespace velomar
