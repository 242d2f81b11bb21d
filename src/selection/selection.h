// Team selection: the tactic and formation draw, the sixteen-slot plan, the
// greedy choice of players and the two conditional substitution orders.
#pragma once

#include <cstddef>
#include <cstdint>

#include "league/league.h"

struct player;

// The sheet's slots: 1 to 11 are the starting eleven, 12 to 16 the bench.
constexpr int num_starters = starting_players;
constexpr int num_team_slots = 16;

// One team sheet line.
struct team_slot {
    char pos[4];   // "GK", "DF", "MF" or "FW"
    char name[25]; // the chosen player's whole Name; empty when nobody qualified
};

// One conditional substitution of the team sheet. The bench player who comes
// on follows from the code: slot 13 for DF, 15 for MF, 16 for FW.
struct sub_order {
    int32_t out_slot; // the starter who leaves
    char pos[4];      // "DF", "MF" or "FW"
    char minute[3];   // two-digit match minute of the condition
};

// Results of the draw, set once per run; entry 0 of team_slots is never used.
extern char tact[2];                   // the tactic letter
extern int32_t num_df, num_mf, num_fw; // outfield starters per line, summing to 10
extern team_slot team_slots[num_team_slots + 1];

// Results of select_squad. The values are skill or skill x Fit, kept in 64
// bits so that no product or difference can overflow.
extern int64_t df_diff, mf_diff, fw_diff;
extern char df_sub_mins[3], mf_sub_mins[3], fw_sub_mins[3];

// One formation: the outfield starters of each line, summing to 10.
struct formation {
    int32_t df, mf, fw;
};

// The formations of option 2 by the draw's value, 0 to 8: 3-4-3, 3-5-2,
// 4-5-1, 4-4-2, 4-3-3, 4-2-4, 5-4-1, 5-3-2, 5-2-3. Option 1 plays draw 3.
constexpr int num_formations = 9;
extern const formation formations[num_formations];
constexpr int option_1_formation = 3;

// The skill that ranks players for a slot: GK St, DF Tk, MF Ps, FW Sh.
enum class skill { St, Tk, Ps, Sh };
// The four skills in their order, St to Sh, and so the lines of a team.
constexpr int num_skills = 4;

// The slot plan: the four lines of a team in the order of their slots, the
// goalkeeper first and the forwards last. A line's starters follow the
// earlier lines' in slots 1 to 11 (the goalkeeper's one slot, the others'
// as many as the formation gives them); its bench slots are the same in
// every formation. An order brings on the line's `sub_in_slot` for the
// line's last starter; the goalkeeper is never substituted.
struct team_line {
    const char* code;   // the position code of its slots: "GK", "DF", "MF", "FW"
    const char* column; // the roster column of its skill: "St", "Tk", "Ps", "Sh"
    skill ranks_by;     // the skill that ranks players for its slots
    int first_bench;    // its first bench slot
    int bench_count;    // its bench slots, from first_bench on
    int sub_in_slot;    // the bench slot an order brings on; 0 for none
};
// clang-format off
inline constexpr team_line team_lines[num_skills] = {
    {position_codes[0], "St", skill::St, 12, 1, 0},
    {position_codes[1], "Tk", skill::Tk, 13, 2, 13},
    {position_codes[2], "Ps", skill::Ps, 15, 1, 15},
    {position_codes[3], "Sh", skill::Sh, 16, 1, 16},
};
// clang-format on

// The line of `which` and the line that slot `slot` (1 to 16) has in
// formation `f`.
const team_line& line_of(skill which);
const team_line& line_of_slot(const formation& f, int slot);
// The last starter's slot of `line` in formation `f`: 1 for the goalkeeper.
int last_starter_slot(const formation& f, const team_line& line);

// "4-4-2" and so on, of 6 bytes: defenders, midfielders, forwards.
constexpr std::size_t formation_name_size = 6;
// Puts the name of formations[index] into `name`.
void formation_name(int index, char* name);
// The index into formations of the name "4-3-3" and so on; -1 for none.
int formation_named(const char* name);

// What the manager chose in place of a draw: a formation by its index into
// formations, or -1, and a tactic letter, or '\0'. What is not chosen is
// drawn. The draws are made either way, so that every other draw is the one
// the run would make without the choice.
struct team_choice {
    int formation = -1;
    char tactic = '\0';
};

// Draws the tactic letter into tact from one generator value; a chosen
// letter stands in for the one drawn.
void draw_tactic(char chosen = '\0');
// The formation: 4-4-2 for option 1, one drawn value for option 2, in whose
// place a chosen formation stands.
formation draw_formation(int32_t option, int chosen = -1);
// Sets the formation counts and writes the position codes of slots 1 to 16.
void plan_slots(const formation& f);
// The position code that formation `f` plans for slot `slot` (1 to 16).
const char* planned_position(const formation& f, int slot);

// Fills the sixteen slots from players 1 to `num_players` by the greedy rule
// and works out the differences and minute texts.
void select_squad(int num_players, int32_t fit_min);

// The selection of a run once its formation is known: plans the slots of
// `f` and fills them from players 1 to `num_players`, consuming their skills.
void select_formation(const formation& f, int num_players, int32_t fit_min);

// The run's whole choice of a team, in its fixed order: the tactic and the
// formation, drawn where `choice` leaves them, and the selection of the
// `num_players` players of the table in that formation.
void pick_team(int32_t option, const team_choice& choice, int num_players, int32_t fit_min);

// The skill that ranks players for the position code `pos`; St for a code
// that is none of the four.
skill skill_for_position(const char* pos);
// The position code whose slots `which` ranks players for: GK, DF, MF, FW.
const char* position_for_skill(skill which);
// The roster column of `which`: "St", "Tk", "Ps", "Sh".
const char* skill_column(skill which);

// The slots 1 to 16 that the last selection left without a name: in all,
// and by the skill of their position code, in the order of skill.
struct empty_slots {
    int total;
    int by_skill[num_skills];
};
empty_slots count_empty_slots();

// 1 when the last selection left all 16 slots empty: such a sheet names
// nobody, so no run writes it and a league counts the club as failed.
int picked_nobody();

// How a selection takes players.
struct pick_settings {
    int fitness_mode; // 1: values are skill x Fit and Fit must reach fit_min
    int32_t fit_min;  // Fit_ZELL
};

// 1 when row 1 of `table` has a Fit of 0 or more: row 1 alone decides the
// fitness mode of the whole selection, even for an empty roster.
int fitness_mode_of(const player* table);

// What keeps a player out of every pick, each test on its own.
struct pick_bars {
    bool injured;   // Inj other than 0, negative values included
    bool suspended; // Sus other than 0
    bool unfit;     // in fitness mode, a Fit below fit_min
};
pick_bars bars_of(const player& p, const pick_settings& settings);

// 1 when none of the bars holds, so that pick_best takes the player where
// his value leads; 0 otherwise.
int can_be_picked(const player& p, const pick_settings& settings);

// The player's value for slots ranked by `which`: the skill, times Fit in
// fitness mode, in 64 bits so that no product overflows.
int64_t selection_value(const player& p, skill which, int fitness_mode);

// 1 when one of the four skills gives the player a value above 0; without
// one, no slot ever takes him (a Fit of 0 in fitness mode, say).
int has_pick_value(const player& p, int fitness_mode);

// 1 when, in fitness mode, the player's Fit of 0 or below leaves none of his
// skills a value above 0, so that no slot takes him whatever the bars say.
int out_through_fit(const player& p, int fitness_mode);

// Index of the best qualifying player 1 to `num_players` for `which`, or 0
// when nobody qualifies; in fitness mode the value is skill x Fit and a
// player needs Fit of at least `fit_min`.
int pick_best(skill which, int num_players, int fitness_mode, int32_t fit_min);

// 1 when the greedy rule names a player in all sixteen slots of every
// formation, decided from `table` without a selection: at least
// num_team_slots players with a Name can be picked and have a value above 0
// for every skill, and no player without a Name can be picked for a value.
// Each pick takes one player, so such a player is left for every slot, and
// whoever a slot takes has a Name. 0 says nothing either way: only the
// selection itself can tell which slots stay empty.
int fills_every_slot(const player* table, int num_players, const pick_settings& settings);

// Sets the four skills of player `index` to 0; index 0 is allowed.
void clear_skills(int index);

// Gives players 0 to `num_players` back their four skills from `table`,
// which the players table was copied from: all that a selection changes in
// it, so that the next selection starts from the table as it was copied.
void restore_skills(const player* table, int num_players);

// The substitution minute (45 to 65) for a difference in the given mode.
int32_t sub_minute(int fitness_mode, int64_t diff);

// The first and the second substitution order, from the three differences,
// the minute texts and the formation counts that select_squad and
// draw_formation left in this module's tables.
void order_substitutions(sub_order* first, sub_order* second);
