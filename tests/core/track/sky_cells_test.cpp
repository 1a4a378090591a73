// The whole-log sky map's cells: 5 degrees of elevation by 5 of azimuth.
#include "track/sky_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "track/signal_fixture.h"

namespace velomar {
namespace {

using S = TGnssSystem;

TEST(SkyCells, CellOfAPlace) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double Elevation, Azimuth;
        bool Ok;
        int Ring, Sector;
    };
    const Case cases[] = {
        {0, 0, true, 0, 0},
        {4.999, 4.999, true, 0, 0},
        {5, 5, true, 1, 1},
        {45, 90, true, 9, 18},
        {89.9, 359.9, true, 17, 71},
        {90, 0, true, 17, 0},      // the zenith belongs to the last ring
        {45, 360, true, 9, 0},     // modulo 360
        {45, -5, true, 9, 71},     // 355
        {45, 725, true, 9, 1},     // 5
        {45, -1e-20, true, 9, 0},  // rounds up to 360, which is 0
        {-0.5, 10, false, 0, 0},   // below the horizon
        {90.5, 10, false, 0, 0},
        {nan, 10, false, 0, 0},
        {45, nan, false, 0, 0},
        {45, inf, false, 0, 0},
    };
    for (const Case& c : cases) {
        int ring = -1, sector = -1;
        EXPECT_EQ(SkyCellOf(c.Elevation, c.Azimuth, ring, sector), c.Ok) << c.Elevation << " " << c.Azimuth;
        if (c.Ok) {
            EXPECT_EQ(ring, c.Ring) << c.Elevation << " " << c.Azimuth;
            EXPECT_EQ(sector, c.Sector) << c.Elevation << " " << c.Azimuth;
        }
    }
}

TEST(SkyCells, MeanRatioPerCell) {
    TSkyCells cells;
    cells.Add(test::Sat(S::GPS, 1, 12, 100, 30, false));   // ring 2, sector 20
    cells.Add(test::Sat(S::GPS, 2, 13, 102, 40, true));    // the same cell
    cells.Add(test::Sat(S::GPS, 3, 14, 104.9, -1, false)); // the same cell, without a ratio
    cells.Add(test::Sat(S::Galileo, 4, 70, 3, -1, false)); // ring 14, sector 0, no ratio at all
    cells.Add(test::Sat(S::Galileo, 5, -2, 3, 45, false)); // below the horizon: not binned
    EXPECT_EQ(cells.At(2, 20).Reports, 3);
    EXPECT_EQ(cells.At(2, 20).SnrCount, 2);
    EXPECT_DOUBLE_EQ(cells.At(2, 20).MeanSnr(), 35);
    EXPECT_TRUE(cells.At(14, 0).Reached());
    EXPECT_EQ(cells.At(14, 0).MeanSnr(), -1);
    EXPECT_FALSE(cells.At(2, 21).Reached());
    EXPECT_FALSE(cells.At(0, 0).Reached());
    EXPECT_EQ(cells.ReachedCells(), 2);
    EXPECT_EQ(cells.Binned(), 4);
    EXPECT_EQ(cells.Skipped(), 1);
    EXPECT_TRUE(cells.HasSystem(S::GPS));
    EXPECT_TRUE(cells.HasSystem(S::Galileo));
    EXPECT_FALSE(cells.HasSystem(S::GLONASS));
    EXPECT_EQ(cells.Systems(), (std::vector<S>{S::GPS, S::Galileo}));
}

// Every report of every position, duplicates included (they are reports).
// Fixture cells (ring = elevation / 5, sector = azimuth / 5, cut): G12 (30, 100)
// -> 6/20; G5 (40, 83), (42, 84) -> 8/16, (44, 85) -> 8/17, (80, 85) -> 16/17;
// E3 (10, 200), (12, 201) -> 2/40 twice; R70 (60, 300), (62, 301) -> 12/60
// twice; C21 (50, 10) -> 10/2; J193 (5, 150) -> 1/30; 7 (20, 45) -> 4/9.
// So 9 cells of the 12 reports.
TEST(SkyCells, WholeTrack) {
    TGPSPosList track;
    test::FillSignalTrack(track);
    TSkyCells cells;
    cells.AddTrack(track);
    EXPECT_EQ(cells.Binned(), 12);
    EXPECT_EQ(cells.ReachedCells(), 9);
    EXPECT_EQ(cells.At(8, 16).Reports, 2);
    EXPECT_DOUBLE_EQ(cells.At(8, 16).MeanSnr(), 45);  // 46 and 44
    EXPECT_EQ(cells.At(8, 17).MeanSnr(), -1);
    EXPECT_DOUBLE_EQ(cells.At(16, 17).MeanSnr(), 50);
    EXPECT_DOUBLE_EQ(cells.At(12, 60).MeanSnr(), 32);
    EXPECT_DOUBLE_EQ(cells.At(2, 40).MeanSnr(), 20);
    EXPECT_EQ(cells.At(1, 30).MeanSnr(), -1);
    EXPECT_TRUE(cells.HasSystem(S::None));
    // The satellite without a system has no name to show.
    EXPECT_EQ(cells.Systems(), (std::vector<S>{S::GPS, S::GLONASS, S::Galileo, S::BeiDou, S::QZSS}));
}

}  // namespace
}  // namespace velomar
