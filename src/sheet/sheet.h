// Team sheet output: the sheet file of a run and its byte-exact layout. The
// tables below say once what each of the 24 lines holds and how an order
// line reads; the writer writes from them and a reader of sheets parses
// against them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// What a line of the sheet holds; every line ends with a line feed.
enum class sheet_part {
    roster_name,   // the roster name as the run was given it
    tactic,        // the tactic letter
    empty,         // nothing
    slot,          // the slot's position code, one blank and its player's name, empty for nobody
    penalty_taker, // penalty_head, one blank and the penalty taker's name
    order,         // a substitution order: the words of order_words, in one of the order_forms
};

struct layout_line {
    sheet_part part;
    int number; // the slot (1 to 16) of a slot line, the order (1 or 2) of an order line; else 0
};

constexpr int sheet_line_count = 24;
// The sheet's lines in file order: sheet_layout[0] is line 1.
extern const layout_line sheet_layout[sheet_line_count];

// The line of the sheet, from 1, that holds slot `slot` (1 to 16).
int line_of_slot(int slot);

// The head of the penalty taker's line.
constexpr char penalty_head[] = "PK:";

// What a word of an order line stands for.
enum class order_value { none, out_slot, in_slot, position, minute };

// A word of an order line: the word itself where it is fixed (value none),
// else the name that stands for the value in a description of the form.
struct order_word {
    const char* text;
    order_value value;
};

// The words of an order line, one blank between them: SUB OUT IN POS IF MIN = MM.
constexpr int order_word_count = 8;
extern const order_word order_words[order_word_count];

// One of the orders a run writes. The position code names the line and
// the bench slot that comes on; the attack's order also fixes the starter
// who goes off.
struct order_form {
    const char* pos;
    int32_t in_slot;
    int32_t out_slot; // 0 where the order names the starter who goes off
};

// The three forms: SUB N 13 DF, SUB N 15 MF and SUB 11 16 FW.
constexpr int order_form_count = 3;
extern const order_form order_forms[order_form_count];

// The form of order_forms that an order of these values is written in, or
// nullptr when it is of none.
const order_form* form_of_order(int32_t out_slot, int32_t in_slot, const char* pos);

// A line of a head and a name, such as a slot line or the penalty taker's,
// as read: views into the line's text, not terminated.
struct named_line {
    const char* head;
    std::size_t head_length;
    const char* name; // after the one blank; empty when the line ends at the head or the blank
    std::size_t name_length;
};

// Reads the `length` bytes of `text`, a line without its line end, as a
// head of one character or more, then nothing, or one blank and a name;
// neither holds white space or a NUL byte. Gives 1 when the line is of that
// form, 0 when it is not.
int read_named_line(const char* text, std::size_t length, named_line* line);

// An order line as read: OUT and IN as numbers, POS and MM as views into
// the line's text, not terminated.
struct order_line {
    int32_t out_slot;
    int32_t in_slot;
    const char* pos;
    std::size_t pos_length;
    const char* minute;
    std::size_t minute_length;
};

// Reads a number of an order line: decimal digits with an optional minus
// sign in front, and nothing else. Digits count while the value is below
// 1000000000 and later ones are passed over; the value is then brought to
// 32 bits by wrapping, so that a number beyond the 32-bit range reads as
// some other number. Gives 1 when the text is such a number, 0 when not.
int read_order_number(const char* text, std::size_t length, int32_t* value);

// Reads the `length` bytes of `text`, a line without its line end, as the
// words of order_words: the fixed ones as they stand, a number
// (read_order_number) for OUT and for IN, and any word for POS and for MM,
// one blank between the words and no white space or NUL byte elsewhere.
// Gives 1 when the line is of that form, 0 when it is not.
int read_order_line(const char* text, std::size_t length, order_line* order);

// Writes the 24 lines of the team sheet for `rostername` to `out` from the
// results of the selection. Write errors are left on the stream's error flag.
void write_sheet_lines(std::FILE* out, const char* rostername);

// Puts rostername + "sht.txt" into `filename` and writes the sheet there
// as replace_file does. Gives 1 on success; on failure an earlier sheet of
// that name is left as it was, errno tells why, and `why`, when given,
// gets the reason in words.
int write_team_sheet(const char* rostername, char* filename, std::size_t filename_buffer_size,
                     std::string* why = nullptr);
