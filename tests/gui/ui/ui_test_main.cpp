// Runs widget tests inside one QApplication, on the offscreen platform (with
// the program's screen) unless a display is asked for.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/format_settings.h"

int main(int argc, char** argv) {
#ifndef VELOMAR_TEST_PLATFORM
#define VELOMAR_TEST_PLATFORM "offscreen"
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", VELOMAR_TEST_PLATFORM);
#ifdef VELOMAR_TEST_SCALE
    // The program's tests at a scale factor of Qt's, as QT_SCALE_FACTOR gives it.
    qputenv("QT_SCALE_FACTOR", VELOMAR_TEST_SCALE);
#endif
    QApplication app(argc, argv);
    // Tests state their formats; German is the default they start from.
    velomar::SetFormatSettings(velomar::TFormatSettings::German());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
