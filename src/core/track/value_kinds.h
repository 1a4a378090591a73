#pragma once
// The values of a position the views show, each known by a code, and what the
// views write for each: the caption of its radio button (the profile's and the
// colour window's), the unit at the end of the graph's axis, and the decimals
// of the numbers at the axis's ends and at the cursor.

#include <array>
#include <cstdint>
#include <string_view>

namespace velomar {

// Code naming one value of a position.
using TValueKind = std::uint8_t;
namespace vk {
inline constexpr TValueKind None = 0;
inline constexpr TValueKind Height = 1;      // corrected height, m
inline constexpr TValueKind Speed = 2;       // km/h
inline constexpr TValueKind SatsInUse = 3;
inline constexpr TValueKind SatsInView = 4;
inline constexpr TValueKind HDOP = 5;
inline constexpr TValueKind Lat = 6;         // degrees
inline constexpr TValueKind Lon = 7;         // degrees
inline constexpr TValueKind SingleColour = 8;  // no value; the colour choice's single colour
inline constexpr TValueKind PointIndex = 9;
inline constexpr TValueKind DateTime = 10;   // days
inline constexpr TValueKind Distance = 12;   // km from the start
// Signals of the satellites in use (the position's satellite list).
inline constexpr TValueKind SnrInUse = 13;       // mean SNR of the satellites in use that report one; 0 for none
inline constexpr TValueKind SatsPerSystem = 14;  // satellites in use, all systems together (the graph stacks them)
// The error against a reference (compare/error_series.h), m; a track has them
// only when its settings carry the errors of a comparison (TTrackSettings::Errors).
inline constexpr TValueKind ErrorHorizontal = 15;  // distance from the reference, east and north
inline constexpr TValueKind ErrorVertical = 16;    // up, ellipsoidal height above the reference's
inline constexpr TValueKind ErrorAlong = 17;       // ahead of the reference along its direction of travel
inline constexpr TValueKind ErrorCross = 18;       // to the right of that direction
}  // namespace vk

// The errors against a reference, in the order the views offer them.
inline constexpr std::array<TValueKind, 4> kErrorKinds = {vk::ErrorHorizontal, vk::ErrorVertical, vk::ErrorAlong,
                                                          vk::ErrorCross};
constexpr bool IsErrorKind(std::int32_t value) {
    return value >= vk::ErrorHorizontal && value <= vk::ErrorCross;
}

// The values the profile and the colour window offer, in the order of their
// radio buttons (the colour window adds SingleColour below them), and the
// profile's x axes.
inline constexpr std::array<TValueKind, 7> kShownKinds = {
    vk::Height, vk::Speed, vk::SatsInUse, vk::SatsInView, vk::HDOP, vk::SnrInUse, vk::SatsPerSystem};
inline constexpr std::array<TValueKind, 3> kXAxisKinds = {vk::PointIndex, vk::DateTime, vk::Distance};

struct TValueKindText {
    TValueKind Kind = vk::None;
    std::string_view Caption;  // of its radio buttons (Windows-1252)
    // Their tool tip (Windows-1252); empty where a window has none or says its own.
    std::string_view Hint;
    std::string_view Unit;     // at the end of the graph's axis
    int AxisDecimals = 0;      // of the numbers at the ends of the axis
    int CursorDecimals = 1;    // of the value at the cursor
};

// A time on the x axis is written as the time elapsed since the first
// position (hh:nn:ss) instead of with decimals.
inline constexpr std::array<TValueKindText, 15> kValueKindTexts = {{
    {vk::Height, "H\xF6hen", "", "m", 0, 1},
    {vk::Speed, "Geschwindigkeit", "", "km/h", 0, 1},
    {vk::SatsInUse, "Satelliten (in use)", "", "Sat.", 0, 0},
    {vk::SatsInView, "Satelliten (in view)", "", "Sat.", 0, 0},
    {vk::HDOP, "HDOP", "", "HDOP", 1, 1},
    {vk::SnrInUse, "SNR Mittel (in use)", "Mittleres Signal-Rausch-Verh\xE4ltnis der benutzten Satelliten", "dB",
     0, 1},
    {vk::SatsPerSystem, "Satelliten je System", "", "Sat.", 0, 0},
    {vk::SingleColour, "Einfarbig", "", "", 0, 1},
    {vk::PointIndex, "Messpunkte", "", "Punkte", 0, 0},
    {vk::DateTime, "Zeit", "", "Zeit", 0, 0},
    {vk::Distance, "Strecke", "", "km", 2, 2},
    {vk::ErrorHorizontal, "Abweichung horizontal", "", "m", 1, 2},
    {vk::ErrorVertical, "Abweichung H\xF6he", "", "m", 1, 2},
    {vk::ErrorAlong, "Abweichung l\xE4ngs", "", "m", 1, 2},
    {vk::ErrorCross, "Abweichung quer", "", "m", 1, 2},
}};

// What a kind without texts has: none, no decimals at the axis and one at the cursor.
inline constexpr TValueKindText kNoValueKindText{};

// The texts of Kind.
constexpr const TValueKindText& ValueKindText(TValueKind kind) {
    for (const TValueKindText& text : kValueKindTexts) {
        if (text.Kind == kind) return text;
    }
    return kNoValueKindText;
}

// Every kind a radio button offers has its caption.
constexpr bool EveryOfferedKindHasCaption() {
    for (TValueKind kind : kShownKinds) {
        if (ValueKindText(kind).Caption.empty()) return false;
    }
    for (TValueKind kind : kXAxisKinds) {
        if (ValueKindText(kind).Caption.empty()) return false;
    }
    for (TValueKind kind : kErrorKinds) {
        if (ValueKindText(kind).Caption.empty()) return false;
    }
    return !ValueKindText(vk::SingleColour).Caption.empty();
}
static_assert(EveryOfferedKindHasCaption());

// Whether a number (as the settings file holds it) is one of the kinds.
constexpr bool IsShownKind(std::int32_t value) {
    for (TValueKind kind : kShownKinds) {
        if (kind == value) return true;
    }
    return false;
}
constexpr bool IsXAxisKind(std::int32_t value) {
    for (TValueKind kind : kXAxisKinds) {
        if (kind == value) return true;
    }
    return false;
}

}  // namespace velomar
