#pragma once
// How logs are read: as the GPS-only receivers of old wrote them, or as
// today's receivers write them. The settings hold the choice; the loading
// pipeline hands it to the importers.

namespace velomar {

struct TImportOptions {
    // On: NMEA position sentences of every talker with the field counts of
    // NMEA 4.x, satellites of every system, a GSA with a bad satellite number
    // reported as a faulty line, binary data between the lines passed over,
    // and GPSU track columns as the file's header declares them.
    // Off: $GP sentences of NMEA 2.x and GPSU in fixed columns only.
    bool ModernLogs = true;

    // Reading exactly as the GPS-only receivers of old wrote their logs.
    static constexpr TImportOptions Strict() { return TImportOptions{false}; }
};

}  // namespace velomar
