// The bounded draws against draws worked out by hand. The generator's values
// after a seed are known, so each result, and how many values a call took,
// can be written down: a draw from 0 to n - 1 keeps a value only up to
// n x (32767 / n), and a chance in ten-thousandths is such a draw below 10000.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "base/base.h"
#include "league/league.h"

namespace {

// The first three values that the generator gives after a seed.
using first_draws = std::array<int32_t, 3>;

// A seed whose first value is `draw`: the state after one step is draw << 16,
// stepped back through the inverse of the multiplier modulo 2^32.
uint32_t seed_for_first_draw(int32_t draw)
{
    uint32_t inverse = 1;
    for (int i = 0; i < 5; i++) // Newton's iteration doubles the good bits
        inverse *= 2u - 214013u * inverse;
    uint32_t after = static_cast<uint32_t>(draw) << 16;
    return (after - 2531011u) * inverse;
}

// The seed after which the generator gives `draws`; the values were worked
// out apart from the program, and its own generator must agree with them.
::testing::AssertionResult seed_giving(const first_draws& draws, uint32_t* seed)
{
    *seed = seed_for_first_draw(draws[0]);
    random_seed(*seed);
    for (int32_t expected : draws) {
        int32_t got = random_next();
        if (got != expected)
            return ::testing::AssertionFailure()
                   << "the generator gives " << got << " where " << expected << " was worked out";
    }
    return ::testing::AssertionSuccess();
}

TEST(RandomBelow, ResultsAndDrawsForPinnedSeeds)
{
    struct below_case {
        int32_t n;
        first_draws draws;
        int32_t result;
        int taken; // values the call took: the generator gives draws[taken] next
    };
    // The bound n x (32767 / n): n 1 and 7 keep every value up to 32767, 2
    // up to 32766, 16384 up to 16384, 10000 up to 30000, 32767 up to 32767;
    // above 32767 every value is below n already, and n below 1 counts as 1.
    // clang-format off
    const below_case cases[] = {
        {1,         {0, 38, 7719},          0,     1},
        {1,         {32767, 15401, 13854},  0,     1},
        {7,         {32767, 15401, 13854},  0,     1}, // 32767 = 7 x 4681
        {7,         {32766, 30764, 19989},  6,     1},
        {7,         {12345, 4987, 30760},   4,     1},
        {2,         {32766, 30764, 19989},  0,     1}, // the bound itself is kept
        {2,         {32767, 15401, 13854},  1,     2}, // one above it is not
        {16384,     {16384, 16422, 24103},  0,     1},
        {16384,     {16385, 1059, 17968},   1059,  2},
        {10000,     {30000, 24726, 15575},  0,     1},
        {10000,     {29999, 7321, 21710},   9999,  1},
        {10000,     {20000, 5574, 23879},   0,     1},
        {10000,     {30001, 9363, 9440},    9363,  2},
        {10000,     {32767, 15401, 13854},  5401,  2},
        {32767,     {32767, 15401, 13854},  0,     1},
        {32767,     {32766, 30764, 19989},  32766, 1},
        {32768,     {32767, 15401, 13854},  32767, 1},
        {40000,     {32767, 15401, 13854},  32767, 1},
        {INT32_MAX, {123, 10933, 6778},     123,   1},
        {0,         {5000, 25998, 3567},    0,     1},
        {-1,        {32767, 15401, 13854},  0,     1},
        {INT32_MIN, {17, 1011, 1728},       0,     1},
    };
    // clang-format on
    for (const below_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << ", first draw " << c.draws[0]);
        uint32_t seed = 0;
        ASSERT_TRUE(seed_giving(c.draws, &seed));
        random_seed(seed);
        EXPECT_EQ(random_below(c.n), c.result);
        EXPECT_EQ(random_next(), c.draws[static_cast<std::size_t>(c.taken)]);
    }
}

// Calls in a row from the two seeds whose sequences are known: seed 1 gives
// 41, 18467, 6334, 26500, 19169, 15724, 11478, and seed 0 gives 38, 7719,
// 21238, 2437, 8855.
TEST(RandomBelow, CallsInARowSkipTheValuesAboveTheBound)
{
    struct sequence_case {
        uint32_t seed;
        int32_t n;
        std::vector<int32_t> results;
        int32_t next; // what the generator gives after the calls
    };
    const sequence_case cases[] = {
        // Bound 16384: 18467, then 26500 and 19169, are passed over.
        {1, 16384, {41, 6334, 15724}, 11478},
        // Bound 32766: every value is kept.
        {1, 2, {1, 1, 0, 0, 1}, 15724},
        // Bound 30000: every value is kept; 18467 gives 8467.
        {1, 10000, {41, 8467, 6334}, 26500},
        // 21238 is passed over.
        {0, 16384, {38, 7719, 2437}, 8855},
        // Bound 32767: 38 = 5 x 7 + 3, 7719 = 1102 x 7 + 5, 21238 = 3034 x 7.
        {0, 7, {3, 5, 0}, 2437},
    };
    for (const sequence_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", n " << c.n);
        random_seed(c.seed);
        for (int32_t expected : c.results)
            EXPECT_EQ(random_below(c.n), expected);
        EXPECT_EQ(random_next(), c.next);
    }
}

TEST(RandomChance, DrawsOnEveryCall)
{
    struct chance_case {
        int32_t p;
        first_draws draws;
        int expected;
        int taken;
    };
    // clang-format off
    const chance_case cases[] = {
        {0,         {0, 38, 7719},         0, 1},
        {-5,        {0, 38, 7719},         0, 1},
        {INT32_MIN, {0, 38, 7719},         0, 1},
        {1,         {0, 38, 7719},         1, 1},
        {1,         {10000, 19190, 32183}, 1, 1}, // 10000 gives the draw 0
        {1,         {30000, 24726, 15575}, 1, 1},
        {1,         {1, 17443, 1584},      0, 1},
        {5000,      {4999, 8593, 9702},    1, 1},
        {5000,      {5000, 25998, 3567},   0, 1},
        {10000,     {29999, 7321, 21710},  1, 1},
        {INT32_MAX, {5, 21527, 9812},      1, 1},
        {10000,     {30001, 9363, 9440},   1, 2}, // 30001 is above the bound 30000
        {0,         {32767, 15401, 13854}, 0, 2}, // decided by p, drawn all the same
    };
    // clang-format on
    for (const chance_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << ", first draw " << c.draws[0]);
        uint32_t seed = 0;
        ASSERT_TRUE(seed_giving(c.draws, &seed));
        random_seed(seed);
        EXPECT_EQ(random_chance(c.p), c.expected);
        EXPECT_EQ(random_next(), c.draws[static_cast<std::size_t>(c.taken)]);
    }
}

} // namespace
