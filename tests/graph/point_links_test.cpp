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
