// The geoid table on nodes of its own making: which blocks a track needs, the
// interpolation between the nodes, the grid's edges, and blocks without values.

#include "track/geoid_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "track/gps.h"

namespace velomar {
namespace {

// A plane over the grid: bilinear interpolation gives it back exactly
// everywhere inside a cell. Its nodes hold multiples of 1/16, which floats
// keep exactly.
double Plane(double lon, double lat) { return 10 + 0.5 * lon - 0.25 * lat; }

// Fills the table from the plane and remembers every node it was asked for.
struct TPlaneSource {
    std::set<std::pair<double, double>> Asked;
    int Calls = 0;
    bool operator()(const double* lon, const double* lat, float* values, std::size_t count) {
        ++Calls;
        for (std::size_t i = 0; i < count; ++i) {
            Asked.insert({lon[i], lat[i]});
            values[i] = static_cast<float>(Plane(lon[i], lat[i]));
        }
        return true;
    }
};

TGeoidTable::TNodeSource From(TPlaneSource& source) {
    return [&source](const double* lon, const double* lat, float* values, std::size_t count) {
        return source(lon, lat, values, count);
    };
}

TEST(GeoidTable, InterpolatesBetweenTheNodesOfTheNeededBlocksOnly) {
    TGeoidTable table;
    table.Need(48.1173, 11.5167);
    table.Need(48.2, 11.6);   // the same block of 4 x 4 degrees
    table.Need(-33.87, 151.21);
    EXPECT_EQ(table.NeededBlocks(), 2u);
    TPlaneSource source;
    EXPECT_TRUE(table.Fill(From(source)));
    EXPECT_EQ(table.FilledBlocks(), 2u);
    EXPECT_EQ(source.Calls, 2);
    // Each block asks for the 17 x 17 nodes of its corners, every 0.25
    // degrees: Munich's block of 16 x 16 cells from -180 + 47 * 4 = 8 degrees
    // east and -90 + 34 * 4 = 46 degrees north.
    EXPECT_EQ(source.Asked.size(), 2u * 17 * 17);
    EXPECT_TRUE(source.Asked.count({8.0, 46.0}));
    EXPECT_TRUE(source.Asked.count({12.0, 50.0}));
    EXPECT_FALSE(source.Asked.count({12.25, 50.0}));

    for (const auto& [lat, lon] : {std::pair{48.1173, 11.5167}, std::pair{46.0, 8.0}, std::pair{49.99, 11.99},
                                   std::pair{-33.87, 151.21}}) {
        SCOPED_TRACE(lat);
        EXPECT_NEAR(table.SeparationAt(lat, lon), Plane(lon, lat), 1e-9);
    }
    // Places of blocks nobody asked for have no value.
    EXPECT_TRUE(std::isnan(table.SeparationAt(0, 0)));
    EXPECT_TRUE(std::isnan(table.SeparationAt(45.99, 11.5)));
    EXPECT_TRUE(std::isnan(table.SeparationAt(48.1, 12.01)));
}

TEST(GeoidTable, TheGridsEdgesAsProjTakesThem) {
    // A plane in latitude alone: the same on both sides of the date line.
    const auto latitudeOnly = [](const double*, const double* lat, float* values, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<float>(5 - 0.25 * lat[i]);
        return true;
    };
    struct Place {
        double Lat;
        double Lon;
        bool Held;
    };
    const Place places[] = {
        {10, 180, true},      // the last column: its right neighbour is the first
        {10, -180, true},
        {10, 179.9, true},
        {10, 540, true},      // more than once round: brought back to -180..180
        {90, 0, true},        // the top row
        {-90, 0, true},
        {90.0000001, 0, false},  // beyond the pole
        {-95, 0, false},
        {10, 700, false},     // more than 10 radians: PROJ refuses it
        {NAN, 0, false},
        {0, INFINITY, false},
    };
    TGeoidTable table;
    for (const Place& p : places) table.Need(p.Lat, p.Lon);
    EXPECT_TRUE(table.Fill(latitudeOnly));
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << p.Lat << ", " << p.Lon);
        const double n = table.SeparationAt(p.Lat, p.Lon);
        if (p.Held) {
            EXPECT_NEAR(n, 5 - 0.25 * p.Lat, 1e-9);
        } else {
            EXPECT_TRUE(std::isnan(n));
        }
    }
}

TEST(GeoidTable, ABlockWithoutValuesStaysEmpty) {
    TGeoidTable table;
    table.Need(48.1, 11.5);
    table.Need(-33.9, 151.2);
    // The source has nothing for the southern block, and a NaN is no value either.
    const auto northOnly = [](const double* lon, const double* lat, float* values, std::size_t count) {
        if (lat[0] < 0) return false;
        for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<float>(Plane(lon[i], lat[i]));
        return true;
    };
    EXPECT_FALSE(table.Fill(northOnly));
    EXPECT_EQ(table.FilledBlocks(), 1u);
    EXPECT_NEAR(table.SeparationAt(48.1, 11.5), Plane(11.5, 48.1), 1e-9);
    EXPECT_TRUE(std::isnan(table.SeparationAt(-33.9, 151.2)));

    TGeoidTable notANumber;
    notANumber.Need(48.1, 11.5);
    EXPECT_FALSE(notANumber.Fill([](const double*, const double*, float* values, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) values[i] = i == 100 ? NAN : 1.0f;
        return true;
    }));
    EXPECT_TRUE(std::isnan(notANumber.SeparationAt(48.1, 11.5)));
}

TEST(GeoidTable, ATrackNeedsTheBlocksOfItsPositionsWithoutASeparation) {
    TGPSPosList track;
    const auto add = [&track](double lat, double lon, double separation) {
        TGPSPos p;
        p.Lat = lat;
        p.Lon = lon;
        p.GeoidSep = separation;
        track.Add(std::move(p));
    };
    add(48.1, 11.5, 46.9);
    TGeoidTable logged;
    EXPECT_FALSE(logged.NeedTrack(track));
    EXPECT_EQ(logged.NeededBlocks(), 0u);

    add(48.1, 11.5, 0);
    add(-33.9, 151.2, 22.4);  // has its own: no block
    add(10, 180, 0);
    add(95, 0, 0);            // off the grid: no block, but it has no separation
    TGeoidTable table;
    EXPECT_TRUE(table.NeedTrack(track));
    EXPECT_EQ(table.NeededBlocks(), 2u);
}

}  // namespace
}  // namespace velomar
