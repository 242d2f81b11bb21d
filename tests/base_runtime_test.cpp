// The runtime's own pieces: the generator with pinned seeds and the decimal
// conversion of settings, options and roster values.
#include <climits>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "base/base.h"

namespace {

// Pins the number generator to known values for two seeds, and checks the conversion of text to a
// 32-bit number, which stops at the first character that does not fit and clamps at the limits.
// The conversion tests build on each other: to_int32 is checked against tables first, then serves
// as the reference for to_int32_of, which takes a length instead of a terminator.
TEST(Generator, PinnedSeedsGiveKnownValues)
{
    random_seed(1);
    for (int32_t expected : {41, 18467, 6334, 26500, 19169})
        EXPECT_EQ(random_next(), expected);
    random_seed(0);
    for (int32_t expected : {38, 7719, 21238})
        EXPECT_EQ(random_next(), expected);
    // Reseeding starts the sequence again.
    random_seed(1);
    EXPECT_EQ(random_next(), 41);
}

TEST(Generator, StaysInRangeAcrossTheWrap)
{
    // Starts from the largest 32-bit seed, so that arithmetic on it passes the 32-bit limit early;
    // a result must still lie between 0 and 32767.
    random_seed(0xFFFFFFFFu);
    for (int i = 0; i < 10000; i++) {
        int32_t value = random_next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

struct conversion_case {
    std::string text;
    int32_t expected;
};

TEST(ToInt32, LeadingNumberWithSignAndWhiteSpace)
{
    // Only one sign is taken, and it must touch the digits: "+-5" and "- 5" give 0. "0x1F" gives 0
    // because reading stops at the x.
    const conversion_case cases[] = {
        {"", 0},       {"abc", 0},   {"x12", 0},
        {"-", 0},      {"+", 0},     {"- 5", 0},
        {"+-5", 0},    {"--5", 0},   {"0x1F", 0},
        {"12", 12},    {"+7", 7},    {"-7", -7},
        {"007", 7},    {" 1", 1},    {" \t\n\r\v\f42", 42},
        {"\t-3", -3},  {"2x", 2},    {"12a", 12},
        {"12 34", 12}, {"75kg", 75}, {std::string(200, '0') + "5", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_int32(c.text.c_str()), c.expected) << "text \"" << c.text << "\"";
}

TEST(ToInt32, SaturatesAtBothLimits)
{
    // -2147483647 and -2147483648 are still exact values; -2147483649 is the first one below that
    // is clamped.
    const conversion_case cases[] = {
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"+2147483648", INT32_MAX},
        {"4294967296", INT32_MAX}, // 2^32: a wrapping conversion would give 0
        {"4294967297", INT32_MAX},
        {"-2147483647", -INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-4294967296", INT32_MIN},
        {std::string(60, '9'), INT32_MAX},
        {std::string("-") + std::string(60, '9'), INT32_MIN},
        {std::string(5000, '7') + "x", INT32_MAX},
        {std::string("  -") + std::string(5000, '1') + "2", INT32_MIN},
        {"9223372036854775808", INT32_MAX}, // 2^63 would overflow a 64-bit sum
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_int32(c.text.c_str()), c.expected)
            << "text of " << c.text.size() << " characters";
}

// A text's first bytes convert as a terminated copy of them would, however
// the text goes on after them.
TEST(ToInt32Of, EveryLengthConvertsLikeACopyCutThere)
{
    const std::string texts[] = {
        "",
        "12",
        "-7x",
        "+-5",
        " \t\n\r\v\f42",
        "  -003 4",
        "123456789012",
        "-2147483648",
        "-2147483649",
        "+2147483647",
        "4294967297",
        std::string(40, '0') + "9",
        std::string(12, '9'),
        std::string("7\0"
                    "8",
                    3),
    };
    for (const std::string& text : texts) {
        for (std::size_t length = 0; length <= text.size(); length++) {
            const std::string copy = text.substr(0, length);
            // More digits may follow the given length, so a read past it shows: the first byte of
            // "12" must give 1. Cut to 10 bytes, "-2147483649" gives -214748364; all 11 give
            // INT32_MIN.
            EXPECT_EQ(to_int32_of(text.data(), length), to_int32(copy.c_str()))
                << "the first " << length << " bytes of a text of " << text.size();
        }
    }
}

} // namespace
