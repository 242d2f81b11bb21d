// Entries of the programs (what each main() calls) and what only the
// programs use: the companions' roster names and the run's settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/base.h"
#include "check/check.h"

// The whole team sheet run for the command line of `main`. `read_clock`
// gives the seed of the generator when the run reaches that point.
[[noreturn]] void run_teamsheet(int argc, char** argv, uint32_t (*read_clock)());

// The teamsheet-roster command for the command line of `main`: writes the
// roster argv[1] + ".txt" to standard output in the canonical layout. Gives
// the exit code: 0 when written, 1 after a message on standard error.
int run_roster_tool(int argc, char** argv);

// The teamsheet-check command for the command line of `main`; gives the exit
// code: 0 without errors, 1 when a club has one, 2 when a check could not be made.
int run_check_tool(int argc, char** argv);

// Takes a roster name given to a companion command into `rostername` (of
// rostername_size bytes), without a trailing ".txt". Gives 0 when it is
// longer than max_roster_name, 1 otherwise.
int take_roster_name(const char* name, char* rostername);

// "the roster name is longer than 197 characters", the number quoted from
// max_roster_name: the words every program refuses such a name with.
std::string roster_name_too_long();

// The roster file of a name given to a companion command: NAME.txt as
// take_roster_name makes it, or the name itself when NAME.txt is not there
// and the name is a regular file, as a spreadsheet saves hawks.csv. Puts the
// club's name into `rostername` and the file's into `filename` (of
// filename_size bytes). Gives 0 when a name is too long, 1 for NAME.txt, 2
// for the file as named.
int take_roster_file(const char* name, char* rostername, char* filename);

// The companions' dialogue, for a double-click: asks for a roster name as
// teamsheet does and reads one word into `word` of `size` bytes. The rest of
// its line is dropped, so that a later wait for Enter waits for a key of its
// own. Gives 0 when the input ended before a word; sets `too_long` when the
// word did not fit.
int ask_roster_name(char* word, std::size_t size, bool* too_long);

// Takes the value of --seed: decimal digits alone, 0 to 4294967295. Gives
// 1 and the value, or 0 for anything else.
int take_seed(const char* text, uint32_t* seed);

// What make_club_sheet did with one club.
enum class club_outcome {
    written,      // the sheet is there
    nobody,       // the selection named nobody, so no sheet was written
    cannot_open,  // the roster could not be opened (error says why)
    not_regular,  // the roster is a folder, a FIFO or a device
    cannot_read,  // the roster could not be read whole (error says why)
    cannot_write, // the sheet could not be written (error says why)
};

struct club_sheet {
    club_outcome outcome;
    int error;                      // errno of a failure, else 0
    std::string why;                // why the sheet could not be written
    int num_players;                // players read from the roster
    char sheet_name[filename_size]; // rostername + "sht.txt"
};

// Makes the team sheet of the roster `rostername` + ".txt" of the working
// directory in this process, as `teamsheet --seed SEED NAME OPTION` (with
// the --formation and --tactic of `choice`) makes it there: the settings as
// the run takes them after league.dat, each club from tables as clean as a
// fresh process's. Leaves the draw and the selection in
// their tables (tact, the formation, team_slots, the differences) for the
// caller to read until the next selection.
club_sheet make_club_sheet(const char* rostername, int32_t option, const team_choice& choice,
                           uint32_t seed, const run_settings& settings);

// The teamsheet-league command for the command line of `main`: makes and
// checks every club's sheet of a league's folder. Gives the exit code: 0
// when no club has an error, 1 when one has, 2 when the league could not be
// run or a check could not be made.
int run_league_tool(int argc, char** argv);

// How the checker's findings are reported, by teamsheet-check and
// teamsheet-league alike.
struct report_options {
    bool quiet = false;        // only the findings that count as errors
    bool strict = false;       // warnings count as errors
    bool json = false;         // JSON Lines in place of report lines
    bool colour = false;       // the level words in colour
    std::vector<bool> ignored; // by finding_kind: left out of the report
};

// What a report has said so far.
struct report_tally {
    int64_t errors = 0;
    int64_t warnings = 0;
    int64_t notes = 0;
};

// A report of no kind left out, as the options start.
report_options default_report_options();

// Under `strict` a warning weighs as an error.
bool counts_as_error(const report_options& options, finding_level level);

// Whether `f` is in the report at all: not of a kind left out, and under
// `quiet` only when it counts as an error.
bool is_reported(const report_options& options, const finding& f);

// Counts the findings of `findings` that are reported into `tally`, and
// with `print` writes each as a line, or a JSON object naming `club` (null
// for nullptr), about the file `file_name`. Gives 1 when one of them counts
// as an error, else 0.
int report_findings(const report_options& options, report_tally* tally, const char* club,
                    const char* file_name, const finding_list& findings, bool print = true);

// "; did you mean 'left-out'?" for a finding name one edit from a kind's,
// or an empty text.
std::string kind_suggestion(const std::string& name);

// "league/: no roster in the folder", or "no roster in the working
// directory" for nullptr.
std::string no_roster_in(const char* folder);

// Marks each kind of the comma-separated `list` as ignored. Gives 1, or 0
// with the first item that names no kind in `unknown`.
int take_ignored_kinds(const char* list, report_options* options, std::string* unknown);

enum class colour_choice { automatic, always, never };

// Takes "auto", "always" or "never"; gives 0 for anything else.
int take_colour_choice(const char* when, colour_choice* colour);

// Colour is for people at a terminal: never in JSON, and auto gives way to
// a NO_COLOR that is set and not empty.
bool colour_wanted(const report_options& options, colour_choice colour);

// File names compare as the system's own do: Windows takes Club.TXT for
// Club.txt, and so does a shell's *.txt there.
bool same_file_name(const char* a, const char* b);
bool name_ends_with(const std::string& text, const char* end);

// Appends the rosters of a league's `folder` (the working directory when
// nullptr) in byte order of their names, with the folder in front: every
// NAME.txt that is no sheet NAMEsht.txt, none of the download's documents
// and no hidden file. Gives 1, or 0 with errno set when the folder cannot
// be read.
int list_league_rosters(const char* folder, std::vector<std::string>* rosters);

// The team a club's run drew and picked, taken from the selection's tables
// before the next selection (the checker's own) overwrites them.
struct drawn_team {
    char tactic;
    formation shape;
    team_slot slots[num_team_slots + 1]; // 1 to 16
    sub_order orders[2];                 // the sheet's two orders, in its order
};
drawn_team take_drawn_team();

// A finding of a club shown on the league's page, with the file it is about.
struct page_finding {
    const char* file_name;
    const finding* f;
};

// What the league's page shows of one club.
struct page_club {
    const char* rostername;
    uint32_t seed;
    club_outcome outcome;
    std::string state; // the report line's words on the sheet, such as "sheet written, 4-4-2 A"
    const drawn_team* team; // of a sheet written, else nullptr
    report_tally tally;
    bool has_errors;
    std::vector<page_finding> findings;
};

// The league's page, one self-contained HTML file, written as the clubs
// come: its parts wait in scratch files beside it, so that memory does not
// grow with the clubs, and the page takes the place of `target` only once it
// is complete.
struct league_page;
// Gives nullptr with errno set when no scratch file could be made beside `target`.
league_page* open_league_page(const char* target);
void add_page_club(league_page* page, const page_club& club);
// Writes the page with `summary`, the report's last line, and removes the
// scratch files; gives an empty text, or why the page could not be written.
std::string finish_league_page(league_page* page, const std::string& summary);
