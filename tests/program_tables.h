// The program-wide tables and settings of the library put back as they are at
// program start, for the unit tests and the fuzz targets alike, so that one
// test or one input cannot leak into the next.
#pragma once

#include <cstring>

#include "base/base.h"
#include "league/league.h"
#include "roster/roster.h"
#include "selection/selection.h"

inline void reset_program_tables()
{
    std::memset(players, 0, sizeof players);
    std::memset(team_slots, 0, sizeof team_slots);
    std::memset(tact, 0, sizeof tact);
    num_df = num_mf = num_fw = 0;
    df_diff = mf_diff = fw_diff = 0;
    std::memset(df_sub_mins, 0, sizeof df_sub_mins);
    std::memset(mf_sub_mins, 0, sizeof mf_sub_mins);
    std::memset(fw_sub_mins, 0, sizeof fw_sub_mins);
    prompt_to_finish = 0;
    tactic_7 = 0;
    extended_positions = 0;
    max_player_num = 0;
}
