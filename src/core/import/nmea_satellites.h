#pragma once
// What the NMEA importer gathers over one second of a log of several satellite
// systems: the satellites of every GSV message, the satellites each system
// used for the fix, and whether the GSV message groups came complete.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/nmea_sentences.h"
#include "track/gnss_system.h"
#include "track/gps.h"

namespace velomar {

// Whether A and B hold the very same values, bit for bit.
bool SameSatellite(const TSatellit& a, const TSatellit& b);

// The satellites of one second, of every talker and signal, each satellite once.
class TSecondSatellites {
public:
    // More satellites than all systems have in the sky at once: a second that
    // lists more is no receiver's.
    static constexpr int kMost = 1024;

    TSecondSatellites();
    // Starts an empty second; keeps the memory.
    void Clear();
    // Whether a GSV message was taken since Clear.
    bool Taken() const { return taken_; }
    // One GSV message: Talker is the system its talker names (None for GN);
    // a group's first message (Number 1) declares InView satellites.
    void TakeMessage(TGnssSystem talker, std::int32_t number, std::int32_t inView);
    // A satellite seen before in this second (same system and number, on
    // another signal) keeps its place and takes the stronger SNR. False when
    // the second holds kMost satellites already and this one is left out.
    bool Add(const TSatellit& sat);

    // In the order first seen.
    std::vector<TSatellit>& Satellites() { return sats_; }
    const std::vector<TSatellit>& Satellites() const { return sats_; }
    // The satellites in view: what the groups' first messages declared, talker
    // by talker (of several signals of one talker the largest), but never fewer
    // than were listed.
    std::int32_t InView() const;
    // What the rest of a log's reading depends on (the stamps of earlier
    // seconds do not count), kept to compare with later.
    struct TState {
        bool Taken = false;
        std::array<std::int32_t, kGnssSystemCount> Declared{};
        std::vector<TSatellit> Sats;
    };
    TState State() const;
    // Whether the rest of a log would be read the same now as from State.
    bool SameState(const TState& state) const;

private:
    // Where each satellite of the second stands in sats_: open addressing over
    // the key system and number; a slot counts only in the second it was set.
    struct TSlot {
        std::uint64_t Key = 0;
        std::uint32_t Second = 0;
        std::int32_t Index = 0;
    };
    static constexpr std::size_t kSlots = 2 * kMost;

    std::vector<TSatellit> sats_;
    std::vector<TSlot> slots_;
    std::uint32_t second_ = 1;
    std::array<std::int32_t, kGnssSystemCount> declared_{};
    bool taken_ = false;
};

// The satellites each system used for the fix, from the GSA sentences. A GSA
// replaces the list of its system, unless an earlier GSA of the same second
// began it (some receivers need two GSA sentences for one system).
class TUsedSatellites {
public:
    // Forgets everything.
    void Clear();
    // The next GSA of a system begins its list anew.
    void NextSecond() { ++second_; }
    // The satellite numbers of one GSA.
    using TGsaNumbers = std::array<std::int32_t, nmea::TGsa::Satellites.Count>;
    // A GSA of System (from its system ID or talker; None when neither tells)
    // listing Numbers (0 for an empty field). Numbers of a GPS or unknown
    // system are told apart by the NMEA number ranges (SBAS, GLONASS, QZSS
    // numbers ride in those sentences).
    void TakeGsa(TGnssSystem system, const TGsaNumbers& numbers);
    bool IsUsed(TGnssSystem system, std::int32_t number) const;
    // Sets InUse of every satellite by its system's list.
    void Mark(std::vector<TSatellit>& sats) const;
    // Every system's list, and whether it was begun in the current second,
    // kept to compare with later.
    struct TState {
        // 0: never begun, 1: begun in an earlier second, 2: in the current one.
        std::array<std::uint8_t, kGnssSystemCount> Begun{};
        // The numbers listed, system by system, as System * kNumbers + number, ascending.
        std::vector<std::uint16_t> Listed;
    };
    TState State() const;
    // Whether every system's list, and whether it was begun in the current
    // second, is the same as in State.
    bool SameState(const TState& state) const;

    static constexpr std::int32_t kNumbers = 1024;  // satellite numbers 1 to 1023

private:
    void Begin(TGnssSystem system);
    // What TState::Begun keeps of system S.
    std::uint8_t BegunWhen(std::size_t s) const { return begun_[s] == 0 ? 0 : begun_[s] == second_ ? 2 : 1; }

    // A number is in a system's list when it was listed in the second the
    // list was begun in: beginning a list anew costs nothing.
    std::array<std::array<std::uint32_t, kNumbers>, kGnssSystemCount> listed_{};
    std::array<std::uint32_t, kGnssSystemCount> begun_{};  // the second a list was begun in, 0 never
    std::uint32_t second_ = 1;
};

// Whether the messages of a GSV group came one after the other up to its last.
// A group is open from a message below its total until its last message; the
// next message must continue it (number + 1, same total; a group may pass from
// one talker to the next). A message repeated at once is passed over.
class TGsvGroups {
public:
    // Takes message Line, line Index of the log. Answers the first message of
    // an open group that this message does not continue (the group stays
    // incomplete), else empty; the answer holds until the next Take or Cut.
    std::string_view Take(std::int32_t total, std::int32_t number, std::string_view line, int index);
    // A message of the open group was faulty and reported: the group is not
    // reported again.
    void Fault() { faulted_ = true; }
    // Ends the open group: answers its first message when it is incomplete and
    // was not reported already, else empty.
    std::string_view Cut();
    // The index of the line that Take or Cut answered last.
    int ReportedIndex() const { return reportedIndex_; }
    void Clear() { open_ = false; }
    // Whether the next messages would be taken as by Other.
    bool SameState(const TGsvGroups& other) const;

private:
    bool open_ = false;
    bool faulted_ = false;
    std::int32_t total_ = 0;
    std::int32_t last_ = 0;
    // Kept while a group is open (the lines themselves may be gone by the next message).
    std::string first_;
    std::string lastLine_;
    int firstIndex_ = -1;
    int lastIndex_ = -1;
    std::string reported_;  // the first message of the group answered last
    int reportedIndex_ = -1;
};

}  // namespace velomar
