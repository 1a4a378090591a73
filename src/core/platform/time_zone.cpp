/*
 * Converts between day counts and Unix seconds to ask the C library for offsets and the present
 * moment, and applies any zone object's offset to a time of day.
 */
#include "platform/time_zone.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace velomar {

namespace {

// Days from 1899-12-30 to 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;

}  // namespace

int TSystemTimeZone::OffsetMinutesAt(TDateTime utc) const {
    if (!std::isfinite(utc)) return 0;
    // Rounded to the nearest second, since a day fraction in binary can fall just short of the
    // second it means.
    const double seconds = std::floor((utc - kUnixEpochDays) * SecsPerDay + 0.5);
    // Beyond what time_t and the rules cover there is no offset to tell.
    if (std::fabs(seconds) > 1e15) return 0;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

const ITimeZone& SystemTimeZone() {
    static const TSystemTimeZone zone;
    return zone;
}

TDateTime NowUtc() {
    using namespace std::chrono;
    const double ms = static_cast<double>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    return kUnixEpochDays + ms / MSecsPerDay;
}

TDateTime LocalTimeOfDay(const ITimeZone& zone, TDateTime date, TDateTime time, TDateTime today) {
    const TDateTime day = date != 0.0 ? date : std::floor(today);
    const double local = time + zone.OffsetMinutesAt(day + time) / MinsPerDay;
    double fraction = local - std::floor(local);
    // A tiny negative local, such as -1e-20, minus its floor of -1 rounds to exactly 1.0, outside
    // the promised range.
    if (fraction >= 1.0) fraction = 0.0;
    return fraction;
}

}  // namespace velomar
