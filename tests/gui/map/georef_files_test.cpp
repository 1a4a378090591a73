// Other programs' calibrations beside a map picture: the order in which the
// files are looked for, the map window taking them over when there is no
// ".kal", and the world file written with the calibration, read back by GDAL.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>

#include "external_tool.h"
#include "map/georef_files.h"
#include "map/map_window.h"
#include "map/world_file.h"
#include "platform/bmp_writer.h"
#include "platform/format_settings.h"
#include "platform/picture_export.h"
#include "test_data.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

using test::TFakeDialogs;

// Ends in a slash, so a fixture's name is simply appended.
const QString kGeoref = QStringLiteral(VELOMAR_TEST_DATA_DIR "/georef/");

// A file that cannot be opened gives the same empty result as an empty one, so callers that need
// the content must check for it, as ForeignFiles::Copy does.
QByteArray ReadBytes(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Replaces an existing file. The path is returned so that a caller can write and keep the name in
// one step; because of this return value the check is an EXPECT, as gtest's ASSERT needs a void
// function. The file is closed on return, before anything reads it.
QString WriteBytes(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write(bytes);
    return file;
}

// The placement all fixtures describe (tests/data/README.md), on a surface as high as the picture.
void ExpectFixtureCalibration(const TMapCalibration& c, double tolerance = 1e-9) {
    // The tolerance is relative for the scales but absolute, in degrees, for the offsets. The
    // values follow from the world file's numbers: 1 / 0.00025 = 4000 and 1 / 0.00016 = 6250
    // pixels per degree. The latitude belongs to the bottom row: 47.99992 - 599 * 0.00016 =
    // 47.90408.
    EXPECT_NEAR(c.ScaleX, 4000, 4000 * tolerance);
    EXPECT_NEAR(c.ScaleY, 6250, 6250 * tolerance);
    EXPECT_NEAR(c.OffLaenge, 7.850125, tolerance);
    EXPECT_NEAR(c.OffBreite, 47.90408, tolerance);
}

class ForeignFiles : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test works without its
    // folder. gtest builds a new fixture for each test, so no file is carried over from one to the
    // next.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Copy(const char* fixture, const QString& as) {
        const QByteArray bytes = ReadBytes(kGeoref + QLatin1String(fixture));
        EXPECT_FALSE(bytes.isEmpty()) << fixture;
        return WriteBytes(dir.filePath(as), bytes);
    }
    // No test of this fixture creates karte.jpg: the name tells where to look, and the size is
    // passed in. The last argument is the height of the surface, here that of the picture, so the
    // calibration's latitude refers to the picture's bottom row.
    TForeignCalibration Read() { return ReadForeignCalibration(dir.filePath("karte.jpg"), QSize(800, 600), 600); }

    QTemporaryDir dir;
};

TEST_F(ForeignFiles, EachFixtureAloneGivesTheSamePlacement) {
    struct Case {
        const char* Fixture;
        const char* As;
    };
    // The world file is found under the shortened extension, the full extension with a "w", the
    // general ".wld", and in capitals. The last KML does not bear the picture's name, so it can
    // only be found through its content.
    const Case cases[] = {{"karte.jgw", "karte.jgw"}, {"karte.jgw", "karte.jpgw"}, {"karte.jgw", "karte.wld"},
                          {"karte.jgw", "karte.JGW"}, {"karte.map", "karte.map"},  {"karte.kml", "karte.kml"},
                          {"karte.kml", "alle Karten.kml"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.As);
        const QString file = Copy(c.Fixture, QString::fromLatin1(c.As));
        const TForeignCalibration found = Read();
        // The name must come back exactly as it is on disk, capitals and spaces included.
        EXPECT_EQ(found.FileName, file);
        ASSERT_TRUE(found.Usable) << found.Message.toStdString();
        EXPECT_TRUE(found.Message.isEmpty()) << found.Message.toStdString();
        // The map file's points are given to a ten-thousandth of a minute.
        ExpectFixtureCalibration(found.Calibration, 1e-8);
        // Each case must be the only file in the folder, or a file earlier in the search order
        // would answer for the next one.
        QFile::remove(file);
    }
    // With the folder empty again, an empty file name means that nothing was found.
    EXPECT_TRUE(Read().FileName.isEmpty());
}

TEST_F(ForeignFiles, AKmlNamesThePictureWithCaseIgnoredBeyondAscii) {
    // "K\u00c4RTE.JPG" escaped in UTF-8 names the picture "k\u00e4rte.jpg": Qt folds the case of \u00c4 too.
    const QByteArray box =
        "<LatLonBox><north>48</north><south>47.904</south><east>8.05</east><west>7.85</west></LatLonBox>";
    // The link has a folder in front, though the picture lies right beside the KML: only the file
    // name counts.
    const QString file = WriteBytes(dir.filePath("alle.kml"),
                                    "<kml><GroundOverlay><Icon><href>bilder/K%C3%84RTE.JPG</href></Icon>" + box +
                                        "</GroundOverlay></kml>");
    const TForeignCalibration found =
        ReadForeignCalibration(dir.filePath(QStringLiteral("k\u00e4rte.jpg")), QSize(800, 600), 600);
    EXPECT_EQ(found.FileName, file);
    ASSERT_TRUE(found.Usable) << found.Message.toStdString();
    // The box gives outer edges, the calibration pixel centres, half a pixel further in: 7.85 +
    // 0.2 / 800 / 2 = 7.850125 and 47.904 + 0.096 / 600 / 2 = 47.90408.
    ExpectFixtureCalibration(found.Calibration);
    // The counterpart: a picture the KML does not name must not get its placement.
    const TForeignCalibration other = ReadForeignCalibration(dir.filePath("karte.jpg"), QSize(800, 600), 600);
    EXPECT_TRUE(other.FileName.isEmpty());
}

TEST_F(ForeignFiles, TheWorldFileComesFirstThenTheMapThenTheKml) {
    // The files are added from the lowest rank to the highest, so each new one has to displace a
    // file that was already usable.
    Copy("karte.kml", "karte.kml");
    Copy("karte.map", "karte.map");
    EXPECT_EQ(Read().FileName, dir.filePath("karte.map"));
    WriteBytes(dir.filePath("karte.wld"), "kaputt\n");
    const TForeignCalibration world = Read();
    EXPECT_EQ(world.FileName, dir.filePath("karte.wld"));
    // The first file found decides, also when it cannot be used.
    EXPECT_FALSE(world.Usable);
    EXPECT_EQ(world.Message, QStringLiteral("Die World-Datei %1 kann nicht verwendet werden: Sie enth\u00e4lt keine "
                                            "sechs Zahlen.")
                                 .arg(dir.filePath("karte.wld")));
}

TEST_F(ForeignFiles, UnusableFilesSayWhy) {
    struct Case {
        const char* Name;
        QByteArray Text;
        QString Message;  // %1: the file
    };
    // The world files fail in turn: coordinates far beyond 180 and 90 degrees, a negative width
    // that puts east on the left, a width of 0 that has no scale, and 1 / 1e-308 = 1e308 pixels
    // per degree against a limit of 1e9. The map files fail by their datum and by having no
    // points.
    const Case cases[] = {
        {"karte.jgw", "1.0\n0\n0\n-1.0\n431234.5\n5316543.2\n",
         QStringLiteral("Die World-Datei %1 kann nicht verwendet werden: Ihre Koordinaten sind keine geographischen "
                        "L\u00e4ngen und Breiten in Grad (WGS 84).")},
        {"karte.jgw", "-0.00025\n0\n0\n-0.00016\n8.05\n48\n",
         QStringLiteral("Die Kalibrierung in %1 kann nicht verwendet werden: Sie spiegelt die Karte (Osten links "
                        "oder Norden unten).")},
        {"karte.jgw", "0\n0\n0\n-0.00016\n8.05\n48\n",
         QStringLiteral("Die Kalibrierung in %1 kann nicht verwendet werden: Ihre Pixelgr\u00f6\u00dfe ist 0: Ein "
                        "Pixel der Karte umfasst keine L\u00e4nge oder keine Breite.")},
        // 1e308 pixels per degree: saved in a ".kal" file, it would not be read back.
        {"karte.jgw", "1e-308\n0\n0\n-0.00016\n8.05\n48\n",
         QStringLiteral("Die Kalibrierung in %1 kann nicht verwendet werden: Ihr Ma\u00dfstab liegt au\u00dferhalb "
                        "dessen, was eine Kalibrierung fassen kann (1E-9 bis 1E9 Pixel je Grad).")},
        {"karte.map",
         "OziExplorer Map Data File Version 2.2\nk\nk.jpg\n1 ,Map Code,\nPotsdam Rauenberg DHDN,WGS 84,0,0,WGS 84\n",
         QStringLiteral("Die OziExplorer-Karte %1 kann nicht verwendet werden: Ihr Kartendatum ist \u201EPotsdam "
                        "Rauenberg DHDN\u201C, nicht WGS 84.")},
        {"karte.map", "OziExplorer Map Data File Version 2.2\nk\nk.jpg\n1 ,Map Code,\nWGS 84\n",
         QStringLiteral("Die OziExplorer-Karte %1 kann nicht verwendet werden: Sie enth\u00e4lt weniger als zwei "
                        "Kalibrierpunkte mit L\u00e4nge und Breite.")},
    };
    for (const Case& c : cases) {
        const QString file = WriteBytes(dir.filePath(QString::fromLatin1(c.Name)), c.Text);
        const TForeignCalibration found = Read();
        EXPECT_FALSE(found.Usable) << c.Name;
        // The message names the file by its full path, the same string that WriteBytes returned.
        EXPECT_EQ(found.Message, c.Message.arg(file));
        // A ".jgw" left behind would be found before the ".map" files of the later cases.
        QFile::remove(file);
    }
}

// A file far larger than any calibration (a ".map" of 200,000 points) is not
// read, and the message says why.
TEST_F(ForeignFiles, AFileTooLargeForACalibrationSaysSo) {
    QFile file(dir.filePath("karte.map"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A valid first line, so that the refusal comes from the size and not from the content.
    file.write("OziExplorer Map Data File Version 2.2\n");
    // resize() extends the file without writing 17 MiB from here. 17 << 20 is 17,825,792 bytes,
    // which the message gives as 17,0 MB, so it counts 1024 * 1024 bytes to the MB.
    ASSERT_TRUE(file.resize(qint64{17} << 20));  // 17 MiB, beyond the 16 a calibration file may have
    file.close();
    const TForeignCalibration found = Read();
    EXPECT_FALSE(found.Usable);
    EXPECT_EQ(found.Message, QStringLiteral("Die Datei %1 kann nicht gelesen werden: Mit 17,0 MB ist sie zu "
                                            "gro\u00df f\u00fcr eine Kalibrierdatei (h\u00f6chstens 16 MB).")
                                 .arg(file.fileName()));
}

TEST_F(ForeignFiles, ATurnedPlacementIsFittedAndReported) {
    // The fixture turned: 0.000001 degrees of longitude more for every row down
    // moves the outer corners 300 rows from the centre by 300 * 0.000001 * 4000 = 1.2 pixels.
    WriteBytes(dir.filePath("karte.jgw"), "0.00025\n0\n0.000001\n-0.00016\n7.850125\n47.99992\n");
    TForeignCalibration found = Read();
    ASSERT_TRUE(found.Usable);
    // The 1.2 pixels are rounded up to 2, so the message does not promise less than the real
    // deviation.
    EXPECT_EQ(found.Message,
              QStringLiteral("Die Kalibrierung in %1 dreht oder schert die Karte. Velomar zeigt Karten nur genordet "
                             "und ohne Drehung.\nVerwendet wird die n\u00e4chstliegende genordete Kalibrierung; sie "
                             "weicht an den Bildecken bis zu 2 Pixel ab.")
                  .arg(dir.filePath("karte.jgw")));
    // About the centre, 299.5 rows down: 7.850125 + 299.5 * 0.000001.
    EXPECT_NEAR(found.Calibration.OffLaenge, 7.850125 + 299.5e-6, 1e-12);
    // The world file would be found before the map files that follow.
    QFile::remove(dir.filePath("karte.jgw"));

    // A map file whose points were clicked a pixel off is no turned map; one turned by 2 degrees is.
    const QByteArray head = "OziExplorer Map Data File Version 2.2\nk\nk.jpg\n1 ,Map Code,\nWGS 84\n";
    // The coordinates are those of the pixels (0, 0), (799, 0) and (0, 599), for example 7 degrees
    // 51.0075 minutes = 7.850125. Each point is given one pixel off in one direction, and such
    // small errors must not be reported as a turn.
    WriteBytes(dir.filePath("karte.map"), head +
                                              "Point01,xy, 1, 0,in, deg, 47, 59.9952,N, 7, 51.0075,E\n"
                                              "Point02,xy, 799, 1,in, deg, 47, 59.9952,N, 8, 2.9925,E\n"
                                              "Point03,xy, 0, 598,in, deg, 47, 54.2448,N, 7, 51.0075,E\n");
    found = Read();
    ASSERT_TRUE(found.Usable);
    EXPECT_TRUE(found.Message.isEmpty()) << found.Message.toStdString();
    // Turned by 2 degrees about (0, 0): the far corners move by sin(2 degrees) * 800 = 28 pixels.
    const double s = std::sin(2 * M_PI / 180), k = std::cos(2 * M_PI / 180);
    QByteArray turned = head;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {799.0, 0.0}, {0.0, 599.0}}) {
        // The pixel is turned first and then placed with the fixture's scale, so the file pairs
        // the unturned pixel with the turned position.
        const double tx = x * k - y * s, ty = x * s + y * k;
        const double lon = 7.850125 + tx * 0.00025, lat = 47.99992 - ty * 0.00016;
        // Cutting off the decimals gives whole degrees only because both coordinates are positive
        // here; the remainder times 60 gives the minutes. Six decimals of a minute are about 2e-8
        // degrees, far below the 0.00016 degrees of a pixel.
        const int latDeg = static_cast<int>(lat), lonDeg = static_cast<int>(lon);
        turned += QStringLiteral("PointX,xy, %1, %2,in, deg, %3, %4,N, %5, %6,E\n")
                      .arg(x)
                      .arg(y)
                      .arg(latDeg)
                      .arg((lat - latDeg) * 60, 0, 'f', 6)
                      .arg(lonDeg)
                      .arg((lon - lonDeg) * 60, 0, 'f', 6)
                      .toLatin1();
    }
    WriteBytes(dir.filePath("karte.map"), turned);
    found = Read();
    ASSERT_TRUE(found.Usable);
    EXPECT_TRUE(found.Message.contains(QStringLiteral("dreht oder schert"))) << found.Message.toStdString();
}

// The map window with a track and an 800 x 600 picture in a temporary folder.
class MapForeign : public ::testing::Test {
protected:
    // The picture is larger than the 600 x 400 window. The first position is the western end of
    // the track, which the tests use to tell a fit to the track from a placement by file.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        map.resize(600, 400);
        map.show();
        TGPSPosList& track = *tracks.AddTrack();
        for (const auto& [lon, lat] : {std::pair{7.9, 47.95}, {8.0, 47.98}}) {
            TGPSPos pos;
            pos.Lon = lon;
            pos.Lat = lat;
            pos.Quality = 1;
            track.Add(std::move(pos));
        }
        map.Tracks = &tracks;
        QImage picture(800, 600, QImage::Format_ARGB32);
        picture.fill(0xFF808080u);
        // The bitmap beside the JPEG is a picture of its own for the comparison with GDAL.
        SaveBitmap32(picture, dir.filePath("karte.jpg.bmp"));
        ASSERT_TRUE(picture.save(dir.filePath("karte.jpg"), "JPG"));
    }
    QString Picture() const { return dir.filePath("karte.jpg"); }
    void CopyFixture(const char* name) {
        WriteBytes(dir.filePath(QLatin1String(name)), ReadBytes(kGeoref + QLatin1String(name)));
    }

    // The order of the members matters: they are destroyed from the last to the first, so the map
    // window goes while the tracks it points to, the folder and the fake dialogs still exist.
    TFakeDialogs dialogs;
    TScopedDialogs scopedDialogs{dialogs};
    // German settings make the comma the decimal separator, as in the "ScaleX=1234,5" of a ".kal"
    // file below.
    TScopedFormatSettings german{TFormatSettings::German()};
    QTemporaryDir dir;
    TVelomarList tracks;
    TfrmMap map;
};

TEST_F(MapForeign, WithoutKalTheWorldFileCalibrates) {
    CopyFixture("karte.jgw");
    map.LoadPicture(Picture());
    ASSERT_EQ(map.Surface().size(), QSize(800, 600));
    ExpectFixtureCalibration(map.Calibration);
    EXPECT_TRUE(map.PictureCalibrated);
    // A calibration taken from a file counts as calibrated, but not as a change the user made.
    EXPECT_FALSE(map.CalibrationChanged);
    EXPECT_TRUE(dialogs.Messages.empty());
    // The track lies where the world file says: 7.9 is (7.9 - 7.850125) * 4000 = 199.5 pixels right.
    EXPECT_NEAR(map.GeoToPixel(7.9, 47.95).X, 199.5, 1e-6);

    // A ".kal" beside it has priority.
    WriteBytes(dir.filePath("karte.kal"), "[Kalibrierung]\r\nScaleX=1234,5\r\n");
    // Rebuild() looks for the files again, so a ".kal" that appears after loading takes effect
    // without loading the picture anew.
    map.Rebuild();
    EXPECT_EQ(map.Calibration.ScaleX, 1234.5);
    EXPECT_NE(map.Calibration.ScaleY, 6250);  // fitted to the track, not taken from the world file
}

TEST_F(MapForeign, WithoutAnyFileTheTrackFitStaysAndThePictureIsNotCalibrated) {
    map.LoadPicture(Picture());
    EXPECT_FALSE(map.PictureCalibrated);
    // The fit puts the western end of the track at the left edge, pixel 0, where the world file
    // would put it at 199.5.
    EXPECT_NEAR(map.GeoToPixel(7.9, 47.95).X, 0, 1e-6);
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(MapForeign, ATurnedWorldFileIsReportedOncePerPicture) {
    // The same turned world file as in ATurnedPlacementIsFittedAndReported, so it is usable but
    // comes with a message.
    WriteBytes(dir.filePath("karte.jgw"), "0.00025\n0\n0.000001\n-0.00016\n7.850125\n47.99992\n");
    map.LoadPicture(Picture());
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Information);
    EXPECT_EQ(dialogs.Messages[0].Caption, "Velomar");
    EXPECT_TRUE(dialogs.Messages[0].Text.contains(QStringLiteral("dreht oder schert")));
    EXPECT_TRUE(map.PictureCalibrated);
    // The extra longitude per row moves the offset only; the scale is still 1 / 0.00025.
    EXPECT_EQ(map.Calibration.ScaleX, 4000);
    // A new log: read again, not told again.
    map.Rebuild();
    EXPECT_EQ(dialogs.Messages.size(), 1u);
    // The picture loaded anew: told again.
    map.LoadPicture(Picture());
    EXPECT_EQ(dialogs.Messages.size(), 2u);

    // An unusable file: a warning, and the fit stays.
    WriteBytes(dir.filePath("karte.jgw"), "1\n2\n");
    map.LoadPicture(Picture());
    ASSERT_EQ(dialogs.Messages.size(), 3u);
    EXPECT_EQ(dialogs.Messages[2].Kind, TMsgKind::Warning);
    // The flag was true from the turned file before, so loading has to reset it and not merely
    // leave it alone.
    EXPECT_FALSE(map.PictureCalibrated);
}

TEST_F(MapForeign, SavingTheCalibrationWritesTheWorldFile) {
    CopyFixture("karte.map");
    map.LoadPicture(Picture());
    ExpectFixtureCalibration(map.Calibration, 1e-8);
    // In this order: longitude offset, latitude offset, then the two scales. The latitude is that
    // of the bottom row, whereas a world file starts at the top one, hence the 599 rows added
    // below.
    map.Calibration = {7.85, 47.9, 4000, 6250};
    map.SaveCalibration();
    // Python: 47.9 + 599 / 6250 = 47.99584
    EXPECT_EQ(ReadBytes(dir.filePath("karte.jgw")), "0.00025\n0\n0\n-0.00016\n7.85\n47.99584\n");
    EXPECT_TRUE(QFile::exists(dir.filePath("karte.kal")));
    // Only the report of success: there was no world file before, so nothing had to be asked.
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, "Kalibrierung wurde gespeichert.\n\n" + dir.filePath("karte.kal"));

    // A bitmap gets ".bpw", a PNG ".pgw".
    for (const char* name : {"karte.bmp", "karte.png"}) {
        QImage picture(800, 600, QImage::Format_ARGB32);
        picture.fill(0xFF808080u);
        SavePicture(picture, dir.filePath(QLatin1String(name)));
        // The picture has to be loaded first, as the world file's extension comes from the loaded
        // picture: the first and last letter of its own, then "w".
        map.LoadPicture(dir.filePath(QLatin1String(name)));
        map.SaveCalibration();
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("karte.bpw")));
    EXPECT_TRUE(QFile::exists(dir.filePath("karte.pgw")));
}

TEST_F(MapForeign, ATurnedWorldFileIsReplacedOnlyWhenTheUserAgrees) {
    const QByteArray turned = "0.00025\n0\n0.000001\n-0.00016\n7.850125\n47.99992\n";
    WriteBytes(dir.filePath("karte.jgw"), turned);
    WriteBytes(dir.filePath("karte.kal"), "[Kalibrierung]\r\n");
    // The ".kal" has priority even with an empty section, so loading does not report the turned
    // world file and the question is the first message.
    map.LoadPicture(Picture());
    dialogs.MessageAnswers = {TModalResult::No};
    map.SaveCalibration();
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Question);
    EXPECT_EQ(dialogs.Messages[0].Buttons, unsigned(mbYes | mbNo));
    // After "No" the turned file must be the same byte for byte.
    EXPECT_EQ(ReadBytes(dir.filePath("karte.jgw")), turned);
    dialogs.MessageAnswers = {TModalResult::Yes};
    map.SaveCalibration();
    EXPECT_NE(ReadBytes(dir.filePath("karte.jgw")), turned);
}

// GDAL's placement of a picture: its geotransform (full precision) and the
// corners gdalinfo shows (rounded to 7 decimals), from gdalinfo -json.
struct TGdalPlacement {
    // GDAL's order: x of the outer upper left corner, pixel width, row rotation, then y of that
    // corner, column rotation and pixel height, which is negative for a map with north at the top.
    double Transform[6] = {};
    QPointF UpperLeft, LowerRight;
};

// Returns false when the tool fails or its answer lacks one of the arrays. The output is stored
// before either check, so the caller can print it in both cases.
bool GdalPlacement(const QString& picture, TGdalPlacement& placement, std::string& output) {
    const test::TToolRun run = test::RunTool("gdalinfo -json " + test::ShellQuote(picture.toStdString()));
    output = run.Output;
    if (run.ExitCode != 0) return false;
    // Warnings may come before the JSON.
    const QByteArray text = QByteArray::fromStdString(run.Output);
    // Text that does not parse gives an empty object, whose arrays are empty too, so the size
    // check below catches it.
    const QJsonObject info = QJsonDocument::fromJson(text.mid(text.indexOf('{'))).object();
    const QJsonArray transform = info.value(QStringLiteral("geoTransform")).toArray();
    const QJsonObject corners = info.value(QStringLiteral("cornerCoordinates")).toObject();
    const QJsonArray ul = corners.value(QStringLiteral("upperLeft")).toArray();
    const QJsonArray lr = corners.value(QStringLiteral("lowerRight")).toArray();
    if (transform.size() != 6 || ul.size() != 2 || lr.size() != 2) return false;
    for (int i = 0; i < 6; ++i) placement.Transform[i] = transform[i].toDouble();
    placement.UpperLeft = {ul[0].toDouble(), ul[1].toDouble()};
    placement.LowerRight = {lr[0].toDouble(), lr[1].toDouble()};
    return true;
}

TEST_F(MapForeign, GdalPlacesThePictureWhereVelomarDoes) {
    ASSERT_TOOL("gdalinfo", "gdal-bin");
    ASSERT_DATA_FILE(test::DataFile("images/testorig.jpg"));
    // JPEG and PNG, higher than the view; a small JPEG, lower than the view
    // (the calibration then refers to the view's bottom row); a bitmap.
    QFile::copy(QStringLiteral(VELOMAR_TEST_DATA_DIR "/images/testorig.jpg"), dir.filePath("klein.jpg"));
    QImage png(700, 500, QImage::Format_ARGB32);
    png.fill(0xFF204060u);
    SavePicture(png, dir.filePath("karte.png"));
    for (const char* name : {"karte.jpg", "karte.png", "klein.jpg", "karte.jpg.bmp"}) {
        SCOPED_TRACE(name);
        const QString picture = dir.filePath(QLatin1String(name));
        map.LoadPicture(picture);
        // Set after loading, since loading determines a calibration of its own. The uneven numbers
        // make a swapped axis, a lost decimal or a shift by half a pixel show up.
        map.Calibration = {7.8512345, 47.9012345, 4321.5, 6543.25};
        map.SaveCalibration();
        TGdalPlacement gdal;
        std::string output;
        ASSERT_TRUE(GdalPlacement(picture, gdal, output)) << output;
        // The outer corners of the picture's pixels, as Velomar places them.
        const QSize size = map.MapPicture().size();
        // Whole numbers are pixel centres, so the outer corner lies half a pixel before pixel 0
        // and, at the other end, half a pixel behind pixel width - 1.
        const TPointD topLeft = map.PixelToGeo(-0.5, -0.5);
        const TPointD bottomRight = map.PixelToGeo(size.width() - 0.5, size.height() - 0.5);
        const double* t = gdal.Transform;
        EXPECT_NEAR(t[0], topLeft.X, 1e-11);
        EXPECT_NEAR(t[3], topLeft.Y, 1e-11);
        // A calibration knows no rotation, so both terms must be exactly 0.
        EXPECT_EQ(t[2], 0);
        EXPECT_EQ(t[4], 0);
        // The far corner is worked out from the transform because the corners GDAL prints are too
        // coarse for 1e-11; those are compared below to 1e-7.
        EXPECT_NEAR(t[0] + size.width() * t[1], bottomRight.X, 1e-11);
        EXPECT_NEAR(t[3] + size.height() * t[5], bottomRight.Y, 1e-11);
        EXPECT_NEAR(gdal.UpperLeft.x(), topLeft.X, 1e-7);
        EXPECT_NEAR(gdal.UpperLeft.y(), topLeft.Y, 1e-7);
        EXPECT_NEAR(gdal.LowerRight.x(), bottomRight.X, 1e-7);
        EXPECT_NEAR(gdal.LowerRight.y(), bottomRight.Y, 1e-7);
    }
}

}  // namespace
}  // namespace velomar
