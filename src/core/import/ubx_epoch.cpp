/*
 * Turns the payloads of UBX messages into positions of the track. ReadNavigation gathers the
 * messages of one epoch, ReadMonitor keeps the state of the receiver's hardware, and MakePosition
 * then picks the best solution gathered and joins both. What outlives an epoch (week, leap
 * seconds, monitor values) is held in the receiver's record, so a later epoch without them can
 * still be dated. The helpers that read numbers check no bounds; each message's length is
 * therefore tested before its first field is read.
 */
#include "import/ubx_epoch.h"

#include <algorithm>
#include <cmath>

#include "platform/date_time.h"

namespace velomar {
namespace {

std::uint32_t U1(std::string_view p, std::size_t at) { return static_cast<std::uint8_t>(p[at]); }
std::int32_t I1(std::string_view p, std::size_t at) { return static_cast<std::int8_t>(p[at]); }
// UBX numbers have their low byte first: the bytes 34 12 (hex) give 0x1234. Putting them together
// by shifts works at any offset and on any byte order of the machine.
std::uint32_t U2(std::string_view p, std::size_t at) { return U1(p, at) | (U1(p, at + 1) << 8); }
// The cast brings the sign back: FF FF is 65535 from U2 and -1 here.
std::int32_t I2(std::string_view p, std::size_t at) { return static_cast<std::int16_t>(U2(p, at)); }
std::uint32_t U4(std::string_view p, std::size_t at) { return U2(p, at) | (U2(p, at + 2) << 16); }
std::int32_t I4(std::string_view p, std::size_t at) { return static_cast<std::int32_t>(U4(p, at)); }

constexpr double kPi = 3.14159265358979323846;

// WGS 84 coordinates of an ECEF point (m): latitude and longitude in degrees,
// height above the ellipsoid in m.
void EcefToGeodetic(double x, double y, double z, double& lat, double& lon, double& height) {
    constexpr double a = 6378137.0;
    constexpr double f = 1 / 298.257223563;
    constexpr double e2 = f * (2 - f);
    const double p = std::hypot(x, y);
    // The first guess is exact for a point on the ellipsoid itself; the height makes the rounds
    // below necessary.
    double phi = std::atan2(z, p * (1 - e2));
    double h = 0;
    // Height and latitude depend on each other, so each round takes the height from the last
    // latitude and a better latitude from that height. The fixed number of rounds needs no test
    // for an end.
    for (int i = 0; i < 10; ++i) {
        const double s = std::sin(phi);
        const double n = a / std::sqrt(1 - e2 * s * s);
        h = p / std::cos(phi) - n;
        phi = std::atan2(z, p * (1 - e2 * n / (n + h)));
    }
    lat = phi * 180 / kPi;
    lon = std::atan2(y, x) * 180 / kPi;
    height = h;
}

// The fix of NAV-PVT / NAV-SOL as the track's quality: 0 none, 1 GNSS, 2
// differential, 4 RTK fixed, 5 RTK float, 6 dead reckoning.
double QualityOf(const TUbxSolution& fix, bool invalidLlh) {
    // A position marked invalid or a fix not marked good is quality 0, whatever the fix type says.
    if (invalidLlh || !fix.FixOk) return 0;
    switch (fix.FixType) {
    case 1: return 6;
    case 2: case 3: case 4:
        // The carrier solution is asked before the differential flag, since an RTK fix may carry
        // both and would otherwise come out as 2.
        if (fix.CarrierSolution == 2) return 4;
        if (fix.CarrierSolution == 1) return 5;
        return fix.Differential ? 2 : 1;
    default: return 0;
    }
}

// Date (days of the date-time scale) and time (day fraction) of Seconds after
// midnight of Day; Seconds may run over or under the day.
void SetDateTime(double day, double seconds, TGPSPos& pos) {
    // Rounding down also handles times before midnight: -18 seconds give -1 day and 86382 seconds,
    // 23:59:42 of the day before.
    const double days = std::floor(seconds / SecsPerDay);
    // A day of 0 means no date is known and stays 0, so the shift by whole days is lost on purpose
    // and only the time is kept.
    pos.Date = day > 0 ? day + days : 0;
    pos.Time = (seconds - days * SecsPerDay) / SecsPerDay;
}

TAntennaState AntennaOf(std::uint32_t status, std::uint32_t power) {
    // An antenna without power is off, whatever its status byte says.
    if (power == 0) return TAntennaState::Off;
    switch (status) {
    case 2: return TAntennaState::Ok;
    case 3: return TAntennaState::Short;
    case 4: return TAntennaState::Open;
    default: return TAntennaState::Unknown;
    }
}

// The worse of two antenna states (a short or an open antenna outweighs an
// other block's good one).
TAntennaState Worse(TAntennaState a, TAntennaState b) {
    // Unknown ranks lowest, so the first block with a known state replaces the Unknown that
    // ReadMonitor starts from.
    auto rank = [](TAntennaState s) {
        switch (s) {
        case TAntennaState::Short: return 4;
        case TAntennaState::Open: return 3;
        case TAntennaState::Off: return 2;
        case TAntennaState::Ok: return 1;
        default: return 0;
        }
    };
    return rank(a) >= rank(b) ? a : b;
}

TSatellit Satellite(TGnssSystem system, int number, int cno, int elevation, int azimuth, bool used) {
    TSatellit sat;
    sat.System = system;
    sat.PRN = number;
    // A satellite the receiver does not track has no C/N0: as an empty NMEA field.
    sat.SNR = cno > 0 ? cno : -1;
    sat.Elevation = elevation;
    sat.Azimuth = azimuth;
    sat.InUse = used;
    return sat;
}

// NAV-PVT and NAV-SOL share the meaning of these two flag bits; what only NAV-PVT has is read by
// its own case.
void ReadSolutionFix(std::uint32_t fixType, std::uint32_t flags, TUbxSolution& s) {
    s.FixType = static_cast<int>(fixType);
    s.FixOk = (flags & 1u) != 0;
    s.Differential = (flags & 2u) != 0;
}

}  // namespace

// Tells from the length alone whether a payload can be the message it claims to be. The count of
// blocks written inside is not compared here; the readers do that. Messages not listed pass.
bool UbxLayoutFits(std::uint16_t message, std::size_t length) {
    const auto repeated = [length](std::size_t head, std::size_t block) {
        // The first test keeps the unsigned subtraction from wrapping round. NAV-SAT with 20
        // satellites has 248 bytes: 248 - 8 = 240, a multiple of 12.
        return length >= head && (length - head) % block == 0;
    };
    // The message number holds the class in its high byte and the ID in its low byte.
    switch (message) {
    case 0x0107: return length == 92 || length == 84;
    case 0x0102: return length == 28;
    case 0x0103: return length == 16;
    case 0x0104: return length == 18;
    case 0x0106: return length == 52;
    case 0x0112: return length == 36;
    case 0x0120: return length == 16;
    case 0x0121: return length == 20;
    case 0x0126: return length == 24;
    case 0x0161: return length == 4;
    case 0x0130: case 0x0135: return repeated(8, 12);
    case 0x0143: return repeated(8, 16);
    case 0x0A38: return repeated(4, 24);
    case 0x0A09: return length == 60 || length == 68;
    default: return true;
    }
}

std::string UbxMessageName(std::uint16_t message) {
    static constexpr struct {
        std::uint16_t Message;
        const char* Name;
    } kNames[] = {{0x0101, "NAV-POSECEF"}, {0x0102, "NAV-POSLLH"}, {0x0103, "NAV-STATUS"}, {0x0104, "NAV-DOP"},
                  {0x0106, "NAV-SOL"},     {0x0107, "NAV-PVT"},    {0x0111, "NAV-VELECEF"}, {0x0112, "NAV-VELNED"},
                  {0x0120, "NAV-TIMEGPS"}, {0x0121, "NAV-TIMEUTC"}, {0x0122, "NAV-CLOCK"},  {0x0126, "NAV-TIMELS"},
                  {0x0130, "NAV-SVINFO"},  {0x0135, "NAV-SAT"},    {0x0143, "NAV-SIG"},     {0x0161, "NAV-EOE"},
                  {0x0210, "RXM-RAW"},     {0x0211, "RXM-SFRB"},   {0x0213, "RXM-SFRBX"},   {0x0215, "RXM-RAWX"},
                  {0x0A09, "MON-HW"},      {0x0A38, "MON-RF"},     {0x0A04, "MON-VER"}};
    for (const auto& n : kNames) {
        if (n.Message == message) return n.Name;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The zeros are places for the digits, overwritten by position: 0x0D03 becomes "UBX-0D-03".
    std::string name = "UBX-00-00";
    name[4] = kHex[(message >> 12) & 15];
    name[5] = kHex[(message >> 8) & 15];
    name[7] = kHex[(message >> 4) & 15];
    name[8] = kHex[message & 15];
    return name;
}

TGnssSystem SystemOfGnssId(int gnssId) {
    switch (gnssId) {
    case 0: return TGnssSystem::GPS;
    case 1: return TGnssSystem::SBAS;
    case 2: return TGnssSystem::Galileo;
    case 3: return TGnssSystem::BeiDou;
    case 5: return TGnssSystem::QZSS;
    case 6: return TGnssSystem::GLONASS;
    case 7: return TGnssSystem::NavIC;
    default: return TGnssSystem::None;
    }
}

// NAV-SVINFO has one number range for all systems in place of a system ID. A number outside the
// known ranges counts as GPS here, while SystemOfGnssId answers None for an unknown ID.
TGnssSystem SystemOfSvinfoNumber(int svid) {
    if (svid >= 1 && svid <= 32) return TGnssSystem::GPS;
    if (svid >= 120 && svid <= 158) return TGnssSystem::SBAS;
    if ((svid >= 65 && svid <= 96) || svid == 255) return TGnssSystem::GLONASS;
    if (svid >= 193 && svid <= 202) return TGnssSystem::QZSS;
    if ((svid >= 159 && svid <= 163) || (svid >= 33 && svid <= 64)) return TGnssSystem::BeiDou;
    if (svid >= 211 && svid <= 246) return TGnssSystem::Galileo;
    return TGnssSystem::GPS;
}

// Only the low byte is looked at, so the caller must pass messages of class 01 alone: 0x0A04 would
// be read as NAV-DOP. False means the payload is too short; an ID not handled here answers true
// and changes nothing.
bool TUbxEpochReader::ReadNavigation(std::uint16_t message, std::string_view p, TUbxEpoch& e, TUbxReceiver& r) {
    switch (message & 0xFF) {
    case 0x07: {  // NAV-PVT (84 bytes in the first protocol versions, 92 later)
        if (p.size() < 84) return false;
        TUbxSolution& s = e.Pvt;
        s.Given = true;
        const std::uint32_t valid = U1(p, 11);
        // Bit 0 vouches for the date and bit 1 for the time; one without the other is not used.
        if ((valid & 3u) == 3u) {
            e.UtcValid = true;
            e.Year = static_cast<int>(U2(p, 4));
            e.Month = static_cast<int>(U1(p, 6));
            e.Day = static_cast<int>(U1(p, 7));
            e.Hour = static_cast<int>(U1(p, 8));
            e.Min = static_cast<int>(U1(p, 9));
            e.Sec = static_cast<int>(U1(p, 10));
            // Signed: a negative value puts the moment before the full second given above.
            e.Nano = I4(p, 16);
        }
        const std::uint32_t flags = U1(p, 21);
        ReadSolutionFix(U1(p, 20), flags, s);
        // Flags of 0x83 give 2 here, with the fix good and differential; QualityOf makes 4 of that
        // for a 3D fix.
        s.CarrierSolution = static_cast<int>((flags >> 6) & 3u);
        s.SatsUsed = static_cast<int>(U1(p, 23));
        // The receiver sends whole numbers of 1e-7 degrees: 520000000 is 52 degrees. Heights and
        // accuracies come in mm, the speed in mm/s.
        s.Lon = I4(p, 24) * 1e-7;
        s.Lat = I4(p, 28) * 1e-7;
        s.Height = I4(p, 32) * 1e-3;
        s.HeightMsl = I4(p, 36) * 1e-3;
        s.HasMsl = true;
        s.HAcc = U4(p, 40) * 1e-3;
        s.VAcc = U4(p, 44) * 1e-3;
        s.SpeedMs = I4(p, 60) * 1e-3;
        if (p.size() >= 92) e.InvalidLlh = (U1(p, 78) & 1u) != 0;
        return true;
    }
    case 0x02: {  // NAV-POSLLH
        if (p.size() < 28) return false;
        TUbxSolution& s = e.PosLlh;
        s.Given = true;
        s.Lon = I4(p, 4) * 1e-7;
        s.Lat = I4(p, 8) * 1e-7;
        s.Height = I4(p, 12) * 1e-3;
        s.HeightMsl = I4(p, 16) * 1e-3;
        s.HasMsl = true;
        s.HAcc = U4(p, 20) * 1e-3;
        s.VAcc = U4(p, 24) * 1e-3;
        return true;
    }
    case 0x06: {  // NAV-SOL
        if (p.size() < 52) return false;
        TUbxSolution& s = e.Sol;
        const std::uint32_t flags = U1(p, 11);
        // Read even when no position follows, because MakePosition lends the fix and the satellite
        // count to a NAV-POSLLH position.
        ReadSolutionFix(U1(p, 10), flags, s);
        s.SatsUsed = static_cast<int>(U1(p, 47));
        e.FTowNs = I4(p, 4);
        if ((flags & 4u) != 0) {
            // Kept twice: the epoch's own week goes first, and the receiver's dates later epochs
            // that bring none.
            r.Week = e.Week = I2(p, 8);
            r.WeekRead = true;
        }
        const double x = I4(p, 12) * 0.01, y = I4(p, 16) * 0.01, z = I4(p, 20) * 0.01;
        // All three at zero is the centre of the earth, which stands for no position.
        if (x != 0 || y != 0 || z != 0) {
            s.Given = true;
            EcefToGeodetic(x, y, z, s.Lat, s.Lon, s.Height);
            const double lat = s.Lat * kPi / 180, lon = s.Lon * kPi / 180;
            const double vx = I4(p, 28) * 0.01, vy = I4(p, 32) * 0.01, vz = I4(p, 36) * 0.01;
            // The velocity is given along the earth-fixed axes. It is turned into east and north
            // at the place just found; the vertical part is left out, which leaves the speed over
            // ground.
            const double east = -std::sin(lon) * vx + std::cos(lon) * vy;
            const double north = -std::sin(lat) * std::cos(lon) * vx - std::sin(lat) * std::sin(lon) * vy +
                                 std::cos(lat) * vz;
            s.SpeedMs = std::hypot(east, north);
        }
        return true;
    }
    case 0x12:  // NAV-VELNED
        if (p.size() < 36) return false;
        // Stored with the NAV-POSLLH solution without marking it as given, so a speed alone never
        // counts as a position. MakePosition also uses it for a NAV-SOL position.
        e.PosLlh.SpeedMs = U4(p, 20) * 0.01;
        return true;
    case 0x21:  // NAV-TIMEUTC
        if (p.size() < 20) return false;
        // A NAV-PVT already read keeps its date and time; one that comes later writes over these
        // when its own are valid.
        if ((U1(p, 19) & 4u) != 0 && !e.Pvt.Given) {
            e.UtcValid = true;
            e.Nano = I4(p, 8);
            e.Year = static_cast<int>(U2(p, 12));
            e.Month = static_cast<int>(U1(p, 14));
            e.Day = static_cast<int>(U1(p, 15));
            e.Hour = static_cast<int>(U1(p, 16));
            e.Min = static_cast<int>(U1(p, 17));
            e.Sec = static_cast<int>(U1(p, 18));
        }
        return true;
    case 0x04:  // NAV-DOP
        if (p.size() < 18) return false;
        e.HDOP = U2(p, 12) * 0.01;
        return true;
    case 0x20: {  // NAV-TIMEGPS
        if (p.size() < 16) return false;
        const std::uint32_t valid = U1(p, 11);
        if ((valid & 2u) != 0) {
            r.Week = e.Week = I2(p, 8);
            r.WeekRead = true;
        }
        // A leap second count not yet confirmed is the firmware's own: still
        // the receiver's best word until it confirms one.
        if ((valid & 4u) != 0 || !r.LeapKnown) {
            r.LeapSeconds = I1(p, 10);
            // Once a count is confirmed, only another confirmed one gets in here, so this does not
            // fall back to false.
            r.LeapKnown = (valid & 4u) != 0;
            r.LeapRead = true;
        }
        return true;
    }
    case 0x26:  // NAV-TIMELS
        if (p.size() < 24) return false;
        if ((U1(p, 23) & 1u) != 0) {
            r.LeapSeconds = I1(p, 9);
            r.LeapKnown = true;
            r.LeapRead = true;
        }
        return true;
    case 0x03:  // NAV-STATUS
        if (p.size() < 16) return false;
        // Two bits, thus 0 to 3; the values of TSpoofState have to follow the receiver's
        // numbering.
        e.Spoofing = static_cast<TSpoofState>((U1(p, 7) >> 3) & 3u);
        return true;
    case 0x35: {  // NAV-SAT
        if (p.size() < 8) return false;
        const std::size_t count = U1(p, 5);
        // The count is one byte, so the sum stays small and cannot overflow. Testing before the
        // list is cleared leaves an earlier list whole when the payload is too short.
        if (p.size() < 8 + 12 * count) return false;
        e.Satellites.clear();
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t o = 8 + 12 * k;
            e.Satellites.push_back(Satellite(SystemOfGnssId(static_cast<int>(U1(p, o))), static_cast<int>(U1(p, o + 1)),
                                             static_cast<int>(U1(p, o + 2)), I1(p, o + 3), I2(p, o + 4),
                                             (U4(p, o + 8) & 8u) != 0));
        }
        e.SatellitesFromSat = true;
        return true;
    }
    case 0x30: {  // NAV-SVINFO
        if (p.size() < 8) return false;
        const std::size_t count = U1(p, 4);
        if (p.size() < 8 + 12 * count) return false;
        // NAV-SAT wins in either order: read first, it stops this message here; read later, it
        // clears the list made below.
        if (e.SatellitesFromSat) return true;
        e.Satellites.clear();
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t o = 8 + 12 * k;
            const int svid = static_cast<int>(U1(p, o + 1));
            e.Satellites.push_back(Satellite(SystemOfSvinfoNumber(svid), svid, static_cast<int>(U1(p, o + 4)),
                                             I1(p, o + 5), I2(p, o + 6), (U1(p, o + 2) & 1u) != 0));
        }
        return true;
    }
    case 0x43: {  // NAV-SIG: each signal's C/N0; the strongest of a satellite counts
        if (p.size() < 8) return false;
        const std::size_t count = U1(p, 5);
        if (p.size() < 8 + 16 * count) return false;
        e.Signals.clear();
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t o = 8 + 16 * k;
            const TGnssSystem system = SystemOfGnssId(static_cast<int>(U1(p, o)));
            const int number = static_cast<int>(U1(p, o + 1));
            const int cno = static_cast<int>(U1(p, o + 6));
            // The number alone is not enough, as several systems use the same ones.
            auto same = [&](const TSatellit& s) { return s.System == system && s.PRN == number; };
            auto it = std::find_if(e.Signals.begin(), e.Signals.end(), same);
            // A satellite with signals of 38 and 45 dB-Hz ends up as one entry with 45. Elevation,
            // azimuth and use are not in this message and stay 0 and false in this separate list.
            if (it == e.Signals.end()) {
                e.Signals.push_back(Satellite(system, number, cno, 0, 0, false));
            } else if (cno > it->SNR) {
                it->SNR = cno;
            }
        }
        return true;
    }
    default: return true;
    }
}

// What is read here stays in the receiver's record and goes into each position made from it until
// another monitor message replaces it.
bool TUbxEpochReader::ReadMonitor(std::uint16_t message, std::string_view p, TUbxReceiver& r) {
    TReceiverState& m = r.Monitor;
    if (message == 0x0A38) {  // MON-RF: one record per RF block
        if (p.size() < 4) return false;
        const std::size_t blocks = U1(p, 1);
        if (blocks == 0 || p.size() < 4 + 24 * blocks) return false;
        r.MonitorRead = true;
        // Both start afresh for each message, since they are gathered over its blocks; otherwise
        // an old high value would never come down. The highest jamming value and the worst antenna
        // count.
        m.JammingIndicator = kAbsent;
        m.Antenna = TAntennaState::Unknown;
        for (std::size_t k = 0; k < blocks; ++k) {
            const std::size_t o = 4 + 24 * k;
            const double jam = U1(p, o + 16);
            if (IsAbsent(m.JammingIndicator) || jam > m.JammingIndicator) m.JammingIndicator = jam;
            m.Antenna = Worse(m.Antenna, AntennaOf(U1(p, o + 2), U1(p, o + 3)));
            if (k == 0) {
                // The AGC and noise of the first block (L1).
                m.Agc = U2(p, o + 14) * 100.0 / 8191.0;
                m.Noise = U2(p, o + 12);
            }
        }
        return true;
    }
    if (message == 0x0A09) {  // MON-HW
        if (p.size() < 60) return false;
        r.MonitorRead = true;
        m.Noise = U2(p, 16);
        // The count is scaled to percent of 8191: 4096 gives about 50.
        m.Agc = U2(p, 18) * 100.0 / 8191.0;
        m.Antenna = AntennaOf(U1(p, 20), U1(p, 21));
        m.JammingIndicator = U1(p, 45);
        return true;
    }
    return true;
}

// The same test as MakePosition makes before it takes UTC; the two must stay alike, or the answer
// would not match how the position was dated. The flag alone is not enough, the date must also be
// a real one.
bool TUbxEpochReader::UsesUtc(const TUbxEpoch& e) {
    TDateTime day = 0;
    return e.UtcValid && TryEncodeDate(e.Year, e.Month, e.Day, day);
}

// Tries NAV-PVT first, then NAV-POSLLH, then NAV-SOL. Without any of them it answers false and
// leaves both results as they were.
bool TUbxEpochReader::MakePosition(const TUbxEpoch& e, const TUbxReceiver& r, TGPSPos& pos, TReceiverState& state) {
    const TUbxSolution* s = nullptr;
    TUbxSolution merged;
    // Only both coordinates at exactly 0 count as no position; a point on the equator or the zero
    // meridian passes.
    if (e.Pvt.Given && (e.Pvt.Lat != 0 || e.Pvt.Lon != 0)) {
        s = &e.Pvt;
    } else if (e.PosLlh.Given && (e.PosLlh.Lat != 0 || e.PosLlh.Lon != 0)) {
        // NAV-POSLLH has no fix of its own: NAV-SOL's.
        merged = e.PosLlh;
        merged.FixType = e.Sol.FixType;
        merged.FixOk = e.Sol.FixOk;
        merged.Differential = e.Sol.Differential;
        merged.SatsUsed = e.Sol.SatsUsed;
        // A negative speed means that none was read.
        if (merged.SpeedMs < 0) merged.SpeedMs = e.Sol.SpeedMs;
        s = &merged;
    } else if (e.Sol.Given) {
        merged = e.Sol;
        if (e.PosLlh.SpeedMs >= 0) merged.SpeedMs = e.PosLlh.SpeedMs;
        s = &merged;
    } else {
        return false;
    }
    pos = TGPSPos{};
    pos.RawLat = pos.Lat = s->Lat;
    pos.RawLon = pos.Lon = s->Lon;
    if (s->HasMsl) {
        pos.Height = s->HeightMsl;
        // 147 m above the ellipsoid and 100 m above sea level give a separation of 47 m.
        pos.GeoidSep = s->Height - s->HeightMsl;
    } else {
        // Above the ellipsoid, without a separation: the track's geoid
        // correction takes it to sea level.
        pos.Height = s->Height;
    }
    pos.Quality = QualityOf(*s, e.InvalidLlh);
    pos.SatsInUse = s->SatsUsed;
    pos.SatsInView = static_cast<std::int32_t>(e.Satellites.size());
    pos.HDOP = e.HDOP >= 0 ? e.HDOP : 0;
    pos.Speed = s->SpeedMs >= 0 ? s->SpeedMs * 3.6 : 0;

    TDateTime day = 0;
    if (e.UtcValid && TryEncodeDate(e.Year, e.Month, e.Day, day)) {
        // Rounded to whole milliseconds, and possibly negative: -2000000 ns at midnight give
        // 23:59:59.998, which SetDateTime moves to the day before.
        const double ms = std::round(e.Nano / 1e6);
        SetDateTime(day, e.Hour * 3600.0 + e.Min * 60.0 + e.Sec + ms / 1000, pos);
    } else {
        const int week = e.Week >= 0 ? e.Week : r.Week;
        // GPS time runs ahead of UTC by the leap seconds. With 18 of them, 5000 ms into the week
        // become -13 s, the evening before the week began.
        const double tow = e.ITow / 1000.0 - r.LeapSeconds;
        if (week >= 0) {
            // GPS weeks are counted from 6 January 1980; week 2300 begins 16100 days later.
            SetDateTime(EncodeDate(1980, 1, 6) + week * 7.0, tow, pos);
        } else {
            // Without a week only the time of day can be told. Seven days are added first because
            // fmod keeps the sign: -13 becomes 604787 and then 86387 s, 23:59:47.
            SetDateTime(0, std::fmod(tow + 7 * SecsPerDay, SecsPerDay), pos);
        }
    }

    // Copied first and then completed with the epoch's values, which do not go back into the
    // receiver's record.
    state = r.Monitor;
    if (s->HAcc >= 0) state.HorizontalAccuracy = s->HAcc;
    if (s->VAcc >= 0) state.VerticalAccuracy = s->VAcc;
    state.InvalidLlh = e.InvalidLlh;
    state.Spoofing = e.Spoofing;
    return true;
}

}  // namespace velomar
