// The satellite view as the main window uses it: tracks in, ShowPosition, the
// picture out; showing, closing and resizing the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QResizeEvent>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "satview/sat_chart.h"
#include "satview/sat_view.h"
#include "track/sky_cells.h"

namespace velomar {
namespace {

TSatellit Sat(int prn, double elevation, double azimuth, double snr, bool inUse = false) {
    TSatellit sat;
    sat.PRN = prn;
    sat.Elevation = elevation;
    sat.Azimuth = azimuth;
    sat.SNR = snr;
    sat.InUse = inUse;
    return sat;
}

int Brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

// The band around the chart.
constexpr int M = kSkyMargin;
// The cases below are laid out on a chart of 200 x 200 inside that band.
constexpr int kSide = 200 + 2 * M;

// A pixel of a picture by its place on the chart inside the band.
QRgb At(const QImage& picture, int x, int y) { return picture.pixel(M + x, M + y); }

class SatViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        track = tracks.AddTrack();
        view = std::make_unique<TfrmSatView>();
        view->Tracks = &tracks;
        defaultSize = view->size();
        Resize(kSide);
    }

    // Resizes the hidden window as the desktop would once it is shown.
    void Resize(int side) {
        const QSize old = view->size();
        view->resize(side, side);
        QResizeEvent event(view->size(), old);
        QApplication::sendEvent(view.get(), &event);
    }

    // Appends a position with these satellites to the first track; answers its index.
    int AddPosition(std::initializer_list<TSatellit> sats) {
        TGPSPos pos;
        for (const TSatellit& sat : sats) pos.Satellites.Add(sat);
        return track->Add(std::move(pos));
    }

    // The background at a pixel of the 200 x 200 chart: the Earth, stretched
    // over the whole picture, band included, at opacity 150 over white.
    QRgb Underneath(int x, int y) const {
        const QImage& earth = view->Background();
        const QRgb under = earth.pixel((2 * (x + M) + 1) * earth.width() / (2 * kSide),
                                       (2 * (y + M) + 1) * earth.height() / (2 * kSide));
        return WithAlpha(Blend(WithAlpha(under, 150), kSkyWhite), 255);
    }

    QImage Draw(int index) {
        view->ShowPosition(index);
        return view->Picture();
    }

    // Pixels around a point of the chart whose centres lie between two
    // distances; F gets the pixels' places in the picture.
    template <typename F>
    static void ForRing(const QImage& image, double chartX, double chartY, double from, double to, F f) {
        const double cx = chartX + M;
        const double cy = chartY + M;
        for (int y = static_cast<int>(cy - to) - 1; y <= static_cast<int>(cy + to) + 1; ++y) {
            for (int x = static_cast<int>(cx - to) - 1; x <= static_cast<int>(cx + to) + 1; ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d >= from && d <= to && image.valid(x, y)) f(x, y);
            }
        }
    }

    TVelomarList tracks;
    TGPSPosList* track = nullptr;
    std::unique_ptr<TfrmSatView> view;
    QSize defaultSize;
};

TEST_F(SatViewTest, WindowAndViewCarryTheirNames) {
    EXPECT_EQ(view->objectName(), "frmSatView");
    EXPECT_EQ(view->windowTitle(), "Satelliten");
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(view->imgSatView, nullptr);
    EXPECT_EQ(view->imgSatView->objectName(), "imgSatView");
    EXPECT_EQ(view->imgSatView->parentWidget(), view.get());
    EXPECT_EQ(defaultSize, QSize(300, 300));
    EXPECT_TRUE(view->Picture().isNull());  // nothing drawn before the first position
    EXPECT_EQ(view->CurrentIndex(), 0);
}

// Each disc in its signal colour at its place; sampled 7 pixels left of the
// centre, clear of the number.
TEST_F(SatViewTest, DiscsInTheirColoursAtTheirPlaces) {
    struct Case {
        TSatellit Sat;
        int X;
        int Y;
        TColor32 Colour;
    };
    const Case cases[] = {
        {Sat(8, 90, 123, -1), 100, 100, 0xFFBFBFBF},   // zenith, no ratio: grey
        {Sat(11, 45, 90, 0), 150, 100, 0xFFFF0000},    // east, red
        {Sat(12, 45, 180, 25), 100, 150, 0xFFFFFF00},  // south, yellow
        {Sat(13, 45, 270, 60), 50, 100, 0xFF007F00},   // west, green
        {Sat(14, 45, 0, 12.5), 100, 50, 0xFFFF7F00},   // north, orange
        {Sat(15, 0, 0, 37.5), 100, 0, 0xFF80BF00},     // on the horizon, top
        {Sat(16, 0, 180, 50), 100, 200, 0xFF007F00},   // on the horizon, bottom
    };
    TGPSPos pos;
    for (const Case& c : cases) pos.Satellites.Add(c.Sat);
    const int index = track->Add(std::move(pos));
    const QImage picture = Draw(index);
    ASSERT_EQ(picture.size(), QSize(kSide, kSide));
    for (const Case& c : cases) {
        EXPECT_EQ(At(picture, c.X - 7, c.Y), c.Colour)
            << "PRN " << c.Sat.PRN << ": " << std::hex << At(picture, c.X - 7, c.Y);
    }
    // The discs on the horizon lie whole inside the picture: their top and bottom.
    EXPECT_EQ(At(picture, 100, -8), 0xFF80BF00u);
    EXPECT_EQ(At(picture, 100, 207), 0xFF007F00u);
}

TEST_F(SatViewTest, BlackRingOnlyAroundAUsedSatellite) {
    const int free = AddPosition({Sat(5, 45, 90, 0, false)});
    TGPSPos pos;
    pos.Satellites.Add(Sat(5, 45, 90, 0, false));
    pos.Satellites.MarkInUse({5});
    const int used = track->Add(std::move(pos));

    const QImage plain = Draw(free);
    const QImage ringed = Draw(used);
    auto darkOnRing = [](const QImage& image) {
        int dark = 0;
        ForRing(image, 150, 100, 8.0, 10.5, [&](int x, int y) {
            if (Brightness(image.pixel(x, y)) < 200) ++dark;
        });
        return dark;
    };
    EXPECT_EQ(darkOnRing(plain), 0);
    EXPECT_GE(darkOnRing(ringed), 30);  // most of the 57 pixels round the disc
    // The ring has the disc's size: nothing changes inside or further out.
    ForRing(plain, 150, 100, 0, 7, [&](int x, int y) {
        EXPECT_EQ(plain.pixel(x, y), ringed.pixel(x, y)) << x << "," << y;
    });
    ForRing(plain, 150, 100, 11.5, 14, [&](int x, int y) {
        EXPECT_EQ(plain.pixel(x, y), ringed.pixel(x, y)) << x << "," << y;
    });
}

TEST_F(SatViewTest, LaterSatelliteCoversTheEarlierOneAndItsNumber) {
    const int both = AddPosition({Sat(1, 45, 180, 0, true), Sat(28, 45, 180, 50, false)});
    const int alone = AddPosition({Sat(28, 45, 180, 50, false)});
    const QImage top = Draw(both);
    const QImage single = Draw(alone);
    EXPECT_EQ(At(top, 93, 150), 0xFF007F00u);
    // Disc and number of the later one, as if it were alone.
    ForRing(top, 100, 150, 0, 7.5, [&](int x, int y) {
        EXPECT_EQ(top.pixel(x, y), single.pixel(x, y)) << x << "," << y;
    });
}

// The number is written in black in the middle of its disc.
TEST_F(SatViewTest, NumberCentredOnTheDisc) {
    for (int prn : {1, 7, 23, 32, 138}) {
        const int index = AddPosition({Sat(prn, 90, 0, 50)});
        const QImage picture = Draw(index);
        int left = 1000, right = -1, top = 1000, bottom = -1, black = 0;
        ForRing(picture, 100, 100, 0, 7.5, [&](int x, int y) {
            const QRgb c = picture.pixel(x, y);
            if (c == 0xFF007F00u) return;
            // Anti-aliased black over green: never more red or blue, never more green.
            EXPECT_EQ(qRed(c), 0) << prn << " at " << x << "," << y;
            EXPECT_LT(qGreen(c), 0x7F) << prn << " at " << x << "," << y;
            if (qGreen(c) < 30) ++black;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        });
        ASSERT_GT(black, 3) << prn;
        EXPECT_NEAR((left + right) / 2.0, M + 100, 1.5) << prn;
        EXPECT_NEAR((top + bottom) / 2.0, M + 100, 2.0) << prn;
        EXPECT_GE(bottom - top, 4) << prn;
        EXPECT_LE(bottom - top, 9) << prn;
    }
}

TEST_F(SatViewTest, PositionWithoutSatellitesShowsBackgroundAndCircles) {
    const int index = AddPosition({});
    const QImage picture = Draw(index);
    ASSERT_EQ(picture.size(), QSize(kSide, kSide));
    EXPECT_EQ(At(picture, 100, 100), Underneath(100, 100));
    EXPECT_EQ(At(picture, 150, 120), Underneath(150, 120));
    EXPECT_NE(At(picture, 100, 100), kSkyWhite);
    // Ends of the 30 and 60 degree circles: dark lines over the background.
    for (int x : {33, 66, 132, 165}) {
        EXPECT_LT(Brightness(At(picture, x, 99)), 0.4 * Brightness(Underneath(x, 99))) << x;
    }
}

TEST_F(SatViewTest, NoTrackOrNoPositionKeepsThePicture) {
    AddPosition({Sat(3, 45, 90, 20)});
    const QImage before = Draw(0);
    ASSERT_FALSE(before.isNull());

    struct Case {
        const char* Name;
        bool NullTracks;
        bool EmptyTracks;
        int Index;
        int IndexAfter;  // the remembered index
    };
    const Case cases[] = {
        {"no track list", true, false, 0, 0},
        {"track list without tracks", false, true, 0, 0},
        {"index past the end", false, false, 1, 1},
        {"negative index", false, false, -1, -1},
        {"far outside", false, false, 100000, 100000},
    };
    TVelomarList empty;
    for (const Case& c : cases) {
        view->ShowPosition(0);
        view->Tracks = c.NullTracks ? nullptr : c.EmptyTracks ? &empty : &tracks;
        view->ShowPosition(c.Index);
        EXPECT_EQ(view->Picture(), before) << c.Name;
        EXPECT_EQ(view->CurrentIndex(), c.IndexAfter) << c.Name;
        view->Tracks = &tracks;
    }
}

TEST_F(SatViewTest, NothingDrawnWithoutTracks) {
    view->Tracks = nullptr;
    view->ShowPosition(0);
    EXPECT_TRUE(view->Picture().isNull());
}

TEST_F(SatViewTest, HiddenWindowDrawsToo) {
    ASSERT_FALSE(view->isVisible());
    const int index = AddPosition({Sat(9, 45, 90, 50)});
    const QImage picture = Draw(index);
    ASSERT_EQ(picture.size(), QSize(kSide, kSide));
    EXPECT_EQ(At(picture, 143, 100), 0xFF007F00u);
}

// At the size a first start gives (300 x 300: the chart 256 across inside the
// band of 22), the discs on the horizon and their numbers lie whole inside the
// picture, the discs near the zenith (elevation 80: 14.2 pixels from the
// centre, 20.1 from their neighbours a quarter round) do not cover one
// another, and nothing covers the compass letters, legend included.
TEST_F(SatViewTest, AtTheFirstSizeNothingIsCutOrCovered) {
    auto fresh = std::make_unique<TfrmSatView>();
    fresh->Tracks = &tracks;
    struct Case {
        TSatellit Sat;
        double X;  // the centre in the picture, by hand
        double Y;
        TColor32 Colour;
    };
    constexpr double kNear = 14.2222 / 1.41421356;  // elevation 80, 45 degrees off the axes
    Case cases[] = {
        {Sat(1, 0, 0, 0), 150, 22, 0xFFFF0000},
        {Sat(2, 0, 90, 25), 278, 150, 0xFFFFFF00},
        {Sat(3, 0, 180, 50), 150, 278, 0xFF007F00},
        {Sat(4, 0, 270, -1), 22, 150, 0xFFBFBFBF},
        {Sat(25, 80, 45, 0), 150 + kNear, 150 - kNear, 0xFFFF0000},
        {Sat(26, 80, 135, 25), 150 + kNear, 150 + kNear, 0xFFFFFF00},
        {Sat(27, 80, 225, 50), 150 - kNear, 150 + kNear, 0xFF007F00},
        {Sat(28, 80, 315, -1), 150 - kNear, 150 - kNear, 0xFFBFBFBF},
    };
    // Systems in all four corners of the legend, two lines in the first.
    const TGnssSystem systems[] = {TGnssSystem::GPS, TGnssSystem::GLONASS, TGnssSystem::Galileo,
                                   TGnssSystem::BeiDou, TGnssSystem::QZSS, TGnssSystem::GPS,
                                   TGnssSystem::GLONASS, TGnssSystem::Galileo};
    for (std::size_t i = 0; i < std::size(cases); ++i) cases[i].Sat.System = systems[i];
    TGPSPos pos;
    for (const Case& c : cases) pos.Satellites.Add(c.Sat);
    const int index = track->Add(std::move(pos));
    const int empty = AddPosition({});

    fresh->ShowPosition(empty);
    const QImage bare = fresh->Picture();
    fresh->ShowPosition(index);
    const QImage picture = fresh->Picture();
    ASSERT_EQ(picture.size(), QSize(300, 300));

    for (const Case& c : cases) {
        // Above and below the number, near the rim: the disc's own colour.
        for (const int dy : {-7, 6}) {
            const int x = static_cast<int>(std::floor(c.X));
            const int y = static_cast<int>(std::floor(c.Y)) + dy;
            ASSERT_TRUE(picture.valid(x, y)) << c.Sat.PRN;
            EXPECT_EQ(picture.pixel(x, y), c.Colour) << "PRN " << c.Sat.PRN << " at " << x << "," << y;
        }
        // The ring 5 to 8 pixels round the centre keeps the disc's colour but
        // for the number's ends: neither cut by the edge (which would take
        // half) nor covered by a neighbour.
        int ring = 0, own = 0;
        ForRing(picture, c.X - M, c.Y - M, 5, 8, [&](int x, int y) {
            ++ring;
            if (picture.pixel(x, y) == c.Colour) ++own;
        });
        EXPECT_GE(ring, 110) << c.Sat.PRN;  // pi (8^2 - 5^2) = 122
        EXPECT_GE(own, ring * 6 / 10) << c.Sat.PRN << ": " << own << " of " << ring;
        // The number is written on it: dark pixels within 6 of the centre.
        int dark = 0;
        ForRing(picture, c.X - M, c.Y - M, 0, 6, [&](int x, int y) {
            if (Brightness(picture.pixel(x, y)) < 250) ++dark;
        });
        EXPECT_GE(dark, 4) << c.Sat.PRN;
    }

    for (int point = 0; point < 4; ++point) {
        const QRect box = CompassLetterBox(point, M, 300, 300, picture).toAlignedRect();
        // Inside the picture with room to spare, outside the reach of a horizon disc.
        EXPECT_TRUE(QRect(1, 1, 298, 298).contains(box)) << point;
        const double reach = 128 + 9;  // the horizon's radius and a disc's
        for (const QPoint corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
            EXPECT_GT(std::hypot(corner.x() + 0.5 - 150, corner.y() + 0.5 - 150), reach) << point;
        }
        // Inked, and the same with the satellites and the legend as without.
        int dark = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (Brightness(bare.pixel(x, y)) < 200) ++dark;
                EXPECT_EQ(picture.pixel(x, y), bare.pixel(x, y)) << kCompassLetters[point] << " " << x << "," << y;
            }
        }
        EXPECT_GE(dark, 8) << kCompassLetters[point];
    }
}

// Whatever the new size, the client area snaps back to square (its width
// wins) and the chart is drawn anew for the remembered index at that size.
TEST_F(SatViewTest, ResizeKeepsTheClientAreaSquare) {
    AddPosition({Sat(1, 45, 90, 0)});
    AddPosition({Sat(2, 45, 90, 50)});
    view->ShowPosition(1);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));

    struct Case {
        int W;
        int H;
        int Side;
    };
    for (const Case& c : {Case{200, 300, 200}, Case{260, 200, 260}, Case{150, 150, 150},
                          Case{240, 120, 240}}) {
        view->resize(c.W, c.H);
        QApplication::processEvents();
        EXPECT_EQ(view->size(), QSize(c.Side, c.Side)) << c.W << "x" << c.H;
        EXPECT_EQ(view->imgSatView->geometry(), QRect(0, 0, c.Side, c.Side));
        const QImage& picture = view->Picture();
        ASSERT_EQ(picture.size(), QSize(c.Side, c.Side)) << c.W << "x" << c.H;
        // Elevation 45 east: three quarters across the chart inside the band, half down.
        const int chart = c.Side - 2 * M;
        EXPECT_EQ(picture.pixel(M + chart * 3 / 4 - 7, c.Side / 2), 0xFF007F00u) << c.W << "x" << c.H;
    }
    EXPECT_EQ(view->CurrentIndex(), 1);
}

// "Ganzes Log": every report of the log in its cell of 5 x 5 degrees, in the
// colour of the cell's mean SNR. Positions 0 and 1 report G1 at elevation 45,
// azimuth 90 with SNR 0 and 50: cell 9/18, mean 25, yellow. Position 2
// reports G2 at (12, 272) without SNR: cell 2/54, grey. Position 3 has none.
TEST_F(SatViewTest, WholeLogShowsTheCellsOfEveryPosition) {
    AddPosition({Sat(1, 45, 90, 0)});
    AddPosition({Sat(1, 45, 90, 50)});
    AddPosition({Sat(2, 12, 272, -1)});
    const int none = AddPosition({});
    ASSERT_NE(view->acGanzesLog, nullptr);
    EXPECT_EQ(view->acGanzesLog->objectName(), "acGanzesLog");
    EXPECT_EQ(view->acGanzesLog->text(), "Ganzes Log");
    EXPECT_TRUE(view->acGanzesLog->isCheckable());
    EXPECT_FALSE(view->WholeLog());
    // On the chart's context menu; the window keeps its square.
    EXPECT_TRUE(view->imgSatView->actions().contains(view->acGanzesLog));
    EXPECT_EQ(view->imgSatView->contextMenuPolicy(), Qt::ActionsContextMenu);

    view->SetWholeLog(true);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Satelliten \u2013 ganzes Log"));
    const QImage picture = Draw(none);
    ASSERT_EQ(picture.size(), QSize(kSide, kSide));
    // Pixel (147, 102): its centre 47.6 pixels east and 2.5 south of the chart's
    // centre, elevation 47.2 and azimuth 93.0, inside cell 9/18.
    EXPECT_EQ(At(picture, 147, 102), SignalColour(25));
    // Pixel (13, 96): 86.6 pixels west and 3.5 north, elevation 12.1 and azimuth 272.3.
    EXPECT_EQ(At(picture, 13, 96), kSignalNone);
    // A cell no report reached shows the background (elevation 45, azimuth 180).
    EXPECT_EQ(At(picture, 100, 150), Underneath(100, 150));
    ASSERT_NE(view->Cells(), nullptr);
    EXPECT_EQ(view->Cells()->Binned(), 3);

    // The current position's satellites as small rings over the cells.
    const QImage marked = Draw(0);
    int dark = 0;
    ForRing(marked, 150, 100, 3.0, 5.0, [&](int x, int y) {
        if (Brightness(marked.pixel(x, y)) < 300) ++dark;
    });
    EXPECT_GE(dark, 8);
    EXPECT_EQ(At(marked, 100, 150), Underneath(100, 150));

    // Gathered once; a new log gathers anew.
    Draw(1);
    Draw(2);
    EXPECT_EQ(view->CellBuilds(), 1);
    track->Get(none)->Satellites.Add(Sat(3, 80, 0, 40));
    view->DataChanged();
    Draw(none);
    EXPECT_EQ(view->CellBuilds(), 2);
    EXPECT_EQ(view->Cells()->Binned(), 4);

    // Off again: the position's discs as ever.
    view->acGanzesLog->trigger();
    EXPECT_FALSE(view->WholeLog());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Satelliten"));
    EXPECT_EQ(At(Draw(0), 143, 100), 0xFFFF0000u);
}

// Showing and closing report themselves; closing only hides.
TEST_F(SatViewTest, ShowAndCloseRaiseVisibleChanged) {
    std::vector<bool> reported;
    QWidget* sender = nullptr;
    view->OnVisibleChanged = [&](QWidget* s, bool visible) {
        sender = s;
        reported.push_back(visible);
    };
    view->show();
    EXPECT_EQ(reported, std::vector<bool>{true});
    EXPECT_EQ(sender, view.get());
    view->close();
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
    EXPECT_FALSE(view->isVisible());
    view->show();
    EXPECT_EQ(reported, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(view->isVisible());
}

TEST_F(SatViewTest, ClosingAHiddenWindowReportsItToo) {
    std::vector<bool> reported;
    view->OnVisibleChanged = [&](QWidget*, bool visible) { reported.push_back(visible); };
    view->close();
    EXPECT_EQ(reported, std::vector<bool>{false});
}

TEST_F(SatViewTest, WithoutHandlerShowAndCloseWork) {
    view->show();
    EXPECT_TRUE(view->isVisible());
    view->close();
    EXPECT_FALSE(view->isVisible());
}

}  // namespace
}  // namespace velomar
