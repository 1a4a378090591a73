// Settings are never lost: the program ended by a signal or by the session
// manager writes them as a close would, without asking about the calibration,
// and a settings file that is a FIFO or a device is neither read nor replaced.
#include "app/main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <thread>

#include "map/map_window.h"
#include "platform/window_bounds.h"
#include "satview/sat_view.h"
#include "program_test.h"
#include "ui/fake_dialogs.h"

extern char** environ;

namespace velomar {
namespace {

using test::TFakeDialogs;

const QString kLog = QStringLiteral(VELOMAR_TEST_DATA_DIR "/nmea/bu353s4.log");

// The user's settings: none of them what a first start would write.
const QByteArray kUserSettings =
    "[Main]\nMainPosX=40\nMainPosY=30\nMainSizeX=1000\nMainSizeY=720\nColTypePosX=700\nColTypePosY=500\n"
    "SatViewPosX=760\nSatViewPosY=60\nSatViewSizeX=300\nSatViewSizeY=310\nColTypeVisible=1\nSatViewVisible=0\n"
    "ColMin=clBlue\nColMid=clWhite\nColMax=clNavy\nColSingle=clFuchsia\n"
    "[Options]\nGeoidUserKorrVal=-12,5\nGeoidUserKorrJN=0\nHDOPMax=3\nUseInvalid=1\n";
const QStringList kUserLines = {"MainPosX=40",   "MainSizeX=1000",    "ColTypeVisible=1",     "SatViewVisible=0",
                                "ColMin=clBlue", "ColMax=clNavy",     "ColSingle=clFuchsia",  "GeoidUserKorrJN=0",
                                "HDOPMax=3",     "UseInvalid=1",      "SatViewSizeX=300"};

class EndOfProgram : public test::TProgramTest {
protected:
    TfrmGPSmain& Start() { return StartShown(); }

    void ExpectUserSettings() const {
        const QStringList lines = IniLines();
        for (const QString& line : kUserLines) EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    }

    // A log and a map picture whose calibration was moved with the mouse and not saved.
    void MoveTheCalibration(TfrmGPSmain& w) {
        dialogs.FileAnswers.push_back(kLog);
        w.acOpenLogfile->trigger();
        QImage picture(300, 200, QImage::Format_ARGB32);
        picture.fill(0xFF80A080u);
        ASSERT_TRUE(picture.save(dir.filePath("karte.bmp"), "BMP"));
        w.frmMap->LoadPicture(dir.filePath("karte.bmp"));
        w.frmMap->ImgViewMapMouseDown(Qt::LeftButton, Qt::LeftButton, 10, 10, false);
        w.frmMap->ImgViewMapMouseMove(30, 20, false);
        w.frmMap->ImgViewMapMouseUp();
        ASSERT_TRUE(w.frmMap->CalibrationChanged);
    }

};

// What the handler of SIGTERM, SIGINT and SIGHUP does in the event loop.
TEST_F(EndOfProgram, ASignalWritesTheSettingsAndAsksNothing) {
    WriteIni(kUserSettings);
    TfrmGPSmain& w = Start();
    MoveTheCalibration(w);
    dialogs.Messages.clear();
    QFile::remove(IniPath());

    w.EndBySignal();
    EXPECT_TRUE(dialogs.Messages.empty());
    ExpectUserSettings();
    // The unsaved calibration stays unsaved, and closing asks no more.
    EXPECT_FALSE(QFile::exists(dir.filePath("karte.kal")));
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(dialogs.Messages.empty());
}

// Logout: the settings are written at the session manager's request; the
// close that follows asks nothing, unless the user acts again first (the logout
// was cancelled).
TEST_F(EndOfProgram, TheSessionManagerGetsTheSettingsWrittenWithoutAQuestion) {
    WriteIni(kUserSettings);
    TfrmGPSmain& w = Start();
    MoveTheCalibration(w);
    dialogs.Messages.clear();
    QFile::remove(IniPath());

    w.CommitSessionData();
    ExpectUserSettings();
    EXPECT_TRUE(dialogs.Messages.empty());

    // The user goes on working: a close asks again.
    QTest::keyClick(&w, Qt::Key_Shift);
    dialogs.MessageAnswers = {TModalResult::Cancel};
    EXPECT_FALSE(w.close());
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Question);

    // The next logout goes through without one.
    w.CommitSessionData();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_FALSE(QFile::exists(dir.filePath("karte.kal")));
}

// A FIFO in the settings file's place would hang the start; a link to /dev/zero
// would read until memory runs out. Neither is read nor replaced.
TEST_F(EndOfProgram, ASettingsFileThatIsNoRegularFileIsLeftAlone) {
    for (const char* kind : {"fifo", "zero"}) {
        SCOPED_TRACE(kind);
        QFile::remove(IniPath());
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(IniPath().toLocal8Bit().constData(), 0600), 0);
        } else {
            std::filesystem::create_symlink("/dev/zero", IniPath().toStdString());
        }
        dialogs.Messages.clear();
        TfrmGPSmain& w = Start();
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Warning);
        EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Die Einstellungsdatei ") + IniPath() +
                                                QStringLiteral(" ist keine gew\u00f6hnliche Datei. Sie wird weder "
                                                               "gelesen noch \u00fcberschrieben; es gelten die "
                                                               "Voreinstellungen."));
        // Started as at the first start.
        EXPECT_EQ(OuterBounds(w), QRect(289, 158, 927, 750));
        EXPECT_TRUE(w.frmSatView->isVisible());
        Stop();
        EXPECT_EQ(dialogs.Messages.size(), 1u);  // no error about writing
        const std::filesystem::file_status status = std::filesystem::symlink_status(IniPath().toStdString());
        EXPECT_EQ(status.type(), std::string(kind) == "fifo" ? std::filesystem::file_type::fifo
                                                             : std::filesystem::file_type::symlink);
    }
}

// The program itself, ended by each of the three signals: the settings file
// holds the user's values afterwards. The signal is sent before the program
// runs, blocked until the program catches it, so it arrives at any moment of
// the start.
TEST(EndBySignal, TheViewerWritesItsSettingsWhenEndedBySignals) {
    const std::filesystem::path viewer = std::filesystem::path(VELOMAR_BIN_DIR) / "velomar";
    if (!std::filesystem::exists(viewer)) GTEST_SKIP() << "the viewer is not built";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QTemporaryDir home;
        // The viewer keeps its settings beside itself.
        const std::filesystem::path copy = std::filesystem::path(home.path().toStdString()) / "velomar";
        std::filesystem::copy_file(viewer, copy);
        const QString ini = QDir(home.path()).filePath(QStringLiteral("Velomar.ini"));
        {
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(kUserSettings).replace("HDOPMax=3", "HDOPMax=3\nEigenerSchluessel=bleibt"));
        }
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, signal);
        posix_spawnattr_setsigmask(&attributes, &blocked);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        const std::string program = copy.string();
        std::vector<std::string> environment;
        for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
        environment.emplace_back("QT_QPA_PLATFORM=offscreen");
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, envp.data()), 0);
        posix_spawnattr_destroy(&attributes);
        ASSERT_EQ(::kill(pid, signal), 0);

        int status = 0;
        pid_t ended = 0;
        for (int waited = 0; waited < 600 && ended == 0; ++waited) {
            ended = ::waitpid(pid, &status, WNOHANG);
            if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (ended == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            FAIL() << "the viewer did not end within 30 s";
        }
        // A normal end, not one by the signal.
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        for (const QString& line : kUserLines) EXPECT_TRUE(text.contains(line + "\n")) << line.toStdString();
        EXPECT_TRUE(text.contains("EigenerSchluessel=bleibt\n"));
    }
}

}  // namespace
}  // namespace velomar
