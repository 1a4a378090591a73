#pragma once
// One navigation epoch of a UBX log as its messages give it, and what the
// receiver says across epochs (week, leap seconds, monitor state). The
// importer hands each message's payload to TUbxEpochReader and takes the
// position when an epoch closes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "track/gps.h"
#include "track/receiver_state.h"

namespace velomar {

struct TUbxSolution {
    bool Given = false;
    double Lat = 0, Lon = 0;  // degrees
    double Height = 0;        // m above the ellipsoid
    double HeightMsl = 0;     // m above sea level
    bool HasMsl = false;
    int FixType = 0;          // 0 none, 1 dead reckoning, 2 2D, 3 3D, 4 GNSS + DR, 5 time only
    bool FixOk = false;
    bool Differential = false;
    int CarrierSolution = 0;  // 0 none, 1 float, 2 fixed
    int SatsUsed = 0;
    double SpeedMs = -1;      // over ground; -1 when not given
    double HAcc = -1, VAcc = -1;  // m
};

struct TUbxEpoch {
    std::uint32_t ITow = 0;
    bool Open = false;
    std::size_t Offset = 0;  // where its first message began in the file
    TUbxSolution Pvt;        // NAV-PVT
    TUbxSolution PosLlh;     // NAV-POSLLH (+ NAV-SOL's fix and NAV-VELNED's speed)
    TUbxSolution Sol;        // NAV-SOL's ECEF position
    bool InvalidLlh = false;
    bool UtcValid = false;   // NAV-PVT or NAV-TIMEUTC
    int Year = 0, Month = 0, Day = 0, Hour = 0, Min = 0, Sec = 0;
    std::int32_t Nano = 0;
    std::int32_t FTowNs = 0;  // NAV-SOL's fraction of the iTOW
    int Week = -1;
    double HDOP = -1;
    TSpoofState Spoofing = TSpoofState::Unknown;
    std::vector<TSatellit> Satellites;
    bool SatellitesFromSat = false;  // NAV-SAT's list wins over NAV-SVINFO's
    // NAV-SIG's strongest C/N0 per satellite, by system and number.
    std::vector<TSatellit> Signals;
};

// What holds across epochs.
struct TUbxReceiver {
    int Week = -1;           // GPS week, from NAV-SOL or NAV-TIMEGPS
    int LeapSeconds = 0;     // GPS - UTC as the receiver reports it
    bool LeapKnown = false;
    TReceiverState Monitor;  // jamming, AGC, noise, antenna: the last MON-RF or MON-HW
    // Which of them the messages read so far gave (a reading of part of a
    // log learns which values it took from where it began).
    bool WeekRead = false;
    bool LeapRead = false;
    bool MonitorRead = false;
};

// The system a NAV-SAT / NAV-SIG gnssId stands for; None for IMES and unknown ids.
TGnssSystem SystemOfGnssId(int gnssId);
// The system of an svid of NAV-SVINFO (one number range per system).
TGnssSystem SystemOfSvinfoNumber(int svid);

// Whether a payload of Length bytes fits the layout of Message (class << 8 |
// id); true for messages this reading does not know.
bool UbxLayoutFits(std::uint16_t message, std::size_t length);
// "NAV-PVT", "MON-RF", ...; "UBX-02-15" for messages without a name here.
std::string UbxMessageName(std::uint16_t message);

class TUbxEpochReader {
public:
    // Whether Message (class << 8 | id) is one that carries an iTOW and belongs to an epoch.
    static bool IsNavigation(std::uint16_t message) { return (message >> 8) == 0x01; }
    static constexpr std::uint16_t kEndOfEpoch = 0x0161;  // NAV-EOE

    // Reads a NAV message into Epoch; false when its payload is too short for its layout.
    static bool ReadNavigation(std::uint16_t message, std::string_view payload, TUbxEpoch& epoch,
                               TUbxReceiver& receiver);
    // Reads a MON message into Receiver; false when too short for its layout.
    static bool ReadMonitor(std::uint16_t message, std::string_view payload, TUbxReceiver& receiver);
    // Whether the epoch's time is its UTC (else GPS week, time of week and leap seconds).
    static bool UsesUtc(const TUbxEpoch& epoch);
    // The position of a closed epoch; false when it gives none (no coordinates).
    static bool MakePosition(const TUbxEpoch& epoch, const TUbxReceiver& receiver, TGPSPos& pos,
                             TReceiverState& state);
};

}  // namespace velomar
