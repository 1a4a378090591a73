// The table of NMEA sentence types: every field of a type's latest layout is
// named once, in order, and the layouts have the field counts of the NMEA
// standard.

#include "import/nmea_sentences.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <span>
#include <string>

namespace velomar {
namespace {

using namespace velomar::nmea;

// Fields numbered one after the other from First on, each with a meaning,
// the versions never going back (a version adds fields at the end); answers
// the number after the last.
int CheckRun(std::span<const TField> fields, int first) {
    int next = first;
    TVersion since = TVersion::First;
    for (const TField& field : fields) {
        SCOPED_TRACE("field " + std::to_string(field.Number));
        EXPECT_EQ(field.Number, next);
        EXPECT_GE(field.Count, 1);
        EXPECT_FALSE(field.Meaning.empty());
        EXPECT_GE(field.Since, since);
        since = field.Since;
        next = field.Last() + 1;
    }
    return next;
}

TEST(NmeaSentences, EveryFieldOfTheLatestLayoutIsNamedOnceInOrder) {
    std::set<std::string_view> types;
    for (const TSentenceType& type : kSentenceTypes) {
        SCOPED_TRACE(std::string(type.Type));
        EXPECT_TRUE(types.insert(type.Type).second) << "listed twice";
        ASSERT_EQ(type.Type.size(), 3u);
        for (const char c : type.Type) EXPECT_TRUE(c >= 'A' && c <= 'Z');
        EXPECT_EQ(FindSentenceType(type.Type), &type);
        const int afterHeader = CheckRun(type.Fields, 1);
        if (type.Block.empty()) {
            EXPECT_EQ(afterHeader, type.MostFields);
            EXPECT_TRUE(type.AfterBlocks.empty());
            continue;
        }
        // A type with satellite blocks: its header, the blocks, the fields after them.
        EXPECT_EQ(afterHeader, type.FirstBlock);
        EXPECT_EQ(type.FewestFields, type.FirstBlock);
        const int blockFields = CheckRun(type.Block, 0);
        const int afterBlocks = CheckRun(type.AfterBlocks, 0);
        EXPECT_LT(afterBlocks, blockFields) << "the fields after the blocks would pass for a block";
        EXPECT_EQ(type.FirstBlock + type.MostBlocks * blockFields + afterBlocks, type.MostFields);
        for (const TField& field : type.AfterBlocks) EXPECT_GT(field.Since, TVersion::First);
    }
}

TEST(NmeaSentences, LayoutsHaveTheFieldCountsOfTheStandard) {
    // The field counts, the address counted, of the first and the latest
    // layout, from the standard's sentence descriptions.
    struct TCounts {
        std::string_view Type;
        int Fewest;
        int Most;
    };
    const TCounts counts[] = {
        {"GGA", 15, 15}, {"RMC", 12, 14}, {"VTG", 9, 10}, {"GSA", 18, 19}, {"GSV", 4, 21},
        {"GLL", 7, 8},   {"GNS", 13, 14}, {"ZDA", 7, 7},  {"GST", 9, 9},   {"GBS", 9, 11},
        {"DTM", 9, 9},   {"HDT", 3, 3},   {"TXT", 5, 5},  {"RMB", 14, 15}, {"BOD", 7, 7},
    };
    EXPECT_EQ(std::size(counts), std::size(kSentenceTypes));
    for (const TCounts& c : counts) {
        SCOPED_TRACE(std::string(c.Type));
        const TSentenceType* type = FindSentenceType(c.Type);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->FewestFields, c.Fewest);
        EXPECT_EQ(type->MostFields, c.Most);
    }
    // The layouts between, which the importer tells apart: NMEA 2.3 adds the mode.
    static_assert(FieldsIn<TRmc>(TVersion::V2_3) == 13);
    static_assert(FieldsIn<TVtg>(TVersion::V2_3) == 10);
}

}  // namespace
}  // namespace velomar
