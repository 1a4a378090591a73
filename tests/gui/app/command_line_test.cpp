// The command line: the parsing alone, and the program as a shell runs it.
#include "app/command_line.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "app/open_files.h"
#include "bounded_run.h"
#include "fifo_guard.h"

namespace velomar {
namespace {

namespace fs = std::filesystem;

struct ParseCase {
    QStringList Arguments;
    TCommandAction Action;
    QString Log;
    QString Picture;
    QString ErrorPart;  // for errors: a piece of the message
};

class CommandLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLine, Parses) {
    const ParseCase& c = GetParam();
    const TCommandLine parsed = ParseCommandLine(c.Arguments);
    EXPECT_EQ(parsed.Action, c.Action);
    EXPECT_EQ(parsed.LogFile, c.Log);
    EXPECT_EQ(parsed.PictureFile, c.Picture);
    if (c.Action == TCommandAction::Error) {
        EXPECT_TRUE(parsed.Error.startsWith(QStringLiteral("velomar: "))) << parsed.Error.toStdString();
        EXPECT_TRUE(parsed.Error.contains(c.ErrorPart)) << parsed.Error.toStdString();
        EXPECT_TRUE(parsed.Error.endsWith(QLatin1Char('\n')));
    } else {
        EXPECT_TRUE(parsed.Error.isEmpty());
    }
}

using A = TCommandAction;
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        ParseCase{{}, A::Run, {}, {}, {}},
        ParseCase{{"tour.nmea"}, A::Run, "tour.nmea", {}, {}},
        ParseCase{{"tour.nmea", "karte.jpg"}, A::Run, "tour.nmea", "karte.jpg", {}},
        ParseCase{{"KARTE.JPEG", "tour.log"}, A::Run, "tour.log", "KARTE.JPEG", {}},  // told apart by the name
        ParseCase{{"karte.bmp"}, A::Run, {}, "karte.bmp", {}},
        ParseCase{{"/pfad mit blank/t\u00f6ur.txt"}, A::Run, "/pfad mit blank/t\u00f6ur.txt", {}, {}},
        ParseCase{{"--help"}, A::Help, {}, {}, {}},
        ParseCase{{"tour.nmea", "-h"}, A::Help, {}, {}, {}},
        ParseCase{{"--version", "--help"}, A::Version, {}, {}, {}},
        ParseCase{{"--", "-tour.nmea"}, A::Run, "-tour.nmea", {}, {}},  // after "--" only files
        ParseCase{{"--", "--help"}, A::Run, "--help", {}, {}},
        ParseCase{{"-"}, A::Run, "-", {}, {}},
        ParseCase{{"--bunt"}, A::Error, {}, {}, QStringLiteral("unbekannte Option \u201E--bunt\u201C")},
        ParseCase{{"tour.nmea", "-x"}, A::Error, {}, {}, QStringLiteral("\u201E-x\u201C")},
        // Several logs: the first is the main log, the others are loaded beside it (MoreLogFiles).
        ParseCase{{"a.nmea", "b.nmea"}, A::Run, "a.nmea", {}, {}},
        ParseCase{{"a.nmea", "b.jpg", "c.txt"}, A::Run, "a.nmea", "b.jpg", {}},
        ParseCase{{"a.jpg", "b.bmp"}, A::Error, {}, {}, QStringLiteral("h\u00f6chstens ein Kartenbild")},
        ParseCase{{"a.nmea", "b.jpg", "c.bmp"}, A::Error, {}, {}, QStringLiteral("h\u00f6chstens")},
        ParseCase{{""}, A::Error, {}, {}, QStringLiteral("leerer Dateiname")}));

TEST(CommandLineEarly, HelpAndVersionAreFoundBeforeTheToolkitStarts) {
    EXPECT_EQ(EarlyAction({}), TCommandAction::Run);
    // Options of the toolkit and unknown ones wait for the full parse.
    EXPECT_EQ(EarlyAction({"-platform", "offscreen", "tour.nmea"}), TCommandAction::Run);
    EXPECT_EQ(EarlyAction({"-style", "fusion", "--help"}), TCommandAction::Help);
    EXPECT_EQ(EarlyAction({"--version"}), TCommandAction::Version);
    EXPECT_EQ(EarlyAction({"--", "--help"}), TCommandAction::Run);
}

TEST(OpenFiles, PicturesByTheirEndingTheRestAreLogs) {
    for (const char* picture : {"a.jpg", "a.JPG", "b.jpeg", "c.Bmp", "/x.y/z.jpg", "a.png"}) EXPECT_TRUE(IsMapPicture(picture));
    for (const char* log : {"a.nmea", "a.jpg.txt", "jpg", "bmp.log", "a.png.txt", "karte"}) EXPECT_FALSE(IsMapPicture(log));
    const TOpenFiles files = SortOpenFiles({"1.nmea", "2.jpg", "3.log", "4.bmp", "5.txt"});
    EXPECT_EQ(files.Log, "1.nmea");
    EXPECT_EQ(files.Picture, "2.jpg");
    EXPECT_EQ(files.Extra, 3);
    EXPECT_EQ(files.MoreLogs, QStringList({"3.log", "5.txt"}));
    EXPECT_EQ(ParseCommandLine({"1.nmea", "2.log", "k.png", "3.txt"}).MoreLogFiles, QStringList({"2.log", "3.txt"}));
}

// The program itself, as a shell starts it.
struct RunResult {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

RunResult RunViewer(const QStringList& arguments, bool withDisplay = true) {
    QProcess process;
    if (!withDisplay) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
        process.setProcessEnvironment(env);
    }
    process.start(QStringLiteral(VELOMAR_BIN_DIR "/velomar"), arguments);
    RunResult result;
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = QString::fromUtf8(process.readAllStandardOutput());
    result.Err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

TEST(Viewer, HelpAndVersionPrintAndEndWithoutAWindow) {
    // Without any display: the toolkit would give up at once if it were started.
    const RunResult help = RunViewer({"--help"}, false);
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Out.startsWith(QStringLiteral("Aufruf: velomar [LOGDATEI] [KARTE]\n"))) << help.Out.toStdString();
    EXPECT_TRUE(help.Out.contains(QStringLiteral("--version")));
    EXPECT_TRUE(help.Err.isEmpty()) << help.Err.toStdString();
    EXPECT_EQ(help.Out, HelpText());

    const RunResult version = RunViewer({"--version"}, false);
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out, QStringLiteral("Quendal Velomar " VELOMAR_VERSION "\n"));
}

TEST(Viewer, AWrongCommandLineEndsWithAMessageAndExitCode2) {
    for (const QStringList& arguments : {QStringList{"--bunt"}, QStringList{"a.jpg", "b.png"}}) {
        const RunResult run = RunViewer(arguments);
        EXPECT_EQ(run.ExitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
        // After whatever the toolkit had to say about its environment.
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral("velomar: ")) || run.Err.contains(QStringLiteral("\nvelomar: ")))
            << run.Err.toStdString();
    }
}

// The viewer started from a folder of its own (its settings lie beside it)
// with Arguments, on the offscreen platform, ended by SIGTERM once it has had
// time to load: within limits of time and memory, so that a viewer that waits
// on a FIFO or reads a device without end fails here fast. Answers the run and
// the settings it wrote.
struct TViewerRun {
    test::TProgramRun Run;
    std::string Settings;
};

TViewerRun RunViewerWithin(const std::vector<std::string>& arguments) {
    TViewerRun result;
    const fs::path home = fs::temp_directory_path() / ("velomar-viewer-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    fs::copy_file(fs::path(VELOMAR_BIN_DIR) / "velomar", home / "velomar");
    test::TRunLimits limits;
    limits.Environment = {"QT_QPA_PLATFORM=offscreen"};
    limits.AddressSpace = std::size_t{4} << 30;
    limits.Signal = SIGTERM;
    limits.SignalAfter = std::chrono::milliseconds(2000);
    limits.Timeout = std::chrono::milliseconds(20000);
    result.Run = test::RunBounded((home / "velomar").string(), arguments, limits);
    result.Settings = test::ReadWholeFile((home / "Velomar.ini").string());
    fs::remove_all(home);
    return result;
}

// A FIFO and devices on the command line are refused (by a message box)
// without a byte read: the viewer stays responsive and small, and ends by
// the signal as always. A log whose name is Latin-1 bytes (not UTF-8) loads:
// it is the first recent log afterwards, by its bytes.
TEST(Viewer, NamesOnTheCommandLineAreTakenAsTheSystemGivesThem) {
    const fs::path folder = fs::temp_directory_path() / ("velomar-names-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    test::TFifoGuard fifo((folder / "fifo.nmea").string());
    ASSERT_TRUE(fifo.Made());
    for (const std::string& name : {fifo.Path(), std::string("/dev/zero"), std::string("/dev/urandom")}) {
        SCOPED_TRACE(name);
        const TViewerRun viewer = RunViewerWithin({name});
        ASSERT_TRUE(viewer.Run.Ended) << "the viewer did not end on SIGTERM";
        EXPECT_EQ(viewer.Run.ExitCode, 0);
        EXPECT_LT(viewer.Run.MaxRssKiB, 400 << 10);
        EXPECT_NE(viewer.Settings.find("\nLog1=\n"), std::string::npos) << viewer.Settings;
    }
    EXPECT_FALSE(fifo.ReaderWaited());

    const std::string latin1 = (folder / "r\xE4" "der.nmea").string();
    fs::copy_file(VELOMAR_TEST_DATA_DIR "/nmea/bu353s4.log", latin1);
    const TViewerRun viewer = RunViewerWithin({latin1});
    ASSERT_TRUE(viewer.Run.Ended);
    EXPECT_EQ(viewer.Run.ExitCode, 0);
    EXPECT_NE(viewer.Settings.find("\nLog1=" + latin1 + "\n"), std::string::npos) << viewer.Settings;
    fs::remove_all(folder);
}

}  // namespace
}  // namespace velomar
