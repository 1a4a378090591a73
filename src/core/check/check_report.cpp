/*
 * Keeps the tally and the list of findings, and turns fix qualities and satellites into the names
 * that the reports print. The sums work on the counts and not on the list, so they stay right for
 * kinds whose list is full.
 */
#include "check/check_report.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace velomar {

// With a limit of 1000 the 1000th finding sees a count of 999 and is kept; the 1001st is only
// counted and gets null. The pointer leads into the vector, so it must be filled in before the
// next Add, Drop or Sort.
TCheckFinding* TFindings::Add(TCheckKind kind, std::int32_t lineIndex, std::int32_t line, std::int32_t position) {
    std::int64_t& count = counts_[static_cast<std::size_t>(kind)];
    if (count++ >= keptPerKind_) return nullptr;
    TCheckFinding& f = list_.emplace_back();
    f.Kind = kind;
    f.LineIndex = lineIndex;
    f.Line = line;
    f.Position = position;
    return &f;
}

std::int64_t TFindings::Count(TCheckSeverity severity) const {
    std::int64_t sum = 0;
    for (int k = 0; k < kCheckKindCount; ++k) {
        if (KindSeverity(static_cast<TCheckKind>(k)) == severity) sum += counts_[static_cast<std::size_t>(k)];
    }
    return sum;
}

std::int64_t TFindings::Total() const {
    std::int64_t sum = 0;
    for (std::int64_t c : counts_) sum += c;
    return sum;
}

void TFindings::Drop(TCheckKind kind) {
    counts_[static_cast<std::size_t>(kind)] = 0;
    list_.erase(std::remove_if(list_.begin(), list_.end(), [kind](const TCheckFinding& f) { return f.Kind == kind; }),
                list_.end());
}

void TFindings::Sort() {
    // A finding without a line (0) comes after those with one.
    const auto key = [](const TCheckFinding& f) {
        return std::make_tuple(f.Line == 0 ? INT32_MAX : f.Line, f.Position, static_cast<int>(f.Kind));
    };
    // Stable, so findings with equal keys stay in the order they were added.
    std::stable_sort(list_.begin(), list_.end(),
                     [&](const TCheckFinding& a, const TCheckFinding& b) { return key(a) < key(b); });
}

namespace {

constexpr std::array<std::string_view, kQualityCount> kQualityNames{
    "kein Fix", "GPS", "DGPS", "PPS", "RTK fest", "RTK schwebend", "gesch\xE4tzt", "manuell", "Simulation", "andere"};
constexpr std::array<std::string_view, kQualityCount> kQualityIds{
    "none", "gps", "dgps", "pps", "rtk_fixed", "rtk_float", "estimated", "manual", "simulation", "other"};

}  // namespace

std::string_view QualityName(int quality) {
    // Values beyond the table fall on its ends: 12 gives index 9, "andere", and a negative value
    // index 0.
    return kQualityNames[static_cast<std::size_t>(std::clamp(quality, 0, kQualityCount - 1))];
}

std::string_view QualityId(int quality) {
    return kQualityIds[static_cast<std::size_t>(std::clamp(quality, 0, kQualityCount - 1))];
}

std::string SatelliteName(TGnssSystem system, std::int32_t number) {
    char buf[24];
    const char letter = SystemLetter(system);
    // A system without a letter leaves the number alone.
    if (letter == '\0') {
        std::snprintf(buf, sizeof buf, "%02d", number);
    } else {
        std::snprintf(buf, sizeof buf, "%c%02d", letter, number);
    }
    return buf;
}

}  // namespace velomar
