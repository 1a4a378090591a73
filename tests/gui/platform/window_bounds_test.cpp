// Stored window places on a desktop whose screens may have changed.
#include <gtest/gtest.h>

#include "platform/window_bounds.h"

namespace velomar {
namespace {

TEST(WindowBounds, ACaptionOffEveryScreenComesOntoTheNearest) {
    // Two screens side by side: 1920 x 1080 and, right of it, 1280 x 1024.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case {
        QRect Stored, Expected;
    };
    const Case cases[] = {
        // Caption fully or partly on a screen: as stored, whatever the rest of the window does.
        {{100, 100, 800, 600}, {100, 100, 800, 600}},
        {{-790, 500, 800, 600}, {-790, 500, 800, 600}},    // 10 px of the caption on the left screen
        {{3000, 1000, 800, 600}, {3000, 1000, 800, 600}},  // caption's top 24 rows on the right screen
        {{1500, -29, 800, 600}, {1500, -29, 800, 600}},    // its lowest row still on the screen
        // Caption off every screen: the least move onto the nearest one.
        {{-5000, 200, 800, 600}, {0, 200, 800, 600}},
        {{500, -30, 800, 600}, {500, 0, 800, 600}},
        {{2500, 1100, 400, 300}, {2500, 994, 400, 300}},  // below the right screen: caption's bottom at 1023
        {{1000, 5000, 400, 300}, {1000, 1050, 400, 300}},
        {{9000, 9000, 300, 200}, {2900, 994, 300, 200}},   // right end of the right screen
        // Wider than the screen: its left end comes onto the screen.
        {{-9000, 10, 3000, 600}, {0, 10, 3000, 600}},
    };
    for (const Case& c : cases) {
        const QRect got = KeepCaptionOnScreen(c.Stored, screens);
        EXPECT_EQ(got, c.Expected) << c.Stored.x() << "," << c.Stored.y() << " -> " << got.x() << "," << got.y();
    }
    // Without any screen there is nothing to keep it on.
    EXPECT_EQ(KeepCaptionOnScreen(QRect(-5000, 0, 10, 10), {}), QRect(-5000, 0, 10, 10));
}

// A design larger than the screen (a small one, or one at scale 2: 1600 x 1000
// device pixels are 800 x 500 pixels) shrinks to it and moves onto it; one
// that fits stays as it is.
TEST(WindowBounds, ADesignFitsIntoTheScreen) {
    struct Case {
        QRect Area, Design, Expected;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {289, 158, 927, 750}, {289, 158, 927, 750}},
        {{0, 0, 800, 500}, {289, 158, 927, 750}, {0, 0, 800, 500}},
        {{0, 0, 1280, 720}, {289, 158, 927, 750}, {289, 0, 927, 720}},   // only too high
        {{0, 0, 1000, 800}, {289, 158, 927, 750}, {73, 50, 927, 750}},   // fits, moved in
        {{0, 24, 1024, 744}, {289, 158, 648, 554}, {289, 158, 648, 554}}, // below a panel of 24
        {{1920, 0, 800, 500}, {2000, 100, 648, 554}, {2000, 0, 648, 500}},
        {{}, {289, 158, 927, 750}, {289, 158, 927, 750}},                // no screen
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitInto(c.Design, c.Area), c.Expected) << c.Area.width() << "x" << c.Area.height();
    }
}

}  // namespace
}  // namespace velomar
