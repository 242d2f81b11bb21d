// League configuration and shared helpers: loading league.dat into the
// environment, and the bounded text handling that every reader shares.
#pragma once

#include <cstddef>
#include <cstdio>

// Loads league.dat from the working directory into the environment; a file
// that is missing or cannot be read changes nothing and says nothing.
void load_league_settings();

// The same load, but a league.dat that cannot be opened or read ends the run
// with "\nError. Failed to open league.dat\n" and exit code 1.
void load_league_file();

// Copies `src` into `dst` of `size` bytes, always terminated; gives 1 when the
// whole text fitted, 0 when it was cut.
int copy_text(char* dst, std::size_t size, const char* src);

// Most tokens a line reader keeps of one line.
constexpr int max_line_tokens = 31;

// What read_token_line found on one line.
struct token_line {
    int count;                        // tokens kept, at most the reader's limit
    long length;                      // characters before the line end, a final CR not counted
    long full_length[max_line_tokens]; // each kept token's length before it was cut to its slot
};

// Reads one line of `stream` up to its line feed, however long, splitting it
// at white space. The first `max_tokens` tokens go into `tokens`, `width`
// bytes a slot, each cut to fit and terminated; the rest are dropped. With
// `at_file_start` a UTF-8 byte-order mark in front of the line is skipped.
// Gives 1 for a line, 0 at the end of input or on a read error.
int read_token_line(std::FILE* stream, char* tokens, int max_tokens, int width,
                    token_line* line, bool at_file_start);
