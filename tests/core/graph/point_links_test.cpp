// Which drawn point lies nearest to a picture column.
#include "graph/point_links.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace velomar {
namespace {

TMesspunktLinkList Links(std::initializer_list<double> xs) {
    TMesspunktLinkList list;
    int i = 0;
    for (double x : xs) list.Add(i++, x);
    return list;
}

struct NearestCase {
    std::vector<double> Xs;
    double X;
    int Expected;
};

class NearestIndex : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestIndex, WalksForwardToTheFirstClosestLink) {
    const NearestCase& c = GetParam();
    TMesspunktLinkList list;
    for (std::size_t i = 0; i < c.Xs.size(); ++i) list.Add(static_cast<int>(i), c.Xs[i]);
    EXPECT_EQ(list.NearestIndex(c.X), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestIndex,
    ::testing::Values(NearestCase{{}, 5, -1},                       // empty
                      NearestCase{{10}, -100, 0},                   // one link
                      NearestCase{{10, 20, 30, 40}, 0, 0},          // left of all
                      NearestCase{{10, 20, 30, 40}, 24, 1},
                      NearestCase{{10, 20, 30, 40}, 26, 2},
                      NearestCase{{10, 20, 30, 40}, 500, 3},        // right of all
                      NearestCase{{10, 20, 30, 40}, 25, 2},         // equally near: the later one
                      NearestCase{{10, 20, 20, 20, 30}, 21, 3},     // same X: the last of them
                      NearestCase{{10, 20, 20, 20, 30}, 20, 3},
                      NearestCase{{30, 20, 10, 20, 30}, 10, 2},     // a line running back
                      NearestCase{{10, 30, 12}, 12, 0}));           // the first local minimum wins

struct StepCase {
    std::vector<double> Xs;
    int Current;
    int Steps;
    int Expected;
};

class StepLinks : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepLinks, MovesByPositionsDrawnAtDifferentPlaces) {
    const StepCase& c = GetParam();
    TMesspunktLinkList list;
    for (std::size_t i = 0; i < c.Xs.size(); ++i) list.Add(static_cast<int>(i), c.Xs[i]);
    const int reached = list.Step(c.Current, c.Steps);
    EXPECT_EQ(reached, c.Expected);
    // The cursor put on the reached link's X selects that very link again.
    if (reached >= 0) {
        EXPECT_EQ(list.NearestIndex(list.Get(reached)->X), reached);
    }
}

// Expected positions counted by hand; "run" is a group of links at one X.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepLinks,
    ::testing::Values(StepCase{{}, 0, 1, -1},                          // empty
                      StepCase{{10, 20, 30, 40}, 1, 1, 2},
                      StepCase{{10, 20, 30, 40}, 1, -1, 0},
                      StepCase{{10, 20, 30, 40}, 3, 1, 3},             // stops at the end
                      StepCase{{10, 20, 30, 40}, 0, -1, 0},            // and at the start
                      StepCase{{10, 20, 30, 40}, 0, 10, 3},            // ten at once, cut at the end
                      StepCase{{10, 20, 30, 40}, 3, -10, 0},
                      StepCase{{10, 20, 30, 40}, -5, 1, 1},            // a place before the list
                      StepCase{{10, 20, 20, 20, 30}, 0, 1, 3},         // onto a run: its last link
                      StepCase{{10, 20, 20, 20, 30}, 3, 1, 4},         // off a run forwards
                      StepCase{{10, 20, 20, 20, 30}, 3, -1, 0},        // and backwards, never stuck
                      StepCase{{10, 20, 20, 20, 30}, 4, -1, 3},
                      StepCase{{10, 20, 20, 20, 30}, 1, 1, 4},         // from inside a run
                      StepCase{{5, 5, 10, 10, 10, 15}, 5, -2, 1},      // two runs back
                      StepCase{{5, 5, 10, 10, 10, 15}, 0, 2, 5}));

TEST(MesspunktLinkList, GetAnswersNullOutsideTheList) {
    TMesspunktLinkList list = Links({3.5, 7.25});
    ASSERT_NE(list.Get(1), nullptr);
    EXPECT_EQ(list.Get(1)->Index, 1);
    EXPECT_EQ(list.Get(1)->X, 7.25);
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(2), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Get(0), nullptr);
    EXPECT_EQ(list.NearestIndex(3.5), -1);
}

}  // namespace
}  // namespace velomar
