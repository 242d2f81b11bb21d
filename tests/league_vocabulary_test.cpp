// The vocabulary checks against the settings that they read or are given,
// the lists of codes a setting allows, and best_skill.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "league/league.h"
#include "roster/roster.h"

namespace {

// Sets the three settings for one test and puts back what they were.
class Settings : public ::testing::Test {
protected:
    // Runs before each TEST_F body. The tests write straight to the globals that the checks read,
    // so the values have to be saved before the first write.
    void SetUp() override
    {
        saved_tactic_7 = tactic_7;
        saved_extended = extended_positions;
        saved_max = max_player_num;
    }
    // Runs after the body even when an assertion in it has failed, so a setting left changed by
    // one test can't reach the next.
    void TearDown() override
    {
        tactic_7 = saved_tactic_7;
        extended_positions = saved_extended;
        max_player_num = saved_max;
    }

private:
    // GoogleTest builds a new fixture object for each test, so these hold values only between one
    // SetUp and its TearDown.
    int32_t saved_tactic_7 = 0;
    int32_t saved_extended = 0;
    int32_t saved_max = 0;
};

// 2 and -1 are here because a setting counts as on whenever it is non-zero; a check that compared
// with 1 would fail on them.
const int32_t setting_values[] = {0, 1, 2, -1};

struct code_case {
    const char* code;
    bool conditional; // accepted only while the setting is non-zero
};

// Runs one check over the whole table for each setting value. The setting pointer must name the
// global that the check itself reads, or the conditional rows fail at 0. The global is left at -1,
// so a caller needs the fixture to restore it.
void expect_codes(int (*check)(const char*), int32_t* setting,
                  const std::vector<code_case>& accepted, const std::vector<const char*>& refused)
{
    for (int32_t value : setting_values) {
        *setting = value;
        for (const code_case& c : accepted) {
            // The || binds before the ?:, so an unconditional code always expects 1. "E" expects 0
            // with setting 0, and 1 with 1, 2 or -1. The result is compared with exactly 1, so
            // another non-zero answer fails.
            int expected = !c.conditional || value != 0 ? 1 : 0;
            EXPECT_EQ(check(c.code), expected) << '"' << c.code << "\" with setting " << value;
        }
        for (const char* code : refused)
            EXPECT_EQ(check(code), 0) << '"' << code << "\" with setting " << value;
    }
}

// The refused strings pin an exact, case-sensitive match of the whole string: "AD" begins with a
// valid letter and "A " only adds a space, yet both give 0.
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

// An order is refused without its leading O, as "GK" is, and with a doubled one, as "OOGK" is. OPL
// has no position code behind it and doesn't depend on the setting.
TEST_F(Settings, OrderCodes)
{
    // clang-format off
    expect_codes(is_order, &extended_positions,
                 {{"OGK", false}, {"ODF", false}, {"OMF", false}, {"OFW", false}, {"OPL", false},
                  {"ODM", true}, {"OWB", true}, {"OSK", true}, {"OAM", true}},
                 {"", "GK", "DM", "ogk", "OGK ", "OGKX", "OPl", "O", "OAMX", "OOGK",
                  "OPLX"});
    // clang-format on
}

TEST_F(Settings, PlayerNumbersFollowMaxPlayerNum)
{
    struct number_case {
        int32_t max;
        int32_t n;
        int expected;
    };
    // The accepted range is 1 to the maximum, both ends included. With a maximum of 0 or -5 that
    // range is empty, so even 1 is refused.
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

// The forms that take the setting follow it, and not the global beside it.
TEST_F(Settings, ChecksUnderASettingGivenReadNoGlobal)
{
    // Each global is set to disagree with the argument passed below: 17 would pass under the
    // global 22 but must fail under the given 16.
    tactic_7 = 1;
    extended_positions = 1;
    max_player_num = 22;
    EXPECT_EQ(is_tactic_under("E", 0), 0);
    EXPECT_EQ(is_tactic_under("E", 2), 1);
    EXPECT_EQ(is_tactic_under("T", 0), 1);
    EXPECT_EQ(is_position_under("DM", 0), 0);
    EXPECT_EQ(is_position_under("DM", -1), 1);
    EXPECT_EQ(is_position_under("GK", 0), 1);
    EXPECT_EQ(is_player_num_under(17, 16), 0);
    EXPECT_EQ(is_player_num_under(16, 16), 1);
    EXPECT_EQ(is_player_num_under(0, 16), 0);
    // The opposite disagreement: the globals are now off or low while the arguments allow more.
    // highest_player_number(1) is 11 + 1 = 12, so number 12 passes although max_player_num is 11.
    tactic_7 = 0;
    extended_positions = 0;
    max_player_num = 11;
    EXPECT_EQ(is_tactic_under("E", 1), 1);
    EXPECT_EQ(is_position_under("AM", 1), 1);
    EXPECT_EQ(is_player_num_under(12, highest_player_number(1)), 1);
}

// Turns a listing into one string, so that a single comparison checks the codes, their order and
// their count. The argument most must not exceed max_listed_codes, the size of the local array.
std::string joined(int (*list)(int32_t, const char**, int), int32_t setting, int most)
{
    const char* codes[max_listed_codes];
    int count = list(setting, codes, most);
    std::string text;
    // The separator is made a std::string first because two plain C strings can't be added with +.
    for (int i = 0; i < count; i++)
        text += std::string(i > 0 ? " " : "") + codes[i];
    return text;
}

TEST(ListCodes, TheCodesASettingAllowsInTheVocabularysOrder)
{
    EXPECT_EQ(joined(list_tactics, 0, max_listed_codes), "A D C N L P T");
    EXPECT_EQ(joined(list_tactics, 1, max_listed_codes), "A D C N L P T E");
    EXPECT_EQ(joined(list_tactics, -1, max_listed_codes), "A D C N L P T E");
    EXPECT_EQ(joined(list_positions, 0, max_listed_codes), "GK DF MF FW");
    EXPECT_EQ(joined(list_positions, 2, max_listed_codes), "GK DF MF FW DM WB SK AM");
    // Never more than the room given.
    EXPECT_EQ(joined(list_tactics, 1, 3), "A D C");
    // Five of the eight codes fit, so the list is cut after DM and the order of those kept is
    // unchanged.
    EXPECT_EQ(joined(list_positions, 1, 5), "GK DF MF FW DM");
}

TEST(HighestPlayerNumber, TheElevenAndTheBench)
{
    EXPECT_EQ(highest_player_number(5), 16);
    EXPECT_EQ(highest_player_number(0), 11);
    EXPECT_EQ(highest_player_number(11), 22);
}

TEST(IsBlank, OnlySpacesTabsAndLineFeeds)
{
    struct blank_case {
        const char* text;
        int expected;
    };
    const blank_case cases[] = {
        {"", 1},         {" ", 1},    {"\t", 1},    {"\n", 1},  {" \t\n", 1},
        {"\n\n  \t", 1}, {"\r\n", 0}, {"\r", 0},    {"\v", 0},  {"\f", 0},
        {" a", 0},       {"a ", 0},   {"  x  ", 0}, {"\t0", 0}, {"-", 0},
    };
    // PrintToString shows control characters as escapes, which keeps a failing "\r" or "\v" row
    // readable.
    for (const blank_case& c : cases)
        EXPECT_EQ(is_blank(c.text), c.expected) << testing::PrintToString(std::string(c.text));
}

// The arguments come in pairs, a skill and then its ability, in the order that best_skill numbers
// its results: St 1, Tk 2, Ps 3, Sh 4.
player with_skills(int32_t st, int32_t kab, int32_t tk, int32_t tab, int32_t ps, int32_t pab,
                   int32_t sh, int32_t sab)
{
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

// The record of with_skills and the other fields that a roster row fills,
// none of which is one of the four scores.
player with_other_fields(player p)
{
    // 5000 is above the best score in the row that uses this, 4 x 1000 + 1 = 4001, so counting Abl
    // as a score would change the answer.
    p.Abl = 5000;
    p.Ag = 99;
    p.Fit = 100;
    p.Sav = 1000;
    return p;
}

TEST(BestSkill, LargestScoreWithTiesToTheEarlierSkill)
{
    struct skill_case {
        const char* what;
        player record;
        int expected;
    };
    // The rows fit a score of skill x 1000 + ability. For the absent abilities this gives 6001,
    // 6001, 6002 and 5001, so the third wins; 5 with 1000 and 6 with 0 both give 6000, and the tie
    // goes to 1.
    const skill_case cases[] = {
        {"all zero", with_skills(0, 0, 0, 0, 0, 0, 0, 0), 1},
        {"four equal scores", with_skills(10, 5, 10, 5, 10, 5, 10, 5), 1},
        {"the ability decides", with_skills(10, 5, 10, 6, 3, 0, 2, 0), 2},
        {"Ps and Sh tie highest", with_skills(1, 0, 2, 0, 9, 9, 9, 9), 3},
        {"Sh highest", with_skills(1, 0, 2, 0, 3, 0, 4, 0), 4},
        {"skill outweighs a large ability", with_skills(5, 999, 6, 0, 0, 0, 0, 0), 2},
        {"absent abilities", with_skills(7, -999, 7, -999, 7, -998, 6, -999), 3},
        {"Abl and the other fields play no part",
         with_other_fields(with_skills(4, 0, 4, 1, 3, 0, 0, 0)), 2},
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

} // namespace
