#include "colour/signal_colour.h"

#include <cmath>

namespace velomar {

namespace {

// Moves each of red, green and blue from Lower towards Upper by A / 255, to the
// nearest whole value: A = 255 gives Upper itself. The result is opaque.
TColor32 Mix(TColor32 upper, int a, TColor32 lower) {
    TColor32 result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int u = static_cast<int>((upper >> shift) & 0xFF);
        const int l = static_cast<int>((lower >> shift) & 0xFF);
        const long c = std::lround(l + (u - l) * a / 255.0);
        result |= static_cast<TColor32>(c) << shift;
    }
    return result;
}

}  // namespace

TColor32 SignalColour(double snr) {
    if (snr < 0) return kSignalNone;
    const double v = snr < 50 ? snr : 50;
    if (v <= 25) {
        const int a = 255 - static_cast<int>(std::trunc(v * 255 / 25));
        return Mix(kSignalRed, a, kSignalYellow);
    }
    const int a = 255 - static_cast<int>(std::trunc((v - 25) * 255 / 25));
    return Mix(kSignalYellow, a, kSignalGreen);
}

}  // namespace velomar
