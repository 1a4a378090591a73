// Exporting the track: the GPX, KML and CSV texts of small hand-made tracks,
// and real logs checked by other programs (xmllint against the GPX 1.1 schema,
// gpsbabel reading the GPX back).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "export/gpx_writer.h"
#include "export/kml_writer.h"
#include "export/position_table.h"
#include "export/text_out.h"
#include "export/track_export.h"
#include "external_tool.h"
#include "import/load_log.h"
#include "import/progress.h"
#include "platform/date_time.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "test_data.h"

namespace velomar {
namespace {

namespace fs = std::filesystem;

const std::string kSchema = test::DataFile("schema/gpx.xsd");

// Gives back what a writer puts out, without touching the disk. The sink appends to the local
// string by reference, and the flush hands on the last block, which is the whole text for tracks
// as small as these.
std::string Text(const std::function<void(TTextOut&)>& write) {
    std::string text;
    TTextOut out([&text](const char* data, std::size_t size) {
        text.append(data, size);
        return true;
    });
    write(out);
    out.Flush();
    return text;
}

// Fills the raw coordinates with the same values as the others, as if nothing had corrected the
// position. Fields not set here keep the defaults of TGPSPos.
TGPSPos Position(double lat, double lon, double quality) {
    TGPSPos p;
    p.Lat = lat;
    p.Lon = lon;
    p.RawLat = lat;
    p.RawLon = lon;
    p.Quality = quality;
    return p;
}

// Lines of Text that contain Needle.
std::vector<std::string> LinesWith(const std::string& text, const std::string& needle) {
    // The lines keep their order and their indentation but lose the line end, so a test can
    // compare them with full text.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find(needle) != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// A directory that lasts as long as its object and takes its contents with it. Declare it before
// anything that has to find the files still there.
class TempDir {
public:
    TempDir() {
        // The process id keeps test programs running side by side apart, and the counter separates
        // the directories made within one process.
        path_ = fs::temp_directory_path() / ("velomar-export-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(counter_++));
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
    static inline int counter_ = 0;
};

// Reads in binary mode, so the bytes are compared as they lie on disk. A file that can't be opened
// gives an empty string, not an error.
std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TextOut, DecimalsAreExactWithoutExponentInTheCLocale) {
    // With German settings the decimal separator is a comma, so a point in the results shows that
    // DecimalText doesn't look at the installed settings.
    TScopedFormatSettings german(TFormatSettings::German());
    // Expected: Python's repr of the same doubles, written out without exponent.
    const std::pair<double, const char*> cases[] = {
        {48.1173, "48.1173"},          {0.5, "0.5"},           {-12, "-12"},
        {41.4848 / 3.6, "11.523555555555555"},                  {1e-7, "0.0000001"},
        {1e21, "1000000000000000000000"}, {-0.0, "0"},         {0.1 + 0.2, "0.30000000000000004"},
    };
    // The digits are the shortest that read back as the same double: 0.1 + 0.2 keeps its 17
    // digits, while 48.1173 stays short. Minus zero loses its sign.
    for (const auto& [value, text] : cases) EXPECT_EQ(DecimalText(value), text) << text;
}

TEST(TextOut, XmlTextIsEscapedAndValidUtf8) {
    // The pair C3 BC is well-formed UTF-8 and passes unchanged. FC and 01 are replaced one for
    // one, which gives EF BF BD twice at the end.
    const std::string text = Text([](TTextOut& out) { out.PutXmlText("Fahrt <1> & \"2\" 'M\xC3\xBC" "nchen' \xFC\x01"); });
    // The stray Windows-1252 byte and the control character become U+FFFD.
    EXPECT_EQ(text, "Fahrt &lt;1&gt; &amp; &quot;2&quot; &apos;M\xC3\xBC" "nchen&apos; \xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(TextOut, BlocksGoToTheSinkAndAFailureSticks) {
    int calls = 0;
    // The sink accepts the first block and refuses the second, and the counter shows when it is
    // called at all.
    TTextOut out([&calls](const char*, std::size_t) { return ++calls < 2; });
    const std::string block(600 * 1024, 'x');
    out.Put(block);
    EXPECT_EQ(calls, 0);
    out.Put(block);  // past a megabyte: handed on
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(out.Failed());
    // The buffer was emptied by the first hand-over, so again it takes two blocks of 600 KiB to
    // pass a megabyte. That second call to the sink is the one that fails.
    out.Put(block);
    out.Put(block);
    EXPECT_TRUE(out.Failed());
    // After a failure Flush reports false and leaves the sink alone: the count stays at 2.
    EXPECT_FALSE(out.Flush());
    EXPECT_EQ(calls, 2);
}

// A small track with one position of every kind the GPX tells apart.
class SmallTrack : public ::testing::Test {
protected:
    // The order of the positions matters, because the tests pick points by index: plain fix, DGPS,
    // no fix, estimated, and a longitude out of range.
    void SetUp() override {
        const double date = EncodeDate(1994, 3, 23);
        // The one position with a geoid separation of its own, which decides below whether the
        // user's correction applies to it.
        TGPSPos a = Position(48.1173, 11.5, 1);
        a.Height = 545.4;
        a.GeoidSep = 46.9;
        a.Date = date;
        a.Time = 0.5;
        a.SatsInUse = 8;
        a.HDOP = 0.9;
        a.Speed = 41.4848;
        track.Add(std::move(a));
        TGPSPos b = Position(48.2, 180, 2);  // DGPS, on the date line, 1.5 s later
        b.Date = date;
        // The half second makes the GPX time carry a fraction, 12:00:01.500Z, where a whole second
        // is written without one.
        b.Time = (12 * 3600 + 1.5) / 86400;
        b.SatsInUse = 3;
        track.Add(std::move(b));
        // Time stays 0, so once this position is exported its time is midnight of the date.
        TGPSPos c = Position(48.3, 11.6, 0);  // no fix
        c.Date = date;
        track.Add(std::move(c));
        TGPSPos d = Position(-33.5, -70.25, 6);  // estimated; no date
        d.SatsInUse = 2;
        d.Height = -12;
        track.Add(std::move(d));
        track.Add(Position(48.4, 200, 1));  // no place on the earth
        // The export settings hold a bare pointer to the track, so the track has to outlive them.
        // Here both belong to the fixture.
        what.Track.Track = &track;
        what.Track.Name = "fahrt & mehr";
    }

    TGPSPosList track;
    TKmlExport what;
};

// Of the five positions three are written: the one without a fix and the one at longitude 200 drop
// out.
TEST_F(SmallTrack, GpxHoldsTheValidPositionsWithTheirValues) {
    const std::string gpx = Text([this](TTextOut& out) { WriteGpx(what.Track, out); });
    const std::vector<std::string> points = LinesWith(gpx, "<trkpt");
    // Stops the test here if the count is wrong, since the indexing below would otherwise run past
    // the end.
    ASSERT_EQ(points.size(), 3u) << gpx;
    // 41.4848 km/h = 11.523555555555555 m/s; no user geoid correction without settings.
    EXPECT_EQ(points[0],
              "      <trkpt lat=\"48.1173\" lon=\"11.5\"><ele>545.4</ele><time>1994-03-23T12:00:00Z</time>"
              "<fix>3d</fix><sat>8</sat><hdop>0.9</hdop><extensions><gpxtpx:TrackPointExtension>"
              "<gpxtpx:speed>11.523555555555555</gpxtpx:speed></gpxtpx:TrackPointExtension></extensions></trkpt>");
    // 180 degrees east is written as -180 (the schema ends below 180); no HDOP given, none written.
    EXPECT_EQ(points[1],
              "      <trkpt lat=\"48.2\" lon=\"-180\"><ele>0</ele><time>1994-03-23T12:00:01.500Z</time>"
              "<fix>dgps</fix><sat>3</sat><extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>0</gpxtpx:speed>"
              "</gpxtpx:TrackPointExtension></extensions></trkpt>");
    // Estimated: no fix type; without a date no time.
    EXPECT_EQ(points[2].find("<time>"), std::string::npos);
    EXPECT_EQ(points[2].find("<fix>"), std::string::npos);
    // The satellite count follows straight after the height, which shows once more that neither
    // time nor fix type stands between them.
    EXPECT_NE(points[2].find("lat=\"-33.5\" lon=\"-70.25\"><ele>-12</ele><sat>2</sat>"), std::string::npos);
    EXPECT_NE(gpx.find("<name>fahrt &amp; mehr</name>"), std::string::npos);
}

TEST_F(SmallTrack, InvalidPositionsGoAlongWhenTheSettingsUseThem) {
    // This adds the position without a fix in its own place, between the DGPS and the estimated
    // one, hence index 2. The longitude of 200 stays out even now, so there are four points and
    // not five.
    what.Track.Settings.UseInvalid = true;
    const std::vector<std::string> points =
        LinesWith(Text([this](TTextOut& out) { WriteGpx(what.Track, out); }), "<trkpt");
    ASSERT_EQ(points.size(), 4u);
    // For an invalid position the satellite count is written although it is 0, and the fix type
    // says "none" instead of being left out.
    EXPECT_NE(points[2].find("lat=\"48.3\" lon=\"11.6\"><ele>0</ele><time>1994-03-23T00:00:00Z</time>"
                             "<fix>none</fix><sat>0</sat>"),
              std::string::npos)
        << points[2];
}

TEST_F(SmallTrack, TheHeightIsTheCorrectedOne) {
    // Taken before the settings change, to compare with at the end: the geoid correction must not
    // reach the CSV.
    const std::string csvAsLogged = Text([this](TTextOut& out) { WriteTrackExport(TExportFormat::Csv, what, out); });
    what.Track.Settings.UserGeoid = true;
    what.Track.Settings.UserGeoidSep = -48;
    const std::vector<std::string> points =
        LinesWith(Text([this](TTextOut& out) { WriteGpx(what.Track, out); }), "<trkpt");
    ASSERT_EQ(points.size(), 3u);
    // The first carries its own geoid separation; the others have 48 m taken off.
    EXPECT_NE(points[0].find("<ele>545.4</ele>"), std::string::npos);
    // The separation is added with its sign: 0 + (-48) = -48, and for the next point -12 + (-48) =
    // -60.
    EXPECT_NE(points[1].find("<ele>-48</ele>"), std::string::npos);
    EXPECT_NE(points[2].find("<ele>-60</ele>"), std::string::npos);
    // The KML line likewise, with the invalid position (height 0) when the settings use it.
    what.Track.Settings.UseInvalid = true;
    // Eight spaces in a row occur only in the coordinate lines of the KML, so they serve as the
    // search text. The indentation is therefore part of what this test fixes.
    const std::vector<std::string> coordinates =
        LinesWith(Text([this](TTextOut& out) { WriteKml(what, out); }), "        ");
    EXPECT_EQ(coordinates, (std::vector<std::string>{"        11.5,48.1173,545.4", "        180,48.2,-48",
                                                     "        11.6,48.3,-48", "        -70.25,-33.5,-60"}));
    // The CSV table holds the heights as logged.
    EXPECT_EQ(Text([this](TTextOut& out) { WriteTrackExport(TExportFormat::Csv, what, out); }), csvAsLogged);
}

TEST_F(SmallTrack, GpxIsValidAgainstTheSchema) {
    ASSERT_DATA_FILE(kSchema);
    ASSERT_TOOL("xmllint", "libxml2-utils");
    TempDir dir;
    // Lets the point with fix type "none" into the file, so that the schema is asked about that
    // value too.
    what.Track.Settings.UseInvalid = true;
    for (const TExportFormat format : {TExportFormat::Gpx}) {
        const std::string file = dir.File("klein.gpx");
        SaveTrackExport(format, what, file, "klein.gpx");
        // The exit code of xmllint is zero only if the file is well-formed and fits the schema;
        // its messages are shown when it is not.
        const test::TToolRun run = test::RunTool("xmllint --noout --schema " + test::ShellQuote(kSchema) + " " +
                                                 test::ShellQuote(file));
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
    }
}

// Checks the KML text piece by piece, then saves the same export and compares the file with it.
TEST_F(SmallTrack, KmlHoldsTheLineAndTheOverlay) {
    TGroundOverlay overlay;
    overlay.Href = "karten/rund fahrt.jpg";
    overlay.Name = "rund fahrt.jpg";
    overlay.North = 48.05;
    overlay.South = 48;
    overlay.East = 8.1;
    overlay.West = 8;
    what.Overlay = overlay;
    // The setting is ordered alpha, red, green, blue, so red and blue change places in the KML:
    // 0xFF102030 becomes ff302010.
    what.LineColour = 0xFF102030u;  // red 10, green 20, blue 30
    const std::string kml = Text([this](TTextOut& out) { WriteKml(what, out); });
    EXPECT_NE(kml.find("<Icon><href>karten/rund fahrt.jpg</href></Icon>"), std::string::npos);
    EXPECT_NE(kml.find("<north>48.05</north>"), std::string::npos);
    EXPECT_NE(kml.find("<south>48</south>"), std::string::npos);
    EXPECT_NE(kml.find("<east>8.1</east>"), std::string::npos);
    EXPECT_NE(kml.find("<west>8</west>"), std::string::npos);
    EXPECT_NE(kml.find("<rotation>0</rotation>"), std::string::npos);
    // KML colours are alpha, blue, green, red.
    EXPECT_NE(kml.find("<color>ff302010</color>"), std::string::npos);
    const std::vector<std::string> coordinates = LinesWith(kml, "        ");
    ASSERT_EQ(coordinates.size(), 3u);
    EXPECT_EQ(coordinates[0], "        11.5,48.1173,545.4");
    // Unlike the GPX, the KML keeps 180 degrees as it is and doesn't turn it into -180.
    EXPECT_EQ(coordinates[1], "        180,48.2,0");
    EXPECT_EQ(coordinates[2], "        -70.25,-33.5,-12");

    ASSERT_TOOL("xmllint", "libxml2-utils");
    TempDir dir;
    const std::string file = dir.File("klein.kml");
    SaveTrackExport(TExportFormat::Kml, what, file, "klein.kml");
    // The saved file must match the text written to memory byte for byte, so the checks above hold
    // for the file as well.
    EXPECT_EQ(ReadAll(file), kml);
    // No schema is given here, so xmllint tests only that the XML is well-formed.
    const test::TToolRun run = test::RunTool("xmllint --noout " + test::ShellQuote(file));
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    // Without a calibrated picture there is no overlay.
    what.Overlay.reset();
    // The same settings object is used again with the overlay taken out, so nothing else differs
    // from the export above.
    EXPECT_EQ(Text([this](TTextOut& out) { WriteKml(what, out); }).find("GroundOverlay"), std::string::npos);
}

TEST(PositionTable, CsvHasTheColumnsOfThePositionTableInTheCLocale) {
    TScopedFormatSettings german(TFormatSettings::German());
    TGPSPosList track;
    TGPSPos a = Position(48.5, -11.25, 1);
    a.Date = 34416;
    a.Time = 0.5;
    a.Height = 545.4;
    a.HDOP = 1.5;
    a.Speed = 12.25;
    // The counts deliberately disagree with the list below, which has two satellites and one in
    // use: the columns show the stored counts, not a recount.
    a.SatsInUse = 2;
    a.SatsInView = 3;
    // The fourth value, the satellite's number, comes first in the table and the flag last as 1 or
    // 0: this one is written as 4:40:83:46:1.
    a.Satellites.Add({40, 83, 46, 4, true});
    a.Satellites.Add({22, 300, -1, 5, false});
    track.Add(std::move(a));
    // A position without a fix. The CSV lists it all the same, where the GPX would leave it out,
    // and its empty satellite list leaves the line ending in a comma.
    track.Add(Position(48.5, -11.25, 0));
    TKmlExport what;
    what.Track.Track = &track;
    const std::string csv = Text([&what](TTextOut& out) { WriteTrackExport(TExportFormat::Csv, what, out); });
    EXPECT_EQ(csv,
              "Index,Date,Time,Lat,Lon,Height,GeoidSep,Quality,SatsInUse,SatsInView,HDOP,Speed,DistPrev,DistTotal,"
              "Satellites\n"
              "0,34416,0.5,48.5,-11.25,545.4,0,1,2,3,1.5,12.25,0,0,4:40:83:46:1 5:22:300:-1:0\n"
              "1,0,0,48.5,-11.25,0,0,0,0,0,0,0,0,0,\n");
    // The same table with tabs is what velomar-info --positions prints.
    const std::string tabs = Text([&track](TTextOut& out) { WritePositionTable(track, out, '\t'); });
    std::string commas = tabs;
    // No field holds a tab or a comma of its own, so swapping the separator is enough to make the
    // two texts equal.
    for (char& c : commas) {
        if (c == '\t') c = ',';
    }
    EXPECT_EQ(commas, csv);
}

TEST(TrackExport, TheExtensionChoosesTheFormat) {
    const std::pair<const char*, TExportFormat> cases[] = {
        {"a.gpx", TExportFormat::Gpx}, {"A.CSV", TExportFormat::Csv}, {"b/c.kml", TExportFormat::Kml},
        {"kml", TExportFormat::Gpx},   {"x.txt", TExportFormat::Gpx}, {"x.csv.gpx", TExportFormat::Gpx},
    };
    // Upper and lower case count the same, and only the last extension matters: x.csv.gpx is GPX.
    // A bare "kml" has no extension, and like an unknown one it falls back to GPX.
    for (const auto& [name, format] : cases) EXPECT_EQ(ExportFormatOf(name), format) << name;
    // The folder and the last extension go, earlier dots stay. A leading dot starts the name and
    // no extension, so .versteckt remains whole.
    EXPECT_EQ(TrackNameOf("/home/a/fahrt.2024.nmea"), "fahrt.2024");
    EXPECT_EQ(TrackNameOf("log"), "log");
    EXPECT_EQ(TrackNameOf(".versteckt"), ".versteckt");
}

// Every failure names the file and says what is wrong with it; what was
// there stays as it was, and nothing is left beside it.
TEST(TrackExport, AFileThatCannotBeWrittenIsReportedWithItsReason) {
    TGPSPosList track;
    track.Add(Position(48, 11, 1));
    TKmlExport what;
    what.Track.Track = &track;
    TempDir dir;
    // The messages quote the folder by its full path, so it is taken from a path that TempDir
    // made.
    const std::string folder = fs::path(dir.File("x")).parent_path().string();
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // exports run. As a plain file it stands in the way of datei/aus.gpx.
    std::ofstream(dir.File("datei")) << "x";
    // The folder gets contents, so that the test can see afterwards that a failed export left them
    // alone.
    fs::create_directories(dir.File("ordner.gpx/inhalt"));
    std::ofstream(dir.File("alt.gpx")) << "alt";
    // Read-only by the user's choice, also for root.
    fs::permissions(dir.File("alt.gpx"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // One target that can't be written, how devices are to be treated, and the second half of the
    // message expected for it.
    struct Case {
        std::string Target;
        TDeviceTargets Devices;
        std::string Reason;  // Windows-1252
    };
    const Case cases[] = {
        {dir.File("fehlt/aus.gpx"), TDeviceTargets::Refused, "Der Ordner \"" + folder + "/fehlt\" existiert nicht."},
        {dir.File("ordner.gpx"), TDeviceTargets::Refused, "Unter diesem Namen steht ein Ordner."},
        {dir.File("datei/aus.gpx"), TDeviceTargets::Refused,
         "Der Pfad \"" + folder + "/datei\" f\xFChrt nicht zu einem Ordner."},
        {dir.File("alt.gpx"), TDeviceTargets::Refused, "Die Datei ist schreibgesch\xFCtzt."},
        {"/dev/null", TDeviceTargets::Refused, "Das ist keine gew\xF6hnliche Datei, sondern ein Ger\xE4t."},
        {"/dev/full", TDeviceTargets::WrittenStraight, "Kein Platz mehr auf dem Datentr\xE4ger."},
    };
    // The target serves both as the path and as the name in the message. /dev/full accepts being
    // opened but fails each write for lack of space, so that reason can only come from the writing
    // itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Target);
        try {
            SaveTrackExport(TExportFormat::Gpx, what, c.Target, c.Target, c.Devices);
            // Reached only if the export came back without an exception, which would otherwise
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            // The message has two parts, parted by a carriage return: which file it is, then the
            // reason.
            EXPECT_EQ(std::string(e.what()), "Datei \"" + c.Target + "\" kann nicht erstellt werden.\r" + c.Reason);
        }
    }
    EXPECT_TRUE(fs::is_directory(dir.File("ordner.gpx/inhalt")));
    EXPECT_EQ(ReadAll(dir.File("alt.gpx")), "alt");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before the comparison. A
    // temporary file left behind, or a folder "fehlt" created on the way, would show up as an
    // extra name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"alt.gpx", "datei", "ordner.gpx"}));
    // Written into as it is, where the caller asks for it.
    EXPECT_NO_THROW(
        SaveTrackExport(TExportFormat::Gpx, what, "/dev/null", "/dev/null", TDeviceTargets::WrittenStraight));
}

// A file replaced by an export keeps its access rights, and its owner and
// group where the system allows the program to give them.
TEST(TrackExport, AReplacedFileKeepsItsRightsAndOwner) {
    TGPSPosList track;
    track.Add(Position(48, 11, 1));
    TKmlExport what;
    what.Track.Track = &track;
    TempDir dir;
    const std::string target = dir.File("aus.csv");
    std::ofstream(target) << "alt";
    // Set explicitly, because the rights of a newly created file depend on the umask of whoever
    // runs the test.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    // Root may hand the file to anybody; another user keeps it.
    if (root) {
        // A file newly made by root belongs to root. Only with another owner does the comparison
        // below show that the ownership was carried over.
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    }
    // The word struct is needed here, as stat is also the name of the function.
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    SaveTrackExport(TExportFormat::Csv, what, target, target);
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // A new inode means that another file has taken over the name. Rights and owner don't come
    // along by themselves in that case, which gives the next three checks their point.
    EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written over
    // The mask cuts off the file type and keeps the permission bits along with setuid, setgid and
    // sticky.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_NE(ReadAll(target).find("Index,Date,Time"), std::string::npos);
}

TEST(TrackExport, TheSameFileIsRecognisedThroughLinks) {
    TempDir dir;
    const std::string log = dir.File("fahrt.nmea");
    std::ofstream(log) << "x";
    fs::create_symlink(log, dir.File("link.csv"));
    // The two names differ as text, so comparing paths wouldn't do: the link has to be followed.
    EXPECT_TRUE(IsSameFile(log, dir.File("link.csv")));
    EXPECT_TRUE(IsSameFile(log, dir.File("./fahrt.nmea")));
    // A target that doesn't exist yet is a plain no and not an error, as is usual for a new
    // export.
    EXPECT_FALSE(IsSameFile(log, dir.File("neu.csv")));
}

// Takes the reports of LoadLogFile and drops them, as the test has no window to show them in. The
// error count stays 0 whatever is set, so the test judges the load by its result.
class NoProgress : public IProgress {
public:
    void SetStatus(std::string_view, int, int, int) override {}
    void SetPosition(int) override {}
    void SetErrorCount(int) override {}
    void AddLogLine(std::string_view, TFaultPlace) override {}
    void ClickDetails() override {}
    int ErrorCount() const override { return 0; }
};

// Splits one line of gpsbabel's unicsv output (no field holds a comma).
std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    // Quotes and carriage returns are dropped wherever they stand: 1,"a", gives 1, a and an empty
    // field.
    for (char c : line) {
        if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else if (c != '"' && c != '\r') {
            field += c;
        }
    }
    // The last field has no comma after it and is added here. An empty line therefore gives one
    // empty field, never an empty list.
    fields.push_back(field);
    return fields;
}

// Real logs: the GPX is valid, and gpsbabel reads back every exported
// position with its coordinates, time, satellites, HDOP and fix.
TEST(RealLogs, GpxIsValidAndGpsbabelReadsBackTheSamePoints) {
    ASSERT_DATA_FILE(kSchema);
    ASSERT_TOOL("xmllint", "libxml2-utils");
    ASSERT_TOOL("gpsbabel", "gpsbabel");
    // Stays in force for the whole test, so the logs are loaded and exported under a decimal
    // comma.
    TScopedFormatSettings german(TFormatSettings::German());
    // Fixes every half second; no fix at first; DGPS fixes.
    for (const char* name : {"nmea+ms.txt", "ublox-lea-5h.log", "mt3339.log", "st-teseo-liv3f.log"}) {
        SCOPED_TRACE(name);
        const std::string log = test::DataFile(std::string("nmea/") + name);
        ASSERT_DATA_FILE(log);
        TLogLines lines;
        TVelomarList tracks;
        NoProgress progress;
        ASSERT_TRUE(LoadLogFile(log, lines, tracks, progress).Ok);
        // The reference points into the list of tracks, which therefore has to live to the end of
        // the round.
        const TGPSPosList& track = *tracks.Get(0);
        TKmlExport what;
        what.Track.Track = &track;
        what.Track.Name = name;
        TempDir dir;
        const std::string gpx = dir.File("export.gpx");
        SaveTrackExport(TExportFormat::Gpx, what, gpx, "export.gpx");

        const test::TToolRun valid =
            test::RunTool("xmllint --noout --schema " + test::ShellQuote(kSchema) + " " + test::ShellQuote(gpx));
        // A fault repeated at each point could fill pages, so only the first 2000 characters are
        // shown.
        EXPECT_EQ(valid.ExitCode, 0) << valid.Output.substr(0, 2000);

        // The option -t asks for tracks, and "-F -" sends the table to standard output, from where
        // it is read as text.
        const test::TToolRun back = test::RunTool("gpsbabel -t -i gpx -f " + test::ShellQuote(gpx) + " -o unicsv -F -");
        ASSERT_EQ(back.ExitCode, 0) << back.Output;
        std::istringstream in(back.Output);
        std::string line;
        ASSERT_TRUE(std::getline(in, line));
        // The columns unicsv writes depend on the data, so they are found by their names in the
        // header and not by a fixed position.
        std::map<std::string, std::size_t> column;
        const std::vector<std::string> header = CsvFields(line);
        for (std::size_t i = 0; i < header.size(); ++i) column[header[i]] = i;
        // Looking up a missing name in the map would add it with index 0 and silently read the
        // first column, so these names are checked first.
        for (const char* needed : {"Latitude", "Longitude", "Altitude", "Satellites", "FIX"})
            ASSERT_TRUE(column.count(needed)) << needed << " in " << line;

        // The positions the views show, straight from the track.
        std::vector<const TGPSPos*> shown;
        // The same choice as the GPX writer makes without UseInvalid, and in the same order, so
        // the lines read back can be matched by counting along.
        for (int i = 0; i < track.Count(); ++i) {
            if (track.Get(i)->Quality >= 1) shown.push_back(track.Get(i));
        }
        // Guards against a log with hardly a fix in it, for which the comparison would pass
        // without proving much.
        ASSERT_GT(shown.size(), 10u);
        std::size_t read = 0;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            const std::vector<std::string> f = CsvFields(line);
            // Checked before the access: a line too many must end the test and not read past the
            // end.
            ASSERT_LT(read, shown.size());
            const TGPSPos& p = *shown[read++];
            // A millionth of a degree is about 11 cm on the ground, enough for rounding to six
            // decimals.
            EXPECT_NEAR(std::stod(f[column["Latitude"]]), p.Lat, 1e-6) << line;
            EXPECT_NEAR(std::stod(f[column["Longitude"]]), p.Lon, 1e-6) << line;
            // A position without a height (made by an RMC or GLL) gets no <ele>.
            if (std::isnan(p.Height)) {
                EXPECT_TRUE(f[column["Altitude"]].empty()) << line;
            } else {
                // Leaves room for rounding to one decimal, at most 0.05, and a little more for the
                // binary fractions.
                EXPECT_NEAR(std::stod(f[column["Altitude"]]), p.Height, 0.051) << line;
            }
            const std::string sats = f[column["Satellites"]];
            // An empty field counts as no satellites, because stoi would throw on it.
            EXPECT_EQ(sats.empty() ? 0 : std::stoi(sats), p.SatsInUse) << line;
            // An HDOP of 0 stands for none given and isn't written to the GPX, so there is nothing
            // to compare.
            if (p.HDOP > 0) {
                EXPECT_NEAR(std::stod(f[column["HDOP"]]), p.HDOP, 0.0051) << line;
            }
            const std::string fix = f[column["FIX"]];
            // Three qualities share one fix type in the GPX, so the original quality can't be told
            // from what is read back.
            if (p.Quality == 2 || p.Quality == 4 || p.Quality == 5) {
                EXPECT_EQ(fix, "dgps") << line;
            }
            if (p.Quality == 1) {
                // A plain fix needs more than three satellites to be called 3d: four give 3d,
                // three give 2d.
                EXPECT_EQ(fix, p.SatsInUse > 3 ? "3d" : "2d") << line;
            }
            // A date of 0 means that none is known, and such a point has no time in the GPX
            // either.
            if (p.Date != 0 && column.count("Time")) {
                // The time here and the date further down come from the same sum, so that they
                // can't disagree about the day.
                const TTimeParts t = DecodeTime(p.Date + p.Time);
                char expected[16];
                std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", t.Hour, t.Min, t.Sec);
                EXPECT_EQ(f[column["Time"]].substr(0, 8), expected) << line;
                char millis[8];
                std::snprintf(millis, sizeof millis, ".%03d", t.MSec);
                // The first eight characters are hours, minutes and seconds; what follows is
                // compared only where there is a fraction, for example .500 after a half second.
                if (t.MSec != 0) {
                    EXPECT_EQ(f[column["Time"]].substr(8), millis) << line;
                }
                const TDateParts d = DecodeDate(p.Date + p.Time);
                char date[16];
                std::snprintf(date, sizeof date, "%04d/%02d/%02d", d.Year, d.Month, d.Day);
                EXPECT_EQ(f[column["Date"]], date) << line;
            }
        }
        // The loop catches lines too many; this catches points that were lost on the way.
        EXPECT_EQ(read, shown.size());
    }
}

}  // namespace
}  // namespace velomar
