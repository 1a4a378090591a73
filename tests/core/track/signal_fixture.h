#pragma once
// A small track whose satellite figures are counted by hand in the tests that
// use it (see the comments there).

#include "platform/date_time.h"
#include "track/gps.h"

namespace velomar::test {

inline TSatellit Sat(TGnssSystem system, int prn, double elevation, double azimuth, double snr, bool inUse) {
    TSatellit s;
    s.System = system;
    s.PRN = prn;
    s.Elevation = elevation;
    s.Azimuth = azimuth;
    s.SNR = snr;
    s.InUse = inUse;
    return s;
}

// Four positions one second apart from 2019-04-07 12:00:00 UTC (the last at
// 12:00:03.5), satellites listed out of order:
//   0: G12 el 30 snr 40 used, G5 el 40 snr 46 used, E3 el 10 no snr, R70 el 60 snr 30
//   1: G5 el 42 snr 44 used, E3 el 12 snr 20 used, C21 el 50 snr 35, J193 el 5 no snr
//   2: none
//   3: 7 (no system) el 20 snr 25, G5 el 44 no snr, G5 again el 80 snr 50 used,
//      R70 el 62 snr 34 used
inline void FillSignalTrack(TGPSPosList& track) {
    using S = TGnssSystem;
    const double date = EncodeDate(2019, 4, 7);
    const double seconds[] = {0, 1, 2, 3.5};
    const std::vector<std::vector<TSatellit>> sats = {
        {Sat(S::GPS, 12, 30, 100, 40, true), Sat(S::GPS, 5, 40, 83, 46, true), Sat(S::Galileo, 3, 10, 200, -1, false),
         Sat(S::GLONASS, 70, 60, 300, 30, false)},
        {Sat(S::GPS, 5, 42, 84, 44, true), Sat(S::Galileo, 3, 12, 201, 20, true), Sat(S::BeiDou, 21, 50, 10, 35, false),
         Sat(S::QZSS, 193, 5, 150, -1, false)},
        {},
        {Sat(S::None, 7, 20, 45, 25, false), Sat(S::GPS, 5, 44, 85, -1, false), Sat(S::GPS, 5, 80, 85, 50, true),
         Sat(S::GLONASS, 70, 62, 301, 34, true)},
    };
    for (int i = 0; i < 4; ++i) {
        TGPSPos p;
        p.Quality = 1;
        p.Date = date;
        p.Time = (12 * 3600 + seconds[i]) / SecsPerDay;
        for (const TSatellit& s : sats[static_cast<std::size_t>(i)]) p.Satellites.Add(s);
        track.Add(std::move(p));
    }
}

}  // namespace velomar::test
