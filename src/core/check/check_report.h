#pragma once
// What the log check found: the findings, each with its line and position, and
// the figures of the summary. Plain data; the text and JSON writers and the
// check window read it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_kinds.h"
#include "track/gnss_system.h"

namespace velomar {

struct TCheckFinding {
    // The line as a text editor numbers it, from 1 (blank lines count); 0 when
    // the finding belongs to no line.
    std::int32_t Line = 0;
    // Index of the line among the lines as read (empty lines left out); -1 none.
    std::int32_t LineIndex = -1;
    // Index of the position in the track (as the profile's point axis counts,
    // from 0); -1 when there is none.
    std::int32_t Position = -1;
    TCheckKind Kind = TCheckKind::NoSentence;
    std::string Text;  // German, Windows-1252
    std::string Raw;   // the line as read, cut after kRawLength bytes
};

// The findings of one check. Every finding is counted; of each kind only the
// first KeptPerKind are kept with their text, so that a log of a million bad
// lines costs no more memory than one of a thousand.
class TFindings {
public:
    static constexpr int kKeptPerKind = 1000;
    static constexpr std::size_t kRawLength = 200;

    explicit TFindings(int keptPerKind = kKeptPerKind) : keptPerKind_(keptPerKind) {}
    // Counts a finding of Kind and answers the entry to fill in (Kind, lines
    // and position set), or null when the kind's list is full.
    TCheckFinding* Add(TCheckKind kind, std::int32_t lineIndex, std::int32_t line, std::int32_t position = -1);

    std::int64_t Count(TCheckKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
    std::int64_t Count(TCheckSeverity severity) const;
    std::int64_t Total() const;
    // Findings counted but not kept.
    std::int64_t LeftOut() const { return Total() - static_cast<std::int64_t>(list_.size()); }
    int KeptPerKind() const { return keptPerKind_; }
    const std::vector<TCheckFinding>& List() const { return list_; }
    std::vector<TCheckFinding>& List() { return list_; }
    // Drops every finding of Kind, counted and kept.
    void Drop(TCheckKind kind);
    // In the order of the file: by line, then by position, then by kind.
    void Sort();

private:
    int keptPerKind_;
    std::array<std::int64_t, kCheckKindCount> counts_{};
    std::vector<TCheckFinding> list_;
};

// How often the log holds one sentence address (talker and type, or a
// proprietary "P" address).
struct TSentenceCount {
    std::string Address;  // "GPGGA", "PUBX"
    std::int64_t Count = 0;
};

// The signal strengths one satellite system's GSV messages gave.
struct TSystemSignal {
    TGnssSystem System = TGnssSystem::None;
    std::int64_t Listings = 0;  // satellite blocks in GSV messages
    std::int64_t SnrCount = 0;  // of them with an SNR
    std::int64_t SnrSum = 0;
    std::int32_t SnrMax = 0;
    double SnrMean() const {
        return SnrCount > 0 ? static_cast<double>(SnrSum) / static_cast<double>(SnrCount) : 0;
    }
};

// One satellite over the log: in how many seconds GSV listed it and a GSA
// named it used.
struct TSatelliteUse {
    TGnssSystem System = TGnssSystem::None;
    std::int32_t Number = 0;
    std::int32_t Listed = 0;
    std::int32_t Used = 0;
};

// The GGA fix qualities 0 to 8; index 9 counts every other value.
inline constexpr int kQualityCount = 10;
// "kein Fix", "GPS", "DGPS", "PPS", "RTK fest", "RTK schwebend", "geschätzt",
// "manuell", "Simulation", "andere" (Windows-1252).
std::string_view QualityName(int quality);
// "none", "gps", "dgps", "pps", "rtk_fixed", "rtk_float", "estimated", "manual", "simulation", "other".
std::string_view QualityId(int quality);

// What the frames of a binary (UBX) log held.
struct TUbxSummary {
    bool Checked = false;  // the log is a UBX log and its frames were looked at
    std::int64_t Frames = 0;
    std::int64_t ChecksumWrong = 0;
    std::int64_t Cut = 0;
    std::int64_t BadLength = 0;       // lengths no message has
    std::int64_t BeyondLayout = 0;    // lengths beyond the message's layout
    std::int64_t StrayBytes = 0;
    std::int64_t NmeaLines = 0;
    std::int64_t RtcmFrames = 0;
    std::vector<TSentenceCount> Messages;  // by class and id: "NAV-PVT", "UBX-02-15"
};

struct TCheckReport {
    // ---- The load
    bool Loaded = false;        // the load made a track
    std::string LoadMessage;    // why not (German, Windows-1252)
    std::string Incomplete;     // why the check itself stopped early; empty when it did not

    // ---- The lines
    std::int32_t Lines = 0;        // lines as read, empty ones left out
    std::int32_t EditorLines = 0;  // lines as an editor counts them
    // False when the log is no NMEA log (GPSU, PocketGPS): the checks of
    // sentences and satellites were not made.
    bool SentencesChecked = false;
    std::int64_t Sentences = 0;     // "$" sentences, run-together ones each counted
    std::int64_t CommentLines = 0;  // lines beginning with "#"
    std::int64_t TextLines = 0;     // other lines without "$"
    std::int64_t BinaryLines = 0;   // of them with control bytes
    std::vector<TSentenceCount> SentenceTypes;  // by address
    std::int64_t ChecksumOk = 0;
    std::int64_t ChecksumWrong = 0;
    std::int64_t ChecksumMalformed = 0;
    std::int64_t ChecksumMissing = 0;

    // ---- The positions (of track 0, as the viewer shows them)
    std::int32_t Positions = 0;
    std::int32_t ValidPositions = 0;
    // The first and the last position: whole days of the date-time scale (0
    // when the log gave no date) and seconds of the day (with their fraction).
    double FirstDate = 0, FirstSeconds = 0, LastDate = 0, LastSeconds = 0;
    double DurationSeconds = 0;  // from the earliest to the latest moment of all positions
    double IntervalSeconds = 0;  // the usual time between positions; 0 unknown
    double MeanSatsInUse = 0;
    double MeanHdop = 0;           // over the positions with an HDOP
    std::int32_t HdopPositions = 0;
    std::array<std::int32_t, kQualityCount> Quality{};
    // How many positions each sentence made: GGA, RMC, GNS, GLL (a second
    // without GGA takes its RMC, else GNS, else GLL); the rest of the
    // positions were made by lines of no such sentence (GPSU, PocketGPS).
    std::array<std::int32_t, 4> PositionSentences{};
    // Whether positions of a log came from other sentences than GGA.
    bool PositionsBesidesGga() const {
        return PositionSentences[1] + PositionSentences[2] + PositionSentences[3] > 0;
    }
    double MaxSpeedKmh = 0;  // the jump rule's speed limit

    // ---- The satellites
    std::int32_t SatelliteSeconds = 0;      // seconds with GSV or GSA sentences
    std::vector<TSystemSignal> Systems;     // in the order of TGnssSystem
    std::vector<TSatelliteUse> Satellites;  // by system and number

    // ---- Binary logs
    TUbxSummary Ubx;

    TFindings Findings;

    double ValidShare() const { return Positions > 0 ? static_cast<double>(ValidPositions) / Positions : 0; }
    // Errors or warnings (notes do not count).
    bool HasFindings() const {
        return Findings.Count(TCheckSeverity::Error) + Findings.Count(TCheckSeverity::Warning) > 0;
    }
};

// "G07", "R65": a satellite as the sky view names it; the number alone for None.
std::string SatelliteName(TGnssSystem system, std::int32_t number);

}  // namespace velomar
