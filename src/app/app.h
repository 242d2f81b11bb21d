// Entries of the programs: what each main() calls, and the clock it hands in.
#pragma once

#include <cstdint>

// The whole team sheet run for the command line of `main`. `read_clock`
// gives the seed of the generator when the run reaches that point.
[[noreturn]] void run_teamsheet(int argc, char** argv, uint32_t (*read_clock)());

// The teamsheet-roster command for the command line of `main`: writes the
// roster argv[1] + ".txt" to standard output in the canonical layout. Gives
// the exit code: 0 when written, 1 after a message on standard error.
int run_roster_tool(int argc, char** argv);

// Seconds since 1970-01-01 00:00 UTC, reduced to their low 32 bits.
uint32_t clock_seconds();
