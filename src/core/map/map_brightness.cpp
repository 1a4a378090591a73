/*
 * Positions up to 255 give black, higher ones white, with the distance from 255 as strength.
 */
#include "map/map_brightness.h"

namespace velomar {

TBrightness BrightnessFor(int p) {
    if (p > 255) return {0xFFFFFFFFu, p - 255};
    return {0xFF000000u, 255 - p};
}

}  // namespace velomar
