// Roster: the player record, the program-wide table of players and the
// reader and writer of the roster text format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/base.h"

// One roster row. Optional fields hold their absent value when the roster has
// no column for them: -1 for Sub, Min, Mom, Con, Cls, IBn, Mor and Fit, -999
// for KAb, TAb, PAb, SAb and Abl. The other fields keep what they held.
// clang-format off
struct player {
    char Name[25];     // one token, up to 24 characters
    char aux_text[10]; // never read from a roster; carried by copy_player
    char Nat[5];       // nationality code, up to 4 characters
    int32_t Age;
    int32_t St;        // goalkeeping skill
    int32_t Tk;        // tackling skill, ranks defenders
    int32_t Ps;        // passing skill, ranks midfielders
    int32_t Sh;        // shooting skill, ranks forwards
    int32_t Ag;
    int32_t KAb;       // ability paired with St, -999 when absent
    int32_t TAb;       // ability paired with Tk, -999 when absent
    int32_t PAb;       // ability paired with Ps, -999 when absent
    int32_t SAb;       // ability paired with Sh, -999 when absent
    int32_t Abl;       // single ability column, -999 when absent
    int32_t Gam;
    int32_t Sub;       // -1 when absent
    int32_t Min;       // -1 when absent
    int32_t Mom;       // -1 when absent
    int32_t Con;       // -1 when absent
    int32_t Cls;       // -1 when absent
    int32_t IBn;       // -1 when absent
    int32_t Sav;
    int32_t Ktk;
    int32_t Kps;
    int32_t Sht;
    int32_t Gls;
    int32_t Ass;
    int32_t DP;
    int32_t Mor;       // -1 when absent; read but never written back
    int32_t Inj;       // non-zero keeps the player out of selection
    int32_t Sus;       // non-zero keeps the player out of selection
    int32_t Fit;       // -1 when absent; fitness for selection
    int32_t aux_int;   // never read from a roster; carried by copy_player
};
// clang-format on

// The most bytes the reader keeps of a Name and of a Nat: their fields'.
constexpr int name_bytes_kept = static_cast<int>(sizeof(player::Name)) - 1;
constexpr int nat_bytes_kept = static_cast<int>(sizeof(player::Nat)) - 1;

// Highest index of the players table.
constexpr int last_player_index = 51;

// Most players a team sheet run reads from its roster.
constexpr int max_run_players = 50;

// The columns the reader knows, matched by exact name, letter case included:
// Name, Nat, then the integers from Age to Fit in the record's order.
constexpr int num_known_columns = 31;
// The name of known column `column` (0 to 30), or nullptr outside them.
const char* known_column_name(int column);
// The index of the known column named `name`, or -1 when it names none.
int find_known_column(const char* name) noexcept;

// Known columns close to `word`, which names none: those equal to it but for
// letter case; when there are none, those one edit away as written; when
// there are none, those one edit away ignoring case. Puts their indexes into
// `columns` (room for num_known_columns) in the reader's order and gives
// their number, 0 when none is close.
int close_known_columns(const char* word, int* columns);

// The most bytes text column `column` keeps of a word, which the reader cuts
// to its field; 0 for a number column, which keeps max_row_word.
int kept_text_bytes(int column);

// Fewest tokens of a roster line that is a player; shorter lines are skipped.
constexpr int min_row_tokens = 19;

// The reader's widths: a header word names a column only when it has at
// most max_column_name characters; of a row's words it keeps max_row_word
// characters, the first max_line_tokens words, each in a slot of
// row_word_size bytes.
constexpr int max_column_name = 9;
constexpr int row_word_size = 30;
constexpr int max_row_word = row_word_size - 1;

// What the reader did not take as written, noted as it passed it.
enum class roster_note_kind {
    separated_line,   // the first line whose words look joined by commas or semicolons
    long_header_word, // a header word of more than max_column_name characters: no column
    unknown_column,   // a header word that names no known column
    column_twice,     // a header word that names the column of an earlier word
    long_header,      // a header of more than max_line_tokens words
    separator_row,    // line 2 has min_row_tokens words or more, yet is skipped
    short_row,        // a line of 1 to min_row_tokens - 1 words, not joined: no player
    long_row,         // a row of more words than the max_line_tokens the reader takes
    extra_words,      // a row of more words than the header has names
    missing_value,    // a header column past the row's last word: nothing stored
    empty_cells,      // a row short of words that has cells between tabs left empty
    cut_text,         // a Name or Nat longer than its field, cut
    cut_word,         // a number column's word longer than max_row_word, cut
    not_whole,        // a number column's word that is not a whole number
    beyond_range,     // a number column's word beyond the 32-bit range
    nul_byte,         // a line holding NUL bytes, which end the value they are in
};

struct roster_note {
    roster_note_kind kind;
    int64_t line;             // of the file, from 1
    int player;               // the row's index in the table; 0 when the line is no player
    int column;               // the known column, -1 when none
    int word;                 // the word's place on the line, from 1; 0 for the whole line
    int earlier_word;         // column_twice: the last earlier word of that column
    int64_t count;            // the line's words (kept ones for rows), or NUL bytes
    int32_t value;            // what the reader stored for the word
    int64_t text_length;      // of the word before it was cut to `text`
    char text[row_word_size]; // the word as kept, NUL bytes included; the mark
                              // for separated_line; separator_row: the Name word
};

// Most notes kept of the kinds that a line of any length can give again and
// again (short_row, nul_byte); the rest are only counted.
constexpr int max_repeated_notes = 64;

// What the reader learnt of one roster besides the players.
struct roster_notes {
    bool has_first_line;
    int header_count;                           // header words kept, at most max_line_tokens
    int header_column[max_line_tokens];         // known column of each header word, or -1
    int next_word_of_column[max_line_tokens];   // the next header word of that column (or of
                                                // none), max_line_tokens when there is none
    int64_t player_line[last_player_index + 1]; // the file line of each player read
    int64_t short_rows;                         // every short row not joined, noted or not
    int64_t joined_rows;                        // short rows whose values a mark joins
    int64_t first_joined_row;                   // the first one's line, 0 when none
    int64_t last_joined_row;                    // the last one's line
    int64_t nul_lines;                          // every line with a NUL byte, noted or not
    int64_t rows_past_limit;                    // player rows after the last one taken
    int64_t first_row_past_limit;               // the first one's line, 0 when none
    std::vector<roster_note> list;              // in file order
};
// The word a row without known column `column` stands for: "-" for Name and
// Nat, as the writer shows an empty text, else the field's absent value, or
// 0 for a plain field. Puts it into `text` of `size` bytes and gives `text`.
const char* missing_value_text(int column, char* text, std::size_t size);

// The run's roster. Index 0 is the empty record that stands for nobody and is
// never filled; read_roster fills 1 to its count, in file order.
extern player players[last_player_index + 1];

// Reads the roster on `roster_stream` into records 1, 2, ... of `table`, at
// most up to index `max_players` (clamped to 0..51), and gives the number of
// players read. A read error ends the rows like the end of the file; the
// caller tells the two apart with std::ferror. With `notes`, the reader also
// notes there what it does not take as written, and reads on to the end to
// count the player rows past the last it takes; without, it does neither, and
// the stream stands after the last row it took.
int read_roster(std::FILE* roster_stream, player* table, int max_players,
                roster_notes* notes = nullptr);
// read_roster with notes over the text that `source` gives, which a reader
// makes as it goes (the lenient reader's repaired text), read to its end.
int read_made_roster(line_source* source, player* table, int max_players, roster_notes* notes);

// Writes records 1 to `num_records` (at most 51; 0 or less writes nothing) of
// `table` to `roster_stream` in the canonical fixed-width layout, one set of
// columns for the whole file. Write errors are left on the stream's error flag.
void write_roster(std::FILE* roster_stream, const player* table, int num_records);

// Why write_roster does not carry a column's values as read.
enum class layout_cause {
    beside_abl,   // KAb to SAb: the first record has an Abl, which the layout carries
    no_abl_first, // Abl: the first record has none, so the layout carries KAb to SAb
    relabelled,   // IBn: written under the label Ibn, which the reader does not read back
    no_column,    // Mor: the layout has no such column
};

// One value of a known column that write_roster does not carry as read: the
// column, why, how many of the records written hold such a value, and the
// first.
struct layout_loss {
    int column;
    layout_cause cause;
    int records;
    int first_record;
};

// Which values of records 1 to `num_records` of `table` the canonical layout
// does not carry: Mor, the abilities the leading block leaves out (KAb to SAb
// beside Abl, Abl in the long form) and IBn, which it labels Ibn. Puts one
// entry a column into `losses` (room for num_known_columns) in the reader's
// order and gives their number, 0 when every value is carried.
int find_layout_losses(const player* table, int num_records, layout_loss* losses);

// Text in a wide encoding, which read_roster cannot read: what the first
// bytes of a file say, by its byte-order mark or, without one, by the NUL
// bytes that ASCII text has there in UTF-16 or UTF-32.
enum class wide_kind { none, utf16le, utf16be, utf32le, utf32be };

struct wide_encoding {
    wide_kind kind;
    std::size_t mark; // bytes of the byte-order mark, 0 without one
    const char* name; // "UTF-16 text (little-endian, with a byte-order mark)"; nullptr for none
};

// What the first of the `size` bytes say (32 of them are enough).
wide_encoding find_wide_encoding(const unsigned char* bytes, std::size_t size);

// The `size` bytes of wide text `encoding` as UTF-8, its byte-order mark
// left out; adds to `bad` each unit that is no character (a lone surrogate,
// a value past U+10FFFF, a last unit cut short), written as U+FFFD.
std::string wide_text_as_utf8(const unsigned char* bytes, std::size_t size,
                              const wide_encoding& encoding, int* bad);

// Wide text turned into UTF-8 a block at a time, as it is read.
struct wide_decoder {
    wide_encoding encoding;
    std::size_t to_skip; // of the byte-order mark, not yet passed
    std::string pending; // bytes of a unit, or of a surrogate pair, not whole yet
};
void start_wide_decoder(wide_decoder* decoder, const wide_encoding& encoding);
// Adds the next `size` bytes of the file as UTF-8 to `out`, as
// wide_text_as_utf8 does for the whole; `last` when no more bytes follow.
void decode_wide_bytes(wide_decoder* decoder, const unsigned char* bytes, std::size_t size,
                       bool last, std::string* out, int* bad);

// Turns each Unicode space of the UTF-8 `line` into a blank; gives how many.
int blank_unicode_spaces(std::string& line);

// The lines of `text` without their line ends (LF, or CR LF); a last line
// end ends the last line, it opens no empty one.
std::vector<std::string> text_lines(const std::string& text);

// What the lenient reader repaired, or left as it was, on a line of the
// file. Each kind names what its fields hold; the checks word them.
enum class repair_kind {
    // Repaired.
    wide_text,        // word: the encoding's name, as find_wide_encoding gives it
    byte_order_mark,  // the UTF-8 byte-order mark dropped
    separated_file,   // word: "," or ";", at which the lines are split
    column_taken,     // word: a header word taken as the known column columns[0]
    columns_in_case,  // words: header words taken as columns in another letter case
    few_columns,      // count: the header's names; rows of one value a name are players
    player_on_line_2, // a separator line put in front of the player on line 2
    inner_blanks,     // words: the values whose blanks became '_'
    empty_values,     // words: the header names of the row's empty values
    nul_bytes,        // count: NUL bytes removed from the line
    unicode_spaces,   // count: Unicode spaces read as blanks
    // Left as it was.
    not_characters,   // count: units of wide text that are no character, written as U+FFFD
    unclosed_quote,   // the line is split as written
    close_to_several, // word: a header word close to each of columns
    close_to_present, // word: a header word close to columns[0], which the header has
    nameless_column,  // a header value that is empty
    cut_in_character, // word: the value of column columns[0], whose cut to count bytes
                      // falls inside a UTF-8 character
    row_not_header,   // count: the row's values, of: the header's
    values_on_line_2, // line 2 holds values, not one a column: taken for the separator
    long_line,        // count: the most bytes of a line repaired; the line is read as written
};

struct repair_note {
    repair_kind kind;
    int64_t line; // of the file, from 1
    int64_t count;
    int64_t of;
    std::string word;
    std::vector<std::string> words;
    std::vector<int> columns; // known columns
};

// A roster file as the lenient reader reads it.
struct lenient_roster {
    std::string text;                 // the roster as read_roster reads it as it was meant
    std::vector<int64_t> file_line;   // the file's line of each line of text, [0] for line 1
    std::vector<repair_note> fixed;   // repairs made, in file order
    std::vector<repair_note> unfixed; // what is left as it was, in file order
};

// Reads the roster file's `size` bytes as people make them: UTF-16 and
// UTF-32 turned into UTF-8, comma-, semicolon- and tab-separated values with
// quotes, Unicode spaces, column names in another letter case or one edit
// off, rows of only the header's columns, no separator line, NUL bytes.
// Nothing is guessed beyond that; what cannot be repaired stays as it was.
// Notes in file order: a line's repairs, then what it left as it was.
void read_roster_leniently(const char* bytes, std::size_t size, lenient_roster* roster);

// The lenient reader over a file of any size in bounded memory: it reads
// the bytes as it needs them and gives the repaired text a block at a time.
// A line of more than max_repaired_line bytes is read as written but for
// its NUL bytes, and said so.
constexpr std::size_t max_repaired_line = 65536;

// Where the bytes come from: up to `size` at a time, 0 at the end or after
// a read error; `restart` goes back to the first byte (a wide file is read
// twice, once to count what is no character).
struct byte_feed {
    std::size_t (*read)(void* context, unsigned char* bytes, std::size_t size);
    void (*restart)(void* context);
    void* context;
};

// Where each repair note goes as it is made, `fixed` for a repair, else for
// what is left as it was: a line's notes come in the reader's order, lines
// in file order, but for line 1, whose notes may follow others.
struct repair_sink {
    void (*take)(void* context, bool fixed, repair_note&& note);
    void* context;
};

struct lenient_reader;
lenient_reader* start_lenient_reader(const byte_feed& feed, const repair_sink& sink);
void end_lenient_reader(lenient_reader* reader);
// The next bytes of the repaired text, `size` of them but at its end; a
// line_source's fill.
std::size_t lenient_text(void* reader, unsigned char* bytes, std::size_t size);
// The file's line of line `text_line` (from 1) of the text given so far.
int64_t lenient_file_line(const lenient_reader* reader, int64_t text_line);
// The first bytes of the text given so far (up to 32), to tell its encoding.
std::size_t lenient_first_bytes(const lenient_reader* reader, const unsigned char** bytes);

// Copies record `src` into record `dst`, texts as whole fields.
void copy_player(const player* src, player* dst);
