#pragma once
// Local time from UTC: the offset in force at a given moment, by the system's
// time-zone rules or by a fixed offset (tests, or a caller that knows its zone).

#include "platform/date_time.h"

namespace velomar {

class ITimeZone {
public:
    virtual ~ITimeZone() = default;
    // Minutes to add to the UTC date-time Utc to get the local time in force
    // at that moment (summer time included when it applies then).
    virtual int OffsetMinutesAt(TDateTime utc) const = 0;
};

// The rules of the process's zone (TZ, else /etc/localtime), as the C library
// applies them. A change of TZ is seen after tzset().
class TSystemTimeZone : public ITimeZone {
public:
    int OffsetMinutesAt(TDateTime utc) const override;
};

// The same offset at every moment.
class TFixedTimeZone : public ITimeZone {
public:
    explicit TFixedTimeZone(int offsetMinutes) : offset_(offsetMinutes) {}
    int OffsetMinutesAt(TDateTime) const override { return offset_; }

private:
    int offset_;
};

// The one system zone object.
const ITimeZone& SystemTimeZone();

// The current UTC date-time.
TDateTime NowUtc();

// The local time of day (0 <= result < 1) of a UTC time of day on date Date
// (whole days; 0 = no date, when the rules in force on date Today count).
TDateTime LocalTimeOfDay(const ITimeZone& zone, TDateTime date, TDateTime time, TDateTime today);

}  // namespace velomar
