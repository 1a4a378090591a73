#pragma once
// The NMEA 0183 sentence types that the importer reads and the log check
// judges, each described once: its address type, the meaning of each field
// with the field's number, and which version of NMEA added which field to the
// layout the type came with (NMEA 2.x up to 4.11). A layout's field count
// follows from its fields.
//
// Field numbers count as a sentence splits at ",": 0 is the address
// ("GPGGA"), 1 the first field after it; field counts count the address too.
// A field stands for its number, a compile-time constant:
// fields_[nmea::TGga::Latitude] reads fields_[2]. The importer reads the
// fields by these names; the log check takes each type's field counts from
// kSentenceTypes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace velomar::nmea {

// The versions of NMEA 0183 that added fields to a type's layout, in order
// (in 4.11 the types here keep the layouts of 4.10).
enum class TVersion : std::uint8_t {
    First,  // the layout the type came with: NMEA 2.x for the types of 2.x
    V2_3,   // the mode indicators
    V4_10,  // the system and signal IDs, the navigation status
};
inline constexpr TVersion kLatestVersion = TVersion::V4_10;

// One field, or a run of fields of one meaning (the satellites of GSA).
struct TField {
    int Number = 0;  // of the run's first field
    std::string_view Meaning;
    TVersion Since = TVersion::First;
    int Count = 1;  // fields in the run

    constexpr int Last() const { return Number + Count - 1; }
    constexpr operator int() const { return Number; }
};

// Each type names every field of its latest layout once and lists them in
// Fields, by number from 1 on.

struct TGga {
    static constexpr std::string_view Type = "GGA";
    static constexpr std::string_view Name = "fix data";
    static constexpr TField Time{1, "UTC time of the fix, hhmmss.ss"};
    static constexpr TField Latitude{2, "latitude, ddmm.mmmm"};
    static constexpr TField NorthSouth{3, "N or S"};
    static constexpr TField Longitude{4, "longitude, dddmm.mmmm"};
    static constexpr TField EastWest{5, "E or W"};
    static constexpr TField Quality{6, "fix quality: 0 none, 1 GPS, 2 differential, 4 RTK fixed, 5 RTK float, ..."};
    static constexpr TField SatellitesInUse{7, "satellites used for the fix"};
    static constexpr TField Hdop{8, "horizontal dilution of precision"};
    static constexpr TField Altitude{9, "altitude above mean sea level"};
    static constexpr TField AltitudeUnit{10, "its unit, M"};
    static constexpr TField GeoidSeparation{11, "height of the geoid above the WGS84 ellipsoid"};
    static constexpr TField GeoidUnit{12, "its unit, M"};
    static constexpr TField DifferentialAge{13, "age of the differential corrections, seconds"};
    static constexpr TField DifferentialStation{14, "differential reference station"};
    static constexpr TField Fields[] = {Time, Latitude, NorthSouth, Longitude, EastWest, Quality, SatellitesInUse, Hdop,
                                        Altitude, AltitudeUnit, GeoidSeparation, GeoidUnit, DifferentialAge,
                                        DifferentialStation};
};

struct TRmc {
    static constexpr std::string_view Type = "RMC";
    static constexpr std::string_view Name = "recommended minimum data";
    static constexpr TField Time{1, "UTC time, hhmmss.ss"};
    static constexpr TField Status{2, "A valid, V warning"};
    static constexpr TField Latitude{3, "latitude, ddmm.mmmm"};
    static constexpr TField NorthSouth{4, "N or S"};
    static constexpr TField Longitude{5, "longitude, dddmm.mmmm"};
    static constexpr TField EastWest{6, "E or W"};
    static constexpr TField SpeedKnots{7, "speed over ground, knots"};
    static constexpr TField Course{8, "course over ground, degrees true"};
    static constexpr TField Date{9, "UTC date, ddmmyy"};
    static constexpr TField Variation{10, "magnetic variation, degrees"};
    static constexpr TField VariationEastWest{11, "E or W"};
    static constexpr TField Mode{12, "mode: A autonomous, D differential, E estimated, N not valid", TVersion::V2_3};
    static constexpr TField NavigationStatus{13, "navigation status: S safe, C caution, U unsafe, V not valid",
                                             TVersion::V4_10};
    static constexpr TField Fields[] = {Time, Status, Latitude, NorthSouth, Longitude, EastWest, SpeedKnots, Course,
                                        Date, Variation, VariationEastWest, Mode, NavigationStatus};
};

struct TVtg {
    static constexpr std::string_view Type = "VTG";
    static constexpr std::string_view Name = "course and speed over ground";
    static constexpr TField CourseTrue{1, "course, degrees true"};
    static constexpr TField CourseTrueUnit{2, "T"};
    static constexpr TField CourseMagnetic{3, "course, degrees magnetic"};
    static constexpr TField CourseMagneticUnit{4, "M"};
    static constexpr TField SpeedKnots{5, "speed, knots"};
    static constexpr TField SpeedKnotsUnit{6, "N"};
    static constexpr TField SpeedKmh{7, "speed, km/h"};
    static constexpr TField SpeedKmhUnit{8, "K"};
    static constexpr TField Mode{9, "mode: A autonomous, D differential, E estimated, N not valid", TVersion::V2_3};
    static constexpr TField Fields[] = {CourseTrue, CourseTrueUnit, CourseMagnetic, CourseMagneticUnit, SpeedKnots,
                                        SpeedKnotsUnit, SpeedKmh, SpeedKmhUnit, Mode};
};

struct TGsa {
    static constexpr std::string_view Type = "GSA";
    static constexpr std::string_view Name = "dilution of precision and satellites used";
    static constexpr TField Selection{1, "M manual, A automatic choice of 2D or 3D"};
    static constexpr TField FixType{2, "1 no fix, 2 2D, 3 3D"};
    static constexpr TField Satellites{3, "the satellites used for the fix, a number a field, then empty fields",
                                       TVersion::First, 12};
    static constexpr TField Pdop{15, "position dilution of precision"};
    static constexpr TField Hdop{16, "horizontal dilution of precision"};
    static constexpr TField Vdop{17, "vertical dilution of precision"};
    static constexpr TField SystemId{18, "system ID: 1 GPS, 2 GLONASS, 3 Galileo, 4 BeiDou, 5 QZSS, 6 NavIC",
                                     TVersion::V4_10};
    static constexpr TField Fields[] = {Selection, FixType, Satellites, Pdop, Hdop, Vdop, SystemId};
};

// A GSV message: three header fields, then up to four blocks of one satellite
// each, then (NMEA 4.10) the signal ID.
struct TGsv {
    static constexpr std::string_view Type = "GSV";
    static constexpr std::string_view Name = "satellites in view";
    static constexpr TField Messages{1, "messages of the group"};
    static constexpr TField Message{2, "this message's number, from 1"};
    static constexpr TField InView{3, "satellites in view, in the whole group"};
    static constexpr TField Fields[] = {Messages, Message, InView};

    // A block's fields, counted from its first.
    static constexpr TField Satellite{0, "satellite number"};
    static constexpr TField Elevation{1, "elevation, degrees"};
    static constexpr TField Azimuth{2, "azimuth, degrees true"};
    static constexpr TField Snr{3, "signal to noise ratio, dB-Hz; empty when not tracked"};
    static constexpr TField Block[] = {Satellite, Elevation, Azimuth, Snr};

    static constexpr int FirstBlock = 4;  // the first block's first field
    static constexpr int BlockFields = static_cast<int>(std::size(Block));
    static constexpr int MostBlocks = 4;
    static constexpr int LastBlock = FirstBlock + (MostBlocks - 1) * BlockFields;  // its first field

    // The fields after the last block, counted from the first of them.
    static constexpr TField SignalId{0, "signal ID of the system", TVersion::V4_10};
    static constexpr TField AfterBlocks[] = {SignalId};
    static constexpr int AfterBlockFields = static_cast<int>(std::size(AfterBlocks));
};

struct TGll {
    static constexpr std::string_view Type = "GLL";
    static constexpr std::string_view Name = "geographic position";
    static constexpr TField Latitude{1, "latitude, ddmm.mmmm"};
    static constexpr TField NorthSouth{2, "N or S"};
    static constexpr TField Longitude{3, "longitude, dddmm.mmmm"};
    static constexpr TField EastWest{4, "E or W"};
    static constexpr TField Time{5, "UTC time, hhmmss.ss"};
    static constexpr TField Status{6, "A valid, V not valid"};
    static constexpr TField Mode{7, "mode: A autonomous, D differential, E estimated, N not valid", TVersion::V2_3};
    static constexpr TField Fields[] = {Latitude, NorthSouth, Longitude, EastWest, Time, Status, Mode};
};

struct TGns {
    static constexpr std::string_view Type = "GNS";
    static constexpr std::string_view Name = "fix data of several systems";
    static constexpr TField Time{1, "UTC time of the fix, hhmmss.ss"};
    static constexpr TField Latitude{2, "latitude, ddmm.mmmm"};
    static constexpr TField NorthSouth{3, "N or S"};
    static constexpr TField Longitude{4, "longitude, dddmm.mmmm"};
    static constexpr TField EastWest{5, "E or W"};
    static constexpr TField Mode{6, "mode, one letter a system: N no fix, A autonomous, D differential, ..."};
    static constexpr TField SatellitesInUse{7, "satellites used for the fix"};
    static constexpr TField Hdop{8, "horizontal dilution of precision"};
    static constexpr TField Altitude{9, "altitude above mean sea level, metres"};
    static constexpr TField GeoidSeparation{10, "height of the geoid above the WGS84 ellipsoid, metres"};
    static constexpr TField DifferentialAge{11, "age of the differential corrections, seconds"};
    static constexpr TField DifferentialStation{12, "differential reference station"};
    static constexpr TField NavigationStatus{13, "navigation status: S safe, C caution, U unsafe, V not valid",
                                             TVersion::V4_10};
    static constexpr TField Fields[] = {Time, Latitude, NorthSouth, Longitude, EastWest, Mode, SatellitesInUse, Hdop,
                                        Altitude, GeoidSeparation, DifferentialAge, DifferentialStation,
                                        NavigationStatus};
};

struct TZda {
    static constexpr std::string_view Type = "ZDA";
    static constexpr std::string_view Name = "time and date";
    static constexpr TField Time{1, "UTC time, hhmmss.ss"};
    static constexpr TField Day{2, "day, 01 to 31"};
    static constexpr TField Month{3, "month, 01 to 12"};
    static constexpr TField Year{4, "year, four digits"};
    static constexpr TField ZoneHours{5, "local zone, hours from UTC"};
    static constexpr TField ZoneMinutes{6, "local zone, minutes"};
    static constexpr TField Fields[] = {Time, Day, Month, Year, ZoneHours, ZoneMinutes};
};

struct TGst {
    static constexpr std::string_view Type = "GST";
    static constexpr std::string_view Name = "pseudorange error statistics";
    static constexpr TField Time{1, "UTC time, hhmmss.ss"};
    static constexpr TField RangeRms{2, "RMS of the pseudorange residuals"};
    static constexpr TField MajorDeviation{3, "standard deviation of the error ellipse's semi-major axis, metres"};
    static constexpr TField MinorDeviation{4, "standard deviation of its semi-minor axis, metres"};
    static constexpr TField MajorOrientation{5, "orientation of the semi-major axis, degrees true"};
    static constexpr TField LatitudeDeviation{6, "standard deviation of the latitude error, metres"};
    static constexpr TField LongitudeDeviation{7, "standard deviation of the longitude error, metres"};
    static constexpr TField AltitudeDeviation{8, "standard deviation of the altitude error, metres"};
    static constexpr TField Fields[] = {Time, RangeRms, MajorDeviation, MinorDeviation, MajorOrientation,
                                        LatitudeDeviation, LongitudeDeviation, AltitudeDeviation};
};

struct TGbs {
    static constexpr std::string_view Type = "GBS";
    static constexpr std::string_view Name = "satellite fault detection";
    static constexpr TField Time{1, "UTC time, hhmmss.ss"};
    static constexpr TField LatitudeError{2, "expected error in latitude, metres"};
    static constexpr TField LongitudeError{3, "expected error in longitude, metres"};
    static constexpr TField AltitudeError{4, "expected error in altitude, metres"};
    static constexpr TField FailedSatellite{5, "number of the most likely failed satellite"};
    static constexpr TField MissedProbability{6, "probability of missed detection of that satellite"};
    static constexpr TField Bias{7, "estimate of its bias, metres"};
    static constexpr TField BiasDeviation{8, "standard deviation of that estimate"};
    static constexpr TField SystemId{9, "system ID of the failed satellite", TVersion::V4_10};
    static constexpr TField SignalId{10, "signal ID of the failed satellite", TVersion::V4_10};
    static constexpr TField Fields[] = {Time, LatitudeError, LongitudeError, AltitudeError, FailedSatellite,
                                        MissedProbability, Bias, BiasDeviation, SystemId, SignalId};
};

struct TDtm {
    static constexpr std::string_view Type = "DTM";
    static constexpr std::string_view Name = "datum reference";
    static constexpr TField LocalDatum{1, "local datum: W84, W72, S85, P90, 999 user-defined"};
    static constexpr TField LocalSubdivision{2, "local datum subdivision"};
    static constexpr TField LatitudeOffset{3, "latitude offset, minutes"};
    static constexpr TField NorthSouth{4, "N or S"};
    static constexpr TField LongitudeOffset{5, "longitude offset, minutes"};
    static constexpr TField EastWest{6, "E or W"};
    static constexpr TField AltitudeOffset{7, "altitude offset, metres"};
    static constexpr TField ReferenceDatum{8, "reference datum"};
    static constexpr TField Fields[] = {LocalDatum, LocalSubdivision, LatitudeOffset, NorthSouth, LongitudeOffset,
                                        EastWest, AltitudeOffset, ReferenceDatum};
};

struct THdt {
    static constexpr std::string_view Type = "HDT";
    static constexpr std::string_view Name = "heading";
    static constexpr TField Heading{1, "heading, degrees true"};
    static constexpr TField HeadingUnit{2, "T"};
    static constexpr TField Fields[] = {Heading, HeadingUnit};
};

struct TTxt {
    static constexpr std::string_view Type = "TXT";
    static constexpr std::string_view Name = "text";
    static constexpr TField Messages{1, "messages of the text"};
    static constexpr TField Message{2, "this message's number, from 1"};
    static constexpr TField Identifier{3, "text identifier: 00 error, 01 warning, 02 notice, 07 user"};
    static constexpr TField Text{4, "the text"};
    static constexpr TField Fields[] = {Messages, Message, Identifier, Text};
};

struct TRmb {
    static constexpr std::string_view Type = "RMB";
    static constexpr std::string_view Name = "navigation to a waypoint";
    static constexpr TField Status{1, "A valid, V warning"};
    static constexpr TField CrossTrackError{2, "cross-track error, nautical miles"};
    static constexpr TField SteerTo{3, "direction to steer, L or R"};
    static constexpr TField Origin{4, "origin waypoint"};
    static constexpr TField Destination{5, "destination waypoint"};
    static constexpr TField DestinationLatitude{6, "destination latitude, ddmm.mmmm"};
    static constexpr TField NorthSouth{7, "N or S"};
    static constexpr TField DestinationLongitude{8, "destination longitude, dddmm.mmmm"};
    static constexpr TField EastWest{9, "E or W"};
    static constexpr TField Range{10, "range to the destination, nautical miles"};
    static constexpr TField Bearing{11, "bearing to the destination, degrees true"};
    static constexpr TField ClosingSpeed{12, "closing speed towards the destination, knots"};
    static constexpr TField Arrival{13, "A arrived, V not arrived"};
    static constexpr TField Mode{14, "mode: A autonomous, D differential, E estimated, N not valid", TVersion::V2_3};
    static constexpr TField Fields[] = {Status, CrossTrackError, SteerTo, Origin, Destination, DestinationLatitude,
                                        NorthSouth, DestinationLongitude, EastWest, Range, Bearing, ClosingSpeed,
                                        Arrival, Mode};
};

struct TBod {
    static constexpr std::string_view Type = "BOD";
    static constexpr std::string_view Name = "bearing from origin to destination";
    static constexpr TField BearingTrue{1, "bearing, degrees true"};
    static constexpr TField BearingTrueUnit{2, "T"};
    static constexpr TField BearingMagnetic{3, "bearing, degrees magnetic"};
    static constexpr TField BearingMagneticUnit{4, "M"};
    static constexpr TField Destination{5, "destination waypoint"};
    static constexpr TField Origin{6, "origin waypoint"};
    static constexpr TField Fields[] = {BearingTrue, BearingTrueUnit, BearingMagnetic, BearingMagneticUnit, Destination,
                                        Origin};
};

// The fields of the layout of Version of a type without satellite blocks
// (every type but GSV): the address, the fields the type came with and those
// added up to Version.
template <class Type>
consteval int FieldsIn(TVersion version) {
    int fields = 1;
    for (const TField& field : Type::Fields) {
        if (field.Since <= version && field.Last() + 1 > fields) fields = field.Last() + 1;
    }
    return fields;
}

// A type as the table lists it.
struct TSentenceType {
    std::string_view Type;  // "GGA"
    std::string_view Name;
    std::span<const TField> Fields;  // GSV: its header
    // The layout the type came with (GSV: without satellites) and the latest
    // (GSV: four satellites and the signal ID).
    int FewestFields = 0;
    int MostFields = 0;
    // GSV only: the blocks of its satellites (see TGsv).
    std::span<const TField> Block;
    int FirstBlock = 0;
    int MostBlocks = 0;
    std::span<const TField> AfterBlocks;
};

template <class Type>
consteval TSentenceType Describe() {
    TSentenceType d;
    d.Type = Type::Type;
    d.Name = Type::Name;
    d.Fields = Type::Fields;
    if constexpr (requires { Type::Block; }) {
        d.Block = Type::Block;
        d.FirstBlock = Type::FirstBlock;
        d.MostBlocks = Type::MostBlocks;
        d.AfterBlocks = Type::AfterBlocks;
        d.FewestFields = Type::FirstBlock;
        d.MostFields = Type::FirstBlock + Type::MostBlocks * Type::BlockFields + Type::AfterBlockFields;
    } else {
        d.FewestFields = FieldsIn<Type>(TVersion::First);
        d.MostFields = FieldsIn<Type>(kLatestVersion);
    }
    return d;
}

// Every type, the most common first (a type is looked up by going through them).
inline constexpr TSentenceType kSentenceTypes[] = {
    Describe<TGga>(), Describe<TGsv>(), Describe<TGsa>(), Describe<TRmc>(), Describe<TVtg>(),
    Describe<TGll>(), Describe<TGns>(), Describe<TZda>(), Describe<TGst>(), Describe<TGbs>(),
    Describe<TDtm>(), Describe<TTxt>(), Describe<THdt>(), Describe<TRmb>(), Describe<TBod>(),
};

// The most fields of any type's layout.
inline constexpr int kMostFields = [] {
    int most = 0;
    for (const TSentenceType& type : kSentenceTypes) most = type.MostFields > most ? type.MostFields : most;
    return most;
}();

// An address type of three characters packed into one number (0 for any other length).
constexpr std::uint32_t PackType(std::string_view type) {
    if (type.size() != 3) return 0;
    return static_cast<std::uint32_t>(static_cast<unsigned char>(type[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(type[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(type[2])) << 16;
}

inline constexpr auto kPackedTypes = [] {
    std::array<std::uint32_t, std::size(kSentenceTypes)> packed{};
    for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = PackType(kSentenceTypes[i].Type);
    return packed;
}();

// Field Number of Sentence as split at "," (0 the address), without splitting
// the rest; empty when the sentence has fewer fields.
constexpr std::string_view FieldOf(std::string_view sentence, int number) {
    std::size_t from = 0;
    for (int k = 0; k < number; ++k) {
        const std::size_t comma = sentence.find(',', from);
        if (comma == std::string_view::npos) return {};
        from = comma + 1;
    }
    const std::size_t end = sentence.find(',', from);
    return sentence.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
}

// The table's entry of an address type ("GGA"); null for a type it lacks.
inline const TSentenceType* FindSentenceType(std::string_view type) {
    const std::uint32_t key = PackType(type);
    if (key == 0) return nullptr;
    for (std::size_t i = 0; i < kPackedTypes.size(); ++i) {
        if (kPackedTypes[i] == key) return &kSentenceTypes[i];
    }
    return nullptr;
}

}  // namespace velomar::nmea
