/*
 * Tests the about dialog TfrmAbout and the picture behind its labels by building the dialog in the
 * test process, reading its child widgets and comparing pixels. Most dialog tests pass a fixed
 * version string, so that the expected texts do not depend on the build; one leaves it out and
 * ties the default to FileVersionString and VELOMAR_VERSION. The closing test installs
 * TFakeDialogs before it calls ShowModal and acts on the dialog from the OnModal hook. The picture
 * tests turn pixels into one brightness through Lightness and set wide limits on them.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/about_box.h"
#include "app/about_picture.h"
#include "platform/version_record.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

using test::TFakeDialogs;

// One past the last column, where QRect::right() would give the last column itself. A label that
// ends 3 pixels before the edge of the 240 pixel window has 237 here.
int RightEdge(const QWidget* w) { return w->x() + w->width(); }

TEST(AboutBox, VersionTextAtTheTopRight) {
    struct Case {
        std::string version;
        QString shown;
    };
    // The single byte 0xDF is ß in Latin-1 but not valid UTF-8, so the third case fails if the
    // version is decoded as UTF-8. An empty version still keeps the blank after the word.
    const Case cases[] = {
        {"0.6.9.4", QStringLiteral("Version 0.6.9.4")},
        {"", QStringLiteral("Version ")},
        {"1.2 \xDF", QStringLiteral("Version 1.2 ß")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        TfrmAbout about(nullptr, c.version);
        EXPECT_EQ(about.labVersion->text(), c.shown);
        // The right edge stays put whatever the length of the text, so a longer version has to
        // grow to the left.
        EXPECT_EQ(RightEdge(about.labVersion), 240 - 3);
        EXPECT_EQ(about.labVersion->y(), 12);
        EXPECT_GE(about.labVersion->width(), about.labVersion->sizeHint().width());
        EXPECT_TRUE(about.labVersion->alignment() & Qt::AlignRight);
    }
}

TEST(AboutBox, AmpersandInTheVersionIsShownAsItself) {
    TfrmAbout about(nullptr, "1&2");
    EXPECT_EQ(about.labVersion->text(), QStringLiteral("Version 1&2"));
    // Taken as a mnemonic, the "&" would vanish and the text would be narrower.
    const QFontMetrics fm(about.labVersion->font());
    EXPECT_GE(about.labVersion->width(), fm.horizontalAdvance(QStringLiteral("Version 1&2")));
    EXPECT_EQ(about.labVersion->textFormat(), Qt::PlainText);
    // QLabel reads "&" as a mnemonic only when it has a buddy, so setting one would swallow the
    // character.
    EXPECT_EQ(about.labVersion->buddy(), nullptr);
}

TEST(AboutBox, ShowsTheProgramsOwnVersionByDefault) {
    EXPECT_EQ(FileVersionString(), std::string(VELOMAR_VERSION));
    // Two empty strings would pass the comparison above, so emptiness is ruled out separately.
    EXPECT_FALSE(FileVersionString().empty());
    TfrmAbout about;
    EXPECT_EQ(about.labVersion->text(), QStringLiteral("Version ") + QStringLiteral(VELOMAR_VERSION));
}

TEST(AboutBox, WindowAndControls) {
    TfrmAbout about(nullptr, "0.6.9.4");
    EXPECT_EQ(about.objectName(), QStringLiteral("frmAbout"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(about.size(), QSize(240, 220));
    // Equal limits are what make the window impossible to resize.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    // QFontInfo names the font really in use, while QFont::family() would just repeat the one
    // asked for.
    EXPECT_EQ(QFontInfo(about.font()).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(about.font().pixelSize(), 11);
    EXPECT_FALSE(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                        Qt::WindowContextHelpButtonHint));

    auto* image = about.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), QRect(0, 0, 240, 180));
    EXPECT_EQ(image->pixmap().size(), QSize(240, 180));

    auto* web = about.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->text(), QStringLiteral("velomar.example.org"));
    EXPECT_EQ(RightEdge(web), 240 - 5);
    EXPECT_EQ(web->y(), 32);
    EXPECT_FALSE(web->openExternalLinks());
    EXPECT_EQ(web->textInteractionFlags(), Qt::NoTextInteraction);

    auto* button = about.findChild<QPushButton*>(QStringLiteral("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), QRect(80, 188, 75, 25));
    EXPECT_EQ(button->text(), QStringLiteral("Schließen"));
    EXPECT_TRUE(button->isDefault());
    EXPECT_NE(about.findChild<QLabel*>(QStringLiteral("labVersion")), nullptr);
}

TEST(AboutBox, ClosesWithOkByButtonEnterAndEscape) {
    struct Case {
        const char* name;
        std::function<void(TfrmAbout&)> act;
        TModalResult result;
    };
    // Return goes to the dialog and not to the button, so it depends on Button1 being the default.
    // Escape has to give OK too, although a plain QDialog rejects on it; the close box alone gives
    // Cancel.
    const Case cases[] = {
        {"Button1", [](TfrmAbout& a) { QTest::mouseClick(a.Button1, Qt::LeftButton); }, TModalResult::OK},
        {"Enter", [](TfrmAbout& a) { QTest::keyClick(&a, Qt::Key_Return); }, TModalResult::OK},
        {"Escape", [](TfrmAbout& a) { QTest::keyClick(&a, Qt::Key_Escape); }, TModalResult::OK},
        {"close box", [](TfrmAbout& a) { a.close(); }, TModalResult::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmAbout about(nullptr, "0.6.9.4");
        // The fake is declared before the scope, so the scope ends first and does not outlast the
        // object it was given.
        TFakeDialogs dialogs;
        TScopedDialogs scope(dialogs);
        // Stays false if the hook is not called, so the check below also notices a ShowModal that
        // bypasses the fake.
        bool closed = false;
        dialogs.OnModal = [&](QDialog&) {
            c.act(about);
            closed = !about.isVisible();
        };
        EXPECT_EQ(about.ShowModal(), c.result);
        EXPECT_TRUE(closed);
        EXPECT_EQ(dialogs.ModalWindows, std::vector<QString>{QStringLiteral("frmAbout")});
    }
}

// Weighted brightness from 0 to 255. The weights add up to 1000, so white gives 255 and pure blue
// 255 * 114 / 1000 = 29.
int Lightness(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

// The labels are drawn straight onto the picture: behind them it must be plain
// dark sky, and their text light.
TEST(AboutBox, LabelsOverThePictureStayReadable) {
    TfrmAbout about(nullptr, "10.20.30.40 Beta");
    const QImage picture = AboutPicture();
    // The same coordinates index this grab and the bare picture, which needs the picture at the
    // dialog's origin and one image pixel per widget unit.
    const QImage shown = about.grab().toImage();
    for (const QLabel* label : {about.labVersion, about.Label1}) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QRect area = label->geometry();
        EXPECT_TRUE(AboutTextArea.contains(area));
        int darkest = 255, brightest = 0, lightest = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const int behind = Lightness(picture.pixel(x, y));
                darkest = std::min(darkest, behind);
                brightest = std::max(brightest, behind);
                lightest = std::max(lightest, Lightness(shown.pixel(x, y)));
            }
        }
        // The brightest pixel bounds the whole background, whereas one light pixel is enough to
        // show that text was drawn there.
        EXPECT_LE(brightest, 40);
        EXPECT_GE(lightest, 200);
    }
}

TEST(AboutPicture, SkySatelliteEarthAndLettering) {
    const QImage p = AboutPicture();
    ASSERT_EQ(p.size(), QSize(AboutPictureWidth, AboutPictureHeight));
    EXPECT_FALSE(p.hasAlphaChannel());
    auto count = [&](const QRect& r, const std::function<bool(QRgb)>& test) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += test(p.pixel(x, y)) ? 1 : 0;
        return n;
    };
    // These tests compare channels with each other more than with fixed values, so shading may
    // vary. A pixel of (20, 60, 120) is blueish, since 120 is above both 20 + 40 and 90.
    const auto blueish = [](QRgb c) { return qBlue(c) > qRed(c) + 40 && qBlue(c) > 90; };
    const auto greenish = [](QRgb c) { return qGreen(c) > qRed(c) + 20 && qGreen(c) > qBlue(c); };
    const auto golden = [](QRgb c) { return qRed(c) > 170 && qGreen(c) > 110 && qBlue(c) < 110; };
    const auto white = [](QRgb c) { return Lightness(c) > 220; };
    // The Earth fills the bottom with ocean and land.
    EXPECT_GT(count(QRect(0, 160, 240, 20), blueish), 1000);
    // The strip has 240 * 30 = 7200 pixels, so the limit asks for little more than 4 percent of
    // land.
    EXPECT_GT(count(QRect(0, 150, 240, 30), greenish), 300);
    // The sky above is dark.
    EXPECT_LT(Lightness(p.pixel(5, 5)), 30);
    // The satellite's golden body and the light lettering.
    EXPECT_GT(count(QRect(150, 40, 90, 60), golden), 60);
    EXPECT_GT(count(QRect(5, 80, 150, 40), white), 300);
}

}  // namespace
}  // namespace velomar
