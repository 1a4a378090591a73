// The colour window: the strip, the choice of kind, the pictures in single mode,
// choosing colours through the colour dialog, and the two events.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "colour/colour_window.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

std::string Hex(TColor32 c) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(c));
    return text;
}

TColor32 Pixel(const QImage& bitmap, int x, int y) { return bitmap.pixel(x, y); }

// Every pixel of Bitmap is Colour.
bool FilledWith(const QImage& bitmap, TColor32 colour) {
    if (bitmap.isNull()) return false;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (Pixel(bitmap, x, y) != colour) return false;
        }
    }
    return true;
}

class ColourWindowTest : public ::testing::Test {
protected:
    test::TFakeDialogs dialogs;
    TScopedDialogs scoped{dialogs};
    TfrmFarbenType window;
    int colourEvents = 0;
    std::vector<std::pair<QWidget*, bool>> visibleEvents;

    void SetUp() override {
        window.OnColoursChanged = [this](QWidget* sender) {
            EXPECT_EQ(sender, &window);
            ++colourEvents;
        };
        window.OnVisibleChanged = [this](QWidget* sender, bool visible) {
            visibleEvents.emplace_back(sender, visible);
        };
    }

    const QImage& Strip() const { return window.imgSample->Bitmap(); }
};

TEST_F(ColourWindowTest, WindowAndControlsAsDesigned) {
    EXPECT_EQ(window.objectName(), "frmFarbenType");
    EXPECT_EQ(window.windowTitle(), "Farbe");
    // 40 rows taller than designed for the five kinds of old: the two kinds of
    // the satellites' signals come under them, and what followed moves down;
    // 14 more for the values of the scale under its panel.
    EXPECT_EQ(window.size(), QSize(157, 258));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinMaxButtonsHint));

    EXPECT_EQ(window.Label1->text(), "Farbe");
    EXPECT_TRUE(window.Label1->font().bold());
    struct TRadio {
        QRadioButton* Button;
        const char* Name;
        const char* Caption;
        QRect Design;
        const char* ToolTip = "";
    };
    const std::vector<TRadio> radios = {
        {window.rbHoehe, "rbHoehe", "Höhen", {12, 28, 88, 17}},
        {window.rbSpeed, "rbSpeed", "Geschwindigkeit", {12, 48, 109, 17}},
        {window.rbSatUse, "rbSatUse", "Satelliten (in use)", {12, 68, 109, 17}},
        {window.rbSatView, "rbSatView", "Satelliten (in view)", {12, 88, 109, 17}},
        {window.rbHDOP, "rbHDOP", "HDOP", {12, 108, 109, 17}},
        {window.rbSNRInUse, "rbSNRInUse", "SNR Mittel (in use)", {12, 128, 109, 17},
         "Mittleres Signal-Rausch-Verhältnis der benutzten Satelliten"},
        {window.rbSatSystems, "rbSatSystems", "Satelliten je System", {12, 148, 109, 17},
         "Die Zahl der benutzten Satelliten aller Systeme"},
        {window.rbSingleColor, "rbSingleColor", "Einfarbig", {12, 172, 113, 17}},
    };
    for (std::size_t i = 0; i < radios.size(); ++i) {
        const TRadio& radio = radios[i];
        SCOPED_TRACE(radio.Name);
        EXPECT_EQ(radio.Button->objectName(), radio.Name);
        EXPECT_EQ(radio.Button->text(), QString::fromUtf8(radio.Caption));
        EXPECT_EQ(radio.Button->toolTip(), QString::fromUtf8(radio.ToolTip));
        // The keys go from one to the next, top to bottom.
        if (i + 1 < radios.size()) {
            QWidget* next = radio.Button->nextInFocusChain();
            while (qobject_cast<QRadioButton*>(next) == nullptr) next = next->nextInFocusChain();
            EXPECT_EQ(next, radios[i + 1].Button);
        }
        EXPECT_EQ(radio.Button->pos(), radio.Design.topLeft());
        EXPECT_EQ(radio.Button->height(), radio.Design.height());
        // At least the design width, and wide enough for the caption, inside the window.
        EXPECT_GE(radio.Button->width(), radio.Design.width());
        EXPECT_GE(radio.Button->width(), radio.Button->sizeHint().width());
        EXPECT_LE(radio.Button->geometry().right(), window.width() - 1);
        EXPECT_EQ(radio.Button->parentWidget(), radios.front().Button->parentWidget()) << "one group";
    }
    EXPECT_EQ(window.Bevel1->geometry(), QRect(4, 160, 149, 9));
    EXPECT_EQ(window.Panel1->geometry(), QRect(4, 196, 149, 42));
    EXPECT_EQ(window.imgSample->geometry(), QRect(1, 2, 147, 15));
    EXPECT_EQ(window.imgMin->geometry(), QRect(1, 19, 25, 21));
    EXPECT_EQ(window.imgMid->geometry(), QRect(62, 19, 25, 21));
    EXPECT_EQ(window.imgMax->geometry(), QRect(123, 19, 25, 21));
    // Moved to imgMin's place and hidden at creation.
    EXPECT_EQ(window.imgSingle->geometry(), QRect(1, 19, 25, 21));
    EXPECT_TRUE(window.imgSingle->isHidden());
    for (TColourPicture* picture : {window.imgMin, window.imgMid, window.imgMax, window.imgSingle}) {
        EXPECT_EQ(picture->cursor().shape(), Qt::PointingHandCursor) << picture->objectName().toStdString();
        EXPECT_EQ(picture->Bitmap().size(), QSize(25, 21));
        EXPECT_EQ(picture->Bitmap().format(), QImage::Format_ARGB32);
    }
    EXPECT_EQ(Strip().size(), QSize(147, 15));
    EXPECT_EQ(Strip().format(), QImage::Format_ARGB32);
}

TEST_F(ColourWindowTest, CreationColoursAndKind) {
    EXPECT_EQ(Hex(window.ColMin()), "FFFF0000");
    EXPECT_EQ(Hex(window.ColMid()), "FFFFFF00");
    EXPECT_EQ(Hex(window.ColMax()), "FF007F00");
    EXPECT_EQ(Hex(window.ColSingle()), "FF0000FF");
    EXPECT_EQ(window.SelectedKind(), 2);
    EXPECT_TRUE(window.rbSpeed->isChecked());
    EXPECT_TRUE(FilledWith(window.imgMin->Bitmap(), 0xFFFF0000u));
    EXPECT_TRUE(FilledWith(window.imgMid->Bitmap(), 0xFFFFFF00u));
    EXPECT_TRUE(FilledWith(window.imgMax->Bitmap(), 0xFF007F00u));
    EXPECT_TRUE(FilledWith(window.imgSingle->Bitmap(), 0xFF0000FFu));
}

TEST_F(ColourWindowTest, StripColumnsWithCreationColours) {
    // h = 73, 255 / h = 3.4931...; w = 255 - Trunc(3.4931 * i) below the middle,
    // 255 - Trunc(3.4931 * (i - 73)) above it; then Blend(F with alpha w, B).
    struct TColumn {
        int Column;
        const char* Colour;
    };
    const std::vector<TColumn> columns = {
        {0, "FFFF0100"},    // w 255: ColMin within one unit
        {1, "FCFF0400"},    // w 252 over ColMid
        {36, "C0FF7E00"},   // w 130
        {73, "FFFFFF00"},   // the middle column: ColMid exactly
        {74, "FCFBFD00"},   // upper half, w 252 of ColMid over ColMax
        {100, "C4A0D000"},  // w 161
        {110, "C07EBE00"},  // w 126
        {146, "FF007F00"},  // w 0: ColMax exactly
    };
    for (const TColumn& c : columns) {
        SCOPED_TRACE(c.Column);
        for (int y = 0; y < Strip().height(); ++y) EXPECT_EQ(Hex(Pixel(Strip(), c.Column, y)), c.Colour) << "row " << y;
    }
}

TEST_F(ColourWindowTest, PicturesAreShownWithoutAlpha) {
    window.show();
    // Column 36 holds C0FF7E00: on the screen it is FF7E00, opaque, whatever lies behind.
    const QImage strip = window.imgSample->grab().toImage();
    EXPECT_EQ(Hex(strip.pixel(36, 7)), "FFFF7E00");
    EXPECT_EQ(Hex(strip.pixel(0, 0)), "FFFF0100");
    EXPECT_EQ(Hex(strip.pixel(146, 14)), "FF007F00");
    window.SetColMid(0x10203040u);
    EXPECT_EQ(Hex(window.imgMid->grab().toImage().pixel(12, 10)), "FF203040");
}

TEST_F(ColourWindowTest, EachRadioSelectsItsKindAndFires) {
    struct TCase {
        QRadioButton* Radio;
        TValueKind Kind;
    };
    const std::vector<TCase> cases = {
        {window.rbHoehe, 1}, {window.rbSatUse, 3}, {window.rbSatView, 4},
        {window.rbHDOP, 5},  {window.rbSNRInUse, 13},   {window.rbSatSystems, 14},
        {window.rbSingleColor, 8}, {window.rbSpeed, 2},
    };
    window.show();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Radio->objectName().toStdString());
        colourEvents = 0;
        QTest::mouseClick(c.Radio, Qt::LeftButton, {}, QPoint(8, c.Radio->height() / 2));
        EXPECT_TRUE(c.Radio->isChecked());
        EXPECT_EQ(window.SelectedKind(), c.Kind);
        EXPECT_EQ(colourEvents, 1);
        // Clicking the selected one again changes nothing.
        QTest::mouseClick(c.Radio, Qt::LeftButton, {}, QPoint(8, c.Radio->height() / 2));
        EXPECT_EQ(colourEvents, 1);
    }
}

TEST_F(ColourWindowTest, SingleModeShowsOnlyTheSingleColour) {
    window.show();
    window.rbSingleColor->setChecked(true);
    EXPECT_TRUE(window.imgSingle->isVisible());
    EXPECT_FALSE(window.imgMin->isVisible());
    EXPECT_FALSE(window.imgMid->isVisible());
    EXPECT_FALSE(window.imgMax->isVisible());
    EXPECT_EQ(window.imgSingle->pos(), QPoint(1, 19));
    // The strip is one colour, ColSingle, and the views are told.
    EXPECT_TRUE(FilledWith(Strip(), window.ColSingle()));
    EXPECT_EQ(colourEvents, 1);

    window.rbHDOP->setChecked(true);
    EXPECT_FALSE(window.imgSingle->isVisible());
    EXPECT_TRUE(window.imgMin->isVisible());
    EXPECT_TRUE(window.imgMid->isVisible());
    EXPECT_TRUE(window.imgMax->isVisible());
    EXPECT_EQ(Hex(Pixel(Strip(), 0, 0)), "FFFF0100");
    EXPECT_EQ(colourEvents, 2);
}

TEST_F(ColourWindowTest, CancelledDialogChangesNothing) {
    window.show();
    dialogs.ColourAnswers = {std::nullopt};
    const QImage stripBefore = Strip();
    QTest::mouseClick(window.imgMid, Qt::LeftButton);
    ASSERT_EQ(dialogs.ColourRequests.size(), 1u);
    EXPECT_EQ(dialogs.ColourRequests[0], QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(Hex(window.ColMid()), "FFFFFF00");
    EXPECT_TRUE(FilledWith(window.imgMid->Bitmap(), 0xFFFFFF00u));
    EXPECT_EQ(Strip(), stripBefore);
    EXPECT_EQ(colourEvents, 0);
}

TEST_F(ColourWindowTest, ChosenColourIsStoredOpaqueAndShown) {
    struct TCase {
        const char* Name;
        TColourPicture* Picture;
        void (TfrmFarbenType::*Set)(TColor32);
        TColor32 (TfrmFarbenType::*Get)() const;
        QRadioButton* Mode;  // the picture can be clicked in this mode
        int StripColumn;     // a strip column that shows the colour within one unit
    };
    const std::vector<TCase> cases = {
        {"Min", window.imgMin, &TfrmFarbenType::SetColMin, &TfrmFarbenType::ColMin, window.rbSpeed, 0},
        {"Mid", window.imgMid, &TfrmFarbenType::SetColMid, &TfrmFarbenType::ColMid, window.rbHoehe, 73},
        {"Max", window.imgMax, &TfrmFarbenType::SetColMax, &TfrmFarbenType::ColMax, window.rbHDOP, 146},
        {"Single", window.imgSingle, &TfrmFarbenType::SetColSingle, &TfrmFarbenType::ColSingle,
         window.rbSingleColor, 60},
    };
    window.show();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Mode->setChecked(true);
        // A colour with alpha from elsewhere: the dialog is preset without it.
        (window.*c.Set)(0x80123456u);
        dialogs.ColourRequests.clear();
        dialogs.ColourAnswers = {QColor(0xAB, 0xCD, 0xEF, 0x40)};
        colourEvents = 0;

        QTest::mouseClick(c.Picture, Qt::LeftButton);

        ASSERT_EQ(dialogs.ColourRequests.size(), 1u);
        EXPECT_EQ(dialogs.ColourRequests[0], QColor(0x12, 0x34, 0x56));
        EXPECT_EQ(dialogs.ColourRequests[0].alpha(), 255);
        EXPECT_EQ(Hex((window.*c.Get)()), "FFABCDEF");
        EXPECT_TRUE(FilledWith(c.Picture->Bitmap(), 0xFFABCDEFu));
        const TColor32 shown = Pixel(Strip(), c.StripColumn, 5);
        EXPECT_NEAR(RedOf(shown), 0xAB, 1);
        EXPECT_NEAR(GreenOf(shown), 0xCD, 1);
        EXPECT_NEAR(BlueOf(shown), 0xEF, 1);
        EXPECT_EQ(colourEvents, 1);
    }
}

TEST_F(ColourWindowTest, SettersRepaintWithoutEvent) {
    // The single colour's picture is hidden in scale mode but still follows.
    ASSERT_TRUE(window.imgSingle->isHidden());
    window.SetColSingle(0xFF00FF00u);
    EXPECT_TRUE(FilledWith(window.imgSingle->Bitmap(), 0xFF00FF00u));
    window.SetColMin(0xFF000000u);
    window.SetColMid(0xFF808080u);
    window.SetColMax(0xFFFFFFFFu);
    EXPECT_TRUE(FilledWith(window.imgMin->Bitmap(), 0xFF000000u));
    EXPECT_TRUE(FilledWith(window.imgMid->Bitmap(), 0xFF808080u));
    EXPECT_TRUE(FilledWith(window.imgMax->Bitmap(), 0xFFFFFFFFu));
    // Black over grey at w 255: (256*128 + 255*(0 - 128) + 128) / 256 = 1.
    EXPECT_EQ(Hex(Pixel(Strip(), 0, 0)), "FF010101");
    EXPECT_EQ(Hex(Pixel(Strip(), 73, 0)), "FF808080");
    EXPECT_EQ(Hex(Pixel(Strip(), 146, 0)), "FFFFFFFF");
    EXPECT_EQ(colourEvents, 0);
    EXPECT_TRUE(visibleEvents.empty());
}

// Under the strip, the values of its left end, its middle and its right end,
// the smallest and largest of the selected kind over the valid positions of
// all tracks and the halfway value, with the graph axis's decimals and unit.
TEST_F(ColourWindowTest, ScaleValuesUnderTheStrip) {
    ASSERT_NE(window.labScaleMin, nullptr);
    EXPECT_EQ(window.labScaleMin->objectName(), "labScaleMin");
    EXPECT_EQ(window.labScaleMid->objectName(), "labScaleMid");
    EXPECT_EQ(window.labScaleMax->objectName(), "labScaleMax");
    // Left, centred and right under the panel, inside the window.
    const QRect panel = window.Panel1->geometry();
    EXPECT_GE(window.labScaleMin->y(), panel.bottom());
    EXPECT_EQ(window.labScaleMin->x(), panel.left() + 1);
    EXPECT_EQ(window.labScaleMax->geometry().right(), panel.right() - 1);
    EXPECT_NEAR(window.labScaleMid->geometry().center().x(), panel.center().x(), 1);
    EXPECT_LE(window.labScaleMax->geometry().bottom(), window.height() - 1);

    // No tracks, or tracks without positions: nothing to tell.
    EXPECT_TRUE(window.labScaleMin->text().isEmpty());
    TVelomarList tracks;
    window.Tracks = &tracks;
    window.DataChanged();
    EXPECT_TRUE(window.labScaleMax->text().isEmpty());

    // Two tracks; the invalid position is left out (its speed 99, height 5000).
    struct P {
        double Height, Speed, HDOP, Quality;
    };
    const std::vector<std::vector<P>> logs = {{{1100, 12.4, 0.8, 1}, {2500, 50.2, 2.4, 1}, {5000, 99, 9, 0}},
                                              {{1800, 31, 1.2, 2}}};
    for (const auto& log : logs) {
        TGPSPosList* track = tracks.AddTrack();
        for (const P& p : log) {
            TGPSPos pos;
            pos.Height = p.Height;
            pos.Speed = p.Speed;
            pos.HDOP = p.HDOP;
            pos.Quality = p.Quality;
            track->Add(std::move(pos));
        }
    }
    window.DataChanged();
    struct Case {
        QRadioButton* Radio;
        const char* Min;
        const char* Mid;
        const char* Max;
    };
    // Speed 12.4 .. 50.2, middle 31.3, no decimals; HDOP 0.8 .. 2.4, middle 1.6;
    // heights 1100 .. 2500, middle 1800, grouped in thousands.
    const Case cases[] = {
        {window.rbSpeed, "12", "31", "50 km/h"},
        {window.rbHDOP, "0,8", "1,6", "2,4 HDOP"},
        {window.rbHoehe, "1.100", "1.800", "2.500 m"},
    };
    for (const Case& c : cases) {
        c.Radio->setChecked(true);
        EXPECT_EQ(window.labScaleMin->text(), c.Min) << c.Max;
        EXPECT_EQ(window.labScaleMid->text(), c.Mid) << c.Max;
        EXPECT_EQ(window.labScaleMax->text(), c.Max) << c.Max;
    }
    // The user's geoid separation moves heights without one of the log's own.
    TTrackSettings settings;
    settings.UserGeoid = true;
    settings.UserGeoidSep = -48;
    window.SetTrackSettings(settings);
    EXPECT_EQ(window.labScaleMin->text(), "1.052");
    EXPECT_EQ(window.labScaleMax->text(), "2.452 m");
    // One colour has no scale.
    window.rbSingleColor->setChecked(true);
    EXPECT_TRUE(window.labScaleMin->text().isEmpty());
    EXPECT_TRUE(window.labScaleMid->text().isEmpty());
    EXPECT_TRUE(window.labScaleMax->text().isEmpty());
    window.Tracks = nullptr;
}

TEST_F(ColourWindowTest, VisibleChangedOnShowAndClose) {
    window.show();
    window.close();
    EXPECT_TRUE(window.isHidden()) << "closing hides";
    window.show();
    window.hide();  // hiding is not closing
    window.show();
    window.close();
    const std::vector<std::pair<QWidget*, bool>> expected = {
        {&window, true}, {&window, false}, {&window, true}, {&window, true}, {&window, false}};
    EXPECT_EQ(visibleEvents, expected);
}

TEST_F(ColourWindowTest, EventsNotSetAreNotRaised) {
    window.OnColoursChanged = nullptr;
    window.OnVisibleChanged = nullptr;
    dialogs.ColourAnswers = {QColor(1, 2, 3)};
    window.show();
    window.rbHoehe->setChecked(true);
    window.imgMinClick();
    window.close();
    EXPECT_EQ(Hex(window.ColMin()), "FF010203");
}

}  // namespace
}  // namespace velomar
