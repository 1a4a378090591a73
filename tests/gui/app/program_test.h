#pragma once
// The whole program in a test: started in a folder of its own (where its
// "Velomar.ini" lies), every dialog answered by the test.
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "app/main_window.h"
#include "graph/graph_window.h"
#include "test_data.h"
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

    QString IniPath() const { return dir.filePath(QStringLiteral("Velomar.ini")); }
    // The settings file's lines that are not blank, trimmed.
    QStringList IniLines() const {
        QFile file(IniPath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString text = QString::fromLatin1(line).trimmed();
            if (!text.isEmpty()) lines << text;
        }
        return lines;
    }
    void WriteIni(const QByteArray& text) const {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A file Name in Dir with Bytes; answers its path.
    QString WriteFile(const QString& name, const QByteArray& bytes) const {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Chooses FileName in the log dialog and loads it (a log of tests/data must be there).
    void OpenLog(const QString& fileName) {
        if (fileName.startsWith(QStringLiteral(VELOMAR_TEST_DATA_DIR))) {
            EXPECT_TRUE(DataFileExists(fileName.toStdString()));
        }
        dialogs.FileAnswers.push_back(fileName);
        window->acOpenLogfile->trigger();
    }
    // Puts the graph's cursor on the point drawn for position Index.
    void MoveGraphCursorTo(int index) {
        const TMesspunktLink* link = window->frmGraph->Links.Get(index);
        ASSERT_NE(link, nullptr);
        window->frmGraph->SetCursor(link->X, window->frmGraph->CursorY());
    }

    QTemporaryDir dir;
    TFakeDialogs dialogs;
    TScopedDialogs scoped{dialogs};
    std::unique_ptr<TfrmGPSmain> window;
};

}  // namespace velomar::test
