#pragma once
// The map's scale bar: a round length (1, 2 or 5 times a power of ten metres)
// and its text. No Qt here.

#include <string>

#include "platform/format_settings.h"

namespace velomar {

struct TScaleBar {
    double Metres = 0;  // 0: no bar
    double Pixels = 0;  // its length on the screen
    std::string Text;   // "500 m", "2 km", "0,5 m"
};

// The longest round length whose bar is at most MaxPixels long where one pixel
// spans MetresPerPixel; none for a scale that is not a positive finite number.
// Lengths from 1 km on are written in kilometres, shorter ones in metres, in
// the number format Format.
TScaleBar ScaleBarFor(double metresPerPixel, double maxPixels, const TFormatSettings& format);

}  // namespace velomar
