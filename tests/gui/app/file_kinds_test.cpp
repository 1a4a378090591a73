// Logs and pictures that are no regular files, that are huge, that are cut
// short while they load, or whose names are bytes that are not UTF-8, by
// every way in: the dialogs, a drop, "Zuletzt geöffnet", the command line.
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fifo_guard.h"
#include "map/map_window.h"
#include "map/world_file.h"
#include "platform/ui_text.h"
#include "program_test.h"
#include "test_data.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

namespace fs = std::filesystem;

const QString kNotAFile = QStringLiteral(" ist keine Datei (Ger\u00e4t, FIFO, \u2026)");
const QString kOffTheList = QStringLiteral("\n\nSie wird aus der Liste \u201EZuletzt ge\u00f6ffnet\u201C entfernt.");

std::string ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The memory this process holds, in KiB.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

class FileKinds : public test::TProgramTest {
protected:
    void SetUp() override {
        TProgramTest::SetUp();
        ASSERT_DATA_FILE(test::DataFile("nmea/bu353s4.log"));
        base = dir.path().toStdString();
    }

    // Qt cannot remove what it cannot name: the files go here.
    void TearDown() override {
        Stop();
        for (const fs::directory_entry& entry : fs::directory_iterator(base)) fs::remove_all(entry.path());
    }

    TfrmGPSmain& Start() { return StartShown(); }

    // A copy of a real log (25 positions) under the name Bytes.
    std::string Log(const std::string& bytes) const {
        fs::copy_file(test::DataFile("nmea/bu353s4.log"), bytes, fs::copy_options::overwrite_existing);
        return bytes;
    }
    // Drops the local files of URLs on the main window, as the desktop hands a drop over.
    bool Drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QWindow* handle = window->windowHandle();
        const QPoint at(window->width() / 2, window->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &enter);
        if (!enter.isAccepted()) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(handle, &leave);
            return false;
        }
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &drop);
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }
    // The URL a file manager puts in a drop: the name's bytes percent-encoded.
    static QUrl UrlOf(const std::string& bytes) {
        return QUrl::fromEncoded("file://" + QByteArray::fromStdString(bytes).toPercentEncoding("/"));
    }
    QAction* RecentAction(int i) const {
        return window->findChild<QAction*>(QStringLiteral("acRecentLog%1").arg(i + 1));
    }
    // The one message shown since the last look; its kind and text.
    void ExpectOneMessage(TMsgKind kind, const QString& text) {
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Kind, kind);
        EXPECT_EQ(dialogs.Messages[0].Text, text);
        dialogs.Messages.clear();
    }
    // The settings file's bytes.
    std::string IniBytes() const { return ReadBytes(IniPath().toStdString()); }

    std::string base;
};

// A FIFO (which would keep the window waiting for a writer for good), a
// device and a folder are refused with a message that names them, and the
// log shown stays. Devices that never end are left to the program's own
// test, which runs within a memory limit.
TEST_F(FileKinds, WhatIsNoRegularFileIsRefusedByEveryWayInAndTheLogShownStays) {
    test::TFifoGuard fifo(base + "/fifo.nmea");
    ASSERT_TRUE(fifo.Made());
    const QString folder = dir.filePath(QStringLiteral("ordner.nmea"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifoName = QString::fromStdString(fifo.Path());
    struct Thing {
        QString Name;
        QString Refusal;
        bool Dropped;  // a drop leaves folders out
    };
    const Thing things[] = {
        {fifoName, fifoName + kNotAFile, true},
        {QStringLiteral("/dev/null"), QStringLiteral("/dev/null") + kNotAFile, true},
        {folder, folder + QStringLiteral(" ist ein Ordner."), false},
    };
    WriteIni(("[RecentLogs]\nLog1=" + fifo.Path() + "\nLog2=/dev/null\nLog3=" + folder.toStdString() + "\n").c_str());
    TfrmGPSmain& w = Start();
    const QString good = QString::fromStdString(Log(base + "/gut.nmea"));
    w.OpenLogFile(good);
    ASSERT_EQ(w.Tracks.Get(0)->Count(), 25);
    const int lines = w.Lines.Count();
    dialogs.Messages.clear();
    const auto expectTheLogStays = [&] {
        EXPECT_EQ(w.Tracks.Get(0)->Count(), 25);
        EXPECT_EQ(w.Lines.Count(), lines);
        EXPECT_EQ(w.PanelText(2), QDir::toNativeSeparators(good));
    };
    for (const Thing& thing : things) {
        SCOPED_TRACE(thing.Name.toStdString());
        OpenLog(thing.Name);
        ExpectOneMessage(TMsgKind::Error, thing.Refusal);
        expectTheLogStays();
        EXPECT_EQ(Drop({QUrl::fromLocalFile(thing.Name)}), thing.Dropped);
        if (thing.Dropped) ExpectOneMessage(TMsgKind::Error, thing.Refusal);
        EXPECT_TRUE(dialogs.Messages.empty());
        expectTheLogStays();
        w.OpenFromCommandLine(thing.Name, QString());
        ExpectOneMessage(TMsgKind::Warning, thing.Refusal);
        expectTheLogStays();
        // "Zuletzt geöffnet": the shown log first, then this one.
        ASSERT_EQ(w.RecentLogs().value(1), thing.Name);
        RecentAction(1)->trigger();
        ExpectOneMessage(TMsgKind::Warning, thing.Refusal + kOffTheList);
        expectTheLogStays();
    }
    EXPECT_EQ(w.RecentLogs(), QStringList{good});

    // Pictures the same; the map stays without one.
    test::TFifoGuard pictureFifo(base + "/karte.jpg");
    fs::create_symlink("/dev/null", base + "/leer.png");
    for (const QString& picture : {QString::fromStdString(pictureFifo.Path()), dir.filePath("leer.png")}) {
        SCOPED_TRACE(picture.toStdString());
        dialogs.FileAnswers.push_back(picture);
        w.acOpenKarte->trigger();
        ExpectOneMessage(TMsgKind::Error, picture + kNotAFile);
        EXPECT_TRUE(Drop({QUrl::fromLocalFile(picture)}));
        ExpectOneMessage(TMsgKind::Error, picture + kNotAFile);
        w.OpenFromCommandLine(QString(), picture);
        ExpectOneMessage(TMsgKind::Warning, picture + kNotAFile);
        EXPECT_TRUE(w.frmMap->PictureFileName.isEmpty());
    }
    EXPECT_FALSE(fifo.ReaderWaited());
    EXPECT_FALSE(pictureFifo.ReaderWaited());
}

// A file of 512 MB that is no log (a hole of zeros): judged without its bytes
// in the program's memory, and the memory of the failed load goes back. The
// failure came from no line: the message shows none.
TEST_F(FileKinds, AHugeFileThatIsNoLogIsJudgedWithoutKeepingItsBytes) {
    const std::string big = base + "/gross.log";
    {
        std::ofstream(big, std::ios::binary);
        fs::resize_file(big, std::uintmax_t{512} << 20);
    }
    TfrmGPSmain& w = Start();
    const long before = ResidentKiB();
    OpenLog(QString::fromStdString(big));
    ExpectOneMessage(TMsgKind::Warning, QStringLiteral("Logfile laden: Ung\u00fcltiges Logfile. Bitte eine Datei im "
                                                       "Textformat w\u00e4hlen."));
    w.WaitForLogCheck();
    EXPECT_EQ(w.Lines.Count(), 0);
    EXPECT_FALSE(w.Lines.Mapped());
    EXPECT_LT(ResidentKiB() - before, 64 << 10) << "KiB held after the failed load";
}

// Cuts its log short as the import begins (the status line of the progress
// window says so on the screen).
class TCutWhenTheImportBegins : public QObject {
public:
    explicit TCutWhenTheImportBegins(std::string file) : file_(std::move(file)) { qApp->installEventFilter(this); }
    ~TCutWhenTheImportBegins() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* label = qobject_cast<QLabel*>(watched);
        if (!Cut && event->type() == QEvent::Paint && label != nullptr &&
            label->text().startsWith(QStringLiteral("Werte Logfile aus"))) {
            fs::resize_file(file_, 4096);
            Cut = true;
        }
        return false;
    }
    bool Cut = false;

private:
    std::string file_;
};

// A log cut short while it loads is no shorter log: the load says so, once,
// and shows nothing of it.
TEST_F(FileKinds, ALogCutShortWhileItLoadsIsReportedOnce) {
    const std::string sample = ReadBytes(VELOMAR_SAMPLES_DIR "/rundfahrt.nmea");
    ASSERT_FALSE(sample.empty());
    const std::string log = base + "/rundfahrt.nmea";
    {
        std::ofstream out(log, std::ios::binary);
        for (int i = 0; i < 20; ++i) out << sample;
    }
    TfrmGPSmain& w = Start();
    TCutWhenTheImportBegins cutting(log);
    OpenLog(QString::fromStdString(log));
    ASSERT_TRUE(cutting.Cut);
    ExpectOneMessage(TMsgKind::Error, QStringLiteral("Die Datei %1 wurde w\u00e4hrend des Lesens gek\u00fcrzt oder "
                                                     "ist nicht mehr lesbar.")
                                          .arg(QString::fromStdString(log)));
    EXPECT_EQ(w.Tracks.Get(0)->Count(), 0);
    EXPECT_TRUE(w.PanelText(2).isEmpty());
    EXPECT_TRUE(dialogs.ModalWindows.empty());
}

// A name whose bytes are not UTF-8 (Latin-1 "ä", 0xE4) is opened as the
// system gives it, by every way in, and so are the files made beside it.
TEST_F(FileKinds, NamesOfBytesThatAreNoUtf8AreOpenedAsGiven) {
    const std::string log = Log(base + "/r\xE4" "der.nmea");
    const std::string picture = base + "/k\xE4rte.bmp";
    {
        QImage image(300, 200, QImage::Format_ARGB32);
        image.fill(0xFF80A080u);
        ASSERT_TRUE(image.save(dir.filePath("karte.bmp"), "BMP"));
        fs::rename(base + "/karte.bmp", picture);
    }
    TfrmGPSmain& w = Start();
    ASSERT_TRUE(Drop({UrlOf(log), UrlOf(picture)}));
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(w.Tracks.Get(0)->Count(), 25);
    EXPECT_EQ(FileNameBytes(w.PanelText(2)), log);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("r\uFFFDder.nmea \u2013 Quendal Velomar"));
    ASSERT_FALSE(w.frmMap->PictureFileName.isEmpty());
    EXPECT_EQ(FileNameBytes(w.frmMap->PictureFileName), picture);
    // The calibration and the world file go beside the picture, under its name.
    w.acSaveKalibrierung->trigger();
    EXPECT_TRUE(fs::is_regular_file(base + "/k\xE4rte.kal"));
    EXPECT_TRUE(fs::is_regular_file(WorldFileNameFor(picture)));
    // An export under such a name.
    dialogs.FileAnswers.push_back(FileNameFromBytes(base + "/r\xE4" "der.gpx"));
    w.acExportTrack->trigger();
    EXPECT_TRUE(fs::is_regular_file(base + "/r\xE4" "der.gpx"));
    // The command line.
    w.OpenFromCommandLine(FileNameFromBytes(log), FileNameFromBytes(picture));
    EXPECT_EQ(w.Tracks.Get(0)->Count(), 25);
    dialogs.Messages.clear();  // the calibration saved

    // "Zuletzt geöffnet" keeps the bytes, and opens them after a restart.
    Stop();
    EXPECT_NE(IniBytes().find("Log1=" + log + "\n"), std::string::npos);
    TfrmGPSmain& again = Start();
    ASSERT_NE(RecentAction(0), nullptr);
    RecentAction(0)->trigger();
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(again.Tracks.Get(0)->Count(), 25);
    EXPECT_EQ(FileNameBytes(again.PanelText(2)), log);
}

}  // namespace
}  // namespace velomar
