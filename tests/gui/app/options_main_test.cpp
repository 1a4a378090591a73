// The options dialog in the program: its OK hands the settings to the views
// (the graph drawn anew at once, the map at its next drawing), to the next
// load and to the export; Cancel changes nothing; the settings file gets them
// at the end.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/options_dialog.h"
#include "graph/graph_window.h"
#include "map/map_window.h"
#include "platform/numeric_field.h"
#include "test_data.h"
#include "program_test.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

const QString kDataNmea = QStringLiteral(VELOMAR_TEST_DATA_DIR "/nmea/");

class OptionsInTheProgram : public test::TProgramTest {};

TEST_F(OptionsInTheProgram, OptionsOkRescalesTheGraphButNotTheMap) {
    TfrmGPSmain& w = Start();
    OpenLog(kDataNmea + "NmeaSampleData.txt");
    w.frmGraph->rbHDOP->click();
    // The HDOP graph reaches up to the settings' maximum.
    const auto top = [&w] { return w.frmGraph->ValueAtRow(w.frmGraph->Scale().PlotTop); };
    EXPECT_NEAR(top(), 5.0, 0.05);
    const TMapCalibration calibration = w.frmMap->Calibration;
    const QImage map = w.frmMap->Surface();

    // Cancel changes nothing.
    dialogs.OnModal = [](QDialog& dialog) {
        auto& options = static_cast<TfrmOptionen&>(dialog);
        options.dfHDOPMax->SetValue(2.0);
        options.pbCancelClick();
    };
    w.acOptions->trigger();
    EXPECT_NEAR(top(), 5.0, 0.05);
    EXPECT_EQ(w.Settings()->HDOPMax, 5.0);
    EXPECT_EQ(w.frmGraph->Settings.HDOPMax, 5.0);

    dialogs.OnModal = [](QDialog& dialog) {
        auto& options = static_cast<TfrmOptionen&>(dialog);
        options.dfHDOPMax->SetValue(2.0);
        options.cbUseInvalid->setChecked(true);
        options.pbOkClick();
    };
    w.acOptions->trigger();
    EXPECT_EQ(w.Settings()->HDOPMax, 2.0);
    EXPECT_TRUE(w.Settings()->UseInvalid);
    EXPECT_NEAR(top(), 2.0, 0.05);
    // The map has the new settings for its next drawing.
    EXPECT_TRUE(w.frmMap->Settings.UseInvalid);
    EXPECT_EQ(w.frmMap->Calibration.ScaleX, calibration.ScaleX);
    EXPECT_EQ(w.frmMap->Calibration.OffBreite, calibration.OffBreite);
    EXPECT_EQ(w.frmMap->Surface(), map);
    // Not written until the end.
    EXPECT_FALSE(QFile::exists(IniPath()));
}

// The multi-GNSS log of a u-blox NEO-M8N ($GNGGA only) loads while the reading
// of today's receivers is on; switched off in the options, the next load reads
// GPS-only and cannot tell the format. The choice is kept in [Import].
TEST_F(OptionsInTheProgram, ReadingOfTodaysReceiversFollowsTheOptions) {
    TfrmGPSmain& w = Start();
    EXPECT_TRUE(w.frmOptionen->ModernLogs());
    OpenLog(kDataNmea + "neo-m8n.log");
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(w.PanelText(0), QStringLiteral("Logfile: 298 Zeilen  Positionen: 24"));

    dialogs.OnModal = [](QDialog& dialog) {
        auto& options = static_cast<TfrmOptionen&>(dialog);
        options.cbModernLogs->setChecked(false);
        options.pbOkClick();
    };
    w.acOptions->trigger();
    dialogs.OnModal = nullptr;
    EXPECT_FALSE(w.Settings()->ModernLogs);
    OpenLog(kDataNmea + "neo-m8n.log");
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(
        QStringLiteral("Logfile laden: Dateiformat konnte nicht ermittelt werden.")));
    Stop();
    EXPECT_EQ(IniLines().mid(IniLines().indexOf(QStringLiteral("[Import]")), 2),
              (QStringList{QStringLiteral("[Import]"), QStringLiteral("ModernLogs=0")}));

    // The next start takes the choice over.
    TfrmGPSmain& again = Start();
    EXPECT_FALSE(again.frmOptionen->ModernLogs());
}

// A log without geoid separations whose first and last fixes are invalid,
// ten seconds before and 45 seconds after the two valid ones.
const QByteArray kInvalidAtBothEnds = "$GPGGA,115950.00,4807.0370,N,01131.0000,E,0,03,9.9,540.0,M,,M,,*75\r\n"
                                      "$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,,M,,*72\r\n"
                                      "$GPGGA,120030.00,4807.0390,N,01131.0000,E,1,08,0.9,545.4,M,,M,,*70\r\n"
                                      "$GPGGA,120115.00,4807.0400,N,01131.0000,E,0,03,9.9,550.0,M,,M,,*7B\r\n";

TEST_F(OptionsInTheProgram, TheOptionsReachTheLoadTheViewsAndTheExport) {
    TfrmGPSmain& w = Start();
    // First start: the user's geoid automatic (-48 m where the geoid is not
    // at hand), invalid positions left out, HDOP up to 5.
    TTrackSettings expected;
    expected.UserGeoid = true;
    expected.UserGeoidSep = -48;
    expected.GeoidMode = TGeoidMode::Auto;
    expected.HDOPMax = 5;
    EXPECT_EQ(w.TrackSettings(), expected);
    EXPECT_EQ(w.frmGraph->Settings, expected);
    EXPECT_EQ(w.frmMap->Settings, expected);
    const QString log = WriteFile(QStringLiteral("enden.log"), kInvalidAtBothEnds);
    OpenLog(log);
    // The log's places got the geoid of EGM96; the views have it.
    ASSERT_NE(w.TrackSettings().Geoid, nullptr);
    expected.Geoid = w.TrackSettings().Geoid;
    EXPECT_EQ(w.frmGraph->Settings, expected);
    EXPECT_EQ(w.frmMap->Settings, expected);
    EXPECT_EQ(w.PanelText(1), QStringLiteral("Strecke: 0,01 km / Zeit: 00:00:30"));
    MoveGraphCursorTo(1);
    // echo "11.5166666666667 48.1173 0" | cct -d 10 +proj=vgridshift +grids=egm96_15.gtx +multiplier=1
    // gives 45.5696183541 m: 545.4 - 45.57.
    EXPECT_EQ(w.frmGraph->labHoehe->text(), QStringLiteral("499,8 m (45,6 m *)"));
    EXPECT_NEAR(w.frmGraph->Scale().YMax, 545.4 - 45.5696183541, 1e-9);

    // The fixed value, as of old.
    dialogs.OnModal = [](QDialog& dialog) {
        auto& options = static_cast<TfrmOptionen&>(dialog);
        options.rbGeoidFixed->click();
        options.dfGeoidUserKorr->SetValue(-40.0);
        options.cbUseInvalid->setChecked(true);
        options.pbOkClick();
    };
    w.acOptions->trigger();
    dialogs.OnModal = nullptr;
    expected.UseInvalid = true;
    expected.UserGeoidSep = -40;
    expected.GeoidMode = TGeoidMode::Fixed;
    EXPECT_EQ(w.frmGraph->Settings, expected);
    EXPECT_EQ(w.frmMap->Settings, expected);
    // The graph's scale takes in the invalid positions: 540 - 40 to 550 - 40.
    EXPECT_EQ(w.frmGraph->Scale().YMin, 500);
    EXPECT_EQ(w.frmGraph->Scale().YMax, 510);
    MoveGraphCursorTo(1);
    EXPECT_EQ(w.frmGraph->labHoehe->text(), QStringLiteral("505,4 m (-40,0 m *)"));
    // The next load's duration spans the invalid positions too.
    OpenLog(log);
    EXPECT_EQ(w.PanelText(1), QStringLiteral("Strecke: 0,01 km / Zeit: 00:01:25"));
    // The export holds every position with the corrected height.
    const QString gpx = dir.filePath(QStringLiteral("enden.gpx"));
    dialogs.FileAnswers.push_back(gpx);
    w.acExportTrack->trigger();
    QFile file(gpx);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList heights;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype at = line.indexOf("<ele>");
        if (at >= 0) heights << QString::fromLatin1(line.mid(at + 5, line.indexOf("</ele>") - at - 5));
    }
    EXPECT_EQ(heights, (QStringList{"500", "505.4", "505.4", "510"}));
}

// A GPS Utility track: its heights are above sea level already.
const QByteArray kGpsuTrack =
    "H  SOFTWARE NAME & VERSION\r\nI  GPSU 4.20 01 FREEWARE VERSION\r\n"
    "T N48.000000 W089.000000    205.4 01.06.2005 10:00:00\r\n"
    "T N48.000100 W089.000100    205.6 01.06.2005 10:00:10\r\n"
    "T N48.000200 W089.000200    205.8 01.06.2005 10:00:20\r\n";

// The heights the cursor reads out by the log's format, today's reading and
// the geoid's choice; the choice is kept in [Heights] for the next start.
TEST_F(OptionsInTheProgram, TheGeoidsChoiceAndTheLogsFormat) {
    TfrmGPSmain& w = Start();
    const QString gpsu = WriteFile(QStringLiteral("insel.txt"), kGpsuTrack);
    const QString nmea = WriteFile(QStringLiteral("enden.log"), kInvalidAtBothEnds);
    const auto set = [&](bool modern, TGeoidMode mode) {
        dialogs.OnModal = [modern, mode](QDialog& dialog) {
            auto& options = static_cast<TfrmOptionen&>(dialog);
            options.cbModernLogs->setChecked(modern);
            (mode == TGeoidMode::Fixed ? options.rbGeoidFixed : options.rbGeoidAuto)->click();
            options.pbOkClick();
        };
        w.acOptions->trigger();
        dialogs.OnModal = nullptr;
    };
    struct Case {
        const char* What;
        bool Modern;
        TGeoidMode Mode;
        const QString* Log;
        const char* Height;
    };
    // 545.4 - 45.5696 m (cct at 11.516667 E 48.1173 N, the options test above).
    const Case cases[] = {
        {"GPSU today, automatic", true, TGeoidMode::Auto, &gpsu, "205,6 m (0,0 m)"},
        {"GPSU today, the fixed value", true, TGeoidMode::Fixed, &gpsu, "205,6 m (0,0 m)"},
        {"GPSU as of old", false, TGeoidMode::Auto, &gpsu, "157,6 m (-48,0 m *)"},
        {"NMEA today, automatic", true, TGeoidMode::Auto, &nmea, "499,8 m (45,6 m *)"},
        {"NMEA today, the fixed value", true, TGeoidMode::Fixed, &nmea, "497,4 m (-48,0 m *)"},
        {"NMEA as of old", false, TGeoidMode::Auto, &nmea, "497,4 m (-48,0 m *)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        set(c.Modern, c.Mode);
        OpenLog(*c.Log);
        MoveGraphCursorTo(1);
        EXPECT_EQ(w.frmGraph->labHoehe->text(), QString::fromUtf8(c.Height));
    }
    // The reading is the load's: switched on again, the log open stays read as of old.
    set(true, TGeoidMode::Auto);
    MoveGraphCursorTo(1);
    EXPECT_EQ(w.frmGraph->labHoehe->text(), QStringLiteral("497,4 m (-48,0 m *)"));
    // The geoid's choice changed with the log open: the read-out follows at once.
    OpenLog(nmea);
    set(true, TGeoidMode::Fixed);
    MoveGraphCursorTo(1);
    EXPECT_EQ(w.frmGraph->labHoehe->text(), QStringLiteral("497,4 m (-48,0 m *)"));
    set(true, TGeoidMode::Auto);
    MoveGraphCursorTo(1);
    EXPECT_EQ(w.frmGraph->labHoehe->text(), QStringLiteral("499,8 m (45,6 m *)"));
    set(true, TGeoidMode::Fixed);
    EXPECT_TRUE(dialogs.Messages.empty());
    Stop();
    EXPECT_EQ(IniLines().mid(IniLines().indexOf(QStringLiteral("[Heights]")), 2),
              (QStringList{QStringLiteral("[Heights]"), QStringLiteral("GeoidMode=fixed")}));
    TfrmGPSmain& again = Start();
    EXPECT_EQ(again.frmOptionen->GeoidMode(), TGeoidMode::Fixed);
    EXPECT_EQ(again.TrackSettings().GeoidMode, TGeoidMode::Fixed);
}

// Without the grid (PROJ looks in a folder without it) the user is told once,
// and the heights take the fixed value.
TEST_F(OptionsInTheProgram, AMissingGeoidGridIsSaidOnceAndTheFixedValueTaken) {
    QTemporaryDir noGrid;
    const QByteArray before = qgetenv("PROJ_DATA");
    const bool had = qEnvironmentVariableIsSet("PROJ_DATA");
    qputenv("PROJ_DATA", noGrid.path().toLocal8Bit());
    TfrmGPSmain& w = Start();
    const QString nmea = WriteFile(QStringLiteral("enden.log"), kInvalidAtBothEnds);
    OpenLog(nmea);
    MoveGraphCursorTo(1);
    EXPECT_EQ(w.frmGraph->labHoehe->text(), QStringLiteral("497,4 m (-48,0 m *)"));
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Warning);
    const QString& text = dialogs.Messages[0].Text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Das Geoid EGM96 ist nicht verfügbar (egm96_15.gtx aus dem Paket "
                                               "proj-data: egm96_15.gtx: ")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        "Die Höhen der NMEA-Positionen ohne Geoid-Angabe erhalten den festen Korrekturwert von -48,0 m.")))
        << text.toStdString();
    OpenLog(nmea);
    EXPECT_EQ(dialogs.Messages.size(), 1u);
    if (had) {
        qputenv("PROJ_DATA", before);
    } else {
        qunsetenv("PROJ_DATA");
    }
}

}  // namespace
}  // namespace velomar
