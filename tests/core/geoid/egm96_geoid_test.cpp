// The geoid of EGM96 through PROJ and the system's grid egm96_15.gtx: the
// table of a log's places against PROJ's own program, the logs that need it,
// and a grid that is not there.
//
// The expected separations were taken with PROJ's command-line tool, not with
// this code:
//   echo "LON LAT 0" | cct -d 10 +proj=vgridshift +grids=egm96_15.gtx +multiplier=1
// (the third column; gdallocationinfo -wgs84 /usr/share/proj/egm96_15.gtx gives
// the same at the grid's nodes, e.g. 17.1615791320801 at 0 0).

#include "geoid/egm96_geoid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include <unistd.h>

#include "import/load_log.h"
#include "import/recording_progress.h"
#include "temp_log.h"

namespace velomar {
namespace {

struct TPlace {
    const char* What;
    double Lat;
    double Lon;
    double Separation;  // m, by cct
};

const TPlace kPlaces[] = {
    {"Munich", 48.1173, 11.5166666666667, 45.5696183541},
    {"Isle Royale", 48.0, -89.0, -34.5512390137},
    {"Sydney", -33.87, 151.21, 22.4137639252},
    {"a node: 0 0", 0, 0, 17.1615791321},
    {"a node: 12.25 E 50 N", 50.0, 12.25, 47.1662902832},
    {"the date line", 10, 180, 12.6841230392},
    {"just east of it", 10, -179.9, 12.5984865189},
    {"the geoid's deepest, south of India", 5.0, 78.5, -106.6278915405},
    {"New York", 40.7, -74.0, -32.7736206055},
};

TGPSPos At(double lat, double lon, double separation = 0) {
    TGPSPos p;
    p.Lat = lat;
    p.Lon = lon;
    p.Height = 300;
    p.GeoidSep = separation;
    return p;
}

// Adds a track of the reading and the positions to Tracks.
void AddTrack(TVelomarList& tracks, THeightReading reading, std::initializer_list<TGPSPos> positions) {
    TGPSPosList& track = *tracks.AddTrack();
    track.SetHeightReading(reading);
    for (TGPSPos p : positions) track.Add(std::move(p));
}

bool HaveGrid() { return std::filesystem::exists("/usr/share/proj/egm96_15.gtx"); }

TEST(Egm96Geoid, TheTableOfALogsPlacesGivesWhatProjGives) {
    if (!HaveGrid()) GTEST_SKIP() << "egm96_15.gtx (proj-data) is not installed";
    TVelomarList tracks;
    AddTrack(tracks, THeightReading::Nmea, {});
    for (const TPlace& p : kPlaces) tracks.Get(0)->Add(At(p.Lat, p.Lon));
    TEgm96Geoid geoid;
    const std::unique_ptr<TGeoidTable> table = geoid.TableFor(tracks);
    ASSERT_NE(table, nullptr) << geoid.Problem();
    EXPECT_TRUE(geoid.Problem().empty());
    EXPECT_EQ(table->FilledBlocks(), table->NeededBlocks());
    for (const TPlace& p : kPlaces) {
        SCOPED_TRACE(p.What);
        EXPECT_NEAR(table->SeparationAt(p.Lat, p.Lon), p.Separation, 1e-9);
        EXPECT_NEAR(geoid.SeparationAt(p.Lat, p.Lon), p.Separation, 1e-9);
    }
    // A place whose block no position lies in has no value.
    EXPECT_TRUE(std::isnan(table->SeparationAt(-60, -30)));
}

TEST(Egm96Geoid, OnlyTodaysNmeaPositionsWithoutASeparationNeedIt) {
    struct Case {
        const char* What;
        THeightReading Reading;
        double Separation;
        bool Needed;
    };
    const Case cases[] = {
        {"today's NMEA, no separation", THeightReading::Nmea, 0, true},
        {"today's NMEA, its GGA gives one", THeightReading::Nmea, 46.4, false},
        {"GPSU or PocketGPS today", THeightReading::AsLogged, 0, false},
        {"read as of old", THeightReading::Original, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TVelomarList tracks;
        AddTrack(tracks, c.Reading, {At(48.1, 11.5, c.Separation)});
        EXPECT_EQ(TEgm96Geoid::Needed(tracks), c.Needed);
        TEgm96Geoid geoid;
        // Not needed: no table, and no problem either.
        if (!c.Needed) {
            EXPECT_EQ(geoid.TableFor(tracks), nullptr);
            EXPECT_TRUE(geoid.Problem().empty());
        }
    }
    // One track of several is enough.
    TVelomarList both;
    AddTrack(both, THeightReading::AsLogged, {At(48.1, 11.5)});
    AddTrack(both, THeightReading::Nmea, {At(48.1, 11.5, 46.4)});
    EXPECT_FALSE(TEgm96Geoid::Needed(both));
    both.Get(1)->Add(At(48.1, 11.5));
    EXPECT_TRUE(TEgm96Geoid::Needed(both));
}

TEST(Egm96Geoid, AMissingGridIsSaidAndGivesNoTable) {
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("velomar-no-grid-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    TVelomarList tracks;
    AddTrack(tracks, THeightReading::Nmea, {At(48.1, 11.5)});
    for (const auto& [paths, grid] : {std::pair{std::vector<std::string>{empty.string()}, std::string("egm96_15.gtx")},
                                      std::pair{std::vector<std::string>{}, std::string("no_such_geoid.gtx")}}) {
        SCOPED_TRACE(grid);
        TEgm96Geoid geoid(paths, grid);
        EXPECT_EQ(geoid.TableFor(tracks), nullptr);
        EXPECT_NE(geoid.Problem().find(grid), std::string::npos) << geoid.Problem();
        EXPECT_TRUE(std::isnan(geoid.SeparationAt(48.1, 11.5)));
        // Asked again, it does not try again and says the same.
        const std::string problem = geoid.Problem();
        EXPECT_EQ(geoid.TableFor(tracks), nullptr);
        EXPECT_EQ(geoid.Problem(), problem);
    }
    std::filesystem::remove_all(empty);
    EXPECT_EQ(GeoidMissingText("egm96_15.gtx: keine Datei", "bleiben, wie sie geloggt sind"),
              "Das Geoid EGM96 ist nicht verf\xFCgbar (egm96_15.gtx aus dem Paket proj-data: egm96_15.gtx: keine "
              "Datei). Die H\xF6hen der NMEA-Positionen ohne Geoid-Angabe bleiben, wie sie geloggt sind.");
}

// From the log to the corrected heights: a GGA without a separation at
// Munich takes the geoid, one with a separation keeps its own, a GPSU height
// stands; read as of old, the fixed value as ever.
TEST(Egm96Geoid, TheHeightsOfLoadedLogs) {
    if (!HaveGrid()) GTEST_SKIP() << "egm96_15.gtx (proj-data) is not installed";
    const std::string nmea =
        "$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,08,1.0,545.4,M,,M,,*7A\r\n"
        "$GPGGA,120001.00,4807.0380,N,01131.0000,E,1,08,1.0,545.4,M,46.9,M,,*6E\r\n"
        "$GPGGA,120002.00,4807.0380,N,01131.0000,E,1,08,1.0,545.4,M,,M,,*78\r\n";
    const std::string gpsu =
        "H  SOFTWARE NAME & VERSION\r\nI  GPSU 4.20 01 FREEWARE VERSION\r\n"
        "T N48.000000 W089.000000    205.4 01.06.2005 10:00:00\r\n"
        "T N48.000100 W089.000100    205.6 01.06.2005 10:00:10\r\n"
        "T N48.000200 W089.000200    205.8 01.06.2005 10:00:20\r\n";
    TTrackSettings settings;
    settings.UserGeoid = true;
    settings.UserGeoidSep = -48;
    settings.GeoidMode = TGeoidMode::Auto;
    // 01131.0000 E 4807.0380 N is Munich of kPlaces.
    const double munich = 545.4 - 45.5696183541;
    struct Case {
        const char* What;
        const std::string* Log;
        TImportOptions Options;
        double First, Second;
        bool Table;
    };
    const Case cases[] = {
        {"NMEA today", &nmea, TImportOptions{}, munich, 545.4, true},
        {"NMEA as of old", &nmea, TImportOptions::Strict(), 497.4, 545.4, false},
        {"GPSU today", &gpsu, TImportOptions{}, 205.4, 205.6, false},
        {"GPSU as of old", &gpsu, TImportOptions::Strict(), 157.4, 157.6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        test::TTempLog log(*c.Log);
        TLogLines lines;
        TVelomarList tracks;
        TRecordingProgress progress;
        ASSERT_TRUE(LoadLogFile(log.Path(), lines, tracks, progress, c.Options).Ok);
        TEgm96Geoid geoid;
        const std::unique_ptr<TGeoidTable> table = geoid.TableFor(tracks);
        EXPECT_EQ(table != nullptr, c.Table);
        TTrackSettings s = settings;
        s.Geoid = table.get();
        const TGPSPosList& track = *tracks.Get(0);
        ASSERT_EQ(track.Count(), 3);
        EXPECT_NEAR(track.Value(vk::Height, 0, s), c.First, 1e-6);
        EXPECT_NEAR(track.Value(vk::Height, 1, s), c.Second, 1e-6);
        // The fixed value chosen: the old correction again, GPSU still as logged today.
        s.GeoidMode = TGeoidMode::Fixed;
        EXPECT_NEAR(track.Value(vk::Height, 0, s), c.Table ? 497.4 : c.First, 1e-6);
    }
}

}  // namespace
}  // namespace velomar
