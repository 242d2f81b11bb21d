// The checks behind the fuzz targets. Each takes one input and gives true
// when every property held; on a broken property it says which on stderr
// and gives false. The libFuzzer entry of each target aborts on false, and
// the regression replay test runs the same checks on saved inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/run_control.h"
#include "league/league.h"
#include "roster/roster.h"
#include "selection/selection.h"

// Any bytes as a roster, then a whole selection and sheet written to memory.
bool check_roster_input(const uint8_t* data, std::size_t size);
// Any bytes as league.dat in a private working directory, then the settings.
bool check_league_input(const uint8_t* data, std::size_t size);
// Any bytes as a decimal text, against a 64-bit reference conversion.
bool check_decimal_input(const uint8_t* data, std::size_t size);
// Any bytes as a roster, written back and read again.
bool check_roundtrip_input(const uint8_t* data, std::size_t size);
// A settings byte, then any bytes as a roster and, after a form feed, a
// team sheet, through the roster check and the sheet check.
bool check_check_input(const uint8_t* data, std::size_t size);

// Puts every program-wide table and setting back to its state at program
// start, so that one input cannot leak into the next.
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

// A read-only stream over the bytes; NUL bytes are read like any other.
inline std::FILE* open_bytes(const uint8_t* data, std::size_t size)
{
    static char empty[1];
    if (size == 0)
        return fmemopen(empty, 0, "r");
    return fmemopen(const_cast<uint8_t*>(data), size, "r");
}

// Reports a broken property of the current input and gives false.
inline bool broken(const char* target, const char* what)
{
    std::fprintf(stderr, "%s: %s\n", target, what);
    return false;
}
