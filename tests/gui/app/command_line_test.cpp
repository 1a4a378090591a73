// The command line: the parsing alone, and the program as a shell runs it.
#include "app/command_line.h"

#include <QProcess>
#include <gtest/gtest.h>

#include "app/open_files.h"

namespace velomar {
namespace {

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
        ParseCase{{"a.nmea", "b.nmea"}, A::Error, {}, {}, QStringLiteral("h\u00f6chstens eine Logdatei")},
        ParseCase{{"a.jpg", "b.bmp"}, A::Error, {}, {}, QStringLiteral("h\u00f6chstens eine Logdatei")},
        ParseCase{{"a.nmea", "b.jpg", "c.txt"}, A::Error, {}, {}, QStringLiteral("h\u00f6chstens")},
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
    for (const QStringList& arguments : {QStringList{"--bunt"}, QStringList{"a.nmea", "b.nmea"}}) {
        const RunResult run = RunViewer(arguments);
        EXPECT_EQ(run.ExitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
        // After whatever the toolkit had to say about its environment.
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral("velomar: ")) || run.Err.contains(QStringLiteral("\nvelomar: ")))
            << run.Err.toStdString();
    }
}

}  // namespace
}  // namespace velomar
