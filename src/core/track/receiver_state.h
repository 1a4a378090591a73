#pragma once
// What a receiver says of itself at a position besides the position: its own
// accuracy estimates and its view of interference. Only binary logs carry it;
// a value the log does not give is NaN (absent), never 0.

#include <cmath>
#include <cstdint>
#include <limits>

namespace velomar {

inline constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();

// The receiver's view of spoofing (UBX NAV-STATUS spoofDetState).
enum class TSpoofState : std::uint8_t { Unknown = 0, None = 1, Indicated = 2, Multiple = 3 };
// The antenna as the receiver's supervisor reports it.
enum class TAntennaState : std::uint8_t { Unknown = 0, Ok = 1, Short = 2, Open = 3, Off = 4 };

struct TReceiverState {
    double HorizontalAccuracy = kAbsent;  // m
    double VerticalAccuracy = kAbsent;    // m
    double JammingIndicator = kAbsent;    // 0..255, of the RF block that shows the most
    double Agc = kAbsent;                 // % of the AGC's range
    double Noise = kAbsent;               // noise per ms, as reported
    TAntennaState Antenna = TAntennaState::Unknown;
    TSpoofState Spoofing = TSpoofState::Unknown;
    bool InvalidLlh = false;  // the receiver flags its coordinates invalid
};

inline bool IsAbsent(double value) { return std::isnan(value); }

}  // namespace velomar
