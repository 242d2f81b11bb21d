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

// By a table of the fields, which a loop over the players looks up once.
int32_t skill_of(const player& p, skill which)
{
    static constexpr int32_t player::*fields[num_skills] = {&player::St, &player::Tk, &player::Ps,
                                                            &player::Sh};
    return p.*fields[static_cast<int>(which)];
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

void write_minute(char* text, std::size_t size, int fitness_mode, int64_t diff)
{
    join_text(text, size, {decimal_of(sub_minute(fitness_mode, diff)).text});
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
    for (const team_line& line : team_lines) {
        if (std::strcmp(pos, line.code) == 0)
            return line.ranks_by;
    }
    return skill::St;
}

const char* position_for_skill(skill which)
{
    return line_of(which).code;
}

const char* skill_column(skill which)
{
    return line_of(which).column;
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

int fills_every_slot(const player* table, int num_players, const pick_settings& settings)
{
    if (num_players > last_player_index)
        num_players = last_player_index;
    int full = 0;
    for (int i = 1; i <= num_players; i++) {
        const player& p = table[i];
        if (!can_be_picked(p, settings))
            continue;
        int valued = 0;
        for (skill which : {skill::St, skill::Tk, skill::Ps, skill::Sh})
            valued += selection_value(p, which, settings.fitness_mode) > 0 ? 1 : 0;
        if (p.Name[0] == '\0' && valued > 0)
            return 0;
        full += p.Name[0] != '\0' && valued == num_skills ? 1 : 0;
    }
    return full >= num_team_slots ? 1 : 0;
}

void clear_skills(int index)
{
    player& p = players[index];
    p.St = p.Tk = p.Ps = p.Sh = 0;
}

void restore_skills(const player* table, int num_players)
{
    if (num_players > last_player_index)
        num_players = last_player_index;
    for (int i = 0; i <= num_players; i++) {
        player& p = players[i];
        p.St = table[i].St;
        p.Tk = table[i].Tk;
        p.Ps = table[i].Ps;
        p.Sh = table[i].Sh;
    }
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

namespace {

// The difference and minute text of each line's order; none for the goalkeeper.
int64_t* const line_diffs[num_skills] = {nullptr, &df_diff, &mf_diff, &fw_diff};
char* const line_minutes[num_skills] = {nullptr, df_sub_mins, mf_sub_mins, fw_sub_mins};

sub_order line_order(const formation& f, skill which)
{
    const team_line& line = line_of(which);
    return make_order(last_starter_slot(f, line), line.code, line_minutes[static_cast<int>(which)]);
}

} // namespace

// The starters line by line, each line's best first; then the bench in slot
// order, where a line's order compares its weakest starter with the bench
// player who would come on for him.
void select_squad(int num_players, int32_t fit_min)
{
    int mode = fitness_mode_of(players);
    const formation f{num_df, num_mf, num_fw};
    int64_t weakest[num_skills] = {};
    int s = 1;
    for (const team_line& line : team_lines) {
        const int k = static_cast<int>(line.ranks_by);
        for (; s <= last_starter_slot(f, line); s++)
            weakest[k] = fill_slot(s, line.ranks_by, num_players, mode, fit_min);
    }
    for (s = num_starters + 1; s <= num_team_slots; s++) {
        const team_line& line = line_of_slot(f, s);
        const int64_t value = fill_slot(s, line.ranks_by, num_players, mode, fit_min);
        if (s != line.sub_in_slot)
            continue;
        const int k = static_cast<int>(line.ranks_by);
        *line_diffs[k] = weakest[k] - value;
        write_minute(line_minutes[k], sizeof df_sub_mins, mode, *line_diffs[k]);
    }
}

void order_substitutions(sub_order* first, sub_order* second)
{
    const formation f{num_df, num_mf, num_fw};
    sub_order defence = line_order(f, skill::Tk);
    sub_order midfield = line_order(f, skill::Ps);
    sub_order attack = line_order(f, skill::Sh);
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

void pick_team(int32_t option, const team_choice& choice, int num_players, int32_t fit_min)
{
    draw_tactic(choice.tactic);
    select_formation(draw_formation(option, choice.formation), num_players, fit_min);
}
