// Satellite systems: letters and names, and how NMEA talkers, satellite
// numbers and system IDs name them.

#include "track/gnss_system.h"

#include <gtest/gtest.h>

#include <string>

namespace velomar {
namespace {

TEST(GnssSystem, LettersAndNamesBothWays) {
    struct Case {
        TGnssSystem system;
        char letter;
        const char* name;
    };
    const Case cases[] = {
        {TGnssSystem::GPS, 'G', "GPS"},     {TGnssSystem::GLONASS, 'R', "GLONASS"}, {TGnssSystem::Galileo, 'E', "Galileo"},
        {TGnssSystem::BeiDou, 'C', "BeiDou"}, {TGnssSystem::QZSS, 'J', "QZSS"},      {TGnssSystem::NavIC, 'I', "NavIC"},
        {TGnssSystem::SBAS, 'S', "SBAS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SystemLetter(c.system), c.letter);
        EXPECT_EQ(SystemName(c.system), c.name);
    }
    // None answers the NUL character and an empty name, so a caller can tell it from the seven
    // real systems without a special case.
    EXPECT_EQ(SystemLetter(TGnssSystem::None), '\0');
    EXPECT_EQ(SystemName(TGnssSystem::None), "");
}

TEST(GnssSystem, Talkers) {
    struct Case {
        const char* talker;
        TGnssSystem system;
        // Kept apart from the system because GN is an accepted talker that names no single system:
        // None alone doesn't mean the talker is refused.
        bool read;
    };
    // GB and BD both lead to BeiDou. The match is exact in case and length, so "gp", "G" and "GPS"
    // are refused just like the empty string.
    const Case cases[] = {
        {"GP", TGnssSystem::GPS, true},     {"GL", TGnssSystem::GLONASS, true}, {"GA", TGnssSystem::Galileo, true},
        {"GB", TGnssSystem::BeiDou, true},  {"BD", TGnssSystem::BeiDou, true},  {"GQ", TGnssSystem::QZSS, true},
        {"GI", TGnssSystem::NavIC, true},   {"GN", TGnssSystem::None, true},    {"II", TGnssSystem::None, false},
        {"PQ", TGnssSystem::None, false},   {"gp", TGnssSystem::None, false},   {"G", TGnssSystem::None, false},
        {"GPS", TGnssSystem::None, false},  {"", TGnssSystem::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.talker);
        EXPECT_EQ(SystemOfTalker(c.talker), c.system);
        EXPECT_EQ(IsGnssTalker(c.talker), c.read);
    }
}

// The ranges of NMEA 4.x for satellites reported under a GPS talker.
TEST(GnssSystem, NumberRangesAtTheirEdges) {
    struct Case {
        std::int32_t number;
        TGnssSystem system;
    };
    // Both ends of each range stand beside their neighbours, so a bound off by one fails: 32 is
    // still GPS, 33 already SBAS; 202 is QZSS, 203 GPS again. Numbers outside the special ranges,
    // zero and negative ones included, fall back to GPS, not None.
    const Case cases[] = {
        {1, TGnssSystem::GPS},      {32, TGnssSystem::GPS},   {33, TGnssSystem::SBAS},  {64, TGnssSystem::SBAS},
        {65, TGnssSystem::GLONASS}, {96, TGnssSystem::GLONASS}, {97, TGnssSystem::GPS}, {192, TGnssSystem::GPS},
        {193, TGnssSystem::QZSS},   {202, TGnssSystem::QZSS}, {203, TGnssSystem::GPS},  {0, TGnssSystem::GPS},
        {-40, TGnssSystem::GPS},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemOfNmeaNumber(c.number), c.system) << c.number;
}

TEST(GnssSystem, SystemIds) {
    // The index is the system ID, so the order of the entries matters; 0 and 7 name no system.
    const TGnssSystem byId[] = {TGnssSystem::None,    TGnssSystem::GPS,  TGnssSystem::GLONASS, TGnssSystem::Galileo,
                                TGnssSystem::BeiDou,  TGnssSystem::QZSS, TGnssSystem::NavIC,   TGnssSystem::None};
    // The bound must stay equal to the length of byId.
    for (int id = 0; id < 8; ++id) EXPECT_EQ(SystemOfNmeaId(id), byId[id]) << id;
    // Unlike satellite numbers, IDs out of range give None instead of falling back to GPS.
    EXPECT_EQ(SystemOfNmeaId(-1), TGnssSystem::None);
    EXPECT_EQ(SystemOfNmeaId(15), TGnssSystem::None);
}

}  // namespace
}  // namespace velomar
