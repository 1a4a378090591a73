#pragma once
// Runs the C library (and with it the system time-zone source) in the zone of a
// POSIX rule such as "CET-1CEST,M3.5.0,M10.5.0/3" while it lives.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace velomar::test {

class TScopedZoneRule {
public:
    explicit TScopedZoneRule(const char* rule) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", rule, 1);
        tzset();
    }
    ~TScopedZoneRule() {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    TScopedZoneRule(const TScopedZoneRule&) = delete;
    TScopedZoneRule& operator=(const TScopedZoneRule&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace velomar::test
