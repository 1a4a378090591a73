// Reading the plain number fields of a sentence in one pass: which sentences
// count as plain, and the fields' values and count as the splitter and the
// number reading give them.

#include "import/plain_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace velomar {
namespace {

// The fields after the sentence's name: a number, or nothing for an empty field.
using TNumbers = std::vector<std::optional<std::int32_t>>;

// Fields 3 to 14 and 18, counted by hand.
constexpr std::uint32_t kGsa = 0b0100'0111'1111'1111'1000u;
static_assert(kGsa == kGsaPlainFields);

struct PlainCase {
    const char* name;
    std::string sentence;
    std::uint32_t mask;
    bool plain;
    int count;         // fields, the name counted
    TNumbers numbers;  // of fields 1 on (up to field 19)
};

std::vector<PlainCase> PlainCases() {
    const std::nullopt_t e = std::nullopt;
    return {
        {"FourSatellites", "$GPGSV,3,1,12,27,74,322,42,18,60,350,42,12,15,180,22,11,22,348,28", kGsvPlainFields, true, 20,
         {3, 1, 12, 27, 74, 322, 42, 18, 60, 350, 42, 12, 15, 180, 22, 11, 22, 348, 28}},
        {"PaddedLastMessage", "$GPGSV,3,3,09,08,80,350,46,,,,,,,,", kGsvPlainFields, true, 16,
         {3, 3, 9, 8, 80, 350, 46, e, e, e, e, e, e, e, e}},
        {"EmptySignal", "$GLGSV,1,1,02,65,12,045,,66,80,300,", kGsvPlainFields, true, 12, {1, 1, 2, 65, 12, 45, e, 66, 80, 300, e}},
        {"SignalIdAfterTheBlocks", "$GAGSV,1,1,01,05,45,108,36,7", kGsvPlainFields, true, 9, {1, 1, 1, 5, 45, 108, 36, 7}},
        {"LeadingZeros", "$GPGSV,0001,01,0000,007,00,0359,09", kGsvPlainFields, true, 8, {1, 1, 0, 7, 0, 359, 9}},
        {"NineDigits", "$GPGSV,1,1,123456789,5,987654321", kGsvPlainFields, true, 6, {1, 1, 123456789, 5, 987654321}},
        {"FiveToEightDigits", "$GPGSV,12345,123456,1234567,12345678", kGsvPlainFields, true, 5, {12345, 123456, 1234567, 12345678}},
        {"OnlyTheName", "$GPGSV", kGsvPlainFields, true, 1, {}},
        {"NameAndOneEmptyField", "$GPGSV,", kGsvPlainFields, true, 2, {e}},
        {"TheNameIsNotRead", "$G.x -GSV,1,2", kGsvPlainFields, true, 3, {1, 2}},
        {"TenDigits", "$GPGSV,1,1,1234567890", kGsvPlainFields, false, 0, {}},
        {"Decimal", "$GPGSV,3,2,12,29,86,186,47.5", kGsvPlainFields, false, 0, {}},
        {"Minus", "$GPGSV,1,1,01,05,-3,108,36", kGsvPlainFields, false, 0, {}},
        {"Plus", "$GPGSV,1,1,01,+5,3,108,36", kGsvPlainFields, false, 0, {}},
        {"Blank", "$GPGSV,1,1,01,05,45,108,36 ", kGsvPlainFields, false, 0, {}},
        {"Letter", "$GPGSV,1,1,0A", kGsvPlainFields, false, 0, {}},
        {"Nul", std::string("$GPGSV,1,1,0\0", 13), kGsvPlainFields, false, 0, {}},
        {"HighByte", "$GPGSV,1,1,\xB0", kGsvPlainFields, false, 0, {}},
        {"LineEnd", "$GPGSV,1,1\r", kGsvPlainFields, false, 0, {}},
        {"ShortName", ",1,2", kGsvPlainFields, false, 0, {}},
        {"NameOfTwoBytes", "$G,1,2", kGsvPlainFields, false, 0, {}},
        // Past the kept fields nothing is read but the count.
        {"AnyFieldBeyondTheKeptOnes", "$GPGSV,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,x.5,1234567890", kGsvPlainFields,
         true, 23, TNumbers(19, 1)},
        // Only the fields asked for need be plain.
        {"Gsa", "$GNGSA,A,3,80,71,73,79,69,,,,,,,,1.83,1.09,1.47,2", kGsa, true, 19,
         {e, 3, 80, 71, 73, 79, 69, e, e, e, e, e, e, e, e, e, e, 2}},
        {"GsaWithoutSystem", "$GPGSA,A,3,02,05,06,08,10,11,12,17,18,20,27,29,1.9,1.1,1.5", kGsa, true, 18,
         {e, 3, 2, 5, 6, 8, 10, 11, 12, 17, 18, 20, 27, 29}},
        {"GsaDecimalSatellite", "$GPGSA,A,3,02,5.0,06,,,,,,,,,,1.9,1.1,1.5", kGsa, false, 0, {}},
        {"GsaSystemOfTenDigits", "$GNGSA,A,3,,,,,,,,,,,,,1.9,1.1,1.5,1234567890", kGsa, false, 0, {}},
        {"GsaLetterInTheSystem", "$GNGSA,A,3,,,,,,,,,,,,,1.9,1.1,1.5,G", kGsa, false, 0, {}},
    };
}

class PlainFieldsTable : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainFieldsTable, ReadsPlainSentencesAndRefusesOthers) {
    const PlainCase& c = GetParam();
    TPlainFields out;
    ASSERT_EQ(ReadPlainFields(c.sentence, c.mask, out), c.plain);
    if (!c.plain) return;
    EXPECT_EQ(out.Count, c.count);
    for (std::size_t k = 0; k < c.numbers.size(); ++k) {
        const int field = static_cast<int>(k) + 1;
        if ((c.mask >> field & 1u) == 0) continue;  // not read
        SCOPED_TRACE("field " + std::to_string(field));
        EXPECT_EQ(out.IsEmpty(field), !c.numbers[k].has_value());
        EXPECT_EQ(out.Value[static_cast<std::size_t>(field)], c.numbers[k].value_or(0));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainFieldsTable, ::testing::ValuesIn(PlainCases()),
                         [](const ::testing::TestParamInfo<PlainCase>& info) { return info.param.name; });

TEST(PlainFields, LongSentences) {
    // 26 fields of one digit and their commas after the name: 58 bytes; the
    // values past field 19 are not kept, the count is.
    std::string many = "$GPGSV";
    for (int k = 1; k <= 26; ++k) {
        many += ',';
        many += static_cast<char>('0' + k % 10);
    }
    TPlainFields out;
    ASSERT_TRUE(ReadPlainFields(many, kGsvPlainFields, out));
    EXPECT_EQ(out.Count, 27);
    EXPECT_EQ(out.Value[19], 9);
    // The longest sentence read, and one byte more.
    std::string longest = "$GPGSV";
    while (longest.size() < TPlainFields::kMostBytes) longest += ",1";
    longest.resize(TPlainFields::kMostBytes);
    ASSERT_TRUE(ReadPlainFields(longest, kGsvPlainFields, out));
    EXPECT_EQ(out.Count, 1 + static_cast<int>(TPlainFields::kMostBytes - 6 + 1) / 2);
    EXPECT_FALSE(ReadPlainFields(longest + "1", kGsvPlainFields, out));
}

// Random sentences of digits, commas and a few other bytes, against a plain
// reading of the rule: cut at every comma; plain when the name takes three
// bytes or more and each field asked for is zero to nine digits.
TEST(PlainFields, RandomSentencesAsTheRuleReadsThem) {
    std::mt19937 random(20261217);
    const std::string alphabet = std::string("0123456789,,,,,,.- a*\x80") + std::string(1, '\0');
    for (int round = 0; round < 20000; ++round) {
        std::string sentence = round % 2 == 0 ? "$GPGSV" : "$";
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 124)(random);
        // Mostly digits and commas, so that many sentences are plain.
        const bool plainOnly = round % 3 != 0;
        while (sentence.size() < length) {
            const std::size_t most = plainOnly ? 16 : alphabet.size();
            sentence += alphabet[std::uniform_int_distribution<std::size_t>(0, most - 1)(random)];
        }
        SCOPED_TRACE(sentence);

        std::vector<std::string> fields(1);
        for (const char c : sentence) {
            if (c == ',') {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        const std::uint32_t mask = round % 5 == 0 ? kGsa : kGsvPlainFields;
        bool plain = sentence.size() <= TPlainFields::kMostBytes && (fields.size() == 1 || fields[0].size() >= 3);
        for (std::size_t k = 1; k < fields.size() && k < TPlainFields::kKeptFields; ++k) {
            if ((mask >> k & 1u) == 0) continue;
            if (fields[k].size() > 9 || fields[k].find_first_not_of("0123456789") != std::string::npos) plain = false;
        }
        TPlainFields out;
        ASSERT_EQ(ReadPlainFields(sentence, mask, out), plain);
        if (!plain) continue;
        ASSERT_EQ(out.Count, static_cast<int>(fields.size()));
        for (std::size_t k = 1; k < fields.size() && k < TPlainFields::kKeptFields; ++k) {
            const int field = static_cast<int>(k);
            if ((mask >> k & 1u) == 0) continue;
            ASSERT_EQ(out.IsEmpty(field), fields[k].empty()) << "field " << k;
            const std::int32_t expected = fields[k].empty() ? 0 : static_cast<std::int32_t>(std::stol(fields[k]));
            ASSERT_EQ(out.Value[k], expected) << "field " << k;
        }
    }
}

}  // namespace
}  // namespace velomar
