#pragma once
// Latitudes and longitudes as the user types them: decimal degrees with a
// comma or a point (48,1173 or 48.1173), degrees and decimal minutes
// (48° 7,038'), degrees, minutes and seconds (48° 7' 2,28''), each with a sign
// or a hemisphere letter before or after (N, S, E or O, W). No Qt here.

#include <string>
#include <string_view>

namespace velomar {

enum class TAxis { Latitude, Longitude };

// Reads UTF-8 Text into decimal degrees (south and west negative). False for
// anything else, for minutes or seconds of 60 or more, a letter of the other
// axis, and a value beyond 90 (latitude) or 180 (longitude) degrees.
bool ParseDegrees(std::string_view text, TAxis axis, double& degrees);

// Decimal degrees with six decimals (about 0.1 m) and the given separator: "48,117300".
std::string DegreesText(double degrees, char decimalSeparator);

}  // namespace velomar
