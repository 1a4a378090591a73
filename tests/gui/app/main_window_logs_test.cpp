// Several logs in the main window: added beside the main log, the main log
// chosen among them, removed, the reference and the errors against it, and
// what the graph, the map and the accuracy window show of them.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <cmath>
#include <cstdio>

#include "app/loaded_log.h"
#include "checkview/log_check_window.h"
#include "compare/error_stats.h"
#include "logsview/accuracy_window.h"
#include "logsview/logs_window.h"
#include "map/map_window.h"
#include "program_test.h"

namespace velomar {
namespace {

// An NMEA log: Count positions Step seconds apart from 12:00:00 + First s,
// each North metres north of 48° N 11° E (one degree of latitude is taken as
// 111,195 m here, only the ratio matters for these tests), with RMC's date
// 30.06.2023 unless Undated, GGA quality Quality.
QByteArray Nmea(int first, int count, int step = 1, double north = 0, bool undated = false, int quality = 1,
               double height = 500) {
    QByteArray out;
    const auto sentence = [&out](const QByteArray& body) {
        unsigned char sum = 0;
        for (char c : body) sum ^= static_cast<unsigned char>(c);
        char tail[8];
        std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
        out += "$" + body + tail;
    };
    for (int i = 0; i < count; ++i) {
        const int t = 12 * 3600 + first + i * step;
        char time[16];
        std::snprintf(time, sizeof time, "%02d%02d%02d.00", t / 3600, (t / 60) % 60, t % 60);
        const double lat = 48.0 + (north + i * 2.0) / 111195.0;
        const double minutes = (lat - 48.0) * 60.0;
        char gga[128];
        std::snprintf(gga, sizeof gga, "GPGGA,%s,48%09.6f,N,01100.0000,E,%d,08,1.0,%.1f,M,47.0,M,,", time, minutes,
                      quality, height);
        sentence(gga);
        char rmc[128];
        std::snprintf(rmc, sizeof rmc, "GPRMC,%s,A,48%09.6f,N,01100.0000,E,7.0,0.0,%s,,", time, minutes,
                      undated ? "" : "300623");
        sentence(rmc);
    }
    return out;
}

class MainWindowLogs : public test::TProgramTest {
protected:
    QString Log(const QString& name, const QByteArray& bytes) { return WriteFile(name, bytes); }
    int Rows() const { return window->frmLogs->tvLogs->rowCount(); }
    QString NameAt(int row) const { return window->frmLogs->tvLogs->item(row, TfrmLogs::ColName)->text(); }
};

TEST_F(MainWindowLogs, AnAddedLogStandsBesideTheMainLogAndLoadingOneReplacesThemAll) {
    const QString a = Log("a.nmea", Nmea(0, 100));
    const QString b = Log("b.nmea", Nmea(0, 60, 1, 3.0));
    TfrmGPSmain& w = StartShown();
    w.OpenLogFile(a);
    EXPECT_EQ(w.LogCount(), 1);
    EXPECT_FALSE(w.ShownLogs().Active());  // one log: the views draw as ever
    w.AddLogFile(b);
    ASSERT_EQ(w.LogCount(), 2);
    // The views read the main log where they always did.
    EXPECT_EQ(w.Tracks.Get(0)->Count(), 100);
    EXPECT_EQ(w.TracksOf(1).Get(0)->Count(), 60);
    EXPECT_EQ(w.PanelText(2), QDir::toNativeSeparators(a));
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(NameAt(0), QStringLiteral("a.nmea (Hauptlog)"));
    EXPECT_EQ(NameAt(1), QStringLiteral("b.nmea"));
    EXPECT_EQ(w.frmLogs->tvLogs->item(1, TfrmLogs::ColDuration)->text(), QStringLiteral("0:00:59"));
    ASSERT_TRUE(w.ShownLogs().Active());
    EXPECT_NE(w.LogAt(0).Colour, w.LogAt(1).Colour);
    // The same file again: a message, nothing added.
    w.AddLogFile(b);
    EXPECT_EQ(w.LogCount(), 2);
    ASSERT_FALSE(dialogs.Messages.empty());
    EXPECT_TRUE(dialogs.Messages.back().Text.startsWith(QStringLiteral("Dieses Logfile ist schon geladen")));
    // "Logfile laden..." replaces them all; "Zuletzt geöffnet" knows the loaded logs only.
    w.OpenLogFile(b);
    EXPECT_EQ(w.LogCount(), 1);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(w.Tracks.Get(0)->Count(), 60);
    EXPECT_FALSE(w.ShownLogs().Active());
    EXPECT_EQ(w.RecentLogs(), QStringList({b, a}));
    // A load that fails leaves no log behind, in the list neither.
    w.AddLogFile(a);
    ASSERT_EQ(w.LogCount(), 2);
    w.OpenLogFile(Log("leer.nmea", "kein Log\r\n"));
    EXPECT_EQ(w.LogCount(), 0);
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(w.ShownLogs().Active());
    // Adding to nothing loads as "Logfile laden..." does.
    w.AddLogFile(b);
    EXPECT_EQ(w.LogCount(), 1);
    EXPECT_EQ(w.Tracks.Get(0)->Count(), 60);
}

TEST_F(MainWindowLogs, AClickMakesAnotherLogTheMainLogOfTheViewsAndTheStatusBar) {
    const QString a = Log("a.nmea", Nmea(0, 100));
    const QString b = Log("b.nmea", Nmea(0, 60, 1, 3.0));
    TfrmGPSmain& w = StartShown();
    w.OpenLogFile(a);
    w.WaitForLogCheck();
    w.AddLogFile(b);
    const TGPSPosList* bTrack = w.TracksOf(1).Get(0);
    w.ChooseMainLog(1);
    EXPECT_EQ(w.MainLog(), 1);
    // Its positions moved in, not copied.
    EXPECT_EQ(w.Tracks.Get(0), bTrack);
    EXPECT_EQ(w.Tracks.Get(0)->Count(), 60);
    EXPECT_EQ(w.TracksOf(0).Get(0)->Count(), 100);
    EXPECT_EQ(w.PanelText(2), QDir::toNativeSeparators(b));
    EXPECT_EQ(w.PanelText(0), QStringLiteral("Logfile: 120 Zeilen  Positionen: 60"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("b.nmea \u2013 Quendal Velomar"));
    EXPECT_EQ(NameAt(1), QStringLiteral("b.nmea (Hauptlog)"));
    // Its log check ran now; the one of the first is kept for when it is the main log again.
    w.WaitForLogCheck();
    EXPECT_EQ(w.frmLogCheck->Report().Lines, 120);
    w.ChooseMainLog(0);
    EXPECT_EQ(w.frmLogCheck->Report().Lines, 200);
    EXPECT_EQ(w.Tracks.Get(0)->Count(), 100);
}

TEST_F(MainWindowLogs, TheGraphReadsEachLogAtTheCursorsMomentWithinTwiceItsInterval) {
    // B every 5 s, from 20 s on: a moment farther than 10 s from its positions has none.
    const QString a = Log("a.nmea", Nmea(0, 100));
    const QString b = Log("b.nmea", Nmea(20, 10, 5, 3.0));
    TfrmGPSmain& w = StartShown();
    w.OpenLogFile(a);
    w.AddLogFile(b);
    w.frmGraph->rbXZeit->setChecked(true);
    const auto readOutAt = [&](int index) {
        MoveGraphCursorTo(index);
        return w.frmGraph->LogsReadOut();
    };
    // 12:00:30: B's position of 12:00:30.
    EXPECT_EQ(readOutAt(30), QStringLiteral("b.nmea: 500,0 m  (\u0394 Hauptlog 0,0 m)"));
    // 12:00:00 lies 20 s before B's first position; 12:01:14 lies 9 s after its last.
    EXPECT_EQ(readOutAt(0), QStringLiteral("b.nmea: keine Position"));
    EXPECT_EQ(readOutAt(74), QStringLiteral("b.nmea: 500,0 m  (\u0394 Hauptlog 0,0 m)"));
    EXPECT_EQ(readOutAt(76), QStringLiteral("b.nmea: keine Position"));
    // With several logs the time axis counts UTC.
    EXPECT_NE(w.frmGraph->Scale().XKind, vk::PointIndex);
    // The map has a marker for B at the moment of the main log's position 30, none at 0.
    MoveGraphCursorTo(30);
    EXPECT_EQ(w.frmMap->LogMarkerCount(), 1u);
    MoveGraphCursorTo(0);
    EXPECT_EQ(w.frmMap->LogMarkerCount(), 0u);
}

TEST_F(MainWindowLogs, TheGraphDrawsEachLogInItsColourOnOneTimeAxis) {
    // A at 500 m from 12:00:00, B at 520 m from 12:00:40 on: the x axis spans both, the y axis too.
    const QString a = Log("a.nmea", Nmea(0, 100));
    const QString b = Log("b.nmea", Nmea(40, 100, 1, 0, false, 1, 520));
    TfrmGPSmain& w = StartShown();
    w.OpenLogFile(a);
    w.AddLogFile(b);
    w.frmGraph->rbXZeit->setChecked(true);
    const TGraphScale& s = w.frmGraph->Scale();
    constexpr double kDay = 86400;
    const double date = w.Tracks.Get(0)->Get(0)->Date;
    EXPECT_NEAR(s.XMin * kDay, (date + 0.5) * kDay, 1e-3);
    EXPECT_NEAR(s.XMax * kDay, (date + 0.5) * kDay + 139, 1e-3);
    EXPECT_NEAR(s.YMin, 500, 1e-9);
    EXPECT_NEAR(s.YMax, 520, 1e-9);
    // B's curve, flat at 520 m from 12:00:40 on, in B's colour; nothing of it before.
    const QImage& picture = w.frmGraph->MainPicture();
    ASSERT_EQ(picture.devicePixelRatio(), 1);
    const auto pixelAt = [&](double secondsAfterNoon, double height) {
        const int x = static_cast<int>(std::lround(CurveX(s, date + 0.5 + secondsAfterNoon / kDay)));
        const int y = static_cast<int>(std::lround(CurveY(s, height)));
        return picture.pixel(x, y);
    };
    EXPECT_EQ(pixelAt(100, 520), w.LogAt(1).Colour);
    EXPECT_EQ(pixelAt(20, 520), 0xFFFFFFFFu);
    // The main log's curve at 500 m is coloured by value as ever, not in its own colour.
    EXPECT_NE(pixelAt(20, 500), 0xFFFFFFFFu);
    EXPECT_NE(pixelAt(20, 500), w.LogAt(0).Colour);
    // Hidden, B is drawn no more: the axes span the main log alone again.
    w.SetLogShown(1, false);
    EXPECT_FALSE(w.ShownLogs().Active());
    EXPECT_NEAR(s.XMax * kDay, (date + 0.5) * kDay + 99, 1e-3);
    EXPECT_NEAR(s.YMax, 500, 1e-9);
}

TEST_F(MainWindowLogs, TheMapDrawsTheOtherLogsUnderTheMainLogInTheirColour) {
    // Both run north along one meridian, B 3 m ahead: north of A's end only B is drawn.
    const QString a = Log("a.nmea", Nmea(0, 100));
    const QString b = Log("b.nmea", Nmea(0, 100, 1, 3.0));
    TfrmGPSmain& w = StartShown();
    w.OpenLogFile(a);
    const auto pixelAtNorth = [&](double metres) {
        const TPointD p = w.frmMap->GeoToPixel(11.0, 48.0 + metres / 111195.0);
        return w.frmMap->Surface().pixel(static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y)));
    };
    // Alone, A's box ends at its last position; B's end widens it.
    EXPECT_LT(w.frmMap->GeoToPixel(11.0, 48.0 + 200 / 111195.0).Y, 0);
    w.AddLogFile(b);
    EXPECT_GE(w.frmMap->GeoToPixel(11.0, 48.0 + 200 / 111195.0).Y, 0);
    EXPECT_EQ(pixelAtNorth(200), w.LogAt(1).Colour);
    // By value, on the main log's scale, in place of its own colour.
    w.SetEachByValue(true);
    EXPECT_NE(pixelAtNorth(200), w.LogAt(1).Colour);
    EXPECT_NE(pixelAtNorth(200), 0xFFFFFFFFu);
}

TEST_F(MainWindowLogs, ErrorsAgainstAReferenceLogAndTheirFiguresInTheAccuracyWindow) {
    // B runs 3 m north of A, the reference, over A's time: every horizontal error is 3 m.
    const QString a = Log("a.nmea", Nmea(0, 100));
    const QString b = Log("b.nmea", Nmea(0, 100, 1, 3.0));
    TfrmGPSmain& w = StartShown();
    w.OpenLogFile(a);
    w.AddLogFile(b);
    TReferenceChoice choice;
    choice.Kind = TReferenceChoice::TKind::Log;
    choice.Log = 0;
    w.SetReference(choice);
    ASSERT_NE(w.Reference(), nullptr);
    EXPECT_EQ(NameAt(0), QStringLiteral("a.nmea (Hauptlog) (Referenz)"));
    ASSERT_NE(w.LogAt(1).Errors, nullptr);
    EXPECT_EQ(w.LogAt(0).Errors, nullptr);  // the reference itself
    const TErrorSeries& errors = *w.LogAt(1).Errors;
    EXPECT_EQ(errors.ComparedCount(), 100);
    // The graph offers the error kinds now; the main log, the reference, has none.
    ASSERT_NE(w.frmGraph->mnuAbweichung, nullptr);
    w.frmGraph->SetErrorKind(vk::ErrorHorizontal);
    MoveGraphCursorTo(50);
    EXPECT_EQ(w.frmGraph->LogsReadOut(), QStringLiteral("b.nmea: 3,00 m"));
    w.acViewGenauigkeit->trigger();
    ASSERT_NE(w.frmAccuracy, nullptr);
    ASSERT_EQ(w.frmAccuracy->Stats().size(), 2u);
    const TErrorStats& s = w.frmAccuracy->Stats()[1];
    EXPECT_EQ(s.Compared, 100);
    EXPECT_NEAR(s.Cep50, 3.0, 0.01);
    EXPECT_NEAR(s.MeanNorth, 3.0, 0.01);
    EXPECT_NEAR(s.MeanEast, 0.0, 0.01);
    EXPECT_NEAR(s.Drms2, 6.0, 0.02);  // 2 · √(3²)
    EXPECT_EQ(w.frmAccuracy->tvKennzahlen->columnCount(), 1);
    // RTK fixed only: B has none.
    w.frmAccuracy->cbFilter->setCurrentIndex(1);
    EXPECT_EQ(w.frmAccuracy->Stats()[1].Compared, 0);
    // The reference removed while chosen: a note, no errors, no error kinds, the graph's value as before.
    w.RemoveLog(0);
    EXPECT_EQ(w.LogCount(), 1);
    EXPECT_EQ(w.Reference(), nullptr);
    EXPECT_TRUE(w.frmLogs->labHinweis->text().startsWith(QStringLiteral("Die Referenz \u201Ea.nmea\u201C wurde entfernt")));
    EXPECT_EQ(w.frmGraph->ErrorKind(), vk::None);
    EXPECT_EQ(w.frmGraph->YKind(), vk::Height);
    EXPECT_EQ(w.Tracks.Get(0)->Count(), 100);
    EXPECT_EQ(w.PanelText(2), QDir::toNativeSeparators(b));
}

TEST_F(MainWindowLogs, BadCompanionsGiveANoteNotACrash) {
    const QString a = Log("a.nmea", Nmea(0, 100));
    const QString later = Log("spaeter.nmea", Nmea(5000, 50));           // no common time
    const QString undated = Log("ohne.nmea", Nmea(10, 50, 1, 2.0, true));  // aligned by the time of day
    const QString invalid = Log("ungueltig.nmea", Nmea(0, 30, 1, 0, false, 0));
    TfrmGPSmain& w = StartShown();
    w.OpenLogFile(a);
    w.AddLogFile(later);
    w.AddLogFile(undated);
    w.AddLogFile(invalid);
    ASSERT_EQ(w.LogCount(), 4);
    EXPECT_TRUE(w.frmLogs->labHinweis->text().contains(
        QStringLiteral("\u201Espaeter.nmea\u201C \u00fcberschneidet sich zeitlich nicht mit dem Hauptlog.")));
    // The undated log lies on the main log's day.
    const TLoadedLog& u = w.LogAt(2);
    EXPECT_NEAR(u.Lookup.First(), w.LogAt(0).Lookup.First() + 10, 1e-6);
    TReferenceChoice choice;
    choice.Kind = TReferenceChoice::TKind::Log;
    choice.Log = 0;
    w.SetReference(choice);
    const QString note = w.frmLogs->labHinweis->text();
    EXPECT_TRUE(note.contains(QStringLiteral("\u201Espaeter.nmea\u201C \u00fcberschneidet sich zeitlich nicht mit der Referenz")))
        << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("\u201Eungueltig.nmea\u201C hat keine g\u00fcltige Position."))) << note.toStdString();
    EXPECT_EQ(w.LogAt(2).Errors->ComparedCount(), 50);
    // The mean of a log without valid positions: no reference.
    choice.Kind = TReferenceChoice::TKind::MeanOfLog;
    choice.Log = 3;
    w.SetReference(choice);
    EXPECT_EQ(w.Reference(), nullptr);
    // The graph and the accuracy window come through all of it.
    w.frmGraph->rbXZeit->setChecked(true);
    MoveGraphCursorTo(20);
    w.acViewGenauigkeit->trigger();
    EXPECT_TRUE(w.frmAccuracy->Stats().empty() || w.frmAccuracy->Stats()[1].Compared == 0);
}

TEST_F(MainWindowLogs, SeveralDroppedOrNamedLogsAreAllLoaded) {
    const QString a = Log("a.nmea", Nmea(0, 100));
    const QString b = Log("b.nmea", Nmea(0, 60, 1, 3.0));
    const QString c = Log("c.nmea", Nmea(0, 30, 1, 6.0));
    TfrmGPSmain& w = StartShown();
    w.OpenFromCommandLine(a, QString(), {b, c});
    EXPECT_EQ(w.LogCount(), 3);
    EXPECT_EQ(w.Tracks.Get(0)->Count(), 100);
    EXPECT_EQ(w.RecentLogs(), QStringList({a}));
}

}  // namespace
}  // namespace velomar
