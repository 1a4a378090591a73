// What the NMEA importer gathers over one second of a multi-system log: each
// satellite once, the used lists per system, and whether GSV groups came whole.

#include "import/nmea_satellites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velomar {
namespace {

TSatellit Sat(TGnssSystem system, int prn, double snr, double elevation = 10) {
    TSatellit s;
    s.System = system;
    s.PRN = prn;
    s.SNR = snr;
    s.Elevation = elevation;
    return s;
}

std::string Keys(const std::vector<TSatellit>& sats) {
    std::string text;
    for (const TSatellit& sat : sats) {
        const TSatellit* s = &sat;
        if (!text.empty()) text += ' ';
        text += SystemLetter(s->System) + std::to_string(s->PRN) + "/" + std::to_string(int(s->SNR)) +
                (s->InUse ? "*" : "");
    }
    return text;
}

// A satellite on several signals (L1 and L5 groups of the same talker) is one
// satellite with its strongest SNR; the same number of another system is another.
TEST(SecondSatellites, EachSatelliteOnceWithItsStrongestSignal) {
    TSecondSatellites second;
    EXPECT_FALSE(second.Taken());
    second.TakeMessage(TGnssSystem::GPS, 1, 3);
    second.Add(Sat(TGnssSystem::GPS, 5, 30, 45));
    second.Add(Sat(TGnssSystem::GPS, 7, -1));
    second.Add(Sat(TGnssSystem::Galileo, 5, 20));
    second.TakeMessage(TGnssSystem::GPS, 1, 2);  // the L5 group
    second.Add(Sat(TGnssSystem::GPS, 5, 41, 46));
    second.Add(Sat(TGnssSystem::GPS, 7, 12));
    second.Add(Sat(TGnssSystem::GPS, 5, 35));
    EXPECT_TRUE(second.Taken());
    EXPECT_EQ(Keys(second.Satellites()), "G5/41 G7/12 E5/20");
    // The place stays that of the first sight, with its elevation.
    EXPECT_EQ(second.Satellites()[0].Elevation, 45);

    second.Clear();
    EXPECT_FALSE(second.Taken());
    EXPECT_TRUE(second.Satellites().empty());
    EXPECT_EQ(second.InView(), 0);
}

TEST(SecondSatellites, InViewAsTheGroupsDeclareButNeverFewerThanListed) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> messages;  // talker system, number, in view
        int listed;
        int inView;
    };
    const int G = int(TGnssSystem::GPS), R = int(TGnssSystem::GLONASS), N = int(TGnssSystem::None);
    const Case cases[] = {
        {"one group", {{G, 1, 12}, {G, 2, 12}, {G, 3, 12}}, 12, 12},
        {"two systems add up", {{G, 1, 13}, {G, 2, 13}, {R, 1, 10}}, 23, 23},
        {"two signals of one talker: the larger", {{G, 1, 12}, {G, 1, 7}}, 12, 12},
        // One group running over three talkers declares all of them in its first message.
        {"one group of several talkers", {{G, 1, 13}, {G, 2, 13}, {R, 3, 13}}, 13, 13},
        {"group without its first message", {{G, 2, 12}}, 4, 4},
        {"declared beyond what was listed", {{G, 1, 14}}, 12, 14},
        {"listed beyond what was declared", {{N, 1, 2}}, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSecondSatellites second;
        for (const auto& m : c.messages) second.TakeMessage(static_cast<TGnssSystem>(m[0]), m[1], m[2]);
        for (int prn = 1; prn <= c.listed; ++prn) second.Add(Sat(TGnssSystem::GPS, prn, 30));
        EXPECT_EQ(second.InView(), c.inView);
    }
}

TEST(UsedSatellites, ListsPerSystem) {
    TUsedSatellites used;
    // GN sentences without system ID: the numbers tell the system.
    used.TakeGsa(TGnssSystem::None, {1, 12, 46, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    used.TakeGsa(TGnssSystem::None, {66, 88, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // NMEA 4.10: Galileo's numbers are its own.
    used.TakeGsa(TGnssSystem::Galileo, {1, 36, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(used.IsUsed(TGnssSystem::GPS, 1));
    EXPECT_TRUE(used.IsUsed(TGnssSystem::GPS, 12));
    EXPECT_TRUE(used.IsUsed(TGnssSystem::SBAS, 46));
    EXPECT_TRUE(used.IsUsed(TGnssSystem::GLONASS, 66));
    EXPECT_TRUE(used.IsUsed(TGnssSystem::Galileo, 1));
    EXPECT_TRUE(used.IsUsed(TGnssSystem::Galileo, 36));
    EXPECT_FALSE(used.IsUsed(TGnssSystem::Galileo, 12));
    EXPECT_FALSE(used.IsUsed(TGnssSystem::BeiDou, 1));
    EXPECT_FALSE(used.IsUsed(TGnssSystem::GPS, 66));
    EXPECT_FALSE(used.IsUsed(TGnssSystem::GPS, 0));  // an empty field is no satellite
    EXPECT_FALSE(used.IsUsed(TGnssSystem::GPS, 5000));

    std::vector<TSatellit> sats;
    for (TSatellit s : {Sat(TGnssSystem::GPS, 12, 30), Sat(TGnssSystem::Galileo, 12, 30),
                        Sat(TGnssSystem::GLONASS, 88, 30), Sat(TGnssSystem::SBAS, 46, 30)}) {
        s.InUse = true;  // set anew from the lists
        sats.push_back(s);
    }
    used.Mark(sats);
    EXPECT_EQ(Keys(sats), "G12/30* E12/30 R88/30* S46/30*");
}

// A system's list is begun anew by its first GSA of a second; further GSA of
// the same second add to it; a system not written keeps its list.
TEST(UsedSatellites, TheFirstGsaOfASecondBeginsASystemsList) {
    TUsedSatellites used;
    used.TakeGsa(TGnssSystem::GPS, {1, 2, 33, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    used.TakeGsa(TGnssSystem::GPS, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    used.TakeGsa(TGnssSystem::GLONASS, {70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(used.IsUsed(TGnssSystem::GPS, 1));
    EXPECT_TRUE(used.IsUsed(TGnssSystem::GPS, 3));
    EXPECT_TRUE(used.IsUsed(TGnssSystem::SBAS, 33));

    used.NextSecond();
    used.TakeGsa(TGnssSystem::GPS, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(used.IsUsed(TGnssSystem::GPS, 1));
    EXPECT_FALSE(used.IsUsed(TGnssSystem::GPS, 3));
    EXPECT_TRUE(used.IsUsed(TGnssSystem::GPS, 4));
    // SBAS rides in the GPS sentence: gone with it. GLONASS was not written: kept.
    EXPECT_FALSE(used.IsUsed(TGnssSystem::SBAS, 33));
    EXPECT_TRUE(used.IsUsed(TGnssSystem::GLONASS, 70));

    // An empty GSA with a system ID empties that system's list.
    used.NextSecond();
    used.TakeGsa(TGnssSystem::GLONASS, {});
    EXPECT_FALSE(used.IsUsed(TGnssSystem::GLONASS, 70));
    EXPECT_TRUE(used.IsUsed(TGnssSystem::GPS, 4));

    used.Clear();
    EXPECT_FALSE(used.IsUsed(TGnssSystem::GPS, 4));
}

// Each case: messages as "total,number" (a "!" marks a faulty message, "=" a
// repeat of the one before), then whether a position cut the open group.
TEST(GsvGroups, IncompleteGroupsAreNamedByTheirFirstMessage) {
    struct Case {
        const char* name;
        std::vector<std::string> messages;
        bool cut;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"complete", {"3,1", "3,2", "3,3"}, true, {}},
        {"one message", {"1,1"}, true, {}},
        {"last lost, cut by the position", {"3,1", "3,2"}, true, {"3,1"}},
        {"last lost, end of the log", {"3,1", "3,2"}, false, {}},
        {"last lost, the next group begins", {"3,1", "3,2", "2,1", "2,2"}, true, {"3,1"}},
        {"middle lost", {"3,1", "3,3"}, true, {"3,1"}},
        {"absurd total", {"2147483647,1", "2147483647,2"}, true, {"2147483647,1"}},
        {"first lost", {"3,2", "3,3"}, true, {}},
        {"first message written twice", {"3,1", "=", "3,2", "3,3"}, true, {}},
        {"faulty message is reported once", {"3,1", "!", "3,3"}, true, {}},
        {"number beyond the total ends the group", {"3,1", "3,7"}, true, {"3,1"}},
        {"total changes", {"3,1", "4,2"}, true, {"3,1", "4,2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGsvGroups groups;
        std::vector<std::string> lines;  // kept: the groups point into them
        lines.reserve(c.messages.size());
        std::vector<std::string> reported;
        auto note = [&](std::string_view first) {
            if (!first.empty()) reported.emplace_back(first.substr(first.find(',') + 1));
        };
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            const std::string& m = c.messages[i];
            if (m == "!") {
                groups.Fault();
                continue;
            }
            std::string text = m == "=" ? lines.back() : "$GPGSV," + m + "," + std::to_string(i);
            lines.push_back(std::move(text));
            const std::string& line = lines.back();
            const std::string numbers = line.substr(7);
            const int total = std::stoi(numbers);
            const int number = std::stoi(numbers.substr(numbers.find(',') + 1));
            note(groups.Take(total, number, line, static_cast<int>(i)));
        }
        if (c.cut) note(groups.Cut());
        // What is left after the number of the message is its index: strip it.
        for (std::string& r : reported) r = r.substr(0, r.rfind(','));
        EXPECT_EQ(reported, c.reported);
    }
}

}  // namespace
}  // namespace velomar
