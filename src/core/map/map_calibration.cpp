/*
 * Computes, stores and adjusts the linear mapping between coordinates and surface pixels.
 * FitCalibration makes a mapping from a box, and ReadCalibrationFile lays the file's values over
 * whatever mapping it is given. During drags PanStep moves only the offsets, while ScaleStep sets
 * both scales and then derives the offsets from them.
 */
#include "map/map_calibration.h"

#include <algorithm>
#include <cmath>

#include "platform/convert.h"
#include "platform/ini_file.h"

namespace velomar {

namespace {

constexpr const char* kSection = "Kalibrierung";
constexpr double kTiny = 1e-8;

// Replaces Value by the key's number when there is one.
void ReadValue(const TIniFile& ini, const char* key, double& value, char separator, bool isScale) {
    if (!ini.ValueExists(kSection, key)) return;
    // Read into a local first, so that a failed conversion or a refused scale leaves the caller's
    // value alone.
    double read = 0;
    if (!TryStrToFloat(ini.ReadString(kSection, key, ""), read, separator)) return;
    // A zero or negative scale would divide by zero or mirror the map; one far
    // beyond any map pushes the track out of reach at the first drag.
    if (isScale && !ScaleInRange(read)) return;
    value = read;
}

}  // namespace

TMapCalibration FitCalibration(double lonMin, double lonMax, double latMin, double latMax, int width,
                               int height) {
    double lonRange = lonMax - lonMin;
    double latRange = latMax - latMin;
    if (lonRange == 0) lonRange = 1.0;
    if (latRange == 0) latRange = 1.0;
    TMapCalibration c;
    c.OffLaenge = lonMin;
    c.OffBreite = latMin;
    // The range runs from the first column to the last, one step fewer than there are columns: 2
    // degrees over 101 columns give 50 pixels per degree.
    c.ScaleX = (width - 1) / lonRange;
    c.ScaleY = (height - 1) / latRange;
    return c;
}

std::string CalibrationFileName(const std::string& pictureName) {
    const std::size_t slash = pictureName.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = pictureName.find_last_of('.');
    // A dot before the name part belongs to a folder: "maps.v2/plan" becomes "maps.v2/plan.kal".
    if (dot == std::string::npos || dot < nameStart) return pictureName + ".kal";
    return pictureName.substr(0, dot) + ".kal";
}

bool ReadCalibrationFile(const std::string& fileName, TMapCalibration& calibration, char decimalSeparator) {
    const TIniFile ini(fileName);
    if (!ini.Exists()) return false;
    ReadValue(ini, "OffBreite", calibration.OffBreite, decimalSeparator, false);
    ReadValue(ini, "OffLaenge", calibration.OffLaenge, decimalSeparator, false);
    ReadValue(ini, "ScaleX", calibration.ScaleX, decimalSeparator, true);
    ReadValue(ini, "ScaleY", calibration.ScaleY, decimalSeparator, true);
    return true;
}

void WriteCalibrationFile(const std::string& fileName, const TMapCalibration& calibration, char decimalSeparator) {
    TIniFile ini(fileName);
    ini.WriteFloat(kSection, "OffBreite", calibration.OffBreite, decimalSeparator);
    ini.WriteFloat(kSection, "OffLaenge", calibration.OffLaenge, decimalSeparator);
    ini.WriteFloat(kSection, "ScaleX", calibration.ScaleX, decimalSeparator);
    ini.WriteFloat(kSection, "ScaleY", calibration.ScaleY, decimalSeparator);
    ini.UpdateFile();
}

int FastStep(int positionCount) {
    // 1750 positions give a step of 10; below 175 the division yields 0, which must not become the
    // step.
    return std::max(1, positionCount / 175);
}

float ZoomScale(int sliderPosition) {
    // Position 100 gives 0.1 and -100 gives 10.
    return static_cast<float>(std::pow(10.0, -sliderPosition / 100.0));
}

double DragDelta(int now, int previous, bool fine) {
    // Converted before subtracting, so that the difference cannot overflow an int.
    const double d = static_cast<double>(now) - static_cast<double>(previous);
    return fine ? d / 10 : d;
}

void PanStep(TMapCalibration& calibration, double dx, double dy) {
    // Both scales must be non-zero. Moving right lowers the longitude of column 0; pixel rows
    // count downwards, so moving down raises the latitude of the bottom row.
    calibration.OffLaenge -= dx / calibration.ScaleX;
    calibration.OffBreite += dy / calibration.ScaleY;
}

void ScaleStep(TMapCalibration& c, int surfaceHeight, TScaleDrag& drag, double dx, double dy) {
    // The lower bound keeps the divisions below finite and the scales above zero when the points
    // coincide on an axis.
    const double l = std::max(kTiny, std::abs(drag.GrabLon - drag.AnchorLon));
    const double m = std::max(kTiny, std::abs(drag.GrabLat - drag.AnchorLat));
    // Taken with the old scales and offsets, so it must come before they change.
    const TPointD anchor = GeoToPixel(c, surfaceHeight, drag.AnchorLon, drag.AnchorLat);
    const double r = std::max(kTiny, std::abs(drag.PointerX + dx - anchor.X));
    const double t = std::max(kTiny, std::abs(drag.PointerY + dy - anchor.Y));
    // A point grabbed 2 degrees from the anchor with the pointer now 100 pixels away gives 50
    // pixels per degree. Distances are absolute, so crossing the anchor does not mirror the map.
    c.ScaleX = r / l;
    c.ScaleY = t / m;
    // GeoToPixel solved for the offsets, which puts the anchor back on its former pixel under the
    // new scales.
    c.OffLaenge = drag.AnchorLon - anchor.X / c.ScaleX;
    c.OffBreite = drag.AnchorLat - (surfaceHeight - 1 - anchor.Y) / c.ScaleY;
    drag.PointerX += dx;
    drag.PointerY += dy;
}

}  // namespace velomar
