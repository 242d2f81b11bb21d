// League configuration and shared helpers: the settings a run reads,
// loading league.dat into the environment (with notes of what the loader
// passes over), checks of the league vocabulary, bounded random draws and a
// player's strongest skill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct player;

// The settings, each an integer read from the environment by name.
enum class setting_id { prompt, fit_zell, tactic_seven, bench_size };
constexpr int num_settings = 4;

struct setting_info {
    const char* name;       // the environment variable
    int32_t fallback;       // the value when the variable is absent
    int32_t lowest;         // the run brings the value it reads into
    int32_t highest;        //   lowest..highest
    bool read_after_league; // read after league.dat is loaded, so the file sets it
    const char* meaning;    // what the value does, for the help texts
};

// Rows of the settings, in the order of setting_id.
extern const setting_info setting_table[];

const setting_info& setting_of(setting_id id);

// `value` brought into the setting's lowest..highest.
int32_t bring_into_range(setting_id id, int32_t value);

// The setting as a run takes it from the environment: converted, the
// fallback when absent, brought into range; `present`, when given, tells
// whether the environment has it.
int32_t read_run_setting(setting_id id, bool* present = nullptr);

// 1 when `key` names the variable `name` in the environment: the same text,
// or, where the environment ignores letter case, the same but for it.
int names_variable(const char* key, const char* name);

// The first word that opens the abbreviation section of league.dat, and
// the prefix of the names the section's entries are stored under.
constexpr char abbreviation_marker[] = "Abbrevations:";
constexpr char abbreviation_prefix[] = "abbr_";

// Limits of the league.dat format.
constexpr int64_t max_league_line = 499;  // characters of a line before its line end
constexpr int64_t max_league_word = 99;   // characters of a key, a sign or a value
constexpr int64_t max_league_entry = 199; // characters of the stored NAME=VALUE text

// What the league file loader passed over or took otherwise than a reader
// of the file may think, noted as it loaded.
enum class league_note_kind {
    entry,          // an entry put into the environment
    ignored_words,  // an entry's words after the value, which the format ignores
    key_again,      // an entry of a variable an earlier entry put: this one wins
    joined_sign,    // "=" joined to other text, and no lone "=" second: no entry
    misplaced_sign, // a lone "=" that is not the second word: no entry
    no_value,       // a line of two words, KEY and a lone "=": no entry
    key_holds_sign, // KEY=X = VALUE, a key holding "=": no entry
    long_line,      // a line over max_league_line characters: no entry
    long_word,      // a key, sign or value over max_league_word characters: no entry
    long_entry,     // an entry text over max_league_entry characters: not put
    marker,         // the line whose first word opens the abbreviation section
    near_marker,    // before the section, a first word one edit or letter case
                    // away from the marker, which opens nothing
};

struct league_note {
    league_note_kind kind;
    int64_t line;                  // of the file, from 1
    bool abbreviation;             // the line lies in the abbreviation section
    int64_t words;                 // every word of the line
    int word;                      // long_word, misplaced_sign: its place, from 1
    int64_t length;                // long_line, long_word, long_entry: the length
    int64_t earlier_line;          // key_again: the line of the entry it replaces
    std::string earlier_key;       // key_again: the key as written there
    std::vector<std::string> text; // the line's words as the reader kept them
                                   // (each at most max_league_word characters)
};

// How the load went as a whole.
enum class league_file_state {
    absent,      // no league.dat: the environment alone
    not_regular, // a folder, a FIFO, a device: passed over like an absent file
    cannot_open, // there, but could not be opened (`error`)
    unreadable,  // opened, and failed before its first line (`error`)
    loaded,      // read to its end, or to a read error after a line
};

struct league_notes {
    league_file_state state = league_file_state::absent;
    int error = 0;                 // errno of cannot_open or unreadable, 0 when unknown
    int64_t lines = 0;             // lines read
    bool read_error = false;       // loaded: a read error ended the lines
    std::vector<league_note> list; // in file order
};

// Where a setting's value came from.
enum class setting_source { built_in, environment, league_file };

struct run_setting {
    int32_t value; // as the run takes it, brought into the setting's range
    setting_source source;
};

// Fit_ZELL, Tactic_7 and Bench_Size as a run in the working directory takes
// them, with where each came from; the run, the checker and its tests use it.
struct run_settings {
    run_setting fit_zell;
    run_setting tactic_7;
    run_setting bench_size;
};

// The settings a run reads after league.dat, once it is loaded: each from the
// environment as read_run_setting takes it, and its source from `notes` of
// that load (league.dat when an entry of the file put it). Without notes a
// value the environment holds counts as the environment's.
run_settings read_run_settings(const league_notes* notes);

// Loads league.dat from the working directory into the environment; a file
// that is missing, is no regular file or cannot be read says nothing, and a
// read error part way keeps the entries put before it. With `notes`, it also
// notes there how the load went and what it passed over; without, neither.
void load_league_settings(league_notes* notes = nullptr);

// The same load, but a league.dat that cannot be opened, is no regular file,
// or opens and cannot be read at all, ends the run with
// "\nError. Failed to open league.dat\n" and exit code 1; a read error part
// way keeps the entries put before it.
void load_league_file();

// The loop of both forms over an open league.dat text: puts its entries into
// the environment, and with `notes` notes its lines there. Gives 0 when the
// stream failed before its first line, 1 otherwise; a read error after that
// ends the entries like the end of file.
int load_league_entries(std::FILE* stream, league_notes* notes = nullptr);

// Settings of the league vocabulary; the run sets each before anything reads it.
extern int32_t tactic_7;           // 1 lets the tactic draw pick "E"; non-zero makes "E" valid
extern int32_t extended_positions; // non-zero admits the extra position codes
extern int32_t max_player_num;     // highest valid player number, 11 + bench

// The team sheet run admits only the four position codes: it sets
// extended_positions to this.
constexpr int32_t run_extended_positions = 0;

// The position codes of a team's four lines, the goalkeeper's first, which
// every league knows; the selection's slot plan gives each line its code
// from here. The list ends with nullptr.
inline constexpr const char* position_codes[] = {"GK", "DF", "MF", "FW", nullptr};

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
