// The tactic and formation draw and the slot plan: writes tact, the three
// formation counts and the position codes of team_slots 1 to 16.
#include "selection/selection.h"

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

void draw_tactic()
{
    int32_t r = random_next();
    // Only a setting of exactly 1 lets the seventh letter, "E", be drawn.
    int32_t draw = tactic_7 == 1 ? r % 7 : r % 6;
    tact[0] = tactic_letters[draw];
    tact[1] = '\0';
}

void draw_formation(int32_t option)
{
    formation f = formations[option_1_formation];
    if (option == 2)
        f = formations[random_next() % num_formations];
    num_df = f.df;
    num_mf = f.mf;
    num_fw = f.fw;
}

const char* planned_position(const formation& f, int slot)
{
    if (slot == 1 || slot == 12)
        return "GK";
    if ((slot >= 2 && slot <= f.df + 1) || slot == 13 || slot == 14)
        return "DF";
    if ((slot >= f.df + 2 && slot <= f.df + f.mf + 1) || slot == 15)
        return "MF";
    return "FW";
}

void plan_slots()
{
    const formation f{num_df, num_mf, num_fw};
    for (int s = 1; s <= num_team_slots; s++)
        copy_text(team_slots[s].pos, sizeof team_slots[s].pos, planned_position(f, s));
}
