// The tactic and formation draw and the slot plan: writes tact, the three
// formation counts and the position codes of team_slots 1 to 16.
#include "selection/selection.h"

#include <cstdio>
#include <cstring>

#include "base/base.h"
#include "league/league.h"

char tact[2];
int32_t num_df, num_mf, num_fw;
team_slot team_slots[num_team_slots + 1];

namespace {

const char tactic_letters[] = "NPCADLE"; // by draw value 0 to 6

} // namespace

const formation formations[num_formations] = {
    {3, 4, 3}, {3, 5, 2}, {4, 5, 1}, {4, 4, 2}, {4, 3, 3},
    {4, 2, 4}, {5, 4, 1}, {5, 3, 2}, {5, 2, 3},
};

void formation_name(int index, char* name)
{
    const formation& f = formations[index];
    join_text(name, formation_name_size,
              {decimal_of(f.df).text, "-", decimal_of(f.mf).text, "-", decimal_of(f.fw).text});
}

// Gives -1 for an unknown name, which draw_formation takes as no choice.
int formation_named(const char* name)
{
    for (int i = 0; i < num_formations; i++) {
        char known[formation_name_size];
        formation_name(i, known);
        if (std::strcmp(name, known) == 0)
            return i;
    }
    return -1;
}

void draw_tactic(char chosen)
{
    // Drawn even when `chosen` overrides it, so a choice leaves the later random numbers
    // unchanged.
    int32_t r = random_next();
    // Only a setting of exactly 1 lets the seventh letter, "E", be drawn.
    int32_t draw = tactic_7 == 1 ? r % 7 : r % 6;
    tact[0] = chosen != '\0' ? chosen : tactic_letters[draw];
    tact[1] = '\0';
}

formation draw_formation(int32_t option, int chosen)
{
    formation drawn = formations[option_1_formation];
    // Comes before the look at `chosen`, for the same reason as in draw_tactic.
    if (option == 2)
        drawn = formations[random_next() % num_formations];
    if (chosen >= 0 && chosen < num_formations)
        return formations[chosen];
    return drawn;
}

namespace {

// The starters of line `k` in formation `f`.
int starters_of(const formation& f, int k)
{
    const int32_t counts[num_skills] = {1, f.df, f.mf, f.fw};
    return counts[k];
}

} // namespace

const team_line& line_of(skill which)
{
    return team_lines[static_cast<int>(which)];
}

const team_line& line_of_slot(const formation& f, int slot)
{
    // `last` is a running total, so the order of team_lines decides which starters' slots a line
    // gets. A slot that matches no line falls to the last one.
    int last = 0;
    for (const team_line& line : team_lines) {
        last += starters_of(f, static_cast<int>(line.ranks_by));
        if (slot <= last ||
            (slot >= line.first_bench && slot < line.first_bench + line.bench_count))
            return line;
    }
    return team_lines[num_skills - 1];
}

int last_starter_slot(const formation& f, const team_line& line)
{
    // For 4-4-2, a line whose ranks_by is 2 ends at slot 1 + 4 + 4 = 9.
    int last = 0;
    for (int k = 0; k <= static_cast<int>(line.ranks_by); k++)
        last += starters_of(f, k);
    return last;
}

const char* planned_position(const formation& f, int slot)
{
    return line_of_slot(f, slot).code;
}

void plan_slots(const formation& f)
{
    num_df = f.df;
    num_mf = f.mf;
    num_fw = f.fw;
    for (int s = 1; s <= num_team_slots; s++)
        copy_text(team_slots[s].pos, sizeof team_slots[s].pos, planned_position(f, s));
}

void select_formation(const formation& f, int num_players, int32_t fit_min)
{
    // Goes first so that select_squad runs with this formation's counts and codes in place.
    plan_slots(f);
    select_squad(num_players, fit_min);
}
