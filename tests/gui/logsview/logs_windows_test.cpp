// The windows "Logs" and "Genauigkeit" on their own: the list, the reference
// typed or chosen, the colour dialog; the scatter plot's pixels and the figures.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <cmath>

#include "compare/compare_fixture.h"
#include "compare/error_series.h"
#include "logs/scatter_geometry.h"
#include "logsview/accuracy_window.h"
#include "logsview/logs_window.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

// The two rows are opposites in both flags, so one list covers both states: the first is bold and
// marked "(Hauptlog)", the second has its box unchecked. The colours are opaque packed ARGB
// values.
std::vector<TLogRow> TwoRows() {
    return {{QStringLiteral("rtk.nmea"), 0xFFE6194Bu, 900, 899, true, true},
            {QStringLiteral("handy.nmea"), 0xFF3CB44Bu, 450, 3725.4, false, false}};
}

TEST(LogsWindow, TheListShowsEachLogAndTheReferenceEntriesFollowIt) {
    TfrmLogs w;
    w.SetLogs(TwoRows(), {});
    ASSERT_EQ(w.tvLogs->rowCount(), 2);
    EXPECT_EQ(w.tvLogs->item(0, TfrmLogs::ColName)->text(), QStringLiteral("rtk.nmea (Hauptlog)"));
    EXPECT_TRUE(w.tvLogs->item(0, TfrmLogs::ColName)->font().bold());
    // 3725.4 seconds are 1 * 3600 + 2 * 60 + 5.4, shown as 1:02:05: the fraction of a second is
    // dropped.
    EXPECT_EQ(w.tvLogs->item(1, TfrmLogs::ColDuration)->text(), QStringLiteral("1:02:05"));
    EXPECT_EQ(w.tvLogs->item(1, TfrmLogs::ColShown)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.tvLogs->item(1, TfrmLogs::ColColour)->background().color().rgba(), 0xFF3CB44Bu);
    const QStringList entries = [&] {
        QStringList e;
        for (int i = 0; i < w.cbReferenz->count(); ++i) e << w.cbReferenz->itemText(i);
        return e;
    }();
    // For n logs, entry 0 is no reference, 1 to n are the logs, n + 1 to 2n their means, and the
    // last one is the fixed point. The entry numbers used below rest on this order.
    EXPECT_EQ(entries, QStringList({"Keine", "Log: rtk.nmea", "Log: handy.nmea", "Mittel von: rtk.nmea",
                                    "Mittel von: handy.nmea", "Fester Punkt"}));
    std::vector<TReferenceChoice> chosen;
    w.OnReferenceChanged = [&](const TReferenceChoice& r) { chosen.push_back(r); };
    // The callback gets rows counted from 0, not entry numbers. With two logs, entry 2 is log 2 -
    // 1 = 1, and entry 3 is the mean of log 3 - 3 = 0.
    w.ChooseReferenceEntry(2);
    w.ChooseReferenceEntry(3);
    w.ChooseReferenceEntry(0);
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen[0].Kind, TReferenceChoice::TKind::Log);
    EXPECT_EQ(chosen[0].Log, 1);
    EXPECT_EQ(chosen[1].Kind, TReferenceChoice::TKind::MeanOfLog);
    EXPECT_EQ(chosen[1].Log, 0);
    EXPECT_EQ(chosen[2].Kind, TReferenceChoice::TKind::None);
    // A chosen reference is shown again after the list changes.
    TReferenceChoice log1;
    log1.Kind = TReferenceChoice::TKind::Log;
    log1.Log = 1;
    w.SetLogs(TwoRows(), log1);
    EXPECT_EQ(w.cbReferenz->currentIndex(), 2);
}

TEST(LogsWindow, AFixedPointIsTypedWithCommaOrPointAndABadOneIsSaidSo) {
    TfrmLogs w;
    w.SetLogs(TwoRows(), {});
    std::vector<TReferenceChoice> chosen;
    w.OnReferenceChanged = [&](const TReferenceChoice& r) { chosen.push_back(r); };
    // One field has a comma and the other a point, so the separator is accepted field by field.
    // The empty height is valid and stays unset instead of becoming 0, which would be a real
    // height.
    w.edBreite->setText(QStringLiteral("48,137154"));
    w.edLaenge->setText(QStringLiteral("11.576124"));
    w.edHoehe->clear();
    EXPECT_TRUE(w.ApplyFixedPoint());
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].Kind, TReferenceChoice::TKind::FixedPoint);
    EXPECT_DOUBLE_EQ(chosen[0].Lat, 48.137154);
    EXPECT_DOUBLE_EQ(chosen[0].Lon, 11.576124);
    EXPECT_FALSE(chosen[0].Height.has_value());
    // Typing a point also moves the combo box to its last entry, so that it agrees with the
    // reference just reported.
    EXPECT_EQ(w.cbReferenz->currentText(), QStringLiteral("Fester Punkt"));
    // Each row breaks one rule: latitude above 90, longitude below -180, latitude missing, height
    // not a number, text after the number.
    for (const auto& [lat, lon, height] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"91", "11", ""}, {"48", "-181", ""}, {"", "11", ""}, {"48", "11", "hoch"}, {"48 N", "11", ""}}) {
        w.edBreite->setText(QString::fromUtf8(lat));
        w.edLaenge->setText(QString::fromUtf8(lon));
        w.edHoehe->setText(QString::fromUtf8(height));
        EXPECT_FALSE(w.ApplyFixedPoint()) << lat << " " << lon << " " << height;
        EXPECT_TRUE(w.labHinweis->text().startsWith(QStringLiteral("Der feste Punkt braucht")));
    }
    // A refused input must not reach the callback, so the count is still that of the first good
    // point.
    EXPECT_EQ(chosen.size(), 1u);
    w.edBreite->setText(QStringLiteral("-33.5"));
    w.edLaenge->setText(QStringLiteral("151"));
    w.edHoehe->setText(QStringLiteral("12,5"));
    EXPECT_TRUE(w.ApplyFixedPoint());
    EXPECT_EQ(chosen.back().Height, 12.5);
    // The window is not shown here, so isVisible() would be false for any label; isHidden() tells
    // whether the hint itself was hidden.
    EXPECT_TRUE(w.labHinweis->isHidden());
}

TEST(LogsWindow, AColourIsChosenInTheColourDialog) {
    test::TFakeDialogs dialogs;
    TScopedDialogs scoped(dialogs);
    TfrmLogs w;
    w.SetLogs(TwoRows(), {});
    std::vector<std::pair<int, TColor32>> changed;
    w.OnColourChanged = [&](int row, TColor32 c) { changed.push_back({row, c}); };
    // One answer for each dialog, in this order: a colour, then nullopt for a cancelled one.
    dialogs.ColourAnswers = {QColor(0x12, 0x34, 0x56), std::nullopt};
    w.ChooseColour(1);
    w.ChooseColour(1);  // cancelled
    ASSERT_EQ(dialogs.ColourRequests.size(), 2u);
    EXPECT_EQ(dialogs.ColourRequests[0].rgba(), 0xFF3CB44Bu);
    // Two dialogs but one change: cancelling must not report a colour, not even the old one.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].first, 1);
    // QColor takes an alpha of 0xFF when none is given, hence the leading FF.
    EXPECT_EQ(changed[0].second, 0xFF123456u);
}

// 49 positions 1 m east of the fixed point, 2 at 1.5 m north, 49 at 3 m west,
// all RTK fixed: CEP50 1.5 m (the 50th of 100), CEP95 3 m, 2DRMS
// 2·√((49·1 + 2·2.25 + 49·9) / 100) = 2·√4.945 m.
struct TScatterFixture {
    // The same coordinates as the reference below, so an offset in metres from here is the error
    // that gets measured. The two have to be changed together.
    test::TPlace origin{48.0, 11.0, 500.0};
    TGPSPosList track;
    std::vector<TErrorSeries> series;
    TReference reference = TReference::FixedPoint(48.0, 11.0, 500.0);
    TScatterFixture() {
        for (int i = 0; i < 100; ++i) {
            const test::TPlace p = i < 49 ? test::Offset(origin, 1, 0, 0)
                                   : i < 51 ? test::Offset(origin, 0, 1.5, 0)
                                            : test::Offset(origin, -3, 0, 0);
            test::AddAt(track, 45000, 43200 + i, p, 4);
        }
        series = ComputeErrors(reference, {&track});
    }
};

TEST(AccuracyWindow, TheFiguresAndTheScatterPlotsPixels) {
    TScatterFixture f;
    TfrmAccuracy w;
    w.resize(820, 520);
    // The reference log has no series. It still takes a place in Stats(), so "rx" is at index 1
    // there, but it gets no column in the table, where "rx" is column 0.
    w.SetLogs({{QStringLiteral("ref"), 0xFFE6194Bu, nullptr, false},
               {QStringLiteral("rx"), 0xFF4363D8u, &f.series[0], true}},
              &f.reference);
    ASSERT_EQ(w.Stats().size(), 2u);
    const TErrorStats& s = w.Stats()[1];
    EXPECT_EQ(s.Compared, 100);
    EXPECT_NEAR(s.Cep50, 1.5, 1e-3);
    EXPECT_NEAR(s.Cep95, 3.0, 1e-3);
    const double drms2 = 2 * std::sqrt(4.945);
    EXPECT_NEAR(s.Drms2, drms2, 1e-3);
    EXPECT_EQ(w.tvKennzahlen->columnCount(), 1);
    EXPECT_EQ(w.tvKennzahlen->horizontalHeaderItem(0)->text(), QStringLiteral("rx"));
    EXPECT_EQ(w.tvKennzahlen->item(8, 0)->text(), QStringLiteral("1,500 m"));  // CEP50

    // Rendering to a fixed size, not that of the widget, lets the frame below be computed for the
    // same 400 x 400 pixels.
    const QSize size(400, 400);
    const QImage plot = w.pbStreuung->Render(size);
    // The square: the 2DRMS circle with a fifth to spare, 24 pixels kept free.
    const TScatterFrame frame = ScatterFrameOf(1.2 * drms2, 400, 400, 24);
    const auto at = [&](double east, double north) {
        return plot.pixel(static_cast<int>(std::lround(frame.ToX(east))), static_cast<int>(std::lround(frame.ToY(north))));
    };
    EXPECT_EQ(at(1, 0), QualityColour(4));   // the points, by fix quality
    // The CEP50 circle passes 1.5 m south (where no point lies): dark there, white between.
    EXPECT_LT(qGray(at(0, -1.5)), 128);
    // This spot is about 0.81 m from the centre, so it lies inside the CEP50 circle, away from its
    // line and from the points.
    EXPECT_EQ(at(0.3, -0.75), 0xFFFFFFFFu);
    // By log: the log's colour.
    w.cbFarbe->setCurrentIndex(1);
    // The image taken above is a copy and keeps the old colours, so the plot has to be rendered
    // again.
    EXPECT_EQ(w.pbStreuung->Render(size).pixel(static_cast<int>(std::lround(frame.ToX(1))),
                                               static_cast<int>(std::lround(frame.ToY(0)))),
              0xFF4363D8u);
    // RTK float only: nothing passes, the plot says so, the figures are empty.
    w.cbFilter->setCurrentIndex(2);
    EXPECT_EQ(w.Stats()[1].Compared, 100);  // fixed or float: all of them
    w.cbFilter->setCurrentIndex(3);          // DGPS only
    // All 100 positions have quality 4, so none is left. The entry in Stats() stays, with a count
    // of 0.
    EXPECT_EQ(w.Stats()[1].Compared, 0);
    // Without a reference: a note.
    w.SetLogs({}, nullptr);
    EXPECT_EQ(w.labHinweis->text(), QStringLiteral("Keine Referenz gew\u00e4hlt (Fenster \u201ELogs\u201C)."));
}

}  // namespace
}  // namespace velomar
