// The vocabulary checks against the settings, the bounded draws counted
// against an independent copy of the generator, and best_skill.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/run_control.h"
#include "league/league.h"
#include "roster/roster.h"

namespace {

// Sets the three settings for one test and puts back what they were.
class Settings : public ::testing::Test {
protected:
    // The tests write straight to the program's global settings, so each test starts by keeping
    // the values it found.
    void SetUp() override
    {
        saved_tactic_7 = tactic_7;
        saved_extended = extended_positions;
        saved_max = max_player_num;
    }
    // googletest runs this after a failed assertion too, so no later test in the process sees a
    // changed setting.
    void TearDown() override
    {
        tactic_7 = saved_tactic_7;
        extended_positions = saved_extended;
        max_player_num = saved_max;
    }

private:
    int32_t saved_tactic_7 = 0;
    int32_t saved_extended = 0;
    int32_t saved_max = 0;
};

// 0 is the only value that switches a conditional code off. With 2 and -1 in the list, a check
// written as == 1 or > 0 would fail.
const int32_t setting_values[] = {0, 1, 2, -1};

struct code_case {
    const char* code;
    bool conditional; // accepted only while the setting is non-zero
};

// `setting` must point to the global that `check` reads, since the value reaches the check no
// other way. The last value, -1, stays in place on return, so callers rely on the fixture to
// restore it.
void expect_codes(int (*check)(const char*), int32_t* setting,
                  const std::vector<code_case>& accepted, const std::vector<const char*>& refused)
{
    for (int32_t value : setting_values) {
        *setting = value;
        for (const code_case& c : accepted) {
            // The || binds tighter than ?:, so this reads (unconditional or setting non-zero) ? 1
            // : 0. "E" is expected to give 0 under setting 0 and 1 under -1. The comparison is
            // with exactly 1, so another non-zero answer fails.
            int expected = !c.conditional || value != 0 ? 1 : 0;
            EXPECT_EQ(check(c.code), expected) << '"' << c.code << "\" with setting " << value;
        }
        // Refused codes stay refused under every value: a non-zero setting must not loosen the
        // match on case, length or blanks.
        for (const char* code : refused)
            EXPECT_EQ(check(code), 0) << '"' << code << "\" with setting " << value;
    }
}

TEST_F(Settings, TacticLetters)
{
    extended_positions = 1; // must not matter
    // clang-format off
    expect_codes(is_tactic, &tactic_7,
                 {{"A", false}, {"D", false}, {"C", false}, {"N", false}, {"L", false},
                  {"P", false}, {"T", false}, {"E", true}},
                 {"", "a", "e", "B", "Z", "AD", "A ", " A", "E ", "EE", "GK", "1"});
    // clang-format on
}

TEST_F(Settings, PositionCodes)
{
    tactic_7 = 1; // must not matter
    // clang-format off
    expect_codes(is_position, &extended_positions,
                 {{"GK", false}, {"DF", false}, {"MF", false}, {"FW", false}, {"DM", true},
                  {"WB", true}, {"SK", true}, {"AM", true}},
                 {"", "gk", "Gk", "G", "GK ", "GKX", "OGK", "ST", "E", "dm"});
    // clang-format on
}

TEST_F(Settings, OrderCodes)
{
    // clang-format off
    expect_codes(is_order, &extended_positions,
                 {{"OGK", false}, {"ODF", false}, {"OMF", false}, {"OFW", false}, {"OPL", false},
                  {"ODM", true}, {"OWB", true}, {"OSK", true}, {"OAM", true}},
                 {"", "GK", "DM", "ogk", "OGK ", "OGKX", "OPl", "O", "OAMX"});
    // clang-format on
}

TEST_F(Settings, PlayerNumbersFollowMaxPlayerNum)
{
    struct number_case {
        int32_t max;
        int32_t n;
        int expected;
    };
    // Both ends of 1 to max are included: with 16, the numbers 1 and 16 pass while 0 and 17 fail.
    // A maximum of 0 or below leaves no valid number, not even 1.
    const number_case cases[] = {
        {16, 0, 0},         {16, 1, 1},         {16, 16, 1}, {16, 17, 0}, {16, -1, 0},
        {16, INT32_MIN, 0}, {16, INT32_MAX, 0}, {11, 11, 1}, {11, 12, 0}, {22, 22, 1},
        {22, 23, 0},        {0, 1, 0},          {-5, 1, 0},
    };
    for (const number_case& c : cases) {
        max_player_num = c.max;
        EXPECT_EQ(is_player_num(c.n), c.expected) << c.n << " with max_player_num " << c.max;
    }
}

TEST(IsBlank, OnlySpacesTabsAndLineFeeds)
{
    struct blank_case {
        const char* text;
        int expected;
    };
    // Empty text counts as blank. Carriage return, vertical tab and form feed do not, so isspace
    // would be no substitute here.
    const blank_case cases[] = {
        {"", 1},         {" ", 1},    {"\t", 1},    {"\n", 1},  {" \t\n", 1},
        {"\n\n  \t", 1}, {"\r\n", 0}, {"\r", 0},    {"\v", 0},  {"\f", 0},
        {" a", 0},       {"a ", 0},   {"  x  ", 0}, {"\t0", 0}, {"-", 0},
    };
    for (const blank_case& c : cases)
        EXPECT_EQ(is_blank(c.text), c.expected) << testing::PrintToString(std::string(c.text));
}

// --- The random helpers -----------------------------------------------------

// The generator formula, stepped on its own beside the program's.
struct reference_generator {
    uint32_t state;
    int32_t next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which the formula needs; signed overflow would be
        // undefined.
        state = state * 214013u + 2531011u;
        // Bits 16 to 30 form the draw, so it lies in 0 to 32767 and bit 31 of the state never
        // shows.
        return static_cast<int32_t>((state >> 16) & 32767u);
    }
};

// A seed whose first draw is `draw`: the state after one step is draw << 16,
// stepped back through the inverse of the multiplier modulo 2^32.
uint32_t seed_for_first_draw(int32_t draw)
{
    // For an odd multiplier, 1 is already the inverse modulo 2, which is one good bit. Five rounds
    // take that to 2, 4, 8, 16 and 32 bits, the whole word.
    uint32_t inverse = 1;
    for (int i = 0; i < 5; i++) // Newton's iteration doubles the good bits
        inverse *= 2u - 214013u * inverse;
    uint32_t after = static_cast<uint32_t>(draw) << 16;
    // The step multiplies and then adds, so undoing it subtracts first and then multiplies by the
    // inverse.
    return (after - 2531011u) * inverse;
}

// How many draws `call` took from the program's generator after `seed`: the
// two values that the program's generator gives next are found in the
// reference sequence.
template <typename Call>
int draws_taken(uint32_t seed, Call call)
{
    // Seeding here makes the count independent of earlier draws. The program's generator is left
    // two draws past the call, so a caller that needs a known state must seed again.
    random_seed(seed);
    call();
    int32_t after_1 = random_next();
    int32_t after_2 = random_next();
    reference_generator reference{seed};
    int32_t previous = reference.next();
    // The pair (previous, current) starts at reference draws 1 and 2, which match when `call` drew
    // nothing. After one draw the program gives draws 2 and 3, found at taken = 1. A pair is
    // compared because a single 15-bit value could turn up early by chance.
    for (int taken = 0; taken < 64; taken++) {
        int32_t current = reference.next();
        if (previous == after_1 && current == after_2)
            return taken;
        previous = current;
    }
    // No match within 64 positions; -1 equals no expected count, so the caller's comparison fails.
    return -1;
}

// Checks the helper against the reference alone, so that a wrong inverse shows here and not as a
// puzzling failure in the tests that pin seeds.
TEST(RandomSeeds, SeedForFirstDrawGivesThatDraw)
{
    for (int32_t draw : {0, 1, 30000, 30001, 32766, 32767}) {
        reference_generator reference{seed_for_first_draw(draw)};
        EXPECT_EQ(reference.next(), draw);
    }
}

struct below_case {
    int32_t n;
    int32_t first_draw;
    int32_t expected; // -1: the second draw modulo n
    int draws;
};

// For n = 10000 the bound is 10000 x 3 = 30000: a draw of 30000 is accepted and gives 0, while
// 30001 is thrown away for a second draw. An n above 32767 returns the draw itself, and an n of 0
// or below gives 0 but still uses one draw.
TEST(RandomBelow, ResultsAndDrawsForPinnedSeeds)
{
    // clang-format off
    const below_case cases[] = {
        {1, 0, 0, 1},           {1, 32767, 0, 1},         {7, 32767, 0, 1},
        {7, 32766, 32766 % 7, 1}, {7, 12345, 12345 % 7, 1}, {10000, 30000, 0, 1},
        {10000, 29999, 9999, 1},  {10000, 20000, 0, 1},     {10000, 30001, -1, 2},
        {10000, 32767, -1, 2},    {32767, 32767, 0, 1},     {32767, 32766, 32766, 1},
        {32768, 32767, 32767, 1}, {40000, 32767, 32767, 1}, {INT32_MAX, 123, 123, 1},
        {0, 5000, 0, 1},          {-1, 32767, 0, 1},        {INT32_MIN, 17, 0, 1},
    };
    // clang-format on
    for (const below_case& c : cases) {
        uint32_t seed = seed_for_first_draw(c.first_draw);
        reference_generator reference{seed};
        reference.next();
        int32_t second = reference.next();
        // The rows with two draws all have n = 10000, hence the fixed 30000. A rejected second
        // draw would make both the expected value and the count wrong.
        if (c.draws == 2) {
            ASSERT_LE(second, 30000) << "the pinned seed must accept its second draw";
        }
        // The modulo is reached only in rows marked -1, so the row with n = 0 never divides by
        // zero.
        int32_t expected = c.expected >= 0 ? c.expected : second % c.n;

        random_seed(seed);
        EXPECT_EQ(random_below(c.n), expected) << "n " << c.n << ", first draw " << c.first_draw;
        EXPECT_EQ(draws_taken(seed, [&] { random_below(c.n); }), c.draws)
            << "n " << c.n << ", first draw " << c.first_draw;
    }
}

// Over a long run of the generator: each result stays below n, and the
// draws taken match the rejection bound n x (32767 / n).
TEST(RandomBelow, RejectsExactlyTheDrawsAboveTheBound)
{
    // 16385 is the harshest case: 32767 / 16385 is 1, so the bound is 16385 and nearly half of the
    // draws are rejected. For 1, 7 and 32767 the bound is 32767 and nothing is.
    for (int32_t n : {1, 7, 10000, 16385, 32767}) {
        int32_t bound = n * (32767 / n);
        random_seed(12345u);
        reference_generator reference{12345u};
        for (int i = 0; i < 20000; i++) {
            int32_t draw = reference.next();
            while (draw > bound)
                draw = reference.next();
            // Fatal on purpose: once the two generators are out of step, the remaining calls would
            // fail as well.
            ASSERT_EQ(random_below(n), draw % n) << "n " << n << ", call " << i;
        }
        // Both generators stand at the same place afterwards.
        ASSERT_EQ(random_next(), reference.next()) << "n " << n;
    }
}

TEST(RandomChance, DrawsOnEveryCall)
{
    struct chance_case {
        int32_t p;
        int32_t first_draw;
        int expected;
        int draws;
    };
    // The expected result is 1 when the accepted draw modulo 10000 is below p: draw 10000 gives 0,
    // which passes p = 1, while draw 5000 fails p = 5000. Certain outcomes, p at or below 0 or at
    // least 10000, still consume a draw, and a first draw above 30000 costs a second.
    const chance_case cases[] = {
        {0, 0, 0, 1},       {-5, 0, 0, 1},        {INT32_MIN, 0, 0, 1}, {1, 0, 1, 1},
        {1, 10000, 1, 1},   {1, 30000, 1, 1},     {1, 1, 0, 1},         {5000, 4999, 1, 1},
        {5000, 5000, 0, 1}, {10000, 29999, 1, 1}, {INT32_MAX, 5, 1, 1}, {10000, 30001, 1, 2},
        {0, 32767, 0, 2},
    };
    for (const chance_case& c : cases) {
        uint32_t seed = seed_for_first_draw(c.first_draw);
        random_seed(seed);
        EXPECT_EQ(random_chance(c.p), c.expected) << "p " << c.p << ", first draw " << c.first_draw;
        EXPECT_EQ(draws_taken(seed, [&] { random_chance(c.p); }), c.draws)
            << "p " << c.p << ", first draw " << c.first_draw;
    }
}

// --- best_skill ---------------------------------------------------------------

player with_skills(int32_t st, int32_t kab, int32_t tk, int32_t tab, int32_t ps, int32_t pab,
                   int32_t sh, int32_t sab)
{
    // Value-initialised, so fields the tests do not set are zero and not leftover memory.
    player p{};
    p.St = st;
    p.KAb = kab;
    p.Tk = tk;
    p.TAb = tab;
    p.Ps = ps;
    p.PAb = pab;
    p.Sh = sh;
    p.SAb = sab;
    return p;
}

TEST(BestSkill, LargestScoreWithTiesToTheEarlierSkill)
{
    struct skill_case {
        const char* what;
        player record;
        int expected;
    };
    // The expected skills fit a score of skill x 1000 + ability: 5 with 999 makes 5999 and loses
    // to 6 with 0, while 5 with 1000 makes 6000 and wins the tie as the earlier skill. Results
    // count the pairs from 1 in argument order.
    const skill_case cases[] = {
        {"all zero", with_skills(0, 0, 0, 0, 0, 0, 0, 0), 1},
        {"four equal scores", with_skills(10, 5, 10, 5, 10, 5, 10, 5), 1},
        {"the ability decides", with_skills(10, 5, 10, 6, 3, 0, 2, 0), 2},
        {"Ps and Sh tie highest", with_skills(1, 0, 2, 0, 9, 9, 9, 9), 3},
        {"Sh highest", with_skills(1, 0, 2, 0, 3, 0, 4, 0), 4},
        {"skill outweighs a large ability", with_skills(5, 999, 6, 0, 0, 0, 0, 0), 2},
        {"absent abilities", with_skills(7, -999, 7, -999, 7, -998, 6, -999), 3},
        {"all negative", with_skills(-3, 0, -2, 0, -5, 0, -4, 0), 2},
        {"a 1000 ability equals one skill point", with_skills(5, 1000, 6, 0, 0, 0, 0, 0), 1},
        // 32-bit scores would wrap here.
        {"overflow at the top", with_skills(INT32_MAX, 0, INT32_MAX - 1, INT32_MAX, 0, 0, 0, 0), 2},
        {"overflow at the bottom",
         with_skills(INT32_MIN, 0, INT32_MIN, -1, INT32_MIN, INT32_MIN, INT32_MIN + 1, INT32_MIN),
         1},
        {"largest possible on Sh",
         with_skills(INT32_MAX, INT32_MAX - 1, INT32_MAX, INT32_MAX - 1, INT32_MAX, INT32_MAX - 1,
                     INT32_MAX, INT32_MAX),
         4},
    };
    for (const skill_case& c : cases)
        EXPECT_EQ(best_skill(c.record), c.expected) << c.what;
}

TEST(BestSkill, ChangesNothingInTheRecord)
{
    player p = with_skills(1, 2, 3, 4, 5, 6, 7, 8);
    // A name and a non-zero Fit give the comparison below something to lose outside the eight
    // skill fields.
    std::snprintf(p.Name, sizeof p.Name, "Someone");
    p.Fit = 90;
    player before = p;
    EXPECT_EQ(best_skill(p), 4);
    // Compares the whole record byte by byte, so a change to a field this test never names is
    // caught too.
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
}

} // namespace
