// Entries of the programs (what each main() calls) and what only the
// programs use: the companions' roster names and the run's settings.
#pragma once

#include <cstddef>
#include <cstdint>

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

// The three settings a run reads after league.dat is loaded.
struct run_settings {
    int32_t fit_min;   // Fit_ZELL
    int32_t tactic_7;  // Tactic_7
    int32_t num_bench; // Bench_Size, brought into its range
};

// Reads Fit_ZELL, Tactic_7 and Bench_Size from the environment as the run
// takes them.
run_settings read_run_settings();

struct check_settings;
struct league_notes;

// Takes the three settings as the run does: the environment, then league.dat
// of the working directory loaded over it, and where each came from; with
// `notes`, the loader's notes of that load. The entries stay in this
// process's environment, as they do in a run's.
check_settings take_run_settings(league_notes* notes = nullptr);
