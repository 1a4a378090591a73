// Runs widget tests inside one QApplication, on the offscreen platform unless
// a display is asked for.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/format_settings.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Tests state their formats; German is the default they start from.
    velomar::SetFormatSettings(velomar::TFormatSettings::German());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
