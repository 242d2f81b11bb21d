// The sheet check's own state, shared by the files of it alone
// (sheet_check.cpp, sheet_lines.cpp, sheet_formation.cpp, sheet_orders.cpp);
// the rest of the program sees check_sheet() in check.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/base.h"
#include "check/check.h"
#include "selection/selection.h"
#include "sheet/sheet.h"

// What the files of the sheet check share: the line as read, how the
// sheet's lines are laid against the layout, what the check has learnt of
// the sheet so far, and the calls from one file to another.

// Characters of a sheet line that the check reads; the roster name, the
// longest line a run writes, has at most 197.
constexpr std::size_t sheet_line_chars = 255;
// The minutes an order's condition may name.
constexpr int32_t first_minute = 1;
constexpr int32_t last_minute = 90;
// Characters of a line or value that a finding of the sheet quotes.
constexpr int64_t sheet_quoted_chars = 40;

struct sheet_line {
    char text[sheet_line_chars + 2]; // the line and its terminator, and room for a final CR
    bounded_line read;
};

// How the sheet's lines are laid against the 24 of the layout: as they
// stand, or with one line of the layout missing at file line `at`, one line
// too many at `at`, or the lines `at` and `at` + 1 in each other's place.
enum class sheet_shift { none, missing, extra, swapped };

struct sheet_alignment {
    sheet_shift shift;
    int64_t at; // a file line, from 1; 0 for none
};

// The line of the layout that file line `file_line` is read as: 0 for the
// line too many, past sheet_line_count for a line after the orders.
int64_t layout_line_of(const sheet_alignment& align, int64_t file_line);
// The file line that holds line `layout_line` of the layout, or 0 for the
// missing one.
int64_t file_line_of(const sheet_alignment& align, int64_t layout_line);

// An order of the sheet as read: who goes off, who comes on, and where.
struct sheet_order {
    int32_t out_slot;
    int32_t in_slot;
    int64_t line;
};

// The roster's names as a sheet names players: each player's Name, and the
// rows whose Name begins with each byte, so that a name of the sheet is
// held against those few rows alone.
struct roster_name_index {
    std::vector<std::string> names;      // the Name of each player, from 1
    int first_row[256];                  // the first row of that first byte; 0 for none
    int next_row[last_player_index + 1]; // the next row of the same first byte; 0 for none
};

struct sheet_state {
    const char* rostername;
    const roster_facts* facts;
    const roster_name_index* roster_names;
    const run_settings* settings;
    pick_settings picking;  // the roster's fitness mode and Fit_ZELL
    int32_t highest_player; // the highest player number under Bench_Size
    sheet_alignment align;
    finding_list* findings;
    int64_t line;              // the file line being checked, from 1
    int64_t layout_line;       // the line of the layout it is read as
    int line_findings;         // on the current line, at most two are kept
    bool fits[num_formations]; // formations the starters' codes so far belong to
    bool codes_in_order;       // no starter's code has failed yet
    bool eleven_unsure;        // a starter's line is missing, or names nobody of the roster
    std::string names[num_team_slots + 1]; // of slots 1 to 16, for a second naming and the PK
    int64_t name_lines[num_team_slots + 1];
    const order_form* first_order; // the form of line 23's order, when a run writes it so
    int orders_off_plan; // orders of the run's forms that no open formation's run would write
    std::vector<int32_t> ins_past_bench; // what the run's orders bring in past Bench_Size
    std::vector<sheet_order> orders;     // every order read so far, in file order
    int64_t unshown_errors;              // past a line's cap: still the reading's cost
    int64_t unshown_warnings;
    // What the two slots of a line that holds two find of their own: no
    // cost of the reading, since the reading that takes the line for one
    // slot not of the form checks neither slot, and would win for it.
    int64_t uncounted_errors;
    int64_t uncounted_warnings;
};

// sheet_check.cpp: appends a finding on the current line, up to the cap of
// a line, and quotes a whole line of the sheet without its trailing blanks,
// which follow as words ("'MF Kelly' and 2 blanks"); a value of the sheet
// is quoted(text, sheet_quoted_chars).
void add_sheet_finding(sheet_state& s, finding_kind kind, const std::string& text);
std::string sheet_quoted_line(const sheet_line& line);

// sheet_lines.cpp: what line `n` of the layout holds, in words; the check of
// one of the 24 lines, and what a line of the layout that is missing leaves
// open for the others.
std::string line_content(const sheet_state& s, int64_t n);
void not_the_form(sheet_state& s, const sheet_line& line);
void check_layout_line(sheet_state& s, const sheet_line& line);
void pass_missing_line(sheet_state& s, int64_t missing);
// The file line read as the line of the layout after a missing one, when
// it holds both slots, each checked as its own; false when it does not.
bool check_two_slots(sheet_state& s, const sheet_line& line);

// sheet_formation.cpp: the position code of slot `slot` (1 to 16), held to
// the formations the eleven's codes before it leave open, or to the bench.
void check_slot_code(sheet_state& s, int slot, const std::string& code);

// sheet_orders.cpp: an order line of the layout, a line after the orders,
// and the warning of a bench below five once the orders are read.
void check_order(sheet_state& s, const sheet_line& line);
void check_late_line(sheet_state& s, const sheet_line& line);
void check_short_bench(sheet_state& s);
