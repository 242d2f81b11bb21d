// League configuration and shared helpers: loading league.dat into the
// environment, checks of the league vocabulary, bounded random draws and a
// player's strongest skill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct player;

// Loads league.dat from the working directory into the environment; a file
// that is missing or cannot be read says nothing, and a read error part way
// keeps the entries put before it.
void load_league_settings();

// The same load, but a league.dat that cannot be opened, or opens and cannot
// be read at all, ends the run with "\nError. Failed to open league.dat\n"
// and exit code 1; a read error part way keeps the entries put before it.
void load_league_file();

// The loop of both forms over an open league.dat text: puts its entries into
// the environment. Gives 0 when the stream failed before its first line, 1
// otherwise; a read error after that ends the entries like the end of file.
int load_league_entries(std::FILE* stream);

// Settings of the league vocabulary; the run sets each before anything reads it.
extern int32_t tactic_7;           // 1 lets the tactic draw pick "E"; non-zero makes "E" valid
extern int32_t extended_positions; // non-zero admits the extra position codes
extern int32_t max_player_num;     // highest valid player number, 11 + bench

// The team sheet run admits only the four position codes: it sets
// extended_positions to this.
constexpr int32_t run_extended_positions = 0;

// The players a team starts with; the player numbers of the bench follow.
constexpr int32_t starting_players = 11;

// The highest valid player number for a bench of `bench_size`: 11 + bench.
int32_t highest_player_number(int32_t bench_size);

// The checks give 1 for yes, 0 for no; codes match whole and
// case-sensitively. The forms that take the setting as a parameter read no
// global; the others read tactic_7, extended_positions and max_player_num at
// every call.

// A tactic letter: A, D, C, N, L, P, T, and E while tactic_7 is non-zero.
int is_tactic(const char* code);
// A position code: GK, DF, MF, FW, and DM, WB, SK, AM while
// extended_positions is non-zero.
int is_position(const char* code);
// An order-position code: OGK, ODF, OMF, OFW, OPL, and ODM, OWB, OSK, OAM
// while extended_positions is non-zero.
int is_order(const char* code);
// A player number from 1 to max_player_num.
int is_player_num(int32_t n);

int is_tactic_under(const char* code, int32_t tactic_setting);
int is_position_under(const char* code, int32_t extended_setting);
// A player number from 1 to `highest`.
int is_player_num_under(int32_t n, int32_t highest);

// Put into `codes` (room for `most`) the tactic letters, or the position
// codes, that the setting allows, in the vocabulary's order (A, D, C, N, L,
// P, T, then E; GK, DF, MF, FW, then DM, WB, SK, AM); give how many.
int list_tactics(int32_t tactic_setting, const char** codes, int most);
int list_positions(int32_t extended_setting, const char** codes, int most);
// The most codes that either list can give.
constexpr int max_listed_codes = 8;
// A text of nothing but spaces, tabs and line feeds; the empty text is blank.
int is_blank(const char* text);

// A draw from the run's generator from 0 to n - 1, drawing again while the
// value is above n x (32767 / n); n below 1 gives 0 after one draw, like 1.
int32_t random_below(int32_t n);
// 1 with a chance of about p in 10000, else 0; draws on every call.
int random_chance(int32_t p);
// 1 to 4 for the largest of St, Tk, Ps, Sh x 1000 plus KAb, TAb, PAb, SAb;
// a tie goes to the earlier skill.
int best_skill(const player& record);
