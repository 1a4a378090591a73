// The graph in the program: the panel keeps its share of the height when the
// window is resized and the share comes back at the next start, the time axis
// and the saved picture's size are remembered, the picture dialogs offer the
// format chosen last, and an export says in the status bar what it wrote.
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "app/main_window.h"
#include "graph/graph_window.h"
#include "map/map_view.h"
#include "map/map_window.h"
#include "satview/sat_view.h"
#include "satview/sky_geometry.h"
#include "signals/signal_window.h"
#include "test_data.h"
#include "program_test.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

const QString kSample = QStringLiteral(VELOMAR_TEST_DATA_DIR "/nmea/bu353s4.log");
// 600 positions; the first one's sky has G29 alone in the west (elevation 28°,
// azimuth 280°, SNR 26: yellow) and nothing near the north of the 30° circle.
const QString kRundfahrt = QStringLiteral(VELOMAR_SAMPLES_DIR "/rundfahrt.nmea");

class GraphInTheProgram : public test::TProgramTest {
protected:
    int Room() const { return window->Splitter1->height() - window->Splitter1->handleWidth(); }
    int GraphHeight() const { return window->panGraph->height(); }
    void Resize(int width, int height) {
        window->resize(width, height);
        QCoreApplication::processEvents();
    }
};

TEST_F(GraphInTheProgram, ThePanelKeepsItsShareWhenTheWindowIsResized) {
    TfrmGPSmain& w = StartShown();
    EXPECT_EQ(GraphHeight(), std::lround(Room() / 3.0));
    // Taller and shorter: a third each time (the rounding of the splitter aside).
    for (const QSize size : {QSize(1200, 1000), QSize(900, 500), QSize(1000, 1400)}) {
        Resize(size.width(), size.height());
        EXPECT_NEAR(GraphHeight(), Room() / 3.0, 1.0) << size.height();
        EXPECT_EQ(GraphHeight() + w.panMap->height(), Room());
    }
    // The user drags the splitter to a half: that share is kept from then on.
    Resize(1000, 900);
    w.Splitter1->setSizes({Room() / 2, Room() - Room() / 2});
    EXPECT_NEAR(w.GraphShare(), 0.5, 0.002);
    Resize(1000, 1300);
    EXPECT_NEAR(GraphHeight(), Room() / 2.0, 1.0);
    // The share as the user left it, not as rounded to the panel's pixels.
    const double share = w.GraphShare();
    Stop();
    // Written to [Graph] and back at the next start, at another window height.
    bool found = false;
    for (const QString& line : IniLines()) {
        if (!line.startsWith(QStringLiteral("Share="))) continue;
        found = true;
        EXPECT_NEAR(QString(line.mid(6)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), share, 1e-6);
    }
    EXPECT_TRUE(found);
    TfrmGPSmain& again = StartShown();
    EXPECT_NEAR(again.GraphShare(), share, 1e-6);
    EXPECT_NEAR(GraphHeight(), share * Room(), 1.0);
}

TEST_F(GraphInTheProgram, AnOldSettingsFileKeepsThePanelsHeight) {
    // A file of before the share: [Desktop]'s GraphHeight gives the share.
    WriteIni("[Desktop]\r\nGraphHeight=150\r\n");
    StartShown();
    EXPECT_EQ(GraphHeight(), 150);
    Resize(927, 1200);
    EXPECT_GT(GraphHeight(), 150);
}

// A small window (a settings file without [Desktop]'s keys starts at 500 x
// 400; a window made that small) keeps a graph to see above the read-out;
// and whatever the graph's height, even none (the user's drag may take it
// there), a loaded log's first position reaches the sky view, the signal
// chart and the map.
TEST_F(GraphInTheProgram, ASmallWindowKeepsAGraphAndTheViewsShowTheFirstPosition) {
    struct TCase {
        const char* Name;
        QByteArray Ini;
        std::function<void()> Then;  // after the start, before the load
        bool GraphDrawn;
    };
    const TCase cases[] = {
        {"ini without [Desktop]", "[Import]\r\nModernLogs=1\r\n", nullptr, true},
        {"resized to 500 x 400", "", [this] { Resize(500, 400); }, true},
        {"dragged to nothing", "",
         [this] { window->Splitter1->setSizes({1, Room() - 1}); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Ini.isEmpty()) WriteIni(c.Ini);
        TfrmGPSmain& w = StartShown();
        if (c.Then) c.Then();
        w.acViewSignalverlauf->trigger();
        OpenLog(kRundfahrt);
        QCoreApplication::processEvents();
        ASSERT_EQ(w.Tracks.Count(), 1);
        ASSERT_EQ(w.Tracks.Get(0)->Count(), 600);

        const TfrmGraph& graph = *w.frmGraph;
        if (c.GraphDrawn) {
            // At 500 x 400 a third of the room would leave the read-out's 84 pixels no graph.
            EXPECT_LT(Room() / 3, 84 + 40);
            EXPECT_GE(graph.PictureSize().height(), 40);
            EXPECT_GE(w.panMap->height(), GraphHeight());
        } else {
            EXPECT_EQ(GraphHeight(), 1);
            EXPECT_EQ(graph.PictureSize().height(), 0);
        }
        // Each position has its column, drawn or not.
        EXPECT_EQ(graph.Links.Count(), 600);

        // The sky view of position 0, drawn: the 30° circle crosses north in black
        // (the globe under white at opacity 150 is never that dark) and G29's disc is yellow.
        EXPECT_EQ(w.frmSatView->CurrentIndex(), 0);
        const QImage sky = w.frmSatView->Picture();
        ASSERT_FALSE(sky.isNull());
        ASSERT_EQ(sky.devicePixelRatio(), 1.0);
        const double radius = (sky.width() - 2 * kSkyMargin) / 2.0;
        const double cx = kSkyMargin + radius;
        const double cy = sky.height() / 2.0;
        const auto brightness = [&](double x, double y) {
            const QRgb p = sky.pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
            return qRed(p) + qGreen(p) + qBlue(p);
        };
        const double ring = cy - radius * 60 / 90;
        EXPECT_LT(std::min({brightness(cx, ring - 1), brightness(cx, ring), brightness(cx, ring + 1)}), 300);
        const double r29 = radius * (90 - 28) / 90.0;
        const double a29 = 280 * std::numbers::pi / 180;
        // Below the label, inside the disc.
        const QRgb disc = sky.pixel(static_cast<int>(std::floor(cx + r29 * std::sin(a29) + 3)),
                                    static_cast<int>(std::floor(cy - r29 * std::cos(a29) + 6)));
        EXPECT_GT(qRed(disc), 200);
        EXPECT_GT(qGreen(disc), 200);
        EXPECT_LT(qBlue(disc), 60);

        // The signal chart's cursor line and the map's marker.
        EXPECT_EQ(w.frmSignals->CurrentIndex(), 0);
        EXPECT_GE(w.frmSignals->CursorColumn(), 0);
        EXPECT_TRUE(w.frmMap->ImgViewMap->MarkerVisible());
        EXPECT_EQ(w.frmMap->SelectedIndex, 0);
        Stop();
        QFile::remove(IniPath());
    }
}

TEST_F(GraphInTheProgram, TimeAxisAndPictureSizeAreRemembered) {
    TfrmGPSmain& w = StartShown();
    w.frmGraph->acTimeAxisLocal->trigger();
    w.frmGraph->acPictureScale2->trigger();
    EXPECT_EQ(w.frmGraph->TimeAxis(), TTimeAxis::Local);
    // The choice shows at once: the x axis is the time.
    EXPECT_TRUE(w.frmGraph->rbXZeit->isChecked());
    EXPECT_EQ(w.frmGraph->PictureScale(), 2);
    Stop();
    EXPECT_TRUE(IniLines().contains(QStringLiteral("TimeAxis=2")));
    EXPECT_TRUE(IniLines().contains(QStringLiteral("PictureScale=2")));
    TfrmGPSmain& again = StartShown();
    EXPECT_EQ(again.frmGraph->TimeAxis(), TTimeAxis::Local);
    EXPECT_TRUE(again.frmGraph->acTimeAxisLocal->isChecked());
    EXPECT_EQ(again.frmGraph->PictureScale(), 2);
    EXPECT_TRUE(again.frmGraph->acPictureScale2->isChecked());
}

TEST_F(GraphInTheProgram, ExportsSayWhatTheyWroteAndTheDialogsOfferTheLastFormat) {
    TfrmGPSmain& w = StartShown();
    OpenLog(kSample);
    ASSERT_EQ(w.Tracks.Count(), 1);
    const QSize picture = w.frmGraph->MainPicture().size();

    const QString png = dir.filePath(QStringLiteral("profil.png"));
    dialogs.FileAnswers.push_back(png);
    w.acSaveProfil->trigger();
    ASSERT_TRUE(QFile::exists(png));
    EXPECT_EQ(w.StatusBar1->currentMessage(), QStringLiteral("Gespeichert: %1 (%2 \u00D7 %3 Pixel)")
                                                  .arg(png)
                                                  .arg(picture.width())
                                                  .arg(picture.height()));
    // Bitmaps were first; now PNG is, in the graph's dialog and the map's, and in the next start's.
    ASSERT_GE(dialogs.FileRequests.size(), 2u);
    EXPECT_TRUE(dialogs.FileRequests.back().Options.Filter.startsWith(QStringLiteral("Bitmap")));
    dialogs.FileAnswers.push_back(std::nullopt);
    w.acSaveProfil->trigger();
    EXPECT_EQ(dialogs.FileRequests.back().Options.Filter, QStringLiteral("PNG-Grafik (*.png);;Bitmap (*.bmp)"));
    EXPECT_EQ(dialogs.FileRequests.back().Options.DefaultSuffix, QStringLiteral("png"));
    dialogs.FileAnswers.push_back(std::nullopt);
    w.acSaveGraphic->trigger();
    EXPECT_EQ(dialogs.FileRequests.back().Options.Filter, QStringLiteral("PNG-Grafik (*.png);;Bitmap (*.bmp)"));

    // The larger picture: twice the graph's pixels each way.
    w.frmGraph->acPictureScale2->trigger();
    const QString larger = dir.filePath(QStringLiteral("gross.png"));
    dialogs.FileAnswers.push_back(larger);
    w.acSaveProfil->trigger();
    EXPECT_EQ(QImage(larger).size(), picture * 2);
    EXPECT_TRUE(w.StatusBar1->currentMessage().endsWith(
        QStringLiteral("(%1 \u00D7 %2 Pixel)").arg(picture.width() * 2).arg(picture.height() * 2)));

    // The track's export counts its positions (bu353s4.log: 25).
    const QString csv = dir.filePath(QStringLiteral("track.csv"));
    dialogs.FileAnswers.push_back(csv);
    w.acExportTrack->trigger();
    EXPECT_EQ(w.StatusBar1->currentMessage(), QStringLiteral("Gespeichert: %1 (25 Positionen)").arg(csv));
    Stop();
    EXPECT_TRUE(IniLines().contains(QStringLiteral("PictureFormat=png")));
}

}  // namespace
}  // namespace velomar
