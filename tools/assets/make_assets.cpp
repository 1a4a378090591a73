// Makes the files that lie beside the viewer:
//
//   velomar-make-assets --icon OUT.png SIZE      the program icon, SIZE x SIZE pixels
//   velomar-make-assets --kal OUT.kal            the sample map's calibration, in the user's number format
//   velomar-make-assets --picture OUT.jpg [LOG]  the sample map picture (run by hand; the result is kept
//                                                in samples/); LOG is the sample log by default
//
// The calibration is written at build time because the viewer reads ".kal"
// files with the user's decimal separator.
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "app/logo_picture.h"
#include "import/load_log.h"
#include "import/log_lines.h"
#include "import/progress.h"
#include "map/map_calibration.h"
#include "platform/cp1252.h"
#include "platform/format_settings.h"
#include "sample_map.h"
#include "track/gps.h"

namespace velomar {
namespace {

int Usage() {
    std::fputs(
        "Aufruf: velomar-make-assets --icon DATEI.png GROESSE\n"
        "        velomar-make-assets --kal DATEI.kal\n"
        "        velomar-make-assets --picture DATEI.jpg [LOGFILE]\n",
        stderr);
    return 2;
}

int Fail(const std::string& text) {
    std::fprintf(stderr, "velomar-make-assets: %s\n", text.c_str());
    return 1;
}

int MakeIcon(const std::string& fileName, const std::string& sizeText) {
    char* end = nullptr;
    const long size = std::strtol(sizeText.c_str(), &end, 10);
    if (end == sizeText.c_str() || *end != '\0' || size < 16 || size > 1024) return Usage();
    const QImage icon = LogoPicture(static_cast<int>(size));
    if (!icon.save(QString::fromStdString(fileName), "PNG")) return Fail(fileName + " kann nicht geschrieben werden");
    return 0;
}

int MakeCalibration(const std::string& fileName) {
    // A fresh file, without values left over from an earlier build in another format.
    std::error_code ignored;
    std::filesystem::remove(fileName, ignored);
    WriteCalibrationFile(fileName, SampleMapCalibration, TFormatSettings::FromUserLocale().DecimalSeparator);
    return 0;
}

int MakePicture(int argc, char** argv, const std::string& fileName, const std::string& logName) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // for the lettering's fonts

    TLogLines lines;
    TVelomarList tracks;
    TSilentProgress progress;
    const TLoadResult loaded = LoadLogFile(logName, lines, tracks, progress);
    if (!loaded.Ok) return Fail(logName + ": " + loaded.Message);

    const QImage map = DrawSampleMap(*tracks.Get(0));
    QImageWriter writer(QString::fromStdString(fileName), "jpeg");
    writer.setQuality(88);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(true);
    if (!writer.write(map)) return Fail(fileName + ": " + writer.errorString().toStdString());
    std::printf("%s: %d x %d, %d Positionen\n", fileName.c_str(), map.width(), map.height(), tracks.Get(0)->Count());
    return 0;
}

int Run(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string mode = argv[1];
    if (mode == "--icon" && argc == 4) return MakeIcon(argv[2], argv[3]);
    if (mode == "--kal" && argc == 3) return MakeCalibration(argv[2]);
    if (mode == "--picture" && (argc == 3 || argc == 4))
        return MakePicture(argc, argv, argv[2], argc == 4 ? argv[3] : VELOMAR_SAMPLES_DIR "/rundfahrt.nmea");
    return Usage();
}

}  // namespace
}  // namespace velomar

int main(int argc, char** argv) {
    try {
        return velomar::Run(argc, argv);
    } catch (const std::exception& e) {
        // The program's messages are Windows-1252.
        return velomar::Fail(velomar::Cp1252ToUtf8(e.what()));
    }
}
