/*
 * Builds complete binary UBX messages as strings for tests to feed to a reader. The message
 * functions write their fields in wire order into a TPayload and hand its bytes to Frame, which
 * adds the header and checksum. Structs with default values let a test set just the fields it is
 * about. Field order and widths alone fix the layout, so a field added, dropped or resized shifts
 * all that follow. Values are not range-checked: a writer keeps the low bytes that fit.
 */
#pragma once
// UBX frames for tests, laid out as u-blox's protocol description has them:
// B5 62, class, id, little-endian length, payload, and the two checksum
// bytes of the 8-bit Fletcher sum over class to the end of the payload.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace velomar::test {

// A payload written field by field, little-endian.
class TPayload {
public:
    // The mask lets the wider writers pass their value unshifted: U2(0x1234) pushes 34, then 12.
    TPayload& U1(std::uint32_t v) {
        bytes_.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    TPayload& U2(std::uint32_t v) { return U1(v).U1(v >> 8); }
    TPayload& U4(std::uint32_t v) { return U2(v).U2(v >> 16); }
    // Conversion to unsigned is modulo 2^32, which keeps the two's complement bytes: I1(-1) gives
    // FF, I2(-2) gives FE FF.
    TPayload& I1(std::int32_t v) { return U1(static_cast<std::uint32_t>(v)); }
    TPayload& I2(std::int32_t v) { return U2(static_cast<std::uint32_t>(v)); }
    TPayload& I4(std::int32_t v) { return U4(static_cast<std::uint32_t>(v)); }
    // n must not be negative, as the cast would turn it into a huge length.
    TPayload& Zeros(int n) {
        bytes_.append(static_cast<std::size_t>(n), '\0');
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

inline std::string Frame(int cls, int id, const std::string& payload) {
    std::string f = "\xB5\x62";
    f += static_cast<char>(cls);
    f += static_cast<char>(id);
    f += static_cast<char>(payload.size() & 0xFF);
    f += static_cast<char>((payload.size() >> 8) & 0xFF);
    f += payload;
    unsigned a = 0, b = 0;
    // Starts at 2 to leave out the sync bytes; the sums are appended after the loop, so they never
    // count themselves. Class 01, id 61 and an empty payload give a = 1, 98, 98, 98 and b = 1, 99,
    // 197, 39, so the frame ends in 62 27.
    for (std::size_t i = 2; i < f.size(); ++i) {
        a = (a + static_cast<unsigned char>(f[i])) % 256;
        b = (b + a) % 256;
    }
    f += static_cast<char>(a);
    f += static_cast<char>(b);
    return f;
}

struct TPvt {
    std::uint32_t ITow = 0;
    int Year = 2024, Month = 3, Day = 28, Hour = 12, Min = 0, Sec = 0;
    std::int32_t Nano = 0;
    bool UtcValid = true;
    int FixType = 3;
    int Flags = 1;  // gnssFixOK
    int SatsUsed = 8;
    double Lat = 48.1371540, Lon = 11.5753820;  // degrees
    std::int32_t HeightMm = 560000, MslMm = 512000;
    std::uint32_t HAccMm = 1500, VAccMm = 2500;
    std::int32_t SpeedMms = 5000;
    bool InvalidLlh = false;
};

inline std::string NavPvt(const TPvt& p) {
    TPayload b;
    b.U4(p.ITow).U2(static_cast<std::uint32_t>(p.Year)).U1(p.Month).U1(p.Day).U1(p.Hour).U1(p.Min).U1(p.Sec);
    // Clears the validity bits only; date and time are still written.
    b.U1(p.UtcValid ? 0x07 : 0x00).U4(50).I4(p.Nano).U1(p.FixType).U1(p.Flags).U1(0).U1(p.SatsUsed);
    // Longitude goes before latitude, in units of 1e-7 degree. The cast truncates towards zero, so
    // half a unit is added away from zero first; otherwise a product just under a whole number
    // would lose one unit.
    b.I4(static_cast<std::int32_t>(p.Lon * 1e7 + (p.Lon < 0 ? -0.5 : 0.5)));
    b.I4(static_cast<std::int32_t>(p.Lat * 1e7 + (p.Lat < 0 ? -0.5 : 0.5)));
    b.I4(p.HeightMm).I4(p.MslMm).U4(p.HAccMm).U4(p.VAccMm);
    b.I4(0).I4(0).I4(0).I4(p.SpeedMms).I4(0).U4(100).U4(1000).U2(150);
    b.U1(p.InvalidLlh ? 1 : 0).Zeros(5).I4(0).I2(0).U2(0);
    return Frame(0x01, 0x07, b.Bytes());
}

struct TSat {
    int GnssId = 0, SvId = 1, Cno = 40, Elev = 45, Azim = 180;
    bool Used = true;
};

inline std::string NavSat(std::uint32_t iTow, std::initializer_list<TSat> sats) {
    TPayload b;
    b.U4(iTow).U1(1).U1(static_cast<std::uint32_t>(sats.size())).U2(0);
    for (const TSat& s : sats) {
        // Twelve bytes a satellite after an eight-byte head; Used changes only bit 0x08.
        b.U1(s.GnssId).U1(s.SvId).U1(s.Cno).I1(s.Elev).I2(s.Azim).I2(0).U4(s.Used ? 0x08u | 0x04u : 0x04u);
    }
    return Frame(0x01, 0x35, b.Bytes());
}

struct TSig {
    int GnssId = 0, SvId = 1, SigId = 0, Cno = 40;
};

inline std::string NavSig(std::uint32_t iTow, std::initializer_list<TSig> sigs) {
    TPayload b;
    b.U4(iTow).U1(0).U1(static_cast<std::uint32_t>(sigs.size())).U2(0);
    // Sixteen bytes a signal; one satellite may appear repeatedly with different SigId values.
    for (const TSig& s : sigs) b.U1(s.GnssId).U1(s.SvId).U1(s.SigId).U1(0).I2(0).U1(s.Cno).U1(7).Zeros(8);
    return Frame(0x01, 0x43, b.Bytes());
}

// One RF block per entry: jamming indicator, AGC count (0..8191), antenna status and power.
struct TRfBlock {
    int JamInd = 10, AgcCnt = 4096, AntStatus = 2, AntPower = 1;
};

inline std::string MonRf(std::initializer_list<TRfBlock> blocks) {
    TPayload b;
    b.U1(0).U1(static_cast<std::uint32_t>(blocks.size())).U2(0);
    int id = 0;
    for (const TRfBlock& r : blocks) {
        // Block ids count up from 0 in list order, each block taking 24 bytes.
        b.U1(id++).U1(1).U1(r.AntStatus).U1(r.AntPower).U4(0).U4(0).U2(80).U2(r.AgcCnt).U1(r.JamInd);
        b.I1(0).U1(0).I1(0).U1(0).Zeros(3);
    }
    return Frame(0x0A, 0x38, b.Bytes());
}

inline std::string NavStatus(std::uint32_t iTow, int spoofDetState) {
    TPayload b;
    // The state sits above the three low bits: 2 becomes 0x10.
    b.U4(iTow).U1(3).U1(0x0D).U1(0).U1(static_cast<std::uint32_t>(spoofDetState << 3)).U4(1000).U4(iTow);
    return Frame(0x01, 0x03, b.Bytes());
}

inline std::string NavTimeGps(std::uint32_t iTow, int week, int leapS, bool leapValid = true) {
    TPayload b;
    // Without leapValid only bit 0x04 drops out; leapS is written regardless.
    b.U4(iTow).I4(0).I2(week).I1(leapS).U1(leapValid ? 0x07 : 0x03).U4(20);
    return Frame(0x01, 0x20, b.Bytes());
}

inline std::string NavDop(std::uint32_t iTow, int hdop100) {
    TPayload b;
    // DOP values are in hundredths, so hdop100 = 120 means 1.20.
    b.U4(iTow).U2(200).U2(180).U2(90).U2(150).U2(hdop100).U2(70).U2(60);
    return Frame(0x01, 0x04, b.Bytes());
}

// NAV-SOL with an ECEF position in cm and no velocity.
inline std::string NavSol(std::uint32_t iTow, int week, std::int32_t x, std::int32_t y, std::int32_t z, int fix = 3,
                          int numSv = 6) {
    TPayload b;
    b.U4(iTow).I4(0).I2(week).U1(fix).U1(0x0D).I4(x).I4(y).I4(z).U4(300).I4(0).I4(0).I4(0).U4(50).U2(180);
    b.U1(0).U1(numSv).U4(0);
    return Frame(0x01, 0x06, b.Bytes());
}

inline std::string NavEoe(std::uint32_t iTow) { return Frame(0x01, 0x61, TPayload().U4(iTow).Bytes()); }

}  // namespace velomar::test
