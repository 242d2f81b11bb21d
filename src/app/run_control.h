// What run control offers the other modules: prompt_to_finish, the limits of
// file names, the run's generator, the white-space test and the decimal
// conversion, the settings reader, the console's word and Enter, the
// companions' roster names, the few calls into the operating system
// (environment, temporary files, same-file test, SIGXFSZ), the --version
// text and finish_run, the one way a run ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Non-zero: finish_run waits for Enter. The run sets it from Prompt_To_Finish.
extern int32_t prompt_to_finish;

// Longest roster name the programs accept.
constexpr int max_roster_name = 197;
// The roster name with its terminator, and the roster's or sheet's file name:
// the sheet's is seven characters longer than the roster name.
constexpr std::size_t rostername_size = 200;
constexpr std::size_t filename_size = 205;
static_assert(max_roster_name < rostername_size, "a roster name fits its buffer");
static_assert(max_roster_name + sizeof "sht.txt" <= filename_size, "a sheet's name fits");
// A temporary file's name: the target's, a process id and a counter.
constexpr std::size_t temp_name_size = 512;
static_assert(filename_size + 48 <= temp_name_size, "a temporary name fits");

// Takes a roster name given to a companion command into `rostername` (of
// rostername_size bytes), without a trailing ".txt". Gives 0 when it is
// longer than max_roster_name, 1 otherwise.
int take_roster_name(const char* name, char* rostername);

// Sets the generator's state to the seed.
void random_seed(uint32_t seed);
// Steps the generator and gives its next value, 0 to 32767.
int32_t random_next();

// White space as the conversion and the readers take it: blank, tab, line
// feed, carriage return, vertical tab and form feed; 1 for yes, 0 for no.
int is_white_space(int c);

// Leading decimal number of the text after optional white space and sign;
// 0 without digits, saturated at the signed 32-bit limits.
int32_t to_int32(const char* text);

// The value of the environment variable `name` converted, or `fallback` when
// the variable is absent.
int32_t read_setting(const char* name, int32_t fallback);

// The three settings a run reads after league.dat is loaded.
struct run_settings {
    int32_t fit_min;   // Fit_ZELL, 60 when absent
    int32_t tactic_7;  // Tactic_7, 0 when absent
    int32_t num_bench; // Bench_Size, 5 when absent, brought into 0..11
};

// Reads Fit_ZELL, Tactic_7 and Bench_Size from the environment as the run
// takes them.
run_settings read_run_settings();

// Removes the variable `name` from the process environment, if it is there.
void remove_environment(const char* name);

// Puts NAME=VALUE into the process environment, copying the text and
// replacing an existing variable of that name; gives 1 on success, else 0.
int put_environment(const char* entry);

// Creates a new file beside `target` for writing, exclusively, with the
// permissions of `target` when it exists (POSIX systems), and puts its name
// into `temp_name`; gives nullptr when no such file could be created.
std::FILE* create_temp_beside(const char* target, char* temp_name, std::size_t temp_size);

// Moves the finished file `temp_name` over `target` in one step; 1 on success.
int replace_file(const char* temp_name, const char* target);

// 1 when the two open streams are one and the same file (the same device
// and file number), 0 when they are not or the system cannot tell.
int same_file(std::FILE* a, std::FILE* b);

// Lets a write past a file size limit fail with an error instead of ending
// the process (POSIX systems); every program calls it first.
void ignore_file_size_signal();

// Writes the --version text of `program` to `out`: its name and version on
// the first line, then the copyright and licence lines. Gives 1 when it
// reached the stream whole, 0 after a write error.
int write_version(std::FILE* out, const char* program);

// Reads one white-space-delimited word of standard input into `word` of
// `size` bytes, skipping white space before it, and gives the character that
// ended it (EOF at the end of input). `found` tells whether there was a word
// at all; a longer word is cut, the rest of it read, and `too_long` set.
int read_word(char* word, std::size_t size, bool* too_long, bool* found);

// Prints "\nPress Enter." and waits for one character of standard input; the
// end of input ends the wait too.
void wait_for_enter();

// Ends the run with `code` after the optional Press Enter wait.
[[noreturn]] void finish_run(int32_t code);
