// Run control: the team sheet run, its settings, the run's generator, the
// decimal conversion and the one way in which a run ends.
#pragma once

#include <cstdint>
#include <cstdio>

// Program-wide settings; the run sets each of them before anything reads it.
extern int32_t prompt_to_finish;   // non-zero: finish_run waits for Enter
extern int32_t tactic_7;           // 1 lets the tactic draw pick "E"
extern int32_t extended_positions; // non-zero admits the extra position codes
extern int32_t max_player_num;     // highest valid player number, 11 + bench

// Longest roster name the run accepts: the sheet's name, seven characters
// longer, must still fit a 205-character name with its terminator.
constexpr int max_roster_name = 197;

// Sets the generator's state to the seed.
void random_seed(uint32_t seed);
// Steps the generator and gives its next value, 0 to 32767.
int32_t random_next();

// Leading decimal number of the text after optional white space and sign;
// 0 without digits, saturated at the signed 32-bit limits.
int32_t to_int32(const char* text);

// The value of the environment variable `name` converted, or `fallback` when
// the variable is absent.
int32_t read_setting(const char* name, int32_t fallback);

// Puts NAME=VALUE into the process environment, copying the text and
// replacing an existing variable of that name; gives 1 on success, else 0.
int put_environment(const char* entry);

// Creates a new file beside `target` for writing, exclusively, and puts its
// name into `temp_name`; gives nullptr when no such file could be created.
std::FILE* create_temp_beside(const char* target, char* temp_name, std::size_t temp_size);

// Moves the finished file `temp_name` over `target` in one step; 1 on success.
int replace_file(const char* temp_name, const char* target);

// Lets a write past a file size limit fail with an error instead of ending
// the process (POSIX systems); every program calls it first.
void ignore_file_size_signal();

// Ends the run with `code` after the optional Press Enter wait.
[[noreturn]] void finish_run(int32_t code);

// The whole team sheet run for the command line of `main`. `read_clock`
// gives the seed of the generator when the run reaches that point.
[[noreturn]] void run_teamsheet(int argc, char** argv, uint32_t (*read_clock)());

// The teamsheet-roster command for the command line of `main`: writes the
// roster argv[1] + ".txt" to standard output in the canonical layout. Gives
// the exit code: 0 when written, 1 after a message on standard error.
int run_roster_tool(int argc, char** argv);

// Seconds since 1970-01-01 00:00 UTC, reduced to their low 32 bits.
uint32_t clock_seconds();
