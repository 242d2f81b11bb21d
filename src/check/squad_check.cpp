// The slots a run would leave empty: the real selection over the roster as
// read, for option 1 and for every formation option 2 can draw. The
// selection consumes the players table and fills the slots of the run's
// tables: the table is copied once, and each trial gives back the skills its
// selection cleared, so that the next starts from the roster as read. A
// roster that the selection knows to fill every slot needs no trial.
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

// The lines of a team by the skill that ranks them, St (GK) to Sh (FW).
constexpr int num_codes = num_skills;

skill skill_at(int k)
{
    return static_cast<skill>(k);
}

struct slot_outcome {
    int empty;
    int empty_of[num_codes]; // by position code
};

// One trial on the players table that check_empty_slots copied.
slot_outcome select_in(const formation& f, const roster_facts& facts, int32_t fit_min)
{
    select_formation(f, facts.num_players, fit_min);
    const empty_slots empty = count_empty_slots();
    restore_skills(facts.table, facts.num_players);
    slot_outcome out{};
    out.empty = empty.total;
    std::copy(std::begin(empty.by_skill), std::end(empty.by_skill), std::begin(out.empty_of));
    return out;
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
    const pick_settings rules{facts.fitness_mode, fit_min};
    pick_counts counts{};
    for (int i = 1; i <= facts.num_players; i++) {
        const player& p = facts.table[i];
        const pick_bars bars = bars_of(p, rules);
        if (bars.injured) {
            counts.injured++;
            continue;
        }
        if (bars.suspended) {
            counts.suspended++;
            continue;
        }
        if (bars.unfit) {
            counts.unfit++;
            continue;
        }
        if (out_through_fit(p, rules.fitness_mode) != 0) {
            counts.no_fitness++;
            continue;
        }
        counts.pickable++;
        counts.nameless += p.Name[0] == '\0' ? 1 : 0;
        for (int k = 0; k < num_codes; k++) {
            const int64_t value = selection_value(p, skill_at(k), rules.fitness_mode);
            counts.no_skill[k] += value <= 0 ? 1 : 0;
        }
    }
    return counts;
}

// Why slots stay empty: who is out of selection, and how many of those
// left have no skill for the lines in `lines` (by position code).
std::string why_empty(const roster_facts& facts, const run_settings& settings, const bool* lines)
{
    pick_counts counts = count_picks(facts, settings.fit_zell.value);
    std::vector<std::string> out_through;
    if (counts.injured > 0)
        out_through.push_back(std::to_string(counts.injured) + " through Inj");
    if (counts.suspended > 0)
        out_through.push_back(std::to_string(counts.suspended) + " through Sus");
    if (counts.unfit > 0) {
        out_through.push_back(std::to_string(counts.unfit) + " through Fit below " +
                              origin(setting_id::fit_zell, settings.fit_zell));
    }
    if (counts.no_fitness > 0) {
        out_through.push_back(std::to_string(counts.no_fitness) +
                              " through a Fit of 0, which leaves no value to pick by");
    }
    std::string text =
        out_through.empty()
            ? (facts.num_players == 1 ? std::string("the one player")
                                      : "all " + count_of(facts.num_players, "player")) +
                  " can be picked for the " + std::to_string(num_team_slots) + " slots"
            : std::to_string(counts.pickable) + " of the " + count_of(facts.num_players, "player") +
                  " can be picked for the " + std::to_string(num_team_slots) +
                  " slots (out: " + listed(out_through, ", ", " and ", " and ", num_codes) + ")";

    std::vector<std::string> lacking;
    for (int k = 0; k < num_codes; k++) {
        int n = counts.no_skill[k];
        if (!lines[k] || n == 0)
            continue;
        const char* verb = lacking.empty() ? (n == 1 ? " has" : " have") : "";
        lacking.push_back(std::to_string(n) + verb + " no " + skill_column(skill_at(k)) + " for " +
                          position_for_skill(skill_at(k)));
    }
    if (!lacking.empty())
        text += "; of those, " + listed(lacking, ", ", " and ", " and ", num_codes);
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
            parts.push_back(std::to_string(outcome.empty_of[k]) + " " +
                            position_for_skill(skill_at(k)));
    }
    return listed(parts, ", ", " and ", " and ", num_codes);
}

} // namespace

void check_empty_slots(const roster_facts& facts, const run_settings& settings,
                       const team_choice& choice, finding_list* findings)
{
    const int32_t fit_min = settings.fit_zell.value;
    // A roster of sixteen players or more, fit and good in every line, is
    // the usual case, and one the selection can answer without a trial.
    if (fills_every_slot(facts.table, facts.num_players, {facts.fitness_mode, fit_min}) != 0)
        return;

    // The manager's own formation is the one trial: the run plays no other.
    const bool chosen = choice.formation >= 0 && choice.formation < num_formations;
    const formation& first_formation = formations[chosen ? choice.formation : option_1_formation];
    std::copy(std::begin(facts.table), std::end(facts.table), std::begin(players));
    slot_outcome first = select_in(first_formation, facts, fit_min);
    if (first.empty > 0) {
        bool lines[num_codes] = {};
        for (int k = 0; k < num_codes; k++)
            lines[k] = first.empty_of[k] > 0;
        const std::string which = chosen ? "--formation " + name_of(first_formation)
                                         : std::string("option 1 (4-4-2)");
        add_finding(findings, finding_kind::empty_slots, 0,
                    which + " leaves " + std::to_string(first.empty) + " of the " +
                        std::to_string(num_team_slots) + " slots empty (" + empty_by_code(first) +
                        "): " + why_empty(facts, settings, lines));
    }
    if (chosen)
        return;

    std::vector<std::string> names;
    int worst = 0;
    std::string worst_name;
    bool lines[num_codes] = {};
    for (const formation& f : formations) {
        // Option 1's formation was the first trial.
        slot_outcome outcome = &f == &first_formation ? first : select_in(f, facts, fit_min);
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
    if (names.empty())
        return;
    std::string which = names.size() == static_cast<std::size_t>(num_formations)
                            ? "all " + std::to_string(num_formations) + " of its formations"
                            : std::to_string(names.size()) + " of its " +
                                  std::to_string(num_formations) + " formations (" +
                                  listed(names, ", ", " and ", " and ", num_formations) + ")";
    add_finding(findings, finding_kind::empty_slots, 0,
                "option 2 leaves slots empty in " + which + ", at most " + std::to_string(worst) +
                    " in " + worst_name + ": " + why_empty(facts, settings, lines));
}
