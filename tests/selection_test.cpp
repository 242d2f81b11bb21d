// The tactic and formation draws from pinned seeds, the slot plan, the greedy
// selection, the minutes and the substitution orders.
#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/base.h"
#include "league/league.h"
#include "roster/roster.h"
#include "selection/selection.h"
#include "unit_support.h"

namespace {

// Joins the position codes of slots 1 to 16 with single spaces and none after the last, so a whole
// slot plan compares as one string. It reads the shared team_slots table, so it shows whatever the
// latest plan_slots call left there.
std::string slot_codes()
{
    std::string codes;
    for (int s = 1; s <= 16; s++)
        codes += std::string(team_slots[s].pos) + (s == 16 ? "" : " ");
    return codes;
}

// Each letter is reached by a worked draw. With tactic_7 at 1 the value is taken mod 7, so seed 11
// gives 74 mod 7 = 4, 'D'; otherwise mod 6, so seed 6 gives 58 mod 6 = 4, also 'D'. Only the exact
// value 1 switches to seven letters: seed 1 with 2 or -1 still gives 41 mod 6 = 5, 'L', where mod
// 7 would give 'E'.
TEST(DrawTactic, LetterByDrawAndSetting)
{
    struct tactic_case {
        uint32_t seed;
        int32_t tactic_7_value;
        char letter;
    };
    // First values: seed 12 gives 77, 8 64, 4 51, 0 38, 11 74, 5 54, 1 41,
    // 3 48, 7 61, 2 45, 6 58.
    const tactic_case cases[] = {
        {12, 1, 'N'}, {8, 1, 'P'}, {4, 1, 'C'},  {0, 1, 'A'}, {11, 1, 'D'}, {5, 1, 'L'},
        {1, 1, 'E'},  {3, 0, 'N'}, {7, 0, 'P'},  {0, 0, 'C'}, {2, 0, 'A'},  {6, 0, 'D'},
        {1, 0, 'L'},  {1, 2, 'L'}, {1, -1, 'L'}, {0, 2, 'C'},
    };
    // The setting and the seed must both be in place before draw_tactic, and seeding again for
    // each case makes its draw the first value of that seed, whatever the case before it consumed.
    for (const auto& c : cases) {
        tactic_7 = c.tactic_7_value;
        random_seed(c.seed);
        draw_tactic();
        EXPECT_EQ(tact[0], c.letter) << "seed " << c.seed << ", tactic_7 " << c.tactic_7_value;
        EXPECT_EQ(tact[1], '\0');
    }
    // tactic_7 is a global shared with the other tests, so the last case's value must not stay
    // behind.
    tactic_7 = 0;
}

// The two values noted first serve as a ruler. After seeding again, draw_tactic takes the first;
// if draw_formation(1) takes none, the next random_next is the second. A formation draw that used
// a value and threw it away would still return 4-4-2, and only this last comparison would show it.
TEST(DrawFormation, OptionOneIs442AndSpendsNoValue)
{
    for (uint32_t seed : {0u, 1u, 12345u}) {
        random_seed(seed);
        int32_t first = random_next();
        int32_t second = random_next();
        random_seed(seed);
        tactic_7 = 0;
        draw_tactic();
        const formation f = draw_formation(1);
        EXPECT_EQ(f.df, 4);
        EXPECT_EQ(f.mf, 4);
        EXPECT_EQ(f.fw, 2);
        EXPECT_EQ(random_next(), second) << "option 1 drew a value; first was " << first;
    }
}

// Nine seeds reach the nine formations through the second value mod 9: seed 5 gives 28693 mod 9 =
// 1, which is 3-5-2. The codes also fix the layout: the goalkeeper in slot 1, then defenders,
// midfielders and forwards up to slot 11, then the same bench of GK DF DF MF FW in slots 12 to 16
// for every formation.
TEST(DrawFormation, OptionTwoDrawsTheSecondValue)
{
    struct formation_case {
        uint32_t seed;
        int32_t df, mf, fw;
        const char* codes;
    };
    // Second values: seed 8 gives 28170 (draw 0), 5 28693 (1), 2 29216 (2),
    // 12 5628 (3), 6 6673 (4), 3 7196 (5), 0 7719 (6), 7 17422 (7), 1 18467 (8).
    const formation_case cases[] = {
        {8, 3, 4, 3, "GK DF DF DF MF MF MF MF FW FW FW GK DF DF MF FW"},
        {5, 3, 5, 2, "GK DF DF DF MF MF MF MF MF FW FW GK DF DF MF FW"},
        {2, 4, 5, 1, "GK DF DF DF DF MF MF MF MF MF FW GK DF DF MF FW"},
        {12, 4, 4, 2, "GK DF DF DF DF MF MF MF MF FW FW GK DF DF MF FW"},
        {6, 4, 3, 3, "GK DF DF DF DF MF MF MF FW FW FW GK DF DF MF FW"},
        {3, 4, 2, 4, "GK DF DF DF DF MF MF FW FW FW FW GK DF DF MF FW"},
        {0, 5, 4, 1, "GK DF DF DF DF DF MF MF MF MF FW GK DF DF MF FW"},
        {7, 5, 3, 2, "GK DF DF DF DF DF MF MF MF FW FW GK DF DF MF FW"},
        {1, 5, 2, 3, "GK DF DF DF DF DF MF MF FW FW FW GK DF DF MF FW"},
    };
    for (const auto& c : cases) {
        reset_program_tables();
        random_seed(c.seed);
        tactic_7 = 0;
        // The tactic has to be drawn before the formation because it uses up the seed's first
        // value; without this call draw_formation(2) would work from the wrong one.
        draw_tactic();
        plan_slots(draw_formation(2));
        EXPECT_EQ(num_df, c.df) << "seed " << c.seed;
        EXPECT_EQ(num_mf, c.mf) << "seed " << c.seed;
        EXPECT_EQ(num_fw, c.fw) << "seed " << c.seed;
        EXPECT_EQ(slot_codes(), c.codes) << "seed " << c.seed;
        EXPECT_STREQ(team_slots[0].pos, "") << "entry 0 is never used";
    }
}

using unit::select_with;

// Lists the names in slots 1 to 16 in slot order. A slot that nobody filled gives an empty string,
// so the list has sixteen entries whatever the roster.
std::vector<std::string> slot_names()
{
    std::vector<std::string> names;
    for (int s = 1; s <= 16; s++)
        names.emplace_back(team_slots[s].name);
    return names;
}

// Holds both results of order_substitutions, which hands them back through two pointers.
struct orders {
    sub_order first;
    sub_order second;
};

// Works from the differences, minutes and formation counts that the last selection left in
// globals, so it means something only after select_with has run.
orders current_orders()
{
    orders o{};
    order_substitutions(&o.first, &o.second);
    return o;
}

// Compares the slot of the player going off, the position code and the minute. The minute is text,
// not a number.
void expect_order(const sub_order& got, int32_t out_slot, const char* pos, const char* minute)
{
    EXPECT_EQ(got.out_slot, out_slot);
    EXPECT_STREQ(got.pos, pos);
    EXPECT_STREQ(got.minute, minute);
}

// Follows one roster from selection to substitutions. The differences 56, 150 and 240 fall in the
// bands that start at 50, 150 and 200, giving minutes 50, 60 and 65. The two smallest differences
// are used, smallest first: defence, then midfield. The player going off is in the last slot of
// his line, 1 + 4 = 5 for defence and 1 + 4 + 4 = 9 for midfield.
TEST(SelectSquad, WorkedExampleInFitnessMode)
{
    unit::load_worked_example(true);
    select_with(4, 4, 19, 60);
    const std::vector<std::string> expected = {
        "Adams", "Dale",  "Grant", "Ellis", "Ford", "Jones", "Kerr", "Moss",
        "Nash",  "Price", "Quinn", "Baker", "Hale", "Irwin", "Owen", "Shaw",
    };
    EXPECT_EQ(slot_names(), expected);
    EXPECT_EQ(df_diff, 56);
    EXPECT_EQ(mf_diff, 150);
    EXPECT_EQ(fw_diff, 240);
    EXPECT_STREQ(df_sub_mins, "50");
    EXPECT_STREQ(mf_sub_mins, "60");
    EXPECT_STREQ(fw_sub_mins, "65");
    orders o = current_orders();
    expect_order(o.first, 5, "DF", "50");
    expect_order(o.second, 9, "MF", "60");

    // The sixteen chosen rows lose their skills and nothing else; the three
    // passed over keep theirs.
    for (int i = 1; i <= 19; i++) {
        const player& p = players[i];
        // The players table counts from 1 and the example's rows from 0, hence the shift by one.
        const unit::example_row& r = unit::worked_example[i - 1];
        bool passed_over = i == 3 || i == 12 || i == 18; // Cole, Lane, Reed
        // A factor rather than a branch: times 1 keeps the original skill as the expected value,
        // times 0 expects it cleared. Clearing is what stops a chosen player from being picked
        // again for a later slot, since a skill of 0 never qualifies.
        int32_t zero_or = passed_over ? 1 : 0;
        EXPECT_EQ(p.St, r.St * zero_or) << r.name;
        EXPECT_EQ(p.Tk, r.Tk * zero_or) << r.name;
        EXPECT_EQ(p.Ps, r.Ps * zero_or) << r.name;
        EXPECT_EQ(p.Sh, r.Sh * zero_or) << r.name;
        EXPECT_EQ(p.Fit, r.Fit) << r.name;
        EXPECT_EQ(p.Inj, r.Inj) << r.name;
        EXPECT_STREQ(p.Name, r.name);
    }
}

// The same roster without fitness gives small differences, for which the minutes follow another
// scale: 1 gives 55 and 3 gives 65. Defence and midfield tie at 1, and the tie goes to midfield,
// so slot 9 comes before slot 5.
TEST(SelectSquad, WorkedExampleBySkillAlone)
{
    unit::load_worked_example(false);
    select_with(4, 4, 19, 60);
    const std::vector<std::string> expected = {
        "Adams", "Dale",  "Ellis", "Grant", "Hale", "Lane",  "Jones", "Kerr",
        "Moss",  "Price", "Quinn", "Baker", "Ford", "Irwin", "Nash",  "Shaw",
    };
    EXPECT_EQ(slot_names(), expected);
    EXPECT_EQ(df_diff, 1);
    EXPECT_EQ(mf_diff, 1);
    EXPECT_EQ(fw_diff, 3);
    EXPECT_STREQ(df_sub_mins, "55");
    EXPECT_STREQ(mf_sub_mins, "55");
    EXPECT_STREQ(fw_sub_mins, "65");
    orders o = current_orders();
    expect_order(o.first, 9, "MF", "55");
    expect_order(o.second, 5, "DF", "55");
}

// With nobody to compare, the three differences are 0 and the minutes 45. The three-way tie then
// puts attack first, from slot 11, and midfield second, from slot 9.
TEST(SelectSquad, EmptyRosterFillsEverySlotWithNobody)
{
    // Records left from an earlier roster must not count without num_players.
    reset_program_tables();
    unit::put_player(1, "Stale", 9, 9, 9, 9, 0, 0, -1);
    // Row 1's Fit chooses the mode, so -1 runs the empty selection by skill alone and 0 runs it in
    // fitness mode.
    for (int32_t fit_of_row_one : {-1, 0}) {
        players[1].Fit = fit_of_row_one;
        select_with(4, 4, 0, 60);
        EXPECT_EQ(slot_names(), std::vector<std::string>(16, ""));
        EXPECT_EQ(df_diff, 0);
        EXPECT_EQ(mf_diff, 0);
        EXPECT_EQ(fw_diff, 0);
        EXPECT_STREQ(df_sub_mins, "45");
        EXPECT_STREQ(mf_sub_mins, "45");
        EXPECT_STREQ(fw_sub_mins, "45");
        orders o = current_orders();
        expect_order(o.first, 11, "FW", "45");
        expect_order(o.second, 9, "MF", "45");
    }
    EXPECT_EQ(players[1].St, 9) << "clear_skills of nobody touched row 1";
}

// picked_nobody must answer 1 only when all sixteen slots are empty. One usable player is enough
// to turn it to 0, and he fills exactly one slot because his skills are cleared once he is picked,
// which leaves 15 empty. In the first case a good player is stored in row 1, but num_players is 0
// and he must not count.
TEST(SelectSquad, NobodyPickedOnlyWhenEverySlotIsEmpty)
{
    struct nobody_case {
        const char* what;
        int32_t St, Tk, Inj, Fit;
        int num_players;
        int nobody;
    };
    // clang-format off
    const nobody_case cases[] = {
        {"no player read",                   5, 0, 0, -1, 0, 1},
        {"the one player is injured",        5, 0, 1, -1, 1, 1},
        {"the one player is unfit",          5, 0, 0, 10, 1, 1},
        {"the one player has no skill",      0, 0, 0, -1, 1, 1},
        {"one goalkeeper fills one slot",    5, 0, 0, -1, 1, 0},
        {"one defender fills one slot",      0, 5, 0, 70, 1, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Every case starts from cleared tables, as a selection changes the players' skills as
        // well as the slots.
        reset_program_tables();
        unit::put_player(1, "Only", c.St, c.Tk, 0, 0, c.Inj, 0, c.Fit);
        select_with(4, 4, c.num_players, 60);
        EXPECT_EQ(picked_nobody(), c.nobody) << c.what;
        EXPECT_EQ(count_empty_slots().total, c.nobody == 1 ? 16 : 15) << c.what;
    }
}

// fills_every_slot answers for the selection without running it: a roster
// it passes must leave no slot empty in any formation. Random rosters near
// the bound (about sixteen players, skills and Fit of 0 now and then,
// nameless rows, bars) try its argument where it is thinnest.
TEST(FillsEverySlot, NeverPassesARosterThatLeavesASlotEmpty)
{
    // A fixed seed makes the 3000 rosters the same on every run, so a failing round number can be
    // reproduced.
    std::mt19937 draw(2417);
    // True about once in n draws. Each call uses up a value, so adding or moving a call changes
    // every roster after it.
    auto one_in = [&draw](int n) { return draw() % static_cast<unsigned>(n) == 0; };
    // Zero about once in n, otherwise 1 to 3. So narrow a range makes ties between players common.
    auto some_skill = [&](int n) { return one_in(n) ? 0 : static_cast<int32_t>(1 + draw() % 3); };
    int passed = 0;
    int refused_yet_full = 0;
    for (int round = 0; round < 3000; round++) {
        reset_program_tables();
        // Gives 14 to 27 players, on both sides of the sixteen that a full sheet needs.
        const int n = 14 + static_cast<int>(draw() % 14);
        const bool fitness = !one_in(3);
        for (int i = 1; i <= n; i++) {
            const char* name = one_in(25) ? "" : "P";
            int32_t skills[num_skills];
            for (int32_t& value : skills)
                value = some_skill(30);
            const int32_t inj = one_in(15) ? 1 : 0;
            const int32_t sus = one_in(15) ? 1 : 0;
            // Apart from the zeros, Fit runs from 56 to 99, so in fitness mode a few players fall
            // just under the bar of 60 used below.
            const int32_t fit = one_in(20) ? 0 : static_cast<int32_t>(56 + draw() % 44);
            unit::put_player(i, name, skills[0], skills[1], skills[2], skills[3], inj, sus,
                             fitness ? fit : -1);
        }
        // The roster is kept in a copy because selecting clears the skills of the chosen players.
        // Each formation restores players from it; otherwise the second formation would find the
        // best players already used up.
        player table[last_player_index + 1];
        std::copy(std::begin(players), std::end(players), std::begin(table));
        // The mode is worked out from the untouched table and the bar is the same 60 given to
        // select_formation, so the prediction and the real selections follow the same rules.
        const pick_settings rules{fitness_mode_of(table), 60};
        const int says = fills_every_slot(table, n, rules);
        passed += says;
        // Keeps the worst result over all formations, since a pass promises that none of them
        // leaves a gap.
        int most_empty = 0;
        for (const formation& f : formations) {
            std::copy(std::begin(table), std::end(table), std::begin(players));
            select_formation(f, n, 60);
            most_empty = std::max(most_empty, count_empty_slots().total);
        }
        // The check runs one way. A pass must mean no empty slot, but a refusal of a roster that
        // would have filled every slot is allowed and only counted.
        if (says == 1)
            ASSERT_EQ(most_empty, 0) << "round " << round;
        else if (most_empty == 0)
            refused_yet_full++;
    }
    // Both answers are given often enough for the rounds to mean something.
    EXPECT_GT(passed, 300);
    // Shows that the answer is cautious rather than exact: it does refuse rosters that every
    // formation could fill.
    EXPECT_GT(refused_yet_full, 100);
}

// Sixteen players usable in every line is the least that passes. Seventeen with one injured still
// leaves sixteen; sixteen with one injured, or with one lacking Sh, leaves fifteen. A nameless
// player who could be picked spoils even a roster of twenty, because his slot would end up with an
// empty name.
TEST(FillsEverySlot, TheBoundItself)
{
    struct bound_case {
        const char* what;
        int named;     // players with a Name and a value in every line
        int32_t Sh;    // the first one's Sh
        int32_t Inj;   // the first one's Inj
        bool nameless; // one player more, without a Name, pickable for St
        int expected;
    };
    // clang-format off
    const bound_case cases[] = {
        {"sixteen full players",                16, 5, 0, false, 1},
        {"fifteen",                             15, 5, 0, false, 0},
        {"sixteen, one without Sh",             16, 0, 0, false, 0},
        {"seventeen, one injured",              17, 5, 1, false, 1},
        {"sixteen, one injured",                16, 5, 1, false, 0},
        {"a nameless player who can be picked", 20, 5, 0, true,  0},
    };
    // clang-format on
    for (const auto& c : cases) {
        reset_program_tables();
        for (int i = 1; i <= c.named; i++)
            unit::put_player(i, "P", 5, 5, 5, 5, 0, 0, 80);
        players[1].Sh = c.Sh;
        players[1].Inj = c.Inj;
        int n = c.named;
        if (c.nameless)
            unit::put_player(++n, "", 5, 0, 0, 0, 0, 0, 80);
        // The settings are given directly as fitness mode with a bar of 60, which the Fit of 80
        // clears.
        EXPECT_EQ(fills_every_slot(players, n, {1, 60}), c.expected) << c.what;
    }
}

// A negative Fit in row 1 means skill alone for the whole roster, while 0 or more means fitness
// mode. In the last case row 2 has the higher skill, 9 against 5, but his Fit of 10 is below 60,
// so First keeps goal.
TEST(SelectSquad, RowOneAloneDecidesTheMode)
{
    struct mode_case {
        int32_t row1_fit;
        int32_t row2_fit;
        const char* goalkeeper;
    };
    // clang-format off
    const mode_case cases[] = {
        {-1, 10, "Second"}, // skill alone: Fit 10 is no bar
        {-5, 59, "Second"},
        {0, 70, "Second"},  // fitness mode: row 1's value is 0 x 5
        {0, 10, ""},        // fitness mode: row 2 is below fit_min
        {61, 10, "First"},
    };
    // clang-format on
    for (const auto& c : cases) {
        reset_program_tables();
        unit::put_player(1, "First", 5, 0, 0, 0, 0, 0, c.row1_fit);
        unit::put_player(2, "Second", 9, 0, 0, 0, 0, 0, c.row2_fit);
        select_with(4, 4, 2, 60);
        EXPECT_STREQ(team_slots[1].name, c.goalkeeper)
            << "Fit " << c.row1_fit << ", " << c.row2_fit;
    }
}

// pick_best returns the row with the highest value above zero, or 0 for nobody. In fitness mode
// the value is skill times Fit: at the bar, 9 x 60 = 540 beats 5 x 80 = 400. The tied products are
// all 900, so row 1 stays. Any Inj or Sus other than 0 rules a player out, negative ones included.
// A Fit of -80 passes a bar of -100, but its value of -400 is not above zero.
TEST(PickBest, QualifyingRules)
{
    struct row {
        int32_t Sh, Inj, Sus, Fit;
    };
    struct pick_case {
        const char* what;
        std::vector<row> rows;
        int fitness_mode;
        int32_t fit_min;
        int expected;
    };
    const pick_case cases[] = {
        {"tie keeps the earlier row", {{5, 0, 0, -1}, {7, 0, 0, -1}, {7, 0, 0, -1}}, 0, 60, 2},
        {"tie of products", {{10, 0, 0, 90}, {9, 0, 0, 100}, {15, 0, 0, 60}}, 1, 60, 1},
        {"Inj positive", {{5, 0, 0, -1}, {9, 2, 0, -1}}, 0, 60, 1},
        {"Inj negative", {{5, 0, 0, -1}, {9, -1, 0, -1}}, 0, 60, 1},
        {"Sus positive", {{5, 0, 0, -1}, {9, 0, 1, -1}}, 0, 60, 1},
        {"Sus negative", {{5, 0, 0, -1}, {9, 0, -3, -1}}, 0, 60, 1},
        {"Fit at fit_min", {{5, 0, 0, 80}, {9, 0, 0, 60}}, 1, 60, 2},
        {"Fit one below", {{5, 0, 0, 80}, {9, 0, 0, 59}}, 1, 60, 1},
        {"Fit 0 even with fit_min 0", {{5, 0, 0, 0}, {9, 0, 0, 0}}, 1, 0, 0},
        {"negative Fit gives a negative value", {{5, 0, 0, -80}}, 1, -100, 0},
        {"Fit ignored by skill", {{5, 0, 0, 1}, {9, 0, 0, 2}}, 0, 60, 2},
        {"skill 0 never qualifies", {{0, 0, 0, -1}}, 0, 60, 0},
        {"negative skill never qualifies", {{-4, 0, 0, -1}}, 0, 60, 0},
        {"nobody", {}, 0, 60, 0},
    };
    for (const auto& c : cases) {
        reset_program_tables();
        int n = 0;
        for (const row& r : c.rows) {
            n++;
            unit::put_player(n, "P", 0, 0, 0, r.Sh, r.Inj, r.Sus, r.Fit);
        }
        EXPECT_EQ(pick_best(skill::Sh, n, c.fitness_mode, c.fit_min), c.expected) << c.what;
    }
}

// Each row leads in one skill only, so reading the wrong column would return the wrong row.
TEST(PickBest, EachSkillRanksItsOwnColumnAndAClearedRowIsOut)
{
    reset_program_tables();
    unit::put_player(1, "Keeper", 9, 1, 1, 1, 0, 0, -1);
    unit::put_player(2, "Back", 1, 9, 1, 1, 0, 0, -1);
    unit::put_player(3, "Mid", 1, 1, 9, 1, 0, 0, -1);
    unit::put_player(4, "Striker", 1, 1, 1, 9, 0, 0, -1);
    EXPECT_EQ(pick_best(skill::St, 4, 0, 60), 1);
    EXPECT_EQ(pick_best(skill::Tk, 4, 0, 60), 2);
    EXPECT_EQ(pick_best(skill::Ps, 4, 0, 60), 3);
    EXPECT_EQ(pick_best(skill::Sh, 4, 0, 60), 4);
    // Fit is given a value of its own so that the next check can tell whether clear_skills left it
    // alone; with the mode at 0 it has no effect on the picks.
    players[4].Fit = 50;
    clear_skills(4);
    EXPECT_EQ(players[4].Fit, 50);
    EXPECT_STREQ(players[4].Name, "Striker");
    EXPECT_EQ(pick_best(skill::Sh, 4, 0, 60), 1) << "the first of the rows tied at 1";
}

// The order of the rows differs from the order of their values, so neither row order nor wrapped
// products could give the expected slots. The two best start in slots 10 and 11 and the third
// takes the bench forward's slot 16. Defence and midfield, both empty, tie at 0, and midfield goes
// first.
TEST(SelectSquad, ValuesNearTheLimitsRankExactlyIn64Bits)
{
    const int32_t a = INT32_MAX;
    reset_program_tables();
    // Only forwards: a x (a - 1), a x a, a x (a - 2). Wrapped to 32 bits the
    // products would read -2147483646, 1 and 3.
    unit::put_player(1, "RowOne", 0, 0, 0, a - 1, 0, 0, a);
    unit::put_player(2, "RowTwo", 0, 0, 0, a, 0, 0, a);
    unit::put_player(3, "RowThree", 0, 0, 0, a, 0, 0, a - 2);
    select_with(4, 4, 3, 60);
    EXPECT_STREQ(team_slots[10].name, "RowTwo");
    EXPECT_STREQ(team_slots[11].name, "RowOne");
    EXPECT_STREQ(team_slots[16].name, "RowThree");
    EXPECT_EQ(fw_diff, int64_t{a}); // a(a-1) - a(a-2)
    EXPECT_EQ(df_diff, 0);
    EXPECT_EQ(mf_diff, 0);
    EXPECT_STREQ(fw_sub_mins, "65");
    orders o = current_orders();
    expect_order(o.first, 9, "MF", "45");
    expect_order(o.second, 5, "DF", "45");
}

// Four equal defenders fill slots 2 to 5, leaving the fifth for slot 13, the first of the two
// bench defenders. Slot 14 stays empty, so the expected difference also shows that the comparison
// is with slot 13.
TEST(SelectSquad, DifferenceOfHugeProductsIsExact)
{
    // The weakest starting defender is a x a and the bench defender 1 x 60.
    const int32_t a = INT32_MAX;
    reset_program_tables();
    for (int i = 1; i <= 4; i++)
        unit::put_player(i, "Back", 0, a, 0, 0, 0, 0, a);
    unit::put_player(5, "Bench", 0, 1, 0, 0, 0, 0, 60);
    select_with(4, 4, 5, 60);
    EXPECT_STREQ(team_slots[13].name, "Bench");
    EXPECT_EQ(df_diff, int64_t{a} * a - 60);
    EXPECT_STREQ(df_sub_mins, "65");
}

// The names have 24, 24 and 20 characters. The slots right after the filled ones are checked too,
// because a name written past its field could spoil the next slot's position code while still
// reading back correctly itself.
TEST(SelectSquad, LongestNamesAreKeptWhole)
{
    reset_program_tables();
    const char* names[] = {"ABCDEFGHIJKLMNOPQRSTUVWX", "abcdefghijklmnopqrstuvwx",
                           "ABCDEFGHIJKLMNOPQRST"};
    unit::put_player(1, names[0], 9, 0, 0, 0, 0, 0, -1);
    unit::put_player(2, names[1], 0, 0, 0, 9, 0, 0, -1);
    unit::put_player(3, names[2], 0, 9, 0, 0, 0, 0, -1);
    select_with(4, 4, 3, 60);
    EXPECT_STREQ(team_slots[1].name, names[0]);
    EXPECT_STREQ(team_slots[10].name, names[1]);
    EXPECT_STREQ(team_slots[2].name, names[2]);
    EXPECT_STREQ(team_slots[2].pos, "DF") << "a long name ran into the next slot";
    EXPECT_STREQ(team_slots[11].pos, "FW");
    EXPECT_STREQ(team_slots[3].pos, "DF");
}

// Both sides of each step are tried. In mode 1 the minute is 45 below 50 and rises by 5 at 50,
// 100, 150 and 200. In the other modes it is 45 up to 0, 55 at 1 and 65 from 2. Modes 2 and -1
// show that only 1 selects the first scale: 150 gives 65 there, not 60.
TEST(SubMinute, EveryBoundInBothModes)
{
    struct minute_case {
        int mode;
        int64_t diff;
        int32_t minute;
    };
    // clang-format off
    const minute_case cases[] = {
        {1, 200, 65},       {1, 199, 60},     {1, 150, 60},       {1, 149, 55}, {1, 100, 55},
        {1, 99, 50},        {1, 50, 50},      {1, 49, 45},        {1, 0, 45},   {1, -1, 45},
        {1, INT64_MAX, 65}, {1, INT64_MIN, 45},
        {1, 4294967306, 65}, // 2^32 + 10: cut to 32 bits it would read 10
        {0, 2, 65},         {0, 1, 55},       {0, 0, 45},         {0, -1, 45},  {0, 199, 65},
        {0, 4294967297, 65}, // 2^32 + 1: cut to 32 bits it would read 1
        {0, INT64_MIN, 45},
        {2, 150, 65},       {2, 1, 55},       {-1, 49, 65},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(sub_minute(c.mode, c.diff), c.minute) << "mode " << c.mode << ", diff " << c.diff;
}

// The smallest difference goes first and the smaller of the other two second. Ties are settled in
// favour of attack, then midfield, then defence, in both places: 1, 2, 2 gives DF then FW, and 1,
// 1, 3 gives MF then DF.
TEST(OrderSubstitutions, EveryBranchAndTie)
{
    struct order_case {
        int64_t df, mf, fw;
        const char* first;
        const char* second;
    };
    const order_case cases[] = {
        // Defence smallest.
        {1, 2, 3, "DF", "MF"},
        {1, 3, 2, "DF", "FW"},
        {1, 2, 2, "DF", "FW"},
        // Midfield smallest, or tied with defence.
        {2, 1, 3, "MF", "DF"},
        {3, 1, 2, "MF", "FW"},
        {2, 1, 2, "MF", "FW"},
        {1, 1, 3, "MF", "DF"},
        // Attack smallest, or tied.
        {3, 2, 1, "FW", "MF"},
        {2, 3, 1, "FW", "DF"},
        {2, 2, 1, "FW", "MF"},
        {1, 1, 1, "FW", "MF"},
        {0, 0, 0, "FW", "MF"},
        {1, 2, 1, "FW", "DF"},
        {2, 1, 1, "FW", "MF"},
        // Exact 64-bit comparisons: 2^32 cut to 32 bits would be 0.
        {4294967296, 1, 2, "MF", "FW"},
        {1, 4294967296, 4294967297, "DF", "MF"},
    };
    // A 5-3-2 is set by hand, with no selection run. The last slots of the lines are then 1 + 5 =
    // 6, 6 + 3 = 9 and 9 + 2 = 11.
    num_df = 5;
    num_mf = 3;
    num_fw = 2;
    // Three distinct minutes, unrelated to the differences in the cases, show that each order
    // carries the minute of its own line and does not work it out again.
    std::snprintf(df_sub_mins, sizeof df_sub_mins, "50");
    std::snprintf(mf_sub_mins, sizeof mf_sub_mins, "55");
    std::snprintf(fw_sub_mins, sizeof fw_sub_mins, "60");
    struct line {
        int32_t out_slot;
        const char* minute;
    };
    auto expected_line = [](const std::string& pos) {
        if (pos == "DF")
            return line{6, "50"};
        if (pos == "MF")
            return line{9, "55"};
        return line{11, "60"};
    };
    for (const auto& c : cases) {
        // The checks sit in expect_order, so a failure there would not say which case it came from
        // without this trace.
        SCOPED_TRACE(testing::Message() << c.df << " " << c.mf << " " << c.fw);
        sub_order first{};
        sub_order second{};
        df_diff = c.df;
        mf_diff = c.mf;
        fw_diff = c.fw;
        order_substitutions(&first, &second);
        line f = expected_line(c.first);
        line s = expected_line(c.second);
        expect_order(first, f.out_slot, c.first, f.minute);
        expect_order(second, s.out_slot, c.second, s.minute);
    }
}

} // namespace
