// Probes of the viewer against the files of tools/hostile_files.py, for
// measuring time and peak memory by hand:
//
//   /usr/bin/time -f "%e s %M KB" build/bench/probe_hostile start DIR
//   /usr/bin/time -f "%e s %M KB" build/bench/probe_hostile log LOGFILE
//   /usr/bin/time -f "%e s %M KB" build/bench/probe_hostile picture PICTURE [LOGFILE]
//   /usr/bin/time -f "%e s %M KB" build/bench/probe_hostile calibration PICTURE LOGFILE
//
// "start" runs the main window's start and shut-down with DIR as the
// program's folder (its Velomar.ini is read and written); "log" loads a log
// and shows the faulty-line report until it is painted; "picture" loads a map
// picture (after the log, when one is given), shows it and saves the track
// picture; "calibration" loads a log and a picture with its calibration file
// and moves the track by one pixel. Every step prints its time; message boxes
// are printed instead of shown. The window runs offscreen unless
// QT_QPA_PLATFORM names another platform.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

#include <cstdio>

#include "app/main_window.h"
#include "graph/graph_window.h"
#include "import/progress_window.h"
#include "map/map_window.h"
#include "platform/dialog_service.h"

namespace {

QElapsedTimer clock_;

void Step(const char* what) {
    std::printf("%8.3f s  %s\n", clock_.nsecsElapsed() / 1e9, what);
    std::fflush(stdout);
}

// Prints message boxes, answers save dialogs with a file in a temporary folder,
// and shows modal windows until they are painted.
class TProbeDialogs : public velomar::IDialogService {
public:
    QString SaveName;

    velomar::TModalResult MessageBox(QWidget*, velomar::TMsgKind, const QString&, const QString& text,
                                     unsigned buttons) override {
        std::printf("          message: %s\n", text.left(300).toUtf8().constData());
        // Laid out and painted as the user would see it, then closed.
        QMessageBox box(QMessageBox::Warning, velomar::ApplicationTitle(), text, QMessageBox::Ok);
        box.show();
        box.repaint();
        QApplication::processEvents();
        Step("message box painted");
        if (buttons & velomar::mbNo) return velomar::TModalResult::No;
        return velomar::TModalResult::OK;
    }
    bool OpenFile(QWidget*, const velomar::TFileDialogOptions&, QString&) override { return false; }
    bool OpenPicture(QWidget*, const velomar::TFileDialogOptions&, QString&) override { return false; }
    bool SaveFile(QWidget*, const velomar::TFileDialogOptions&, QString& fileName) override {
        fileName = SaveName;
        return !SaveName.isEmpty();
    }
    bool PickColour(QWidget*, const QColor&, QColor&) override { return false; }
    velomar::TModalResult ExecModal(QDialog& dialog) override {
        dialog.show();
        dialog.repaint();
        QApplication::processEvents();
        Step("modal window painted");
        dialog.hide();
        return velomar::TModalResult::OK;
    }
};

int Start(const QString& dir) {
    {
        velomar::TfrmGPSmain window(dir);
        window.show();
        QApplication::processEvents();
        Step("main window shown");
    }
    Step("shut down (settings written)");
    return 0;
}

int Log(const QString& file) {
    QTemporaryDir home;
    velomar::TfrmGPSmain window(home.path());
    window.show();
    QApplication::processEvents();
    Step("main window shown");
    bool ok = false;
    velomar::RunGuarded(&window, [&] { ok = window.LoadLogFile(file); });
    Step(ok ? "log loaded" : "log not loaded");
    std::printf("          %s\n", window.PanelText(0).toUtf8().constData());
    return 0;
}

void PrintCalibration(const velomar::TfrmMap& map) {
    std::printf("          OffLaenge %g OffBreite %g ScaleX %g ScaleY %g\n", map.Calibration.OffLaenge,
                map.Calibration.OffBreite, map.Calibration.ScaleX, map.Calibration.ScaleY);
}

int Picture(const QString& picture, const QString& log, bool drag) {
    QTemporaryDir home;
    TProbeDialogs& dialogs = *static_cast<TProbeDialogs*>(&velomar::Dialogs());
    dialogs.SaveName = QDir(home.path()).filePath(QStringLiteral("track.bmp"));
    velomar::TfrmGPSmain window(home.path());
    window.resize(1400, 950);
    window.show();
    QApplication::processEvents();
    Step("main window shown");
    velomar::TfrmMap& map = *window.frmMap;
    if (!log.isEmpty()) {
        if (!window.LoadLogFile(log)) return 1;
        window.frmGraph->Rebuild();
        window.frmGraph->Redraw();
        map.Rebuild();
        map.Redraw();
        QApplication::processEvents();
        Step("log loaded and drawn");
    }
    const bool loaded = velomar::RunGuarded(&window, [&] { map.LoadPicture(picture); });
    Step(loaded ? "picture loaded" : "picture not loaded");
    QApplication::processEvents();
    Step("map painted");
    if (drag) {
        PrintCalibration(map);
        map.SetEditCalibration(true);
        map.ImgViewMapMouseDown(Qt::LeftButton, Qt::LeftButton, 100, 100, false);
        map.ImgViewMapMouseMove(101, 100, false);
        map.ImgViewMapMouseUp();
        QApplication::processEvents();
        Step("track moved by one pixel");
        PrintCalibration(map);
        return 0;
    }
    map.Redraw();
    QApplication::processEvents();
    Step("map redrawn");
    const bool saved = velomar::RunGuarded(&window, [&] { map.SaveTrackPicture(); });
    Step(saved ? "track picture saved" : "track picture not saved");
    std::printf("          %lld bytes\n", static_cast<long long>(QFileInfo(dialogs.SaveName).size()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    clock_.start();
    TProbeDialogs dialogs;
    velomar::TScopedDialogs scoped(dialogs);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() >= 2 && args[0] == QLatin1String("start")) return Start(args[1]);
    if (args.size() >= 2 && args[0] == QLatin1String("log")) return Log(args[1]);
    if (args.size() >= 2 && args[0] == QLatin1String("picture")) return Picture(args[1], args.value(2), false);
    if (args.size() >= 3 && args[0] == QLatin1String("calibration")) return Picture(args[1], args[2], true);
    std::fprintf(stderr, "Aufruf: probe_hostile start DIR | log LOGDATEI | picture BILD [LOGDATEI] | "
                         "calibration BILD LOGDATEI\n");
    return 2;
}
