#pragma once
// The whole program in a test: started in a folder of its own (where its
// "Velomar.ini" lies), every dialog answered by the test.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "app/main_window.h"
#include "ui/fake_dialogs.h"

namespace velomar::test {

class TProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Starts the program as if from Dir.
    TfrmGPSmain& Start() {
        window = std::make_unique<TfrmGPSmain>(dir.path());
        window->show();
        return *window;
    }
    // Starts it and lets the tool windows reach the screen after the main window.
    TfrmGPSmain& StartShown() {
        Start();
        QCoreApplication::processEvents();
        return *window;
    }
    // Ends it: shut-down writes the settings file.
    void Stop() { window.reset(); }

    QTemporaryDir dir;
    TFakeDialogs dialogs;
    TScopedDialogs scoped{dialogs};
    std::unique_ptr<TfrmGPSmain> window;
};

}  // namespace velomar::test
