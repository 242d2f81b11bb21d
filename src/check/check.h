// Checks of one club's files as the team sheet run would see them: the
// roster, the settings the run would take and a sheet that may have been
// edited by hand. teamsheet-check reports every finding; teamsheet-roster
// reports those that mean a value or a row is not carried.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "roster/roster.h"

enum class finding_level { error, warning, note };

// One thing found in a file.
struct finding {
    finding_level level;
    int64_t line;     // line of the file, from 1; 0 for a finding about the whole file
    bool drops_data;  // a value or a row that the reader does not carry as written
    std::string text; // names the value it is about and, where it can, what to do
};

using finding_list = std::vector<finding>;

// Where a setting's value came from.
enum class setting_source { built_in, environment, league_file };

struct run_setting {
    int32_t value; // as the run takes it; Bench_Size clamped to 0..11
    setting_source source;
};

// Fit_ZELL, Tactic_7 and Bench_Size as a run in the working directory takes them.
struct check_settings {
    run_setting fit_zell;
    run_setting tactic_7;
    run_setting bench_size;
};

// Reads the first bytes of `stream` and goes back to its start; puts into
// `what` what they say when the file is UTF-16 or UTF-32 text, to follow
// "the file " (such as "is UTF-16 text (little-endian, with a byte-order
// mark)"), or an empty text when they say nothing of the kind. Gives 0 on a
// read error, 1 otherwise.
int read_wide_encoding(std::FILE* stream, std::string* what);

// What the roster check learnt that the sheet check needs.
struct roster_facts {
    int num_players;                     // players a run reads, at most 50
    player table[last_player_index + 1]; // as read, before any selection; 0 is nobody
    bool fitness_mode;                   // row 1 has a Fit of 0 or more
};

// Checks the roster text on `roster`, a seekable stream at its start, named
// `file_name`, under `settings`; appends the findings in file order and
// fills `facts`. Gives 0 when the stream could not be read, 1 otherwise.
int check_roster(std::FILE* roster, const char* file_name, const check_settings& settings,
                 roster_facts* facts, finding_list* findings);

// Checks the team sheet text on `sheet`, named `file_name`, against the
// roster's facts and the settings; `rostername` is the first line a run
// writes. Appends the findings in file order. Gives 0 when the stream could
// not be read, 1 otherwise.
int check_sheet(std::FILE* sheet, const char* file_name, const char* rostername,
                const roster_facts& facts, const check_settings& settings, finding_list* findings);

// Runs the real selection over `facts.table` for option 1 and for each
// formation option 2 can draw, and appends an error (line 0) for each option
// that leaves slots empty: how many, where and why. Sets tactic_7 and
// max_player_num from the settings; leaves players holding facts.table.
void check_empty_slots(const roster_facts& facts, const check_settings& settings,
                       finding_list* findings);

// Writes `f` as one line, "FILE:LINE: LEVEL: TEXT" ("FILE: LEVEL: TEXT" for
// line 0), after `prefix` (such as "teamsheet-roster: ", or "").
void print_finding(std::FILE* out, const char* prefix, const char* file_name, const finding& f);
