// The reference-point window: points clicked on the map and typed or taken
// from the graph's cursor, the residuals shown, the calibration taken over.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "map/map_window.h"
#include "map/reference_dialog.h"
#include "platform/bmp_writer.h"
#include "platform/format_settings.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

using test::TFakeDialogs;
using Dialog = TfrmReferenzpunkte;

// Each test drives the window without real input events: Click calls the map's mouse handler
// directly and Type writes into the table's items, and the results are then read back from the
// cells, the label and the map's own state. The members are declared in an order that matters.
// scopedDialogs refers to dialogs and dialog holds a pointer to map, so each must come after what
// it uses; destruction runs in reverse, and the window goes before its map.
class ReferenceDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test goes on without a
        // place for its pictures.
        ASSERT_TRUE(dir.isValid());
        map.resize(600, 400);
        map.show();
        QImage picture(800, 600, QImage::Format_ARGB32);
        picture.fill(0xFF808080u);
        SaveBitmap32(picture, dir.filePath("karte.bmp"));
        // LoadPicture takes a path, so the grey picture goes through a file first. It has to be
        // loaded before Open, which without a picture only warns.
        map.LoadPicture(dir.filePath("karte.bmp"));
    }
    void Click(int x, int y) { map.ImgViewMapMouseDown(Qt::LeftButton, Qt::LeftButton, x, y, false); }
    // item() gives null for a cell that has no item, so the row must exist before this is called;
    // the tests click a point first.
    QString Cell(int row, int column) const { return dialog.gridPunkte->item(row, column)->text(); }
    // setText makes the table report a changed item just as an edit by hand does, so the window
    // recalculates without a further call.
    void Type(int row, int column, const QString& text) { dialog.gridPunkte->item(row, column)->setText(text); }

    TFakeDialogs dialogs;
    TScopedDialogs scopedDialogs{dialogs};
    // The texts expected below depend on this: a comma for decimals and a dot for thousands, as in
    // "1.000,0".
    TScopedFormatSettings german{TFormatSettings::German()};
    QTemporaryDir dir;
    TfrmMap map;
    Dialog dialog{&map};
};

TEST_F(ReferenceDialog, ControlsCarryTheirNames) {
    EXPECT_EQ(dialog.objectName(), "frmReferenzpunkte");
    EXPECT_EQ(dialog.windowTitle(), "Referenzpunkte");
    for (const char* name : {"labHinweis", "gridPunkte", "pbGraphCursor", "pbLoeschen", "labErgebnis", "pbUebernehmen",
                             "pbAbbrechen"})
        EXPECT_NE(dialog.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(dialog.pbUebernehmen->text(), QStringLiteral("\u00dcbernehmen"));
    EXPECT_EQ(dialog.gridPunkte->columnCount(), int(Dialog::colCount));
    EXPECT_EQ(dialog.gridPunkte->horizontalHeaderItem(Dialog::colAbweichung)->text(), "Abweichung");
}

TEST_F(ReferenceDialog, ClickedAndTypedPointsShowTheirResiduals) {
    dialog.Open();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.pbUebernehmen->isEnabled());
    // The points of the fit's residual test (the residuals do not depend on the
    // surface's height): the fourth lies 0.001 degrees east of the line.
    struct Point {
        int X, Y;
        const char* Lat;
        const char* Lon;
    };
    // The notations differ on purpose: decimal comma, decimal point, a leading N, and degrees with
    // minutes and seconds. The first three points agree on 0.001 degrees per pixel both ways,
    // which would put the fourth at 8.1; it is typed as 8.102.
    const Point points[] = {{0, 0, "48,1", "8"}, {100, 0, "48.1", "8,1"}, {0, 100, "N 48\u00b0", "8\u00b0 0' 0''"},
                            {100, 100, "48", "8,102"}};
    for (int i = 0; i < 4; ++i) {
        Click(points[i].X, points[i].Y);
        // This must be fatal, because the Cell and Type calls below use the items of row i.
        ASSERT_EQ(dialog.gridPunkte->rowCount(), i + 1);
        EXPECT_EQ(Cell(i, Dialog::colNr), QString::number(i + 1));
        EXPECT_EQ(Cell(i, Dialog::colX), QString::number(points[i].X));
        EXPECT_EQ(Cell(i, Dialog::colY), QString::number(points[i].Y));
        Type(i, Dialog::colBreite, QString::fromUtf8(points[i].Lat));
        Type(i, Dialog::colLaenge, QString::fromUtf8(points[i].Lon));
    }
    ASSERT_TRUE(dialog.Fit().Ok());
    // 74.34281287206139 and 74.48731129978917 m (see the fit's test), to a tenth.
    EXPECT_EQ(Cell(0, Dialog::colAbweichung), "0,0 m");
    // Column 100 has the longitudes 8.1 and 8.102, so the fit runs through their mean, 8.101, and
    // misses both by 0.001 degrees. The metres differ because a degree of longitude is shorter at
    // latitude 48.1 than at 48. Column 0 has 8 twice and is met exactly.
    EXPECT_EQ(Cell(1, Dialog::colAbweichung), "74,3 m");
    EXPECT_EQ(Cell(2, Dialog::colAbweichung), "0,0 m");
    EXPECT_EQ(Cell(3, Dialog::colAbweichung), "74,5 m");
    // sqrt((74.343^2 + 74.487^2) / 4) = 52.6; 1 / 0.00101 = 990.1 and 1000 pixels per degree.
    EXPECT_EQ(dialog.labErgebnis->text(),
              QStringLiteral("Kalibrierung aus 4 Punkten: mittlere Abweichung 52,6 m, gr\u00f6\u00dfte 74,5 m; "
                             "990,1 \u00d7 1.000,0 Pixel je Grad."));
    EXPECT_TRUE(dialog.pbUebernehmen->isEnabled());
    // The points are marked on the map.
    EXPECT_EQ(map.Surface().pixel(100 - 4, 100), 0xFF000000u);

    // A wrong entry is marked and leaves its point out.
    Type(3, Dialog::colLaenge, QStringLiteral("8,1,2"));
    EXPECT_EQ(dialog.gridPunkte->item(3, Dialog::colLaenge)->background().color(), QColor(255, 214, 214));
    // Only the unreadable cell is coloured; the latitude beside it is still good and keeps its
    // plain background.
    EXPECT_EQ(dialog.gridPunkte->item(3, Dialog::colBreite)->background().style(), Qt::NoBrush);
    EXPECT_EQ(dialog.Points().size(), 3u);
    // A point left out has no residual, so its cell is empty and does not show a zero.
    EXPECT_EQ(Cell(3, Dialog::colAbweichung), "");
    // The three remaining points fit exactly, so the 74,3 m caused by the fourth point is gone.
    EXPECT_EQ(Cell(1, Dialog::colAbweichung), "0,0 m");

    // Taken over: the map has the fit; the clicks belong to the map again.
    const TMapCalibration fit = dialog.Fit().Calibration;
    dialog.pbUebernehmen->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(map.Calibration.ScaleX, fit.ScaleX);
    EXPECT_EQ(map.Calibration.OffBreite, fit.OffBreite);
    EXPECT_TRUE(map.CalibrationChanged);
    EXPECT_TRUE(map.PictureCalibrated);
    EXPECT_FALSE(map.OnPickPoint);
}

TEST_F(ReferenceDialog, TooFewOrMirroredPointsCannotBeTakenOver) {
    dialog.Open();
    Click(10, 10);
    Type(0, Dialog::colBreite, QStringLiteral("48"));
    Type(0, Dialog::colLaenge, QStringLiteral("8"));
    // One point has no distance to another, so no pixels per degree can be derived from it.
    EXPECT_EQ(dialog.labErgebnis->text(), QStringLiteral("Mindestens zwei vollst\u00e4ndige Punkte n\u00f6tig, die in "
                                                         "verschiedenen Zeilen und Spalten der Karte liegen."));
    Click(50, 50);
    Type(1, Dialog::colBreite, QStringLiteral("48,1"));  // further north, but lower on the picture
    Type(1, Dialog::colLaenge, QStringLiteral("8,1"));
    // From row 10 to row 50 the latitude rises from 48 to 48.1, while on an upright map it falls
    // downwards. The longitude rises to the right as it should, so only one axis is reversed.
    EXPECT_TRUE(dialog.labErgebnis->text().startsWith(QStringLiteral("Die Punkte ergeben eine gespiegelte Karte")));
    EXPECT_FALSE(dialog.pbUebernehmen->isEnabled());
    const TMapCalibration before = map.Calibration;
    dialog.pbAbbrechen->click();
    EXPECT_FALSE(dialog.isVisible());
    // Cancelling must leave both the calibration and its changed flag as they were.
    EXPECT_EQ(map.Calibration.ScaleX, before.ScaleX);
    EXPECT_FALSE(map.CalibrationChanged);
    // Shown again for the same picture: the points are still there.
    dialog.Open();
    EXPECT_EQ(dialog.gridPunkte->rowCount(), 2);
    dialog.pbLoeschen->click();
    EXPECT_EQ(dialog.gridPunkte->rowCount(), 1);
    // Another picture while the window is open: the next click begins anew.
    QImage other(900, 700, QImage::Format_ARGB32);
    other.fill(0xFF404040u);
    SaveBitmap32(other, dir.filePath("andere.bmp"));
    map.LoadPicture(dir.filePath("andere.bmp"));
    Click(5, 6);
    // One row was left from the first picture, so a click that merely appended would give two. The
    // X of 5 checked next shows that the row is the new point, since the old ones were at 10 and
    // 50.
    ASSERT_EQ(dialog.gridPunkte->rowCount(), 1);
    EXPECT_EQ(Cell(0, Dialog::colX), "5");
}

TEST_F(ReferenceDialog, WhileOpenTheCalibrationsModeIsOnAndTheFitTakenOverIsOneStep) {
    const TMapCalibration before = map.Calibration;
    dialog.Open();
    EXPECT_TRUE(map.EditingCalibration());
    EXPECT_TRUE(map.tbEditCalibration->isChecked());
    Click(0, 0);
    Type(0, Dialog::colBreite, QStringLiteral("48,1"));
    Type(0, Dialog::colLaenge, QStringLiteral("8"));
    // Two points are enough here because they differ in row and column and the latitude falls
    // downwards.
    Click(100, 100);
    Type(1, Dialog::colBreite, QStringLiteral("48"));
    Type(1, Dialog::colLaenge, QStringLiteral("8,1"));
    ASSERT_TRUE(dialog.Fit().Ok());
    const TMapCalibration fit = dialog.Fit().Calibration;
    dialog.pbUebernehmen->click();
    // The mode as before the window opened.
    EXPECT_FALSE(map.EditingCalibration());
    ASSERT_TRUE(map.CanUndoCalibration());
    map.UndoCalibration();
    // A single undo has to bring back the values and both flags together, and the redo has to set
    // them all again.
    EXPECT_EQ(map.Calibration.ScaleX, before.ScaleX);
    EXPECT_EQ(map.Calibration.OffBreite, before.OffBreite);
    EXPECT_FALSE(map.PictureCalibrated);
    EXPECT_FALSE(map.CalibrationChanged);
    map.RedoCalibration();
    EXPECT_EQ(map.Calibration.ScaleX, fit.ScaleX);
    EXPECT_TRUE(map.PictureCalibrated);
    EXPECT_TRUE(map.CalibrationChanged);

    // The mode turned off closes the window; one that was on stays on after it.
    dialog.Open();
    // Leaving the mode from the map's side must also release the click handler, or clicks would
    // still go to a hidden window.
    map.SetEditCalibration(false);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(map.OnPickPoint);
    map.SetEditCalibration(true);
    dialog.Open();
    dialog.pbAbbrechen->click();
    // The mode was already on before Open, so closing the window must not turn it off.
    EXPECT_TRUE(map.EditingCalibration());
    // The picture closed: no map to set points on.
    dialog.Open();
    // The redone fit still counts as a change, so an answer is laid ready for ClosePicture. With
    // No the closing goes ahead, as its true result shows.
    dialogs.MessageAnswers = {TModalResult::No};
    EXPECT_TRUE(map.ClosePicture());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(map.OnPickPoint);
}

TEST_F(ReferenceDialog, TheGraphCursorGivesThePlace) {
    TVelomarList tracks;
    TGPSPosList& track = *tracks.AddTrack();
    // The second position has seven decimals, so that the rounding to six shows: 48.0654321
    // becomes 48,065432 and 8.0123456 becomes 8,012346.
    for (const auto& [lon, lat] : {std::pair{8.0, 48.0}, {8.0123456, 48.0654321}}) {
        TGPSPos pos;
        pos.Lon = lon;
        pos.Lat = lat;
        pos.Quality = 1;
        track.Add(std::move(pos));
    }
    dialog.Open();
    // The map has no tracks yet, so there is no cursor position to take and the button can only
    // warn.
    dialog.pbGraphCursor->click();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Warning);
    map.Tracks = &tracks;
    map.Rebuild();
    // Index 1 is the second position, whose values are expected in the cells below.
    map.ShowPosition(1);
    // The click creates the row that the button then fills.
    Click(20, 30);
    dialog.pbGraphCursor->click();
    EXPECT_EQ(Cell(0, Dialog::colBreite), "48,065432");
    EXPECT_EQ(Cell(0, Dialog::colLaenge), "8,012346");
    // Without a current point a new one takes it.
    dialog.gridPunkte->setCurrentCell(-1, -1);
    dialog.pbGraphCursor->click();
    EXPECT_EQ(dialog.gridPunkte->rowCount(), 2);
}

TEST_F(ReferenceDialog, WithoutAPictureOnlyAWarning) {
    // The fixture's map already has a picture, so this test needs a map and a window of its own.
    // Their messages still reach the fixture's fake dialogs.
    TfrmMap empty;
    Dialog other(&empty);
    other.Open();
    EXPECT_FALSE(other.isVisible());
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text,
              QStringLiteral("Bitte erst eine Karte laden.\nReferenzpunkte werden auf der geladenen Karte gesetzt."));
    // A refused Open must not leave a click handler behind on the map.
    EXPECT_FALSE(empty.OnPickPoint);
}

}  // namespace
}  // namespace velomar
