// Checks of one club's files as the team sheet run would see them: the
// roster, the settings the run would take and a sheet that may have been
// edited by hand. The modules that own a rule answer the questions about it
// (the roster reader's notes, the selection, the sheet's layout, the league's
// vocabulary); the checks here judge what they answer and word it.
// teamsheet-check reports every finding; teamsheet-roster reports those that
// mean a value or a row is not carried.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.h"
#include "league/league.h"
#include "roster/roster.h"
#include "selection/selection.h"
#include "sheet/sheet.h"

enum class finding_level { error, warning, note };

// Whether a finding means that a value or a row of the file is not carried
// as written.
enum class data_effect { keeps, drops };

// Every kind of finding, the only place where one is declared: its id, its
// stable name, its level, whether it drops data and what it means in one
// line, each {} of it standing for the next of the numbers after it, the
// constants that hold them. A call site names the id and words the details;
// the manual's list of findings is held to this table by a test.
// clang-format off
#define CHECK_FINDINGS(X) \
    /* the roster */ \
    X(wide_encoding, "wide-encoding", error, drops, "the roster is UTF-16 or UTF-32 text, in which the reader finds no column and no player") \
    X(no_player_rows, "no-player-rows", error, keeps, "no line of the roster is read as a player") \
    X(blank_header, "blank-header", error, drops, "the first line is blank, so no column is read") \
    X(no_name_column, "no-name-column", error, keeps, "no column is named Name, so the sheet would name nobody") \
    X(no_skill_column, "no-skill-column", error, keeps, "none of St, Tk, Ps and Sh is a column, so nobody can be picked") \
    X(empty_slots, "empty-slots", error, keeps, "the run would leave slots empty with option 1, or in formations that option 2 can draw") \
    X(separated_line, "separated-line", warning, keeps, "a line whose values are separated by commas or semicolons, which the reader does not split at") \
    X(long_column_name, "long-column-name", warning, drops, "a header word of more than {} characters, which names no column", max_column_name) \
    X(ibn_label, "ibn-label", warning, drops, "the column Ibn, the tidied layout's label for IBn, which the reader does not read") \
    X(unknown_column, "unknown-column", warning, drops, "a header word that names no column the reader knows (letter case counts)") \
    X(column_twice, "column-twice", warning, drops, "a column named twice, of which the reader keeps the later") \
    X(long_header, "long-header", warning, drops, "a header of more than {} words, whose later columns are not read", max_line_tokens) \
    X(separator_player, "separator-player", warning, drops, "line 2 is a player row, which the reader skips as the separator line") \
    X(short_row, "short-row", warning, drops, "a line of 1 to {} words, which is not read as a player", min_row_tokens - 1) \
    X(extra_words, "extra-words", warning, drops, "a row of more words than the header has columns, or than the {} the reader takes", max_line_tokens) \
    X(missing_values, "missing-values", warning, keeps, "a row of fewer words than the header has columns") \
    X(cut_value, "cut-value", warning, drops, "a value cut to its field: a Name over {} characters, a Nat over {}, any word over {}", name_bytes_kept, nat_bytes_kept, max_row_word) \
    X(not_whole_number, "not-whole-number", warning, drops, "a number column holding text that is not a whole number") \
    X(beyond_range, "beyond-range", warning, drops, "a number beyond the 32-bit range, held at the nearest limit") \
    X(nul_in_row, "nul-in-row", warning, drops, "a player row holding NUL bytes, each of which ends the value it stands in") \
    X(duplicate_name, "duplicate-name", warning, keeps, "two players of the same Name, whom a sheet cannot tell apart") \
    X(fit_disagrees, "fit-disagrees", warning, keeps, "rows that disagree on having a Fit, which counts only as the first player has one") \
    X(past_50_players, "past-50-players", warning, keeps, "players after the {}th, whom a run does not read", max_run_players) \
    X(left_out, "left-out", note, keeps, "a player the run never picks: through Inj, Sus, a Fit below Fit_ZELL or a Fit of 0") \
    X(layout_loss, "layout-loss", warning, drops, "a value that the tidied layout of teamsheet-roster does not carry: Mor, KAb to SAb beside Abl, Abl without one in the first row") \
    X(ibn_relabelled, "ibn-relabelled", note, keeps, "IBn values, which the tidied layout of teamsheet-roster writes under the label Ibn, which the reader does not read back") \
    /* teamsheet-roster --fix: what it repaired, and what it left as it was */ \
    X(fixed_wide_encoding, "fixed-wide-encoding", note, keeps, "a UTF-16 or UTF-32 roster, which --fix writes as UTF-8") \
    X(fixed_byte_order_mark, "fixed-byte-order-mark", note, keeps, "a UTF-8 byte-order mark, which --fix drops") \
    X(fixed_separated_file, "fixed-separated-file", note, keeps, "a comma- or semicolon-separated roster, whose values --fix writes with blanks between them") \
    X(fixed_column_name, "fixed-column-name", note, keeps, "a header word in another letter case than one known column, or one edit away from it, which --fix takes as that column") \
    X(fixed_few_columns, "fixed-few-columns", note, keeps, "a header of fewer than {} columns, whose rows of one value a column --fix reads as players", min_row_tokens) \
    X(fixed_separator_line, "fixed-separator-line", note, keeps, "a player on line 2, in front of whom --fix puts a separator line") \
    X(fixed_inner_blank, "fixed-inner-blank", note, keeps, "a blank inside a value, which --fix writes as _ so that the value stays one word") \
    X(fixed_empty_value, "fixed-empty-value", note, keeps, "an empty value, which --fix writes as the absent value of its column") \
    X(fixed_nul_byte, "fixed-nul-byte", note, keeps, "NUL bytes in a line, which --fix removes") \
    X(fixed_unicode_space, "fixed-unicode-space", note, keeps, "a no-break or other Unicode space, which --fix reads as a blank") \
    X(not_a_character, "not-a-character", warning, drops, "a unit of UTF-16 or UTF-32 text that is no character, which --fix writes as U+FFFD") \
    X(unclosed_quote, "unclosed-quote", warning, drops, "a quote without its closing quote, whose line --fix splits as written") \
    X(column_ambiguous, "column-ambiguous", warning, drops, "a header word close to several known columns, which --fix leaves as it is") \
    X(column_present, "column-present", warning, drops, "a header word close to a known column that the header has already, which --fix leaves as it is") \
    X(nameless_column, "nameless-column", warning, drops, "an empty header value, whose column --fix does not read") \
    X(cut_in_character, "cut-in-character", warning, drops, "a Name over {} bytes or a Nat over {}, which the reader would cut inside a UTF-8 character", name_bytes_kept, nat_bytes_kept) \
    X(row_not_header, "row-not-header", warning, drops, "a row of a player's length but of fewer values than the header has columns, which --fix leaves as it is") \
    X(values_on_line_2, "values-on-line-2", warning, drops, "a line 2 of values, but not one a column of the header, which --fix takes for the separator line") \
    X(unrepaired_line, "unrepaired-line", warning, drops, "a line of more than {} bytes, which --fix reads as written but for its NUL bytes", max_repaired_line) \
    /* the team sheet */ \
    X(sheet_encoding, "sheet-encoding", error, keeps, "the sheet is UTF-16 or UTF-32 text, which a run never writes") \
    X(missing_line, "missing-line", error, keeps, "a line of the layout that the sheet lacks, at its end or in the middle, where the lines after it are read as the next ones") \
    X(extra_line, "extra-line", error, keeps, "a line before the orders' end that the layout does not have, past which the lines are read as the layout's") \
    X(swapped_lines, "swapped-lines", error, keeps, "two neighbouring lines of the layout, each in the other's place") \
    X(not_the_form, "not-the-form", error, keeps, "a line not of the form that the layout has there") \
    X(two_slots, "two-slots", error, keeps, "a line that holds two slots of the layout, as if the next line were joined to it") \
    X(end_blanks, "end-blanks", error, keeps, "a line that is right but for blanks at its end") \
    X(long_line, "long-line", error, keeps, "a line of more than {} characters", sheet_line_chars) \
    X(nul_byte, "nul-byte", error, keeps, "a NUL byte in a line of the layout") \
    X(roster_name, "roster-name", warning, keeps, "a first line that is not the roster name") \
    X(byte_order_mark, "byte-order-mark", warning, keeps, "a UTF-8 byte-order mark before the first line, which a run never writes") \
    X(tactic_e, "tactic-e", error, keeps, "the tactic E while Tactic_7 is off") \
    X(unknown_tactic, "unknown-tactic", error, keeps, "a tactic letter that the league does not know, or none") \
    X(not_empty, "not-empty", error, keeps, "text where the layout has an empty line") \
    X(unknown_position, "unknown-position", error, keeps, "a position code that the league does not know") \
    X(no_formation, "no-formation", error, keeps, "a starter's position code that fits no formation with the codes before it") \
    X(bench_position, "bench-position", error, keeps, "a bench slot's position code other than the one the bench has there") \
    X(empty_slot, "empty-slot", error, keeps, "a slot without a player's name") \
    X(named_twice, "named-twice", error, keeps, "a player named on two lines") \
    X(not_in_roster, "not-in-roster", error, keeps, "a name that is no player of the roster") \
    X(cannot_play, "cannot-play", error, keeps, "a player out through Inj or Sus") \
    X(below_fit, "below-fit", warning, keeps, "a player whose Fit is below Fit_ZELL, when Fit counts") \
    X(no_penalty_taker, "no-penalty-taker", error, keeps, "no name after PK:") \
    X(penalty_taker_off, "penalty-taker-off", error, keeps, "a penalty taker outside the starting eleven") \
    X(not_player_number, "not-player-number", error, keeps, "an order's OUT or IN outside the player numbers 1 to {} + Bench_Size, unless a run writes the order so", num_starters) \
    X(short_bench, "short-bench", warning, keeps, "a Bench_Size below {}, past whose player numbers the sheet lists substitutes and its orders may bring them in, as a run writes them", num_team_slots - num_starters) \
    X(out_not_starter, "out-not-starter", error, keeps, "an order whose OUT is not one of the slots 1 to {}", num_starters) \
    X(in_not_bench, "in-not-bench", error, keeps, "an order whose IN is not one of the slots {} to {}", num_starters + 1, num_team_slots) \
    X(bad_minute, "bad-minute", error, keeps, "an order's minute that is not a whole number from {} to {}", first_minute, last_minute) \
    X(unknown_order, "unknown-order", error, keeps, "an order of none of the three forms that the line takes, the last defender or midfielder of the sheet's formation going off in the first two") \
    X(order_twice, "order-twice", error, keeps, "an order whose player going off or coming on an earlier order names already") \
    X(late_line, "late-line", warning, keeps, "a line after the orders that is no order a run writes") \
    X(more_late_warnings, "more-late-warnings", warning, keeps, "how many more lines after the orders have warnings") \
    X(more_late_errors, "more-late-errors", error, keeps, "how many more lines after the orders have findings, an error among them") \
    /* league.dat */ \
    X(league_not_regular, "league-not-regular", error, drops, "league.dat is not a regular file, which a run passes over as if there were none") \
    X(league_unreadable, "league-unreadable", error, drops, "league.dat cannot be opened or read, which a run passes over, or a read error ends it early") \
    X(joined_sign, "joined-sign", warning, drops, "a line whose = is joined to the key or the value, which is no entry") \
    X(misplaced_sign, "misplaced-sign", warning, drops, "a line whose lone = is not its second word, which is no entry") \
    X(no_value, "no-value", warning, drops, "a line of a key and = with no value, which is no entry") \
    X(key_holds_sign, "key-holds-sign", warning, drops, "a key holding =, whose entry the loader passes over") \
    X(over_limit, "over-limit", warning, drops, "a line over {} characters, a word over {} or an entry over {}, which is not put", max_league_line, max_league_word, max_league_entry) \
    X(ignored_words, "ignored-words", note, keeps, "an entry's words after its value, which the format ignores") \
    X(key_twice, "key-twice", warning, drops, "a key given twice, of which the later entry wins") \
    X(misspelt_setting, "misspelt-setting", warning, drops, "a key one edit or letter case away from the name of a setting, which sets no setting") \
    X(early_setting, "early-setting", warning, drops, "a setting that a run reads before it loads league.dat, which the file never sets") \
    X(setting_not_number, "setting-not-number", error, drops, "a setting's value that does not begin with a number, which a run reads as 0") \
    X(setting_not_whole, "setting-not-whole", warning, drops, "a setting's value with text after its number, or beyond the 32-bit range, which a run reads as the number alone") \
    X(setting_range, "setting-range", warning, drops, "a setting's value that a run brings into its range, such as Bench_Size into 0 to 11") \
    X(near_marker, "near-marker", warning, drops, "a first word close to Abbrevations:, which opens no abbreviation section") \
    X(league_beside, "league-beside", note, keeps, "a league.dat beside a roster in another folder, which a run in the working directory does not read")
// clang-format on

enum class finding_kind {
#define CHECK_FINDING_ID(id, name, level, effect, ...) id,
    CHECK_FINDINGS(CHECK_FINDING_ID)
#undef CHECK_FINDING_ID
};

// One row of the catalogue.
struct finding_info {
    const char* name; // stable, lower case words joined by hyphens
    finding_level level;
    data_effect effect;
    const char* summary; // what a finding of the kind means, in one line, {} for a number
    int64_t numbers[3];  // the numbers of the summary, in its order
};

// Rows of the catalogue, in the order of CHECK_FINDINGS.
extern const finding_info finding_catalogue[];
extern const int num_finding_kinds;

const finding_info& info_of(finding_kind kind);

// The summary of `kind` with its numbers in their places.
std::string summary_of(finding_kind kind);

// One thing found in a file.
struct finding {
    finding_kind kind;
    int64_t line;     // line of the file, from 1; 0 for a finding about the whole file
    std::string text; // names the value it is about and, where it can, what to do
};

using finding_list = std::vector<finding>;

finding_level level_of(const finding& f);
bool drops_data(const finding& f);

// Reads the first bytes of `stream` and goes back to its start; puts into
// `what` what they say when the file is UTF-16 or UTF-32 text, to follow
// "the file " (such as "is UTF-16 text (little-endian, with a byte-order
// mark)"), or an empty text when they say nothing of the kind. Gives 0 on a
// read error, 1 otherwise.
int read_wide_encoding(std::FILE* stream, std::string* what);
// The same from the first `n` bytes of a text (32 are enough).
std::string wide_encoding_text(const unsigned char* first_bytes, std::size_t n);

// What the roster check learnt that the sheet check needs.
struct roster_facts {
    int num_players;                     // players a run reads, at most 50
    player table[last_player_index + 1]; // as read, before any selection; 0 is nobody
    int fitness_mode;                    // as the selection takes it from row 1
    roster_notes notes;                  // what the reader did not take as written
};

// Checks the roster text on `roster`, a seekable stream at its start, under
// `settings`, for the run of `choice` (--formation: its formation alone);
// appends the findings in file order and fills `facts`. Gives 0 when the
// stream could not be read, 1 otherwise. `repair` is the command that
// repairs the file, which the findings that call for it name.
int check_roster(std::FILE* roster, const run_settings& settings, const team_choice& choice,
                 const std::string& repair, roster_facts* facts, finding_list* findings);

// Reads the roster on `roster`, a seekable stream at its start, through the
// run's reader into `table` (at most `max_players` players) and `notes`,
// and appends the findings of what the reader noted (word_reader_notes), or
// only the one of a UTF-16 or UTF-32 file, which the reader misreads whole.
// Leaves the stream at its start. Gives the number of players read, or -1
// when the stream could not be read.
int read_roster_findings(std::FILE* roster, player* table, int max_players,
                         const std::string& repair, roster_notes* notes, finding_list* findings);
// The same over the text that the lenient reader `repaired` makes of the
// file on `roster`, read once to its end as it is made; -1 after a read
// error of `roster`.
int read_repaired_roster_findings(lenient_reader* repaired, std::FILE* roster, player* table,
                                  int max_players, const std::string& repair, roster_notes* notes,
                                  finding_list* findings);

// Appends in file order the findings of what the reader noted while it read
// `table` (its players 1 to `num_players`, file lines in notes.player_line):
// rows it did not read as players, header words, values it did not store as
// written. These are every finding that drops data.
// `repair` is the command that repairs the file, as fix_command() words it.
void word_reader_notes(const roster_notes& notes, const player* table, int num_players,
                       const std::string& repair, finding_list* findings);

// What teamsheet-roster writes otherwise than it read of players 1 to
// `num_players` of `table`: a layout_loss warning for each column whose
// values the canonical layout leaves out, and an ibn_relabelled note for
// the IBn values it writes under the label Ibn. Appended on line 1, in the
// reader's order of columns.
void check_layout_losses(const player* table, int num_players, finding_list* findings);

// What teamsheet-roster --fix keeps as it is but a run would not take as
// meant, in file order: players of the same Name, and the players of
// `table` past the 50 a run reads (their file lines in notes.player_line).
void check_kept_rows(const player* table, int num_players, const roster_notes& notes,
                     finding_list* findings);

// Appends the findings of what teamsheet-roster --fix's lenient reader
// repaired in `roster` (notes) and left as it was (warnings that drop
// data), in file order, each line's repairs first.
void word_repairs(const lenient_roster& roster, finding_list* findings);
// Appends the finding of one repair note, repaired or left as it was.
void word_repair(const repair_note& note, finding_list* findings);

// Appends in file order the findings of what the league file loader noted
// as it loaded league.dat (`notes`): lines it passed over, entries that set
// no setting or set one otherwise than written, and a file it did not read.
void check_league_file(const league_notes& notes, finding_list* findings);

// Why a run picked nobody from the roster on `roster` (a seekable stream
// of the file `file_name`, of the roster name `rostername`) and what to do,
// in one line for standard error, without the program's name: "hawks.txt
// looks like UTF-16 text; teamsheet-roster --fix -o hawks.txt hawks repairs
// it". Leaves the stream at its start.
std::string why_nobody_was_picked(std::FILE* roster, const char* file_name, const char* rostername);

// Most hints given for a roster that is not there.
constexpr std::size_t max_roster_hints = 3;

// What the user most likely meant when the roster file `wanted` (a name
// without folder, such as "Riverside.txt") is not there: for each of
// `files`, the regular files of the folder searched, whose name differs in
// letter case or by one character, or which is the same name with another
// extension, one line without the program's name: those of letter case or
// extension first, then those one character away, each in byte order of the
// file names, at most max_roster_hints in all. `folder` is put in front of each
// name shown ("" or a folder part ending in its separator).
std::vector<std::string> missing_roster_hints(const std::string& wanted, const std::string& folder,
                                              std::vector<std::string> files);

// Appends a note when the roster `rostername` lies in another folder that
// holds a league.dat of its own, which a run in the working directory does
// not read: which file the run takes.
void check_league_beside(const char* rostername, finding_list* findings);

// Checks the team sheet text on `sheet` against the roster's facts and the
// settings; `rostername` is the first line a run writes. Appends the
// findings in file order. Gives 0 when the stream could not be read, 1
// otherwise.
int check_sheet(std::FILE* sheet, const char* rostername, const roster_facts& facts,
                const run_settings& settings, finding_list* findings);

// Runs the real selection over the roster's players for option 1 and for
// each formation option 2 can draw, or for the formation of `choice` alone
// when it has one, and appends an error (line 0) for each option that
// leaves slots empty: how many, where and why. No selection runs when
// fills_every_slot already says that every slot is filled.
void check_empty_slots(const roster_facts& facts, const run_settings& settings,
                       const team_choice& choice, finding_list* findings);

// Gives 1 and puts into `kind` the kind whose catalogue name is the `length`
// bytes at `name`; 0 when no kind has that name.
int kind_named(const char* name, std::size_t length, finding_kind* kind);

// "error", "warning" or "note".
const char* level_name(finding_level level);

// Writes `f` as one line, "FILE:LINE: LEVEL: TEXT [NAME]" ("FILE: LEVEL:
// TEXT [NAME]" for line 0, NAME the kind's catalogue name) after `prefix`
// (such as "teamsheet-roster: ", or ""); `level` is the level shown, the
// finding's own unless the caller weighs it otherwise. With `colour` the
// level word is set in the terminal's colour for it.
void print_finding(std::FILE* out, const char* prefix, const char* file_name, const finding& f,
                   finding_level level, bool colour = false);
void print_finding(std::FILE* out, const char* prefix, const char* file_name, const finding& f);

// Writes `f` as one JSON object on one line, with the members club (null
// for nullptr, league.dat's findings), file,
// line (null for line 0), level, name and message, in that order. Every
// text is written as valid UTF-8: control characters, C1 controls and the
// bidirectional controls as JSON's escapes of four hex digits, each byte
// that is not part of a UTF-8 character as U+FFFD.
void print_finding_json(std::FILE* out, const char* club, const char* file_name, const finding& f);

// Writes `text` as a JSON string, quotes included, as print_finding_json
// writes its texts.
void print_json_string(std::FILE* out, const char* text);

// The wording that the checks of this folder share.

// Appends a finding of `kind` on `line` (0: the whole file).
void add_finding(finding_list* findings, finding_kind kind, int64_t line, std::string text);
// Puts the findings from `from` on into file order, stably: each line's in
// the order they were found, those about the whole file after every line.
void put_in_file_order(finding_list* findings, std::size_t from = 0);
// A count or a line number in a finding's text.
std::string number(int64_t n);
// `text` in single quotes as a terminal shows it safely (quoted_text), at
// most its first `most` bytes and "..." after them when it is longer.
// `length` is the text's whole length when only its first bytes are at
// hand, as of a word the reader cut to its slot; -1 for text.size().
std::string quoted(std::string_view text, int64_t most = max_row_word, int64_t length = -1);
// The `most` of a text shown whole.
constexpr int64_t whole_text = INT64_MAX;

// "A", "A and B", "A, B and C" with `separator` ", "; past `most` items,
// "and N more" after `more`. `last` joins the last two (" and ", " or ").
std::string listed(const std::vector<std::string>& items, const char* separator,
                   const char* last = " and ", const char* more = " and ", int most = 4);
// "player 'Adams'": a roster player by his Name, quoted as the reader keeps
// a word.
std::string player_named(const char* name);
// "1 player", "3 players".
std::string count_of(int64_t n, const char* thing);
// "a run reads at most 50 players", from max_run_players: the words every
// program states the limit in.
std::string run_player_limit();
// The words of a note said once for every line of a long run of it:
// "TEXT (the same on 999 more lines, up to line 1002)".
std::string said_on_more_lines(const std::string& text, int64_t more, int64_t last_line);
// What stands for the `count` notes past those there is room to say.
std::string unsaid_notes(int64_t count, int64_t last_line);
// "teamsheet-roster --fix -o hawks.txt hawks.csv": the repair of the file
// `file_name` that writes the roster `rostername` a run reads, names quoted
// for a shell where they need it; "... -o hawks.txt hawks" when the file is
// that roster.
std::string fix_command(const char* file_name, const char* rostername);
// "Fit_ZELL 95 from league.dat", "... from the environment", "Fit_ZELL 60, the default".
std::string origin(setting_id id, const run_setting& setting);
// "; did you mean 'Fit'?" for a header word that names no column but is
// close to known ones, or an empty text.
std::string column_suggestion(const char* word);
