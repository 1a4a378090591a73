#pragma once
// The linear calibration that places a track on the map picture, and the small
// pieces of arithmetic around it: the fit, the ".kal" file, the fast redraw
// step, the zoom scale and the mouse drags. No Qt here.

#include <string>

namespace velomar {

// Four numbers place the drawing surface on the earth.
struct TMapCalibration {
    double OffLaenge = 0;  // longitude of pixel column 0, degrees east
    double OffBreite = 0;  // latitude of the bottom pixel row, degrees north
    double ScaleX = 0;     // pixels per degree of longitude
    double ScaleY = 0;     // pixels per degree of latitude
    bool operator==(const TMapCalibration&) const = default;
};

struct TPointD {
    double X = 0;
    double Y = 0;
};

// The scales a calibration may have, in pixels per degree: what a ".kal" file
// holds and reads back. Beyond them a map would be nothing but a dot or a
// single pixel of a continent.
inline constexpr double kMinCalibrationScale = 1e-9;
inline constexpr double kMaxCalibrationScale = 1e9;
inline bool ScaleInRange(double scale) { return scale >= kMinCalibrationScale && scale <= kMaxCalibrationScale; }

// Surface pixel of a coordinate; SurfaceHeight is the height H of the drawing
// surface, whose bottom row is the latitude reference.
inline TPointD GeoToPixel(const TMapCalibration& c, int surfaceHeight, double lon, double lat) {
    return {(lon - c.OffLaenge) * c.ScaleX, (surfaceHeight - 1) - (lat - c.OffBreite) * c.ScaleY};
}

// Coordinate of a surface pixel: X is the longitude, Y the latitude.
inline TPointD PixelToGeo(const TMapCalibration& c, int surfaceHeight, double x, double y) {
    return {x / c.ScaleX + c.OffLaenge, (surfaceHeight - 1 - y) / c.ScaleY + c.OffBreite};
}

// The calibration that makes the box LonMin..LonMax x LatMin..LatMax fill a
// surface of Width x Height pixels: LonMin on column 0, LonMax on column
// Width - 1, LatMin on the bottom row, LatMax on row 0. A range of exactly 0
// counts as 1 degree. The axes are scaled independently: the fit under a map
// picture, which the picture's calibration file then overrides. Without a
// picture the track keeps its shape (FitTrackShape, map/track_fit.h).
TMapCalibration FitCalibration(double lonMin, double lonMax, double latMin, double latMax, int width, int height);

// The calibration file of a picture: its extension (after the last dot of the
// name part) replaced by ".kal", or ".kal" appended when it has none.
std::string CalibrationFileName(const std::string& pictureName);

// Applies the file's values over Calibration. False when the file does not
// exist. A value that is missing, empty or no number in the separator's format
// keeps the current value; so does a scale outside kMinCalibrationScale ..
// kMaxCalibrationScale.
bool ReadCalibrationFile(const std::string& fileName, TMapCalibration& calibration, char decimalSeparator);

// Writes the four values into section "Kalibrierung", keeping everything else
// in the file. Throws EInOutError "nach %s kann nicht geschrieben werden".
void WriteCalibrationFile(const std::string& fileName, const TMapCalibration& calibration, char decimalSeparator);

// Step through the positions of a fast redraw: about 175 segments for a track
// of Count positions, at least 1.
int FastStep(int positionCount);

// Zoom of the view for slider position P (-200..200): 10^(-P/100).
float ZoomScale(int sliderPosition);

// Pointer movement between two drag steps in surface pixels; a tenth of it
// with Shift held.
double DragDelta(int now, int previous, bool fine);

// One step of a pan drag: the track follows the pointer by (Dx, Dy) pixels.
void PanStep(TMapCalibration& calibration, double dx, double dy);

// The fixed and the grabbed point of a scale drag, and where the pointer is.
struct TScaleDrag {
    double AnchorLon = 0;
    double AnchorLat = 0;
    double GrabLon = 0;
    double GrabLat = 0;
    double PointerX = 0;  // surface pixels, accumulated
    double PointerY = 0;
};

// One step of a scale drag by (Dx, Dy) pixels: the anchor stays where it is on
// the surface and the grabbed point moves with the pointer, each axis on its
// own; the scales stay positive. Advances the pointer.
void ScaleStep(TMapCalibration& calibration, int surfaceHeight, TScaleDrag& drag, double dx, double dy);

}  // namespace velomar
