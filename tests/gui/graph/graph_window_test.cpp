// The profile graph window as the main window drives it: tracks in, Rebuild and
// Redraw, the cursor with its read-out and event, the mouse, saving the picture.
#include <gtest/gtest.h>

#include <limits>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "colour/system_colours.h"
#include "graph/graph_render.h"
#include "graph/graph_window.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"
#include "platform/scoped_zone_rule.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

// Feeds hand-made positions to a shown graph window and checks what comes out: pixels of its three
// pictures, the scale, the label texts and the reported positions. The fixture keeps one track,
// the window and the list of reported indices. Positions and settings changed by a test reach the
// pictures through Draw, which runs Rebuild and then Redraw, while a change of radio button brings
// its own redraw. Mouse events are given in picture coordinates and sent synchronously, so results
// can be checked on the next line. The class below answers for the colour window with fixed
// colours.
class TFixedChoice : public IColourChoice {
public:
    // Public so that a test can switch the colouring between two redraws; the graph holds a
    // pointer to this object and sees the new value at its next Redraw.
    TValueKind Kind = vk::SingleColour;
    TColor32 Single = 0xFF00A000u;
    TValueKind SelectedKind() const override { return Kind; }
    // Colours are 0xAARRGGBB, here with full alpha: red for the minimum, yellow for the middle, a
    // dark green for the maximum. They differ enough for a test to tell from one channel which end
    // of the range was used.
    TColor32 ColMin() const override { return 0xFFFF0000u; }
    TColor32 ColMid() const override { return 0xFFFFFF00u; }
    TColor32 ColMax() const override { return 0xFF007F00u; }
    TColor32 ColSingle() const override { return Single; }
};

// Filled by position in brace lists, so the order of the fields matters: {h, 10, 5, 9, 1, date,
// time} is height, speed, satellites in use, in view, HDOP, date, time. A new field belongs at the
// end, or the lists below shift silently.
struct TPosData {
    double Height = 0;
    double Speed = 0;
    int SatsInUse = 0;
    int SatsInView = 0;
    double HDOP = 1;
    // A day number as EncodeDate gives it; 0 stands for no date, which the read-out shows as <NN>.
    double Date = 0;
    // A fraction of a day: 0.5 is noon and 1 / 86400.0 is one second.
    double Time = 0;
};

constexpr TColor32 kWhite = 0xFFFFFFFFu;
constexpr TColor32 kBlack = 0xFF000000u;

class GraphWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        track = tracks.AddTrack();
        graph = std::make_unique<TfrmGraph>();
        // The left panel takes 137 of the 837 columns and the read-out 84 of the 400 rows, which
        // leaves 700 x 316. Tests that resize to 84 plus something count on the same read-out
        // height.
        graph->resize(837, 400);  // a view of 700 x 316
        graph->show();
        graph->Tracks = &tracks;
        graph->Settings.HDOPMax = 4;
        // Collects the reports in order. Drawing reports too, so tests that count exact reports
        // clear the list after Draw.
        graph->OnPositionChanged = [this](int index) { reported.push_back(index); };
    }
    // The window goes first, while the members it refers to are still alive. Members die in
    // reverse order of declaration, so without this the list its callback writes to would be
    // destroyed before the window.
    void TearDown() override { graph.reset(); }

    // Quality 1 makes the position valid, so it counts without UseInvalid. The place is the same
    // for all, which is enough as long as a test doesn't measure distances.
    void Add(const TPosData& d) {
        TGPSPos p;
        p.Quality = 1;
        p.Height = d.Height;
        p.Speed = d.Speed;
        p.SatsInUse = d.SatsInUse;
        p.SatsInView = d.SatsInView;
        p.HDOP = d.HDOP;
        p.Date = d.Date;
        p.Time = d.Time;
        p.Lat = 48.5;
        p.Lon = 11.25;
        track->Add(std::move(p));
    }
    // Positions with these heights, one second apart.
    void AddHeights(std::initializer_list<double> heights) {
        // The time is taken from the count before the position is added, so the first lies one
        // second after midnight, the second two, and repeated calls carry on from there.
        for (double h : heights) Add({h, 10, 5, 9, 1, EncodeDate(2026, 7, 1), (track->Count() + 1) / 86400.0});
    }
    // The order matters: Rebuild takes in tracks, settings and kinds, and Redraw paints from the
    // result. A change of colour alone can do without the Rebuild.
    void Draw() {
        graph->Rebuild();
        graph->Redraw();
    }
    // A label that isn't found gives a text of its own, so a renamed control shows up as a failed
    // comparison and not as a crash.
    QString Text(const char* name) const {
        auto* label = graph->findChild<QLabel*>(QLatin1String(name));
        return label != nullptr ? label->text() : QStringLiteral("<missing>");
    }
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint picturePoint,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* viewport = graph->ImgViewGraph->viewport();
        // Tests name points in the picture, but events carry points in the view. With the picture
        // scrolled by 200 columns, picture column 300 is sent as view column 100.
        const QPointF local = picturePoint - graph->ImgViewGraph->ScrollOffset();
        QMouseEvent event(type, local, viewport->mapToGlobal(local), button, buttons, modifiers);
        QApplication::sendEvent(viewport, &event);
    }
    static TColor32 Pixel(const QImage& image, int x, int y) { return image.pixel(x, y); }
    // Limits instead of an exact colour, because the cursor's blue may be mixed with its
    // surroundings at the edges.
    static bool IsBlue(TColor32 c) { return BlueOf(c) > 200 && RedOf(c) < 100 && GreenOf(c) < 100; }

    TVelomarList tracks;
    TGPSPosList* track = nullptr;
    std::unique_ptr<TfrmGraph> graph;
    std::vector<int> reported;
};

TEST_F(GraphWindowTest, ControlsCarryTheirNamesAndCaptions) {
    struct TRadio {
        const char* Name;
        const char* Caption;
        const char* ToolTip;
    };
    const std::vector<TRadio> radios = {
        {"rbHoehen", "Höhen", ""},
        {"rbSpeed", "Geschwindigkeit", ""},
        {"rbSatUse", "Satelliten (in use)", ""},
        {"rbSatView", "Satelliten (in view)", ""},
        {"rbHDOP", "HDOP", ""},
        {"rbSNRInUse", "SNR Mittel (in use)", "Mittleres Signal-Rausch-Verhältnis der benutzten Satelliten"},
        {"rbSatSystems", "Satelliten je System", "Die benutzten Satelliten, nach Systemen gestapelt"},
        {"rbXMesspunkte", "Messpunkte", ""},
        {"rbXZeit", "Zeit", ""},
        {"rbXStrecke", "Strecke", ""}};
    for (const TRadio& r : radios) {
        auto* radio = graph->findChild<QRadioButton*>(QLatin1String(r.Name));
        ASSERT_NE(radio, nullptr) << r.Name;
        EXPECT_EQ(radio->text(), QString::fromUtf8(r.Caption));
        EXPECT_EQ(radio->toolTip(), QString::fromUtf8(r.ToolTip)) << r.Name;
    }
    // The keys go through the value kinds in their order, then through the x axes.
    const std::vector<QWidget*> order = {graph->rbHoehen,   graph->rbSpeed,    graph->rbSatUse,
                                         graph->rbSatView,  graph->rbHDOP,     graph->rbSNRInUse,
                                         graph->rbSatSystems};
    // Stops one before the end, since the last kind has no successor in this list; 7 buttons give
    // 6 pairs.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        EXPECT_EQ(order[i]->nextInFocusChain(), order[i + 1]) << i;
    }
    EXPECT_EQ(graph->rbXMesspunkte->nextInFocusChain(), graph->rbXZeit);
    EXPECT_EQ(graph->rbXZeit->nextInFocusChain(), graph->rbXStrecke);
    EXPECT_TRUE(graph->rbHoehen->isChecked());
    EXPECT_TRUE(graph->rbXMesspunkte->isChecked());
    const std::vector<std::pair<const char*, const char*>> labels = {
        {"Label1", "Ansicht"}, {"Label2", "Höhe (Geoid korr.):"}, {"Label3", "Geschwindigkeit:"},
        {"Label4", "Satelliten (use/view):"}, {"Label5", "HDOP:"}, {"Label6", "Qual.:"},
        {"Label7", "Zeit (UTC):"}, {"Label11", "Zeit (lokal):"}, {"Label10", "Datum:"},
        {"Label8", "Länge:"}, {"Label9", "Breite:"},
        {"labHoehe", "[...]"}, {"labSpeed", "[...]"}, {"labSat", "[...]"}, {"labHDOP", "[...]"},
        {"labQual", "[...]"}, {"labZeitUTC", "[...]"}, {"labZeitLocal", "[...]"}, {"labDatum", "[...]"},
        {"labLaenge", "[...]"}, {"labBreite", "[...]"}};
    for (const auto& [name, caption] : labels) EXPECT_EQ(Text(name), QString::fromUtf8(caption)) << name;
    for (const char* name : {"panLeft", "panClient", "ImgViewGraph", "Panel1", "Panel2"}) {
        EXPECT_NE(graph->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    }
    // As designed, or wider where a caption needs it in the font at hand.
    EXPECT_GE(graph->panLeft->width(), 137);
    for (QRadioButton* radio : graph->panLeft->findChildren<QRadioButton*>()) {
        EXPECT_GE(radio->width(), radio->sizeHint().width()) << radio->objectName().toStdString();
        // right() is the last column inside the rectangle, so a button that just fits ends at
        // width() - 1, not at width().
        EXPECT_LE(radio->geometry().right(), graph->panLeft->width() - 1) << radio->objectName().toStdString();
    }
    EXPECT_EQ(graph->Panel1->height(), 84);
    EXPECT_EQ(graph->Panel2->height(), 25);
}

TEST_F(GraphWindowTest, ReadOutCaptionsAndValuesDoNotOverlap) {
    const char* rows[][2] = {{"Label2", "labHoehe"}, {"Label3", "labSpeed"}, {"Label4", "labSat"},
                             {"Label5", "labHDOP"}, {"Label6", "labQual"}, {"Label7", "labZeitUTC"},
                             {"Label11", "labZeitLocal"}, {"Label10", "labDatum"}, {"Label8", "labLaenge"},
                             {"Label9", "labBreite"}};
    std::vector<QRect> places;
    for (const auto& row : rows) {
        for (const char* name : row) places.push_back(graph->findChild<QLabel*>(QLatin1String(name))->geometry());
    }
    // Compares each pair of the 20 rectangles once. Rectangles that only touch share no pixel and
    // so don't count as intersecting.
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            EXPECT_FALSE(places[i].intersects(places[j])) << i << " " << j;
        }
    }
    // The places of the layout where the texts fit.
    EXPECT_EQ(graph->labHoehe->y(), 32);
    EXPECT_EQ(graph->labSat->y(), 64);
    EXPECT_GE(graph->labHoehe->x(), 104);
}

TEST_F(GraphWindowTest, NothingHappensWithoutTracks) {
    // Two ways to have nothing to show: no list at all, and a list without a track. Both must
    // leave the picture null and make no report, and a right press must not begin a stretch.
    graph->Tracks = nullptr;
    Draw();
    EXPECT_TRUE(graph->MainPicture().isNull());
    TVelomarList empty;
    graph->Tracks = &empty;
    Draw();
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {100, 100});
    EXPECT_FALSE(graph->Zooming());
    EXPECT_TRUE(graph->MainPicture().isNull());
    EXPECT_TRUE(reported.empty());
}

// The two kinds of the satellites' signals. Positions (used satellites with
// their SNR): 0: G 40, G 30; 1: G 44, R 20 (E 50 not used); 2: G 42, G 38,
// R 34, E 30; 3: none used. Mean SNR in use: 35, 32, 36, 0. Satellites in use
// per system: G2; G1 R1; G2 R1 E1; none, so sums 2, 2, 4, 0.
TEST_F(GraphWindowTest, SignalKindsWithTheSystemsBands) {
    using S = TGnssSystem;
    // Builds one satellite. The used flag is what counts: the unused Galileo with 50 would lift
    // the mean of position 1 from 32 to 38 if it were taken in.
    const auto sat = [](S system, int prn, double snr, bool used) {
        TSatellit s;
        s.System = system;
        s.PRN = prn;
        s.SNR = snr;
        s.InUse = used;
        return s;
    };
    const std::vector<std::vector<TSatellit>> sats = {
        {sat(S::GPS, 5, 40, true), sat(S::GPS, 7, 30, true)},
        {sat(S::GPS, 5, 44, true), sat(S::GLONASS, 70, 20, true), sat(S::Galileo, 3, 50, false)},
        {sat(S::GPS, 5, 42, true), sat(S::GPS, 7, 38, true), sat(S::GLONASS, 70, 34, true),
         sat(S::Galileo, 3, 30, true)},
        {sat(S::GPS, 5, 41, false)},
    };
    for (const auto& list : sats) {
        TGPSPos p;
        p.Quality = 1;
        for (const TSatellit& s : list) p.Satellites.Add(s);
        track->Add(std::move(p));
    }
    graph->rbSNRInUse->click();
    EXPECT_EQ(graph->YKind(), vk::SnrInUse);
    EXPECT_EQ(graph->Scale().YMin, 0);
    // The largest mean is that of position 2: (42 + 38 + 34 + 30) / 4 = 36. The minimum of 0 comes
    // from position 3, where no satellite is in use.
    EXPECT_EQ(graph->Scale().YMax, 36);
    EXPECT_EQ(AxisTexts(graph->Scale(), TFormatSettings::German()).YUnit, "dB");

    graph->rbSatSystems->click();
    EXPECT_EQ(graph->YKind(), vk::SatsPerSystem);
    // A reference to the window's own scale, so it follows later rebuilds; tests that need the old
    // values take a copy instead.
    const TGraphScale& s = graph->Scale();
    EXPECT_EQ(s.YMin, 0);
    EXPECT_EQ(s.YMax, 4);
    EXPECT_EQ(AxisTexts(s, TFormatSettings::German()).YUnit, "Sat.");
    EXPECT_EQ(CursorYText(s, CurveY(s, 2), TFormatSettings::German()), "2");

    // A few columns right of position 2 (which they still show): GPS from 0 to 2,
    // GLONASS from 2 to 3, Galileo from 3 to 4; white above.
    const QImage& main = graph->MainPicture();
    // Five columns past the point keeps clear of the point itself while position 2's counts still
    // apply.
    const int x = static_cast<int>(std::lround(CurveX(s, 2))) + 5;
    // Turns a height in satellites into a row and reads the colour there. The values 1, 2.5 and
    // 3.5 are the middles of the bands 0 to 2, 2 to 3 and 3 to 4, away from their borders.
    const auto at = [&](double value) { return Pixel(main, x, static_cast<int>(std::lround(CurveY(s, value)))); };
    EXPECT_EQ(at(1), SystemColour(S::GPS));
    EXPECT_EQ(at(2.5), SystemColour(S::GLONASS));
    EXPECT_EQ(at(3.5), SystemColour(S::Galileo));
    // Right of position 3 nothing is in use: no band.
    EXPECT_EQ(Pixel(main, static_cast<int>(std::lround(CurveX(s, 3))) - 3, static_cast<int>(CurveY(s, 1))), kWhite);
    // The legend's first square, GPS, at the top left of the plot area.
    EXPECT_EQ(Pixel(main, s.PlotLeft + 8, 7), SystemColour(S::GPS));

    // Other kinds draw no bands.
    graph->rbSatUse->click();
    // The same pixel that held the legend's GPS square, so white here shows that the legend went
    // away together with the bands.
    EXPECT_EQ(Pixel(graph->MainPicture(), s.PlotLeft + 8, 7), kWhite);
}

TEST_F(GraphWindowTest, RadioButtonsChooseTheKinds) {
    AddHeights({100, 200});
    struct Case {
        QRadioButton* Radio;
        TValueKind XKind, YKind;
    };
    // The cases build on each other. The two groups of buttons are independent, so a click changes
    // one kind and the other keeps what an earlier case set: after Zeit the x kind stays DateTime
    // until Strecke is clicked.
    for (const Case& c : {Case{graph->rbSpeed, vk::PointIndex, vk::Speed},
                          Case{graph->rbXZeit, vk::DateTime, vk::Speed},
                          Case{graph->rbHDOP, vk::DateTime, vk::HDOP},
                          Case{graph->rbSatUse, vk::DateTime, vk::SatsInUse},
                          Case{graph->rbXStrecke, vk::Distance, vk::SatsInUse},
                          Case{graph->rbSatView, vk::Distance, vk::SatsInView},
                          Case{graph->rbHoehen, vk::Distance, vk::Height},
                          Case{graph->rbXMesspunkte, vk::PointIndex, vk::Height}}) {
        c.Radio->click();
        EXPECT_EQ(graph->XKind(), c.XKind);
        EXPECT_EQ(graph->YKind(), c.YKind);
        // There is no Draw in this test, so a picture can only come from the click itself.
        EXPECT_FALSE(graph->MainPicture().isNull());
    }
}

TEST_F(GraphWindowTest, CurveAxesAndPictureSize) {
    AddHeights({100, 100, 300});
    Draw();
    const TGraphScale& s = graph->Scale();
    const QImage& main = graph->MainPicture();
    // What the view loses to scroll bar and frame, measured rather than assumed, because it
    // depends on the widget style.
    const int sb = graph->ImgViewGraph->width() - graph->ImgViewGraph->viewport()->width();
    EXPECT_EQ(main.width(), s.PlotRight + 1);
    EXPECT_EQ(main.width(), graph->ImgViewGraph->width() - sb - 1);
    EXPECT_EQ(main.height(), graph->ImgViewGraph->height() - sb);
    EXPECT_EQ(graph->AxisLayer().size(), main.size());
    EXPECT_EQ(graph->CursorLayer().size(), main.size());
    // Without a colour window the curve is black; the first segment lies on PlotBottom.
    const int mid = (s.PlotLeft + (s.PlotLeft + s.PlotRight) / 2) / 2;
    EXPECT_EQ(Pixel(main, mid, s.PlotBottom), kBlack);
    EXPECT_EQ(Pixel(main, mid, s.PlotBottom - 10), kWhite);
    EXPECT_EQ(Pixel(main, 5, 5), kWhite);
    // Axes: black lines, transparent elsewhere.
    const QImage& axis = graph->AxisLayer();
    EXPECT_EQ(Pixel(axis, s.PlotLeft - 1, s.PlotBottom / 2), kBlack);
    EXPECT_EQ(Pixel(axis, s.PlotLeft + 100, s.PlotBottom + 1), kBlack);
    // Zero in all four channels, alpha included: the layer must let the curve below show through.
    EXPECT_EQ(Pixel(axis, s.PlotLeft + 100, s.PlotBottom / 2), 0u);
}

TEST_F(GraphWindowTest, CurveTakesTheColourWindowsColours) {
    AddHeights({100, 100, 300});
    TFixedChoice choice;
    graph->ColourWindow = &choice;
    Draw();
    const TGraphScale& s = graph->Scale();
    const int mid = (s.PlotLeft + (s.PlotLeft + s.PlotRight) / 2) / 2;
    EXPECT_EQ(Pixel(graph->MainPicture(), mid, s.PlotBottom), choice.Single);
    // A colour change needs only a redraw.
    choice.Kind = vk::Height;
    // No Rebuild in between: the scale stays as it is and the colours are asked for again while
    // painting.
    graph->Redraw();
    const TColor32 c = Pixel(graph->MainPicture(), mid, s.PlotBottom);
    EXPECT_EQ(AlphaOf(c), 255);
    // Both ends of this segment are at 100, the lowest height, so it takes ColMin. The limits
    // leave room for small deviations from pure red.
    EXPECT_GT(RedOf(c), 200);  // the minimum's red
    EXPECT_LT(BlueOf(c), 60);
}

TEST_F(GraphWindowTest, OneXValueGivesAPictureOfTheMarginOnly) {
    AddHeights({120});
    Draw();
    const TGraphScale& s = graph->Scale();
    // With a single x value there is no width to spread over, so the picture ends with the margin.
    // Its last column, PlotLeft - 1, is the y axis.
    EXPECT_EQ(graph->MainPicture().width(), s.PlotLeft);
    EXPECT_EQ(Pixel(graph->AxisLayer(), s.PlotLeft - 1, 10), kBlack);
}

TEST_F(GraphWindowTest, EqualYValuesLieOnTheBottomLine) {
    AddHeights({250, 250, 250, 250});
    Draw();
    const TGraphScale& s = graph->Scale();
    // Equal values have a range of 0, which can't be divided by. The scale comes out as for a
    // range of 1: the whole plot height per unit, with the value itself on the bottom line.
    EXPECT_DOUBLE_EQ(s.YScale, s.PlotBottom - s.PlotTop);
    for (int x : {s.PlotLeft + 50, (s.PlotLeft + s.PlotRight) / 2, s.PlotRight - 50}) {
        EXPECT_EQ(Pixel(graph->MainPicture(), x, s.PlotBottom), kBlack) << x;
        EXPECT_EQ(Pixel(graph->MainPicture(), x, s.PlotBottom - 3), kWhite) << x;
    }
}

TEST_F(GraphWindowTest, HdopAboveTheMaximumRunsOffTheTop) {
    for (double hdop : {1.0, 12.0, 12.0, 1.0}) Add({0, 0, 4, 8, hdop, 0, 0});
    // Checking the button is enough to rebuild, as the scale is read right after it without a
    // Draw.
    graph->rbHDOP->setChecked(true);
    const TGraphScale& s = graph->Scale();
    // The limit replaces the largest value as the top: 4 - 1 = 3 units share the plot height,
    // although the positions go up to 12.
    EXPECT_DOUBLE_EQ(s.YScale, (s.PlotBottom - s.PlotTop) / 3.0);  // 1 .. HDOPMax 4
    EXPECT_EQ(AxisTexts(s, FormatSettings()).YTop, "4,0");
    // The plateau at 12 is cut off: the top row is crossed only by the two flanks.
    const QImage& main = graph->MainPicture();
    const int plateau = (s.PlotLeft + s.PlotRight) / 2;
    EXPECT_EQ(Pixel(main, plateau, 0), kWhite);
    int dark = 0;
    // Counts columns of the top row that carry any colour. The flanks are steep and cross it in a
    // few columns; a plateau pressed down onto the top edge would colour about a third of the row.
    for (int x = 0; x < main.width(); ++x) dark += Pixel(main, x, 0) != kWhite;
    EXPECT_GT(dark, 0);
    EXPECT_LT(dark, 10);
    // Without a limit (no settings file) the graph reaches up to the largest HDOP.
    graph->Settings.HDOPMax.reset();
    // A changed setting needs a Rebuild to reach the scale. Now 12 - 1 = 11 units share the
    // height.
    Draw();
    EXPECT_DOUBLE_EQ(s.YScale, (s.PlotBottom - s.PlotTop) / 11.0);  // 1 .. 12
    EXPECT_EQ(AxisTexts(s, FormatSettings()).YTop, "12,0");
}

TEST_F(GraphWindowTest, TheSettingsMeasureTheScale) {
    AddHeights({100, 200, 300});
    // Quality 0 makes the highest position invalid, so the top stays at 200 until UseInvalid lets
    // the 300 in.
    track->Get(2)->Quality = 0;
    const TGraphScale& s = graph->Scale();
    Draw();
    EXPECT_EQ(s.YMin, 100);
    EXPECT_EQ(s.YMax, 200);
    graph->Settings.UseInvalid = true;
    Draw();
    EXPECT_EQ(s.YMax, 300);
    graph->Settings.UserGeoid = true;
    // These positions have no separation of their own, so the user's is added to the heights: 100
    // - 50 = 50 and 300 - 50 = 250.
    graph->Settings.UserGeoidSep = -50;
    Draw();
    EXPECT_EQ(s.YMin, 50);
    EXPECT_EQ(s.YMax, 250);
}

TEST_F(GraphWindowTest, CursorIsDrawnAtThePlotEdgesAndKeepsItsPlace) {
    AddHeights({100, 200, 150, 170});
    Draw();
    const TGraphScale& s = graph->Scale();
    reported.clear();
    // Far outside the plot on purpose. The stored place is kept as given, while the lines are
    // drawn at the nearest edge and the nearest position, here the first, becomes the current one.
    graph->SetCursor(-100, 5000);
    EXPECT_EQ(graph->CursorX(), -100);
    EXPECT_EQ(graph->CursorY(), 5000);
    EXPECT_TRUE(IsBlue(Pixel(graph->CursorLayer(), s.PlotLeft, 20)));
    EXPECT_TRUE(IsBlue(Pixel(graph->CursorLayer(), s.PlotLeft + 200, s.PlotBottom)));
    EXPECT_EQ(AlphaOf(Pixel(graph->CursorLayer(), s.PlotLeft + 200, s.PlotBottom - 20)), 0);
    EXPECT_EQ(graph->CurrentPos(), track->Get(0));
    graph->SetCursor(100000, -7);
    EXPECT_TRUE(IsBlue(Pixel(graph->CursorLayer(), s.PlotRight, 20)));
    // A y above the picture is drawn in row 0, not at PlotTop.
    EXPECT_TRUE(IsBlue(Pixel(graph->CursorLayer(), s.PlotLeft + 200, 0)));
    EXPECT_EQ(graph->CurrentPos(), track->Get(3));
    EXPECT_EQ(reported, (std::vector<int>{0, 3}));
    // A redraw puts the cursor where it was and reports again.
    graph->Redraw();
    EXPECT_EQ(graph->CursorX(), 100000);
    EXPECT_EQ(reported.back(), 3);
}

TEST_F(GraphWindowTest, CursorValueTextsSitBesideTheCross) {
    AddHeights({100, 300});
    Draw();
    const TGraphScale& s = graph->Scale();
    const int x = (s.PlotLeft + s.PlotRight) / 2;
    graph->SetCursor(x, s.PlotBottom / 2);
    const QImage& layer = graph->CursorLayer();
    // The x text on its white box left of the line, under the axis.
    const auto countBlack = [&](int left, int top, int right, int bottom) {
        int n = 0;
        for (int yy = top; yy < bottom; ++yy)
            for (int xx = left; xx < right; ++xx) n += Pixel(layer, xx, yy) == kBlack;
        return n;
    };
    EXPECT_GT(countBlack(x - 40, s.PlotBottom + 1, x - 1, layer.height()), 0);
    int white = 0;
    // Looks at ten columns just left of the cursor line. Some are covered by the digits, so more
    // than half being white is enough to prove the box.
    for (int xx = x - 12; xx < x - 2; ++xx) white += Pixel(layer, xx, s.PlotBottom + 2) == kWhite;
    EXPECT_GT(white, 5);  // the box under the text hides the axis texts
    // The axis line runs in row PlotBottom + 1, so the box has to start one row further down and
    // leave this one transparent.
    EXPECT_EQ(Pixel(layer, x - 12, s.PlotBottom + 1), 0u);  // but not the axis line
    EXPECT_EQ(countBlack(x + 2, s.PlotBottom + 1, x + 60, layer.height()), 0);
    // The y text above the horizontal line, right of the vertical one.
    EXPECT_GT(countBlack(x + 2, s.PlotBottom / 2 - 14, x + 60, s.PlotBottom / 2), 0);
    EXPECT_EQ(countBlack(x - 60, s.PlotBottom / 2 - 14, x - 1, s.PlotBottom / 2), 0);
}

// One row of expected texts per language; the numbers behind them are the same, so only separators
// and the order of time and date may differ.
struct ReadOutCase {
    bool English;
    const char *Hoehe, *Speed, *Sat, *HDOP, *Qual, *ZeitUTC, *Datum;
};

class GraphReadOut : public GraphWindowTest, public ::testing::WithParamInterface<ReadOutCase> {};

TEST_P(GraphReadOut, LabelsInTheUsersFormats) {
    const ReadOutCase& c = GetParam();
    // Must stay alive until the last label is read, as the texts are made with the settings in
    // force while drawing.
    TScopedFormatSettings formats(c.English ? TFormatSettings::English() : TFormatSettings::German());
    TGPSPos p;
    p.Quality = 2;
    // Values are picked so that rounding to one decimal shows: 1234.56 gives 1.234,6, 47.44 gives
    // 47,4 and 1.26 gives 1,3. The height is over 1000 to bring in the thousands separator.
    p.Height = 1234.56;
    p.GeoidSep = 47.44;
    p.Speed = 1520.04;
    p.SatsInUse = 7;
    p.SatsInView = 12;
    p.HDOP = 1.26;
    p.Date = EncodeDate(2026, 7, 1);
    p.Time = EncodeTime(14, 5, 9, 0);
    p.Lat = 48.5;
    // A negative longitude checks the sign: 0.25 of a degree is 15 minutes, and the minus stands
    // before the degrees alone.
    p.Lon = -11.25;
    track->Add(std::move(p));
    TFixedTimeZone zone(120);
    graph->TimeZone = &zone;
    Draw();
    EXPECT_EQ(Text("labHoehe"), QString::fromUtf8(c.Hoehe));
    EXPECT_EQ(Text("labSpeed"), QString::fromUtf8(c.Speed));
    EXPECT_EQ(Text("labSat"), QString::fromUtf8(c.Sat));
    EXPECT_EQ(Text("labHDOP"), QString::fromUtf8(c.HDOP));
    EXPECT_EQ(Text("labQual"), QString::fromUtf8(c.Qual));
    EXPECT_EQ(Text("labZeitUTC"), QString::fromUtf8(c.ZeitUTC));
    EXPECT_EQ(Text("labDatum"), QString::fromUtf8(c.Datum));
    EXPECT_EQ(Text("labBreite"), QString::fromUtf8("48° 30' 0''"));
    EXPECT_EQ(Text("labLaenge"), QString::fromUtf8("-11° 15' 0''"));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, GraphReadOut,
    ::testing::Values(ReadOutCase{false, "1.234,6 m (47,4 m)", "1.520,0 km/h", "7 / 12", "1,3", "2,0", "14:05:09",
                                  "01.07.2026"},
                      ReadOutCase{true, "1,234.6 m (47.4 m)", "1,520.0 km/h", "7 / 12", "1.3", "2.0",
                                  "02:05:09 PM", "07/01/2026"}));

TEST_F(GraphWindowTest, UserGeoidStandsInForAMissingSeparation) {
    graph->Settings.UserGeoid = true;
    graph->Settings.UserGeoidSep = 47.5;
    // The position brings no separation, so the user's is added, 500 + 47.5 = 547.5, and the
    // asterisk marks it as not measured.
    Add({500, 0, 0, 0, 1, 0, 0.5});
    Draw();
    EXPECT_EQ(Text("labHoehe"), "547,5 m (47,5 m *)");
    EXPECT_EQ(Text("labDatum"), "<NN>");
}

using test::TScopedZoneRule;

TEST_F(GraphWindowTest, LocalTimeFollowsTheZoneRulesOfThePositionsDate) {
    // A POSIX zone rule: one hour ahead of UTC, with summer time from the last Sunday in March to
    // the last Sunday in October at 3 o'clock. It makes the test independent of the zone of the
    // machine.
    TScopedZoneRule zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const double noon = EncodeTime(12, 0, 0, 0);
    Add({0, 0, 0, 0, 1, EncodeDate(2026, 1, 15), noon});    // winter
    Add({0, 0, 0, 0, 1, EncodeDate(2026, 7, 15), noon});    // summer
    // The day of the change back. It happens at 01:00 UTC, so at 23:30 UTC winter time holds again
    // and one hour is added: 00:30. With the summer offset it would read 01:30.
    Add({0, 0, 0, 0, 1, EncodeDate(2026, 10, 25), EncodeTime(23, 30, 0, 0)});  // winter again, next day
    Draw();
    struct Case {
        int Index;
        const char* Local;
    };
    for (const Case& c : {Case{0, "13:00:00"}, Case{1, "14:00:00"}, Case{2, "00:30:00"}}) {
        // The link's X is the column of that position, so the cursor lands on it exactly and the
        // labels show its values. The row plays no part.
        graph->SetCursor(graph->Links.Get(c.Index)->X, 10);
        EXPECT_EQ(Text("labZeitLocal"), c.Local) << c.Index;
    }
    // A fixed zone four hours behind: 01:00 UTC is 21:00 of the day before.
    TFixedTimeZone behind(-240);
    graph->TimeZone = &behind;
    track->Clear();
    Add({0, 0, 0, 0, 1, EncodeDate(2026, 1, 15), EncodeTime(1, 0, 0, 0)});
    Draw();
    EXPECT_EQ(Text("labZeitLocal"), "21:00:00");
}

TEST_F(GraphWindowTest, LeftButtonMovesTheCursorShiftAtATenth) {
    AddHeights({100, 200, 150, 170, 120, 110});
    Draw();
    const TGraphScale& s = graph->Scale();
    const QPoint start(s.PlotLeft + 100, 100);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start);
    EXPECT_EQ(graph->CursorX(), start.x());
    EXPECT_EQ(graph->CursorY(), start.y());
    // A move has no button of its own; the held one is in the buttons argument, and that is what
    // tells a drag from a mere move.
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start + QPoint(30, 10));
    EXPECT_EQ(graph->CursorX(), start.x() + 30);
    EXPECT_EQ(graph->CursorY(), start.y() + 10);
    // Only the part moved with Shift is slowed down, counted from the last mouse place and not
    // from the press: from (30, 10) to (80, -10) is (50, -20), a tenth is (5, -2), so the cursor
    // ends at (35, 8).
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start + QPoint(80, -10), Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(graph->CursorX(), start.x() + 35);
    EXPECT_DOUBLE_EQ(graph->CursorY(), start.y() + 8);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, start + QPoint(80, -10));
    // The position under the cursor was reported: the nearest link to the cursor.
    EXPECT_EQ(reported.back(), graph->IndexAt(graph->CursorX()));
    EXPECT_FALSE(graph->Zooming());
}

TEST_F(GraphWindowTest, RightDragStretchesUntilTheNextRebuild) {
    AddHeights({100, 200, 150, 170, 120, 110});
    Draw();
    // A copy, because the drag changes the window's scale and the old one is needed for comparison
    // at the end.
    const TGraphScale before = graph->Scale();
    const int width = graph->MainPicture().width();
    const QPoint grab(before.PlotLeft + 200, before.PlotBottom / 2);
    // Taken before the drag: the same values must afterwards lie under the new mouse place, which
    // fixes both scales.
    const TValuePoint grabbed = graph->PixelToValue(grab.x(), grab.y());
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, grab);
    EXPECT_TRUE(graph->Zooming());
    EXPECT_EQ(graph->CursorX(), 0);  // the cursor stays
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, grab + QPoint(200, -50));
    const TGraphScale& after = graph->Scale();
    // The grabbed values now lie under the mouse (the origin at column 0 and the last row).
    EXPECT_NEAR((grabbed.X - after.XMin) * after.XScale, grab.x() + 200, 1e-6);
    EXPECT_NEAR(graph->MainPicture().height() - 1 - (grabbed.Y - after.YMin) * after.YScale,
                grab.y() - 50, 1e-6);
    EXPECT_GT(after.XScale, before.XScale);
    EXPECT_GT(after.YScale, before.YScale);
    EXPECT_GT(graph->MainPicture().width(), width);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, grab + QPoint(200, -50));
    EXPECT_FALSE(graph->Zooming());
    // A grab left behind would send later mouse events to the graph, whatever widget they are
    // meant for.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_GT(graph->Scale().XScale, before.XScale);
    // Going to another kind and back brings a rebuild for the heights again, so the scale can be
    // compared with the first one. The rebuild drops the stretch that the release had kept.
    graph->rbSpeed->click();
    graph->rbHoehen->click();
    EXPECT_DOUBLE_EQ(graph->Scale().XScale, before.XScale);
    EXPECT_EQ(graph->MainPicture().width(), width);
}

TEST_F(GraphWindowTest, KeysMoveTheCursorByPositions) {
    for (int i = 0; i < 30; ++i) AddHeights({100.0 + i % 7});
    Draw();
    QWidget* view = graph->ImgViewGraph;
    EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);
    struct Press {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Expected;  // the position reported, counted by hand
    };
    // The cursor starts left of the plot, on position 0.
    const Press presses[] = {
        {Qt::Key_Right, Qt::NoModifier, 1},     {Qt::Key_Right, Qt::ShiftModifier, 11},
        {Qt::Key_Left, Qt::NoModifier, 10},     {Qt::Key_Left, Qt::ShiftModifier, 0},
        {Qt::Key_Left, Qt::NoModifier, 0},      {Qt::Key_End, Qt::NoModifier, 29},
        {Qt::Key_Right, Qt::ShiftModifier, 29}, {Qt::Key_Home, Qt::NoModifier, 0},
        {Qt::Key_PageDown, Qt::NoModifier, 29},  // the whole graph is in view: a screen takes it all
        {Qt::Key_PageUp, Qt::NoModifier, 0},
    };
    for (const Press& p : presses) {
        reported.clear();
        QTest::keyClick(view, p.Key, p.Modifiers);
        // A report is expected even when the key can't move the cursor any further, as with Left
        // on position 0.
        ASSERT_FALSE(reported.empty()) << p.Key;
        EXPECT_EQ(reported.back(), p.Expected) << p.Key << " " << p.Modifiers;
        EXPECT_EQ(graph->CurrentPos(), track->Get(p.Expected));
        // The page keys move by columns of the view instead of from point to point, so they
        // needn't end on a position's column.
        if (p.Key != Qt::Key_PageDown && p.Key != Qt::Key_PageUp) {
            EXPECT_EQ(graph->CursorX(), graph->Links.Get(p.Expected)->X);  // the cross on the point
        }
    }
    // The keys move along x; the height of the horizontal line stays where the mouse or SetCursor
    // put it.
    const double y = graph->CursorY();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(graph->CursorY(), y);
    // Other keys are not the graph's.
    reported.clear();
    QTest::keyClick(view, Qt::Key_A);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_TRUE(reported.empty());
}

TEST_F(GraphWindowTest, KeysWithoutATrackDoNothing) {
    tracks.Clear();
    QTest::keyClick(graph->ImgViewGraph, Qt::Key_End);
    QTest::keyClick(graph->ImgViewGraph, Qt::Key_PageDown);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(graph->CursorX(), 0);
}

TEST_F(GraphWindowTest, CtrlWheelStretchesTheXAxisAboutTheMouse) {
    for (int i = 0; i < 200; ++i) AddHeights({100.0 + i % 13});
    Draw();
    QAbstractScrollArea* view = graph->ImgViewGraph;
    QScrollBar* hbar = view->horizontalScrollBar();
    const TGraphScale fit = graph->Scale();
    const int width = graph->MainPicture().width();
    graph->SetCursor(graph->Links.Get(50)->X, 100);
    const auto wheel = [&](int viewX, int delta, Qt::KeyboardModifiers modifiers) {
        // The mouse place is in view coordinates, unlike in Mouse. A delta of 120 is one notch in
        // Qt's units.
        const QPointF at(viewX, 100);
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    };
    // Without Ctrl the wheel only scrolls.
    wheel(300, 120, Qt::NoModifier);
    EXPECT_EQ(graph->Scale().XScale, fit.XScale);

    const int mouseX = 300;
    // PixelToValue wants picture columns, so the scroll position is added to the view's column,
    // here and again after stretching.
    const double grabbed = graph->PixelToValue(mouseX + hbar->value(), 0).X;
    reported.clear();
    for (int notch = 1; notch <= 3; ++notch) wheel(mouseX, 120, Qt::ControlModifier);
    const TGraphScale& s = graph->Scale();
    // Each notch multiplies by 1.25, so three give 1.953125; the y scale must not change at all.
    EXPECT_NEAR(s.XScale, fit.XScale * 1.25 * 1.25 * 1.25, 1e-9);
    EXPECT_EQ(s.YScale, fit.YScale);
    EXPECT_GT(graph->MainPicture().width(), width);
    EXPECT_GT(hbar->value(), 0);
    // The value that was under the mouse is under it still.
    EXPECT_NEAR(graph->PixelToValue(mouseX + hbar->value(), 0).X, grabbed, 1.0 / s.XScale);
    // The cursor stays on its position.
    ASSERT_FALSE(reported.empty());
    // The column of position 50 moves with the stretch; the cursor has to move along, or it would
    // point at another position.
    EXPECT_EQ(reported.back(), 50);
    EXPECT_NEAR(graph->CursorX(), graph->Links.Get(50)->X, 0.01);

    // Back out, but never past the whole graph.
    for (int notch = 1; notch <= 5; ++notch) wheel(mouseX, -120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(graph->Scale().XScale, fit.XScale);
    EXPECT_EQ(graph->MainPicture().width(), width);
    EXPECT_EQ(reported.back(), 50);
}

TEST_F(GraphWindowTest, PageKeysMoveAViewsWidthInAStretchedGraph) {
    for (int i = 0; i < 400; ++i) AddHeights({100.0 + i % 11});
    Draw();
    QAbstractScrollArea* view = graph->ImgViewGraph;
    // Calls the handler directly with eight notches in one go: 1.25^8 is about 5.96, enough for
    // two full pages without reaching the end.
    graph->ImgViewGraphCtrlWheel(8 * 120, 10, 10);  // 1.25^8: about six views wide
    ASSERT_GT(graph->MainPicture().width(), 5 * view->viewport()->width());
    QTest::keyClick(view, Qt::Key_Home);
    const double first = graph->CursorX();
    const int page = view->viewport()->width();
    QTest::keyClick(view, Qt::Key_PageDown);
    // Exactly one view width, not rounded to the nearest position, so that paging down and up
    // again returns to the same column.
    EXPECT_DOUBLE_EQ(graph->CursorX(), first + page);
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_DOUBLE_EQ(graph->CursorX(), first + 2 * page);
    // The cursor is scrolled into view.
    const int scroll = view->horizontalScrollBar()->value();
    EXPECT_GE(graph->CursorX(), scroll);
    EXPECT_LT(graph->CursorX(), scroll + page);
    QTest::keyClick(view, Qt::Key_PageUp);
    EXPECT_DOUBLE_EQ(graph->CursorX(), first + page);
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(reported.back(), 399);
    // The scroll range ends one view width before the picture's end, so this asks that the view be
    // at most one page short of it.
    EXPECT_GE(view->horizontalScrollBar()->value(), graph->MainPicture().width() - 2 * page);
}

TEST_F(GraphWindowTest, ResizingToALowViewChangesNothing) {
    AddHeights({100, 200});
    Draw();
    const QSize size = graph->MainPicture().size();
    const double yScale = graph->Scale().YScale;
    // The read-out's 84 rows leave a view of 50, which is still too low for a new picture; the old
    // one and its scale stay. One row more is the first height at which the resize draws anew.
    graph->resize(graph->width(), 84 + 50);
    EXPECT_EQ(graph->MainPicture().size(), size);
    EXPECT_EQ(graph->Scale().YScale, yScale);
    graph->resize(graph->width(), 84 + 51);
    EXPECT_NE(graph->MainPicture().size(), size);
}

// The read-out's 84 pixels and the scroll bar below the picture leave it
// none: the positions still have their columns, the cursor its position and
// the keys move it, so the windows that follow it draw all the same.
TEST_F(GraphWindowTest, AGraphWithoutHeightStillHasItsPositions) {
    // Leaves the view 10 rows, less than the scroll bar needs. The picture's height must then stop
    // at 0 and not go negative.
    graph->resize(graph->width(), 84 + 10);
    for (int i = 0; i < 5; ++i) AddHeights({100.0 + i});
    Draw();
    EXPECT_EQ(graph->PictureSize().height(), 0);
    EXPECT_EQ(graph->Links.Count(), 5);
    // Exactly one report, from the Draw: the resize came before there were positions.
    EXPECT_EQ(reported, std::vector<int>{0});
    EXPECT_EQ(graph->CurrentPos(), track->Get(0));
    QTest::keyClick(graph->ImgViewGraph, Qt::Key_End);
    EXPECT_EQ(reported.back(), 4);
    // The least height that shows a graph has a picture of 40 pixels.
    graph->resize(graph->width(), graph->UsableHeight());
    Draw();
    EXPECT_EQ(graph->PictureSize().height(), 40);
}

TEST_F(GraphWindowTest, DockedIntoAPanelItFillsIt) {
    QWidget panel;
    panel.resize(600, 300);
    panel.show();
    graph->DockInto(&panel);
    EXPECT_EQ(graph->parentWidget(), &panel);
    EXPECT_EQ(graph->geometry(), panel.rect());
    EXPECT_TRUE(graph->isVisibleTo(&panel));
    panel.resize(700, 350);
    EXPECT_EQ(graph->geometry(), panel.rect());
    // Needed before the panel goes out of scope. A Qt parent deletes its children, and the fixture
    // owns the window, so it would be deleted twice.
    graph->Undock();
    EXPECT_EQ(graph->parentWidget(), nullptr);
    // After undocking, the panel's size must have no effect on the window any more.
    panel.resize(500, 200);
    EXPECT_NE(graph->size(), QSize(500, 200));
}

TEST_F(GraphWindowTest, SavedPictureHoldsCurveAxesAndCursor) {
    AddHeights({100, 100, 300});
    Draw();
    const TGraphScale& s = graph->Scale();
    const int cursorX = s.PlotLeft + 300;
    graph->SetCursor(cursorX, 50);

    test::TFakeDialogs dialogs;
    // Declared after the dialogs it installs, so it is taken back before they are destroyed.
    TScopedDialogs scoped(dialogs);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("profil.bmp"));
    // Answers are used up one per call, and a cancelled call still counts as a request; hence two
    // requests below and the checks on the second.
    dialogs.FileAnswers.push_back(std::nullopt);  // cancelled: nothing written
    graph->SaveProfilePicture();
    EXPECT_FALSE(QFile::exists(file));
    dialogs.FileAnswers.push_back(file);
    graph->SaveProfilePicture();
    ASSERT_EQ(dialogs.FileRequests.size(), 2u);
    EXPECT_EQ(dialogs.FileRequests[1].Kind, test::TFakeDialogs::TFileKind::Save);
    EXPECT_EQ(dialogs.FileRequests[1].Options.Filter, "Bitmap (*.bmp);;PNG-Grafik (*.png)");
    EXPECT_EQ(dialogs.FileRequests[1].Options.DefaultSuffix, "bmp");
    EXPECT_TRUE(dialogs.FileRequests[1].Options.OverwritePrompt);

    QImage saved(file);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), graph->MainPicture().size());
    // Works out to PlotLeft + 75: the middle between PlotLeft and the cursor is PlotLeft + 150,
    // and half of that is 75. The column lies on the flat first segment and well away from the
    // cursor's lines.
    const int onCurve = (s.PlotLeft + (s.PlotLeft + cursorX) / 2) / 2;
    EXPECT_EQ(saved.pixel(onCurve, s.PlotBottom), kBlack);                   // curve
    EXPECT_EQ(saved.pixel(s.PlotLeft - 1, 100), kBlack);                     // y axis
    EXPECT_EQ(saved.pixel(10, 10) | 0xFF000000u, kWhite);
    // The cursor at master alpha 200 over white.
    EXPECT_EQ(saved.pixel(cursorX, 150), Blend(0xC80000FFu, kWhite) | 0xFF000000u);
    EXPECT_EQ(saved.pixel(cursorX + 100, 50), Blend(0xC80000FFu, kWhite) | 0xFF000000u);

    // A name ending in .png: the same picture as PNG.
    const QString png = dir.filePath(QStringLiteral("profil.PNG"));
    dialogs.FileAnswers.push_back(png);
    graph->SaveProfilePicture();
    QFile written(png);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The signature at the start of the file proves the format, independent of the name it was
    // saved under.
    EXPECT_EQ(written.read(8), QByteArray("\x89PNG\r\n\x1A\n", 8));
    const QImage fromPng(png, "PNG");
    ASSERT_EQ(fromPng.size(), saved.size());
    for (const QPoint p : {QPoint(onCurve, s.PlotBottom), QPoint(s.PlotLeft - 1, 100), QPoint(cursorX, 150)})
        EXPECT_EQ(fromPng.pixel(p) | 0xFF000000u, saved.pixel(p) | 0xFF000000u) << p.x() << "," << p.y();
}

}  // namespace
}  // namespace velomar

namespace velomar {
namespace {

// A position without a height (made by an RMC or GLL) reads out no height, not "NAN".
TEST_F(GraphWindowTest, APositionWithoutHeightReadsOutNone) {
    TGPSPos p;
    p.Quality = 1;
    // NaN marks a height that was never received, which is not the same as 0. It is also the only
    // height here, so the scale has to cope without a single usable value.
    p.Height = std::numeric_limits<double>::quiet_NaN();
    p.Speed = 12;
    p.Lat = 48.5;
    p.Lon = 11.25;
    track->Add(std::move(p));
    Draw();
    // The placeholder the label starts with. The speed of the same position is still shown, so one
    // missing value must not blank the rest.
    EXPECT_EQ(Text("labHoehe"), QStringLiteral("[...]"));
    EXPECT_EQ(Text("labSpeed"), QStringLiteral("12,0 km/h"));
}

}  // namespace
}  // namespace velomar
