// The slots a run would leave empty: the real selection over the roster as
// read, for option 1 and for every formation option 2 can draw. Uses the
// players table and the selection's tables; leaves players as read.
#include "check/check.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/base.h"
#include "league/league.h"
#include "selection/selection.h"

namespace {

// "4-4-2" and so on: defenders, midfielders, forwards.
std::string name_of(const formation& f)
{
    return std::to_string(f.df) + "-" + std::to_string(f.mf) + "-" + std::to_string(f.fw);
}

// The four position codes and the skill that ranks players for each.
constexpr int num_codes = 4;
const char* const codes[num_codes] = {"GK", "DF", "MF", "FW"};
const char* const skill_names[num_codes] = {"St", "Tk", "Ps", "Sh"};

int code_index(const char* pos)
{
    for (int k = 0; k < num_codes; k++) {
        if (std::strcmp(pos, codes[k]) == 0)
            return k;
    }
    return 0;
}

int32_t skill_of(const player& p, int code)
{
    const int32_t skills[num_codes] = {p.St, p.Tk, p.Ps, p.Sh};
    return skills[code];
}

struct slot_outcome {
    int empty;
    int empty_of[num_codes]; // by position code
};

void restore_players(const roster_facts& facts)
{
    std::copy(std::begin(facts.table), std::end(facts.table), std::begin(players));
}

slot_outcome select_in(const formation& f, const roster_facts& facts, int32_t fit_min)
{
    restore_players(facts);
    num_df = f.df;
    num_mf = f.mf;
    num_fw = f.fw;
    plan_slots();
    select_squad(facts.num_players, fit_min);
    slot_outcome out{};
    for (int s = 1; s <= 16; s++) {
        if (team_slots[s].name[0] != '\0')
            continue;
        out.empty++;
        out.empty_of[code_index(team_slots[s].pos)]++;
    }
    return out;
}

std::string count_of(int n, const char* thing)
{
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); i++) {
        if (i > 0)
            out += i + 1 == items.size() ? " and " : ", ";
        out += items[i];
    }
    return out;
}

std::string fit_zell_text(const run_setting& fit_zell)
{
    std::string text = "Fit_ZELL " + std::to_string(fit_zell.value);
    switch (fit_zell.source) {
    case setting_source::league_file: return text + " from league.dat";
    case setting_source::environment: return text + " from the environment";
    case setting_source::built_in: return text + ", the default";
    }
    return text;
}

// Who is out of selection and why, each player counted once, by the first
// of Inj, Sus and Fit that keeps him out; and of those left, how many have
// no skill for each line.
struct pick_counts {
    int injured;
    int suspended;
    int unfit;
    int no_fitness; // a Fit of 0 (or less, with Fit_ZELL as low): skill times Fit is 0
    int pickable;
    int nameless;            // pickable, but a slot of theirs shows no name
    int no_skill[num_codes]; // by position code
};

pick_counts count_picks(const roster_facts& facts, int32_t fit_min)
{
    pick_counts counts{};
    for (int i = 1; i <= facts.num_players; i++) {
        const player& p = facts.table[i];
        if (p.Inj != 0) {
            counts.injured++;
            continue;
        }
        if (p.Sus != 0) {
            counts.suspended++;
            continue;
        }
        if (facts.fitness_mode && p.Fit < fit_min) {
            counts.unfit++;
            continue;
        }
        if (facts.fitness_mode && p.Fit <= 0) {
            counts.no_fitness++;
            continue;
        }
        counts.pickable++;
        counts.nameless += p.Name[0] == '\0' ? 1 : 0;
        for (int k = 0; k < num_codes; k++) {
            int64_t value = skill_of(p, k);
            if (facts.fitness_mode)
                value *= p.Fit;
            counts.no_skill[k] += value <= 0 ? 1 : 0;
        }
    }
    return counts;
}

// Why slots stay empty: who is out of selection, and how many of those
// left have no skill for the lines in `lines` (by position code).
std::string why_empty(const roster_facts& facts, const check_settings& settings, const bool* lines)
{
    pick_counts counts = count_picks(facts, settings.fit_zell.value);
    std::vector<std::string> out_through;
    if (counts.injured > 0)
        out_through.push_back(std::to_string(counts.injured) + " through Inj");
    if (counts.suspended > 0)
        out_through.push_back(std::to_string(counts.suspended) + " through Sus");
    if (counts.unfit > 0) {
        out_through.push_back(std::to_string(counts.unfit) + " through Fit below " +
                              fit_zell_text(settings.fit_zell));
    }
    if (counts.no_fitness > 0) {
        out_through.push_back(std::to_string(counts.no_fitness) +
                              " through a Fit of 0, which leaves no value to pick by");
    }
    std::string text = out_through.empty()
                           ? "all " + count_of(facts.num_players, "player") +
                                 " can be picked for the 16 slots"
                           : std::to_string(counts.pickable) + " of the " +
                                 count_of(facts.num_players, "player") +
                                 " can be picked for the 16 slots (out: " + joined(out_through) +
                                 ")";

    std::vector<std::string> lacking;
    for (int k = 0; k < num_codes; k++) {
        int n = counts.no_skill[k];
        if (!lines[k] || n == 0)
            continue;
        const char* verb = lacking.empty() ? (n == 1 ? " has" : " have") : "";
        lacking.push_back(std::to_string(n) + verb + " no " + skill_names[k] + " for " + codes[k]);
    }
    if (!lacking.empty())
        text += "; of those, " + joined(lacking);
    if (counts.nameless > 0) {
        text += "; " + count_of(counts.nameless, "player") +
                " without a Name would leave a slot blank";
    }
    return text;
}

std::string empty_by_code(const slot_outcome& outcome)
{
    std::vector<std::string> parts;
    for (int k = 0; k < num_codes; k++) {
        if (outcome.empty_of[k] > 0)
            parts.push_back(std::to_string(outcome.empty_of[k]) + " " + codes[k]);
    }
    return joined(parts);
}

} // namespace

void check_empty_slots(const roster_facts& facts, const check_settings& settings,
                       finding_list* findings)
{
    tactic_7 = settings.tactic_7.value;
    max_player_num = 11 + settings.bench_size.value;
    const int32_t fit_min = settings.fit_zell.value;

    slot_outcome first = select_in(formations[option_1_formation], facts, fit_min);
    if (first.empty > 0) {
        bool lines[num_codes] = {};
        for (int k = 0; k < num_codes; k++)
            lines[k] = first.empty_of[k] > 0;
        findings->push_back({finding_level::error, 0, false,
                             "option 1 (4-4-2) leaves " + std::to_string(first.empty) +
                                 " of the 16 slots empty (" + empty_by_code(first) +
                                 "): " + why_empty(facts, settings, lines)});
    }

    std::vector<std::string> names;
    int worst = 0;
    std::string worst_name;
    bool lines[num_codes] = {};
    for (const formation& f : formations) {
        slot_outcome outcome = select_in(f, facts, fit_min);
        if (outcome.empty == 0)
            continue;
        names.emplace_back(name_of(f));
        for (int k = 0; k < num_codes; k++)
            lines[k] = lines[k] || outcome.empty_of[k] > 0;
        // A strict > names the first formation of the draw's order on a tie.
        if (outcome.empty > worst) {
            worst = outcome.empty;
            worst_name = name_of(f);
        }
    }
    restore_players(facts);
    if (names.empty())
        return;
    std::string which = names.size() == static_cast<std::size_t>(num_formations)
                            ? std::string("all 9 of its formations")
                            : std::to_string(names.size()) + " of its 9 formations (" +
                                  joined(names) + ")";
    findings->push_back({finding_level::error, 0, false,
                         "option 2 leaves slots empty in " + which + ", at most " +
                             std::to_string(worst) + " in " + worst_name + ": " +
                             why_empty(facts, settings, lines)});
}
