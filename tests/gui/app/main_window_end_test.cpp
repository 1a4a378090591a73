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

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "colour/colour_window.h"
#include "map/map_window.h"
#include "platform/ini_file.h"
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
        w.acEditCalibration->trigger();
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

// Two windows on one settings file, as two copies of the program have it:
// the first moves its main window and opens a log, the second moves its
// colour window and opens another. Whichever closes last, the file keeps
// both places and both logs, the one closed last first.
TEST_F(EndOfProgram, TwoWindowsOnOneSettingsFileKeepEachOthersChanges) {
    const QString logs[2] = {dir.filePath("erste.log"), dir.filePath("zweite.log")};
    for (const QString& log : logs) ASSERT_TRUE(QFile::copy(kLog, log));
    for (const bool firstClosesFirst : {true, false}) {
        SCOPED_TRACE(firstClosesFirst ? "the first closes first" : "the second closes first");
        QFile::remove(IniPath());
        WriteIni(kUserSettings);
        std::unique_ptr<TfrmGPSmain> windows[2];
        for (auto& w : windows) {
            w = std::make_unique<TfrmGPSmain>(dir.path());
            w->show();
        }
        QCoreApplication::processEvents();
        SetOuterPos(*windows[0], 60, 50);
        SetOuterPos(*windows[1]->frmFarbenType, 900, 500);
        for (int i = 0; i < 2; ++i) {
            dialogs.FileAnswers.push_back(logs[i]);
            windows[i]->acOpenLogfile->trigger();
        }
        dialogs.Messages.clear();
        const int order[2] = {firstClosesFirst ? 0 : 1, firstClosesFirst ? 1 : 0};
        // Each ended by a signal: it writes at once and again as it closes.
        for (const int i : order) {
            windows[i]->EndBySignal();
            windows[i].reset();
        }
        EXPECT_TRUE(dialogs.Messages.empty());
        const QStringList lines = IniLines();
        for (const char* line : {"MainPosX=60", "MainPosY=50", "ColTypePosX=900", "ColTypePosY=500", "SatViewPosX=760",
                                 "HDOPMax=3"})
            EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;
        EXPECT_TRUE(lines.contains("Log1=" + logs[order[1]]));
        EXPECT_TRUE(lines.contains("Log2=" + logs[order[0]]));
        EXPECT_TRUE(lines.contains("Log3="));
    }
}

// A settings file the user made read-only stays as it is (root could write
// it): shut-down says so once, though it tries more than once (the session's
// end, then the close).
TEST_F(EndOfProgram, AReadOnlySettingsFileIsKeptAndReportedOnce) {
    WriteIni(kUserSettings);
    ASSERT_TRUE(QFile::setPermissions(IniPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    TfrmGPSmain& w = Start();
    dialogs.Messages.clear();
    w.CommitSessionData();
    Stop();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Error);
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Die Einstellungsdatei ") + IniPath() +
                                            QStringLiteral(" kann nicht geschrieben werden.\nDie Datei ist "
                                                           "schreibgesch\u00fctzt.\nDie Einstellungen dieser Sitzung "
                                                           "werden nicht gespeichert."));
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kUserSettings);
    struct stat st {};
    ASSERT_EQ(::stat(IniPath().toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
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

bool ViewerBuilt() { return std::filesystem::exists(std::filesystem::path(VELOMAR_BIN_DIR) / "velomar"); }

// The viewer's folder of this build copied into Folder, without settings (the
// viewer keeps them beside itself); answers the copied viewer's name.
std::string CopyOfTheViewer(const QString& folder) {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry : fs::directory_iterator(VELOMAR_BIN_DIR)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("Velomar.ini", 0) != 0)
            fs::copy_file(entry.path(), fs::path(folder.toStdString()) / name);
    }
    return (fs::path(folder.toStdString()) / "velomar").string();
}

// Starts Program with Arguments on the offscreen platform; Blocked (when not
// 0) is blocked and at its default until the program catches it. Standard
// error goes to the file Errors when one is named.
pid_t SpawnViewer(const std::string& program, const std::vector<std::string>& arguments, int blocked = 0,
                  const std::string& errors = {}) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (blocked != 0) {
        sigset_t mask;
        sigemptyset(&mask);
        sigaddset(&mask, blocked);
        posix_spawnattr_setsigmask(&attributes, &mask);
        posix_spawnattr_setsigdefault(&attributes, &mask);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    environment.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &files, &attributes, argv.data(), envp.data()) != 0) pid = 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// Waits at most 30 s for Pid to end; answers its status, or -1 when it had
// to be killed.
int WaitForViewer(pid_t pid) {
    int status = 0;
    pid_t ended = 0;
    for (int waited = 0; waited < 600 && ended == 0; ++waited) {
        ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (ended != 0) return status;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// The program itself, ended by each of the three signals: the settings file
// holds the user's values afterwards. The signal is sent before the program
// runs, blocked until the program catches it, so it arrives at any moment of
// the start.
TEST(EndBySignal, TheViewerWritesItsSettingsWhenEndedBySignals) {
    if (!ViewerBuilt()) GTEST_SKIP() << "the viewer is not built";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QTemporaryDir home;
        const std::string program = CopyOfTheViewer(home.path());
        const QString ini = QDir(home.path()).filePath(QStringLiteral("Velomar.ini"));
        {
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(kUserSettings).replace("HDOPMax=3", "HDOPMax=3\nEigenerSchluessel=bleibt"));
        }
        const pid_t pid = SpawnViewer(program, {}, signal);
        ASSERT_NE(pid, 0);
        ASSERT_EQ(::kill(pid, signal), 0);
        const int status = WaitForViewer(pid);
        ASSERT_NE(status, -1) << "the viewer did not end within 30 s";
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

// Ended by a signal, the viewer must end: a settings file it may not write
// is reported on standard error rather than in a message box, and left as
// it was.
TEST(EndBySignal, AReadOnlySettingsFileIsReportedOnStandardError) {
    if (!ViewerBuilt()) GTEST_SKIP() << "the viewer is not built";
    QTemporaryDir home;
    const std::string program = CopyOfTheViewer(home.path());
    const QString ini = QDir(home.path()).filePath(QStringLiteral("Velomar.ini"));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kUserSettings);
    }
    ASSERT_EQ(::chmod(ini.toLocal8Bit().constData(), 0444), 0);
    const std::string errors = QDir(home.path()).filePath(QStringLiteral("stderr.txt")).toStdString();
    const pid_t pid = SpawnViewer(program, {}, SIGTERM, errors);
    ASSERT_NE(pid, 0);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const int status = WaitForViewer(pid);
    ASSERT_NE(status, -1) << "the viewer did not end within 30 s";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    QFile said(QString::fromStdString(errors));
    ASSERT_TRUE(said.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(said.readAll());
    const QString message = "velomar: Die Einstellungsdatei " + ini +
                            " kann nicht geschrieben werden.\nDie Datei ist schreibgesch\u00fctzt.\nDie Einstellungen "
                            "dieser Sitzung werden nicht gespeichert.\n";
    EXPECT_EQ(text.count(message), 1) << text.toStdString();
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kUserSettings);
}

// Waits at most 30 s until the watch Watch of Notify reports that its file
// was opened.
bool WaitForOpen(int notify, int watch) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{notify, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) continue;
        alignas(inotify_event) char events[4096];
        const ssize_t got = ::read(notify, events, sizeof events);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->wd == watch && (event->mask & IN_OPEN) != 0) return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return false;
}

// Two viewers started from one folder, each with a log of its own, both
// running before either ends: whichever ends last, the settings file holds
// both logs, the one ended last first, and what the user wrote by hand.
TEST(EndBySignal, TwoViewersOnOneSettingsFileKeepBothRecentLogs) {
    if (!ViewerBuilt()) GTEST_SKIP() << "the viewer is not built";
    for (const bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "the first ends first" : "the second ends first");
        QTemporaryDir home;
        const std::string program = CopyOfTheViewer(home.path());
        const QString ini = QDir(home.path()).filePath(QStringLiteral("Velomar.ini"));
        {
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(kUserSettings + "[Eigenes]\nSchluessel=bleibt\n");
        }
        const std::string logs[2] = {QDir(home.path()).filePath("erste.log").toStdString(),
                                     QDir(home.path()).filePath("zweite.log").toStdString()};
        for (const std::string& log : logs) std::filesystem::copy_file(kLog.toStdString(), log);
        // The viewer opens its log once its settings are read and its window is up.
        const int notify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(notify, 0);
        pid_t viewers[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const int watch = ::inotify_add_watch(notify, logs[i].c_str(), IN_OPEN);
            viewers[i] = SpawnViewer(program, {logs[i]});
            ASSERT_NE(viewers[i], 0);
            EXPECT_TRUE(WaitForOpen(notify, watch)) << "viewer " << i << " did not open its log within 30 s";
        }
        ::close(notify);
        const int order[2] = {firstEndsFirst ? 0 : 1, firstEndsFirst ? 1 : 0};
        for (const int i : order) {
            ASSERT_EQ(::kill(viewers[i], SIGTERM), 0);
            const int status = WaitForViewer(viewers[i]);
            EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "viewer " << i;
        }
        const TIniFile settings(ini.toStdString());
        EXPECT_EQ(settings.ReadString("RecentLogs", "Log1", ""), logs[order[1]]);
        EXPECT_EQ(settings.ReadString("RecentLogs", "Log2", ""), logs[order[0]]);
        EXPECT_EQ(settings.ReadString("RecentLogs", "Log3", ""), "");
        EXPECT_EQ(settings.ReadString("Eigenes", "Schluessel", ""), "bleibt");
        EXPECT_EQ(settings.ReadString("Main", "MainPosX", ""), "40");
    }
}

}  // namespace
}  // namespace velomar
