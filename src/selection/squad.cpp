// Squad selection: fills the names of team_slots from players by the greedy
// best-available rule, zeroing the skills of each player taken, and decides
// the two substitution orders from the three differences.
#include "selection/selection.h"

#include <cstdio>
#include <cstring>

#include "base/base.h"
#include "league/league.h"
#include "roster/roster.h"

int64_t df_diff, mf_diff, fw_diff;
char df_sub_mins[3], mf_sub_mins[3], fw_sub_mins[3];

namespace {

int32_t skill_of(const player& p, skill which)
{
    switch (which) {
    case skill::St: return p.St;
    case skill::Tk: return p.Tk;
    case skill::Ps: return p.Ps;
    case skill::Sh: return p.Sh;
    }
    return 0;
}

// Takes the best player for slot `s`, names the slot after him and gives
// his selection value before his skills are cleared.
int64_t fill_slot(int s, skill which, int num_players, int fitness_mode, int32_t fit_min)
{
    int chosen = pick_best(which, num_players, fitness_mode, fit_min);
    copy_text(team_slots[s].name, sizeof team_slots[s].name, players[chosen].Name);
    int64_t value = selection_value(players[chosen], which, fitness_mode);
    clear_skills(chosen);
    return value;
}

// Fills slots `first` to `last` and gives the value of the last one, the
// weakest starter of the line.
int64_t fill_line(int first, int last, skill which, int num_players, int fitness_mode,
                  int32_t fit_min)
{
    int64_t value = 0;
    for (int s = first; s <= last; s++)
        value = fill_slot(s, which, num_players, fitness_mode, fit_min);
    return value;
}

void write_minute(char* text, std::size_t size, int fitness_mode, int64_t diff)
{
    std::snprintf(text, size, "%d", static_cast<int>(sub_minute(fitness_mode, diff)));
}

sub_order make_order(int32_t out_slot, const char* pos, const char* minute)
{
    sub_order order{};
    order.out_slot = out_slot;
    copy_text(order.pos, sizeof order.pos, pos);
    copy_text(order.minute, sizeof order.minute, minute);
    return order;
}

} // namespace

skill skill_for_position(const char* pos)
{
    if (std::strcmp(pos, "DF") == 0)
        return skill::Tk;
    if (std::strcmp(pos, "MF") == 0)
        return skill::Ps;
    if (std::strcmp(pos, "FW") == 0)
        return skill::Sh;
    return skill::St;
}

const char* position_for_skill(skill which)
{
    static const char* const codes[num_skills] = {"GK", "DF", "MF", "FW"};
    return codes[static_cast<int>(which)];
}

const char* skill_column(skill which)
{
    static const char* const columns[num_skills] = {"St", "Tk", "Ps", "Sh"};
    return columns[static_cast<int>(which)];
}

empty_slots count_empty_slots()
{
    empty_slots empty{};
    for (int s = 1; s <= num_team_slots; s++) {
        if (team_slots[s].name[0] != '\0')
            continue;
        empty.total++;
        empty.by_skill[static_cast<int>(skill_for_position(team_slots[s].pos))]++;
    }
    return empty;
}

int picked_nobody()
{
    return count_empty_slots().total == num_team_slots ? 1 : 0;
}

int fitness_mode_of(const player* table)
{
    return table[1].Fit >= 0 ? 1 : 0;
}

pick_bars bars_of(const player& p, const pick_settings& settings)
{
    pick_bars bars{};
    bars.injured = p.Inj != 0;
    bars.suspended = p.Sus != 0;
    bars.unfit = settings.fitness_mode != 0 && p.Fit < settings.fit_min;
    return bars;
}

int can_be_picked(const player& p, const pick_settings& settings)
{
    pick_bars bars = bars_of(p, settings);
    return bars.injured || bars.suspended || bars.unfit ? 0 : 1;
}

// Skill x Fit can pass the 32-bit range, so values are 64-bit throughout.
int64_t selection_value(const player& p, skill which, int fitness_mode)
{
    int64_t value = skill_of(p, which);
    return fitness_mode ? value * p.Fit : value;
}

int has_pick_value(const player& p, int fitness_mode)
{
    for (skill which : {skill::St, skill::Tk, skill::Ps, skill::Sh}) {
        if (selection_value(p, which, fitness_mode) > 0)
            return 1;
    }
    return 0;
}

int out_through_fit(const player& p, int fitness_mode)
{
    return fitness_mode != 0 && p.Fit <= 0 && !has_pick_value(p, fitness_mode) ? 1 : 0;
}

int pick_best(skill which, int num_players, int fitness_mode, int32_t fit_min)
{
    if (num_players > last_player_index)
        num_players = last_player_index;
    const pick_settings settings{fitness_mode, fit_min};
    int64_t best = 0;
    int chosen = 0;
    for (int i = 1; i <= num_players; i++) {
        const player& p = players[i];
        int64_t value = selection_value(p, which, fitness_mode);
        // A strict > keeps the earlier roster row on a tie and keeps out
        // every player already taken, whose skills are 0.
        if (value <= best || !can_be_picked(p, settings))
            continue;
        best = value;
        chosen = i;
    }
    return chosen;
}

void clear_skills(int index)
{
    player& p = players[index];
    p.St = p.Tk = p.Ps = p.Sh = 0;
}

int32_t sub_minute(int fitness_mode, int64_t diff)
{
    if (fitness_mode == 1) {
        if (diff >= 200)
            return 65;
        if (diff >= 150)
            return 60;
        if (diff >= 100)
            return 55;
        if (diff >= 50)
            return 50;
        return 45;
    }
    if (diff >= 2)
        return 65;
    if (diff == 1)
        return 55;
    return 45;
}

void select_squad(int num_players, int32_t fit_min)
{
    int mode = fitness_mode_of(players);
    int last_df = num_df + 1;
    int last_mf = num_df + num_mf + 1;

    fill_slot(1, skill::St, num_players, mode, fit_min);
    int64_t df_bench = fill_line(2, last_df, skill::Tk, num_players, mode, fit_min);
    int64_t mf_bench = fill_line(last_df + 1, last_mf, skill::Ps, num_players, mode, fit_min);
    int64_t fw_bench = fill_line(last_mf + 1, 11, skill::Sh, num_players, mode, fit_min);

    fill_slot(12, skill::St, num_players, mode, fit_min);
    df_diff = df_bench - fill_slot(13, skill::Tk, num_players, mode, fit_min);
    write_minute(df_sub_mins, sizeof df_sub_mins, mode, df_diff);
    fill_slot(14, skill::Tk, num_players, mode, fit_min);
    mf_diff = mf_bench - fill_slot(15, skill::Ps, num_players, mode, fit_min);
    write_minute(mf_sub_mins, sizeof mf_sub_mins, mode, mf_diff);
    fw_diff = fw_bench - fill_slot(16, skill::Sh, num_players, mode, fit_min);
    write_minute(fw_sub_mins, sizeof fw_sub_mins, mode, fw_diff);
}

void order_substitutions(sub_order* first, sub_order* second)
{
    sub_order defence = make_order(num_df + 1, "DF", df_sub_mins);
    sub_order midfield = make_order(num_df + num_mf + 1, "MF", mf_sub_mins);
    sub_order attack = make_order(11, "FW", fw_sub_mins);
    const int64_t df = df_diff;
    const int64_t mf = mf_diff;
    const int64_t fw = fw_diff;

    // Smallest difference first; on equal differences attack ranks before
    // midfield and midfield before defence.
    if (df < mf && df < fw) {
        *first = defence;
        *second = mf < fw ? midfield : attack;
    } else if (mf < fw) {
        *first = midfield;
        *second = df < fw ? defence : attack;
    } else {
        *first = attack;
        *second = df < mf ? defence : midfield;
    }
}
