// Reads a roster file into the program-wide players table: columns are found
// by their header names, so any subset of the known columns in any order works.
#include "roster/roster.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "base/base.h"

player players[last_player_index + 1];

namespace {

struct roster_column {
    const char* name;
    std::size_t offset;    // of the field in player
    std::size_t text_size; // 0 for an integer field
};

// clang-format off
#define TEXT_COLUMN(field) {#field, offsetof(player, field), sizeof(player::field)}
#define INT_COLUMN(field) {#field, offsetof(player, field), 0}
// clang-format on

// The 31 columns that the reader knows, matched by exact name.
constexpr roster_column known_columns[] = {
    TEXT_COLUMN(Name), TEXT_COLUMN(Nat), INT_COLUMN(Age), INT_COLUMN(St),  INT_COLUMN(Tk),
    INT_COLUMN(Ps),    INT_COLUMN(Sh),   INT_COLUMN(Ag),  INT_COLUMN(KAb), INT_COLUMN(TAb),
    INT_COLUMN(PAb),   INT_COLUMN(SAb),  INT_COLUMN(Abl), INT_COLUMN(Gam), INT_COLUMN(Sub),
    INT_COLUMN(Min),   INT_COLUMN(Mom),  INT_COLUMN(Con), INT_COLUMN(Cls), INT_COLUMN(IBn),
    INT_COLUMN(Sav),   INT_COLUMN(Ktk),  INT_COLUMN(Kps), INT_COLUMN(Sht), INT_COLUMN(Gls),
    INT_COLUMN(Ass),   INT_COLUMN(DP),   INT_COLUMN(Mor), INT_COLUMN(Inj), INT_COLUMN(Sus),
    INT_COLUMN(Fit),
};

#undef TEXT_COLUMN
#undef INT_COLUMN

static_assert(sizeof known_columns / sizeof known_columns[0] == num_known_columns,
              "one entry a known column");

// Every known name has at most four characters, so that a name is one
// number of its bytes, the first in the lowest; a longer word names none.
constexpr int packed_name_most = 4;

constexpr uint32_t packed_name(const char* name)
{
    uint32_t packed = 0;
    for (int i = 0; i < packed_name_most && name[i] != '\0'; i++)
        packed |= static_cast<uint32_t>(static_cast<unsigned char>(name[i])) << (8 * i);
    return packed;
}

constexpr std::array<uint32_t, num_known_columns> packed_known_names()
{
    std::array<uint32_t, num_known_columns> packed{};
    for (std::size_t i = 0; i < packed.size(); i++)
        packed[i] = packed_name(known_columns[i].name);
    return packed;
}

constexpr std::array<uint32_t, num_known_columns> packed_names = packed_known_names();

constexpr bool names_fit_packing()
{
    return std::ranges::all_of(known_columns, [](const roster_column& column) {
        return std::char_traits<char>::length(column.name) <= packed_name_most;
    });
}
static_assert(names_fit_packing(), "every known name is one packed number");

} // namespace

int find_known_column(const char* name) noexcept
{
    for (int i = 0; name[i] != '\0'; i++) {
        if (i == packed_name_most)
            return -1;
    }
    const uint32_t packed = packed_name(name);
    for (std::size_t i = 0; i < packed_names.size(); i++) {
        if (packed_names[i] == packed)
            return static_cast<int>(i);
    }
    return -1;
}

const char* known_column_name(int column)
{
    if (column < 0 || column >= num_known_columns)
        return nullptr;
    return known_columns[column].name;
}

int kept_text_bytes(int column)
{
    if (column < 0 || column >= num_known_columns || known_columns[column].text_size == 0)
        return 0;
    return static_cast<int>(known_columns[column].text_size) - 1;
}

int close_known_columns(const char* word, int* columns)
{
    const char* names[num_known_columns];
    for (int column = 0; column < num_known_columns; column++)
        names[column] = known_columns[column].name;
    int count = 0;
    for (int column : nearest_names(word, names, num_known_columns))
        columns[count++] = column;
    return count;
}

namespace {

// One line as the reader split it.
struct read_line {
    char words[max_line_tokens][row_word_size];
    token_line shape;
};

int kept_length(const read_line& line, int i)
{
    return static_cast<int>(std::min<int64_t>(line.shape.full_length[i], max_row_word));
}

void add_note(roster_notes* notes, roster_note note)
{
    notes->list.push_back(note);
}

roster_note note_of(roster_note_kind kind, int64_t line_number)
{
    roster_note note{};
    note.kind = kind;
    note.line = line_number;
    note.column = -1;
    return note;
}

// Word `i` of the line as the note's text, as kept, with its whole length.
void take_word(roster_note& note, const read_line& line, int i)
{
    std::memcpy(note.text, line.words[i], sizeof note.text);
    note.text_length = line.shape.full_length[i];
    note.word = i + 1;
}

// Whether header word `i`, within the first `columns`, is the one whose
// value stays: a later word of the same column overwrites it.
bool keeps_value(const roster_notes& notes, int i, int columns)
{
    return notes.next_word_of_column[i] >= columns;
}

// Links each header word to the next of the same column, for keeps_value.
void link_words_of_columns(roster_notes* notes)
{
    for (int i = 0; i < max_line_tokens; i++) {
        int next = i + 1;
        while (next < max_line_tokens && notes->header_column[next] != notes->header_column[i])
            next++;
        notes->next_word_of_column[i] = next;
    }
}

// A line whose values are joined by commas or semicolons has one between
// every two of them, whether blanks follow or not; a name such as Smith,J
// has only one. Gives the mark that joins them, or 0.
char joining_mark(const read_line& line)
{
    // Most lines hold no mark at all, which the splitter counted.
    if (line.shape.marks < 2)
        return 0;
    for (char mark : {',', ';'}) {
        int64_t count = 0;
        for (int i = 0; i < line.shape.count; i++)
            count += std::count(line.words[i], line.words[i] + kept_length(line, i), mark);
        if (count >= 2 && count >= line.shape.count - 1)
            return mark;
    }
    return 0;
}

// The first line whose values are joined is noted.
void note_separated(roster_notes* notes, bool* noted, int64_t line_number, const read_line& line)
{
    if (*noted)
        return;
    char mark = joining_mark(line);
    if (mark == 0)
        return;
    roster_note note = note_of(roster_note_kind::separated_line, line_number);
    note.text[0] = mark;
    add_note(notes, note);
    *noted = true;
}

void note_nul_bytes(roster_notes* notes, int64_t line_number, const read_line& line, int index)
{
    if (line.shape.nul_bytes == 0)
        return;
    if (notes->nul_lines++ >= max_repeated_notes)
        return;
    roster_note note = note_of(roster_note_kind::nul_byte, line_number);
    note.player = index;
    note.count = line.shape.nul_bytes;
    add_note(notes, note);
}

// Takes the header's words as column names, noting those that name none.
void take_header(roster_notes* notes, const read_line& line, int* header_column)
{
    int last_word_of[num_known_columns] = {};
    for (int i = 0; i < max_line_tokens; i++) {
        // A cut name must not match: only whole names name a column. Past
        // the header's last name no token has a column either.
        bool whole = i < line.shape.count && line.shape.full_length[i] <= max_column_name;
        header_column[i] = whole ? find_known_column(line.words[i]) : -1;
        if (notes == nullptr || i >= line.shape.count)
            continue;
        roster_note note = note_of(roster_note_kind::long_header_word, 1);
        take_word(note, line, i);
        if (!whole) {
            add_note(notes, note);
            continue;
        }
        int column = header_column[i];
        if (column < 0) {
            note.kind = roster_note_kind::unknown_column;
            add_note(notes, note);
            continue;
        }
        if (last_word_of[column] > 0) {
            note.kind = roster_note_kind::column_twice;
            note.column = column;
            note.earlier_word = last_word_of[column];
            add_note(notes, note);
        }
        last_word_of[column] = i + 1;
    }
    if (notes == nullptr)
        return;
    notes->header_count = line.shape.count;
    std::copy(header_column, header_column + max_line_tokens, notes->header_column);
    link_words_of_columns(notes);
    if (line.shape.words > max_line_tokens) {
        roster_note note = note_of(roster_note_kind::long_header, 1);
        note.count = line.shape.words;
        add_note(notes, note);
    }
}

// Line 2 is skipped whatever it holds; one that reads like a player loses him.
void note_separator(roster_notes* notes, const read_line& line)
{
    if (line.shape.count < min_row_tokens)
        return;
    roster_note note = note_of(roster_note_kind::separator_row, 2);
    note.count = line.shape.count;
    int columns = std::min(line.shape.count, notes->header_count);
    for (int i = 0; i < columns; i++) {
        if (notes->header_column[i] != find_known_column("Name"))
            continue;
        copy_text(note.text, sizeof note.text, line.words[i]);
        note.word = i + 1;
    }
    add_note(notes, note);
}

// Short rows whose values are joined by a mark are counted apart: they are
// the rows of one cause.
void note_short_row(roster_notes* notes, int64_t line_number, const read_line& line)
{
    if (joining_mark(line) != 0) {
        if (notes->joined_rows++ == 0)
            notes->first_joined_row = line_number;
        notes->last_joined_row = line_number;
        return;
    }
    if (notes->short_rows++ >= max_repeated_notes)
        return;
    roster_note note = note_of(roster_note_kind::short_row, line_number);
    take_word(note, line, 0);
    note.count = line.shape.count;
    add_note(notes, note);
}

// A row's words against the header's columns: more words than names, or
// columns past its last word.
void note_row_length(roster_notes* notes, int64_t line_number, const read_line& line, int index)
{
    const int header_count = notes->header_count;
    // A row of as many words as the header has names, the usual row, has
    // nothing to note.
    if (header_count == 0 || (line.shape.words == header_count && line.shape.count == header_count))
        return;
    roster_note note = note_of(roster_note_kind::long_row, line_number);
    note.player = index;
    note.count = line.shape.words;
    if (line.shape.words > max_line_tokens && header_count == max_line_tokens) {
        add_note(notes, note);
        return;
    }
    if (line.shape.words > header_count) {
        note.kind = roster_note_kind::extra_words;
        add_note(notes, note);
        return;
    }
    // An empty cell between tabs is the likely cause of a row short of words.
    if (line.shape.empty_tab_cells > 0 && line.shape.count < header_count) {
        roster_note cells = note;
        cells.kind = roster_note_kind::empty_cells;
        cells.count = line.shape.empty_tab_cells;
        add_note(notes, cells);
    }
    note.kind = roster_note_kind::missing_value;
    note.count = line.shape.count;
    for (int i = line.shape.count; i < header_count; i++) {
        if (notes->header_column[i] < 0 || !keeps_value(*notes, i, header_count))
            continue;
        note.column = notes->header_column[i];
        note.word = i + 1;
        add_note(notes, note);
    }
}

// The value that column `column` stores from word `i`, when it is not the
// word as written: `value` is what was stored, and `form` what the kept
// word held.
// The note is made only for a value that has one: nearly every value is
// stored as written.
void note_value(roster_notes* notes, int64_t line_number, const read_line& line, int index, int i,
                const roster_column& column, int column_index, int32_t value, number_form form)
{
    const int64_t length = line.shape.full_length[i];
    roster_note_kind kind = roster_note_kind::cut_text;
    if (column.text_size > 0) {
        if (length <= static_cast<int64_t>(column.text_size) - 1)
            return;
    } else if (length > max_row_word) {
        kind = roster_note_kind::cut_word;
    } else if (form == number_form::whole) {
        return;
    } else {
        kind = form == number_form::not_whole ? roster_note_kind::not_whole
                                              : roster_note_kind::beyond_range;
    }
    roster_note note = note_of(kind, line_number);
    note.player = index;
    note.column = column_index;
    take_word(note, line, i);
    if (column.text_size == 0)
        note.value = value;
    add_note(notes, note);
}

void set_absent_values(player& p)
{
    p.Sub = p.Min = p.Mom = p.Con = p.Cls = p.IBn = p.Mor = p.Fit = -1;
    p.KAb = p.TAb = p.PAb = p.SAb = p.Abl = -999;
}

// Stores word `i` in its field of `p` and gives the value stored, 0 for a
// text; with `form` the number's form is told too, in the same pass.
int32_t store_word(player& p, const roster_column& column, const read_line& line, int i,
                   number_form* form)
{
    char* field = reinterpret_cast<char*>(&p) + column.offset;
    if (column.text_size > 0) {
        copy_text(field, column.text_size, line.words[i]); // a longer text is cut to the field
        return 0;
    }
    int32_t value = form != nullptr
                        ? to_int32_form(line.words[i],
                                        static_cast<std::size_t>(kept_length(line, i)), form)
                        : to_int32(line.words[i]);
    std::memcpy(field, &value, sizeof value);
    return value;
}

// Where a header word's column stores a row's word: the field's offset in
// player, and its size for a text, 0 for a number; no field for a word
// that names no column.
struct word_field {
    bool stored;
    std::size_t offset;
    std::size_t text_size;
};

// The field of each header word up to the header's last, as take_row
// stores them.
int plan_row_fields(const int* header_column, int header_count, word_field* fields)
{
    for (int i = 0; i < header_count; i++) {
        const int column = header_column[i];
        fields[i] = column < 0 ? word_field{false, 0, 0}
                               : word_field{true, known_columns[column].offset,
                                            known_columns[column].text_size};
    }
    return header_count;
}

// Stores the word at `word`, where it lies in the block, in its field of
// `p` as store_word stores the word's slot: its first max_row_word
// characters, a text up to a NUL byte. Gives the byte after the word.
const unsigned char* store_word_in_place(player& p, const word_field& field,
                                         const unsigned char* word)
{
    char* at = reinterpret_cast<char*>(&p) + field.offset;
    if (field.text_size > 0) {
        const unsigned char* end = word_end(word + 1);
        const auto kept = std::min<std::size_t>(static_cast<std::size_t>(end - word), max_row_word);
        const void* nul = std::memchr(word, '\0', kept);
        std::size_t n = nul != nullptr ? static_cast<std::size_t>(
                                             static_cast<const unsigned char*>(nul) - word)
                                       : kept;
        n = std::min(n, field.text_size - 1); // a longer text is cut to the field
        std::memcpy(at, word, n);
        at[n] = '\0';
        return end;
    }
    // The digits are taken as they are read; a word of more than nine
    // bytes goes through the whole conversion of what is kept of it.
    const unsigned char* q = word;
    uint32_t digit = *q - 48u;
    if (digit > 9 && (*q == '-' || *q == '+'))
        digit = *++q - 48u;
    uint32_t magnitude = 0;
    for (; digit <= 9; digit = *++q - 48u)
        magnitude = magnitude * 10 + digit;
    const unsigned char* end = word_end(q);
    int32_t value = 0;
    if (end - word <= 9)
        value = *word == '-' ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
    else
        value = to_int32_of(
            reinterpret_cast<const char*>(word),
            std::min<std::size_t>(static_cast<std::size_t>(end - word), max_row_word));
    std::memcpy(at, &value, sizeof value);
    return end;
}

// Reads the next row when it lies whole in the block, storing its words in
// `p` as take_row does; gives its number of words, or -1 as
// take_line_in_place does.
int64_t take_row_in_place(line_source* source, const word_field* fields, int planned, player& p)
{
    return take_line_in_place(source, [&](int64_t i, const unsigned char* word) {
        return i < planned && fields[i].stored ? store_word_in_place(p, fields[i], word)
                                               : word_end(word + 1);
    });
}

// Reads the next row when it lies whole in the block: a player's row fills
// record `p` (through a copy, which only such a row puts in place), and any
// row resets its optional fields. Gives 1 for a player's row, 0 for
// another, -1 for a row that read_token_line is to read.
int take_plain_row(line_source* source, const word_field* fields, int planned, player& p)
{
    player row = p;
    set_absent_values(row);
    const int64_t words = take_row_in_place(source, fields, planned, row);
    if (words < 0)
        return -1;
    set_absent_values(p);
    if (words < min_row_tokens)
        return 0;
    p = row;
    return 1;
}

// Stores the words of a player row in record `p`, noting what they lose.
void take_row(roster_notes* notes, int64_t line_number, const read_line& line, int index,
              const int* header_column, int header_count, player& p)
{
    // Columns past the row's last token store nothing.
    int columns = line.shape.count < header_count ? line.shape.count : header_count;
    for (int i = 0; i < columns; i++) {
        int column = header_column[i];
        if (column < 0)
            continue;
        const bool noted = notes != nullptr && keeps_value(*notes, i, columns);
        number_form form = number_form::whole;
        int32_t value = store_word(p, known_columns[column], line, i, noted ? &form : nullptr);
        if (noted)
            note_value(notes, line_number, line, index, i, known_columns[column], column, value,
                       form);
    }
}

// What a row after line 2 shows before its values are stored: the row of
// player `index`, or no player at all when `index` is 0.
void note_row(roster_notes* notes, bool* noted_separated, int64_t line_number,
              const read_line& line, int index)
{
    note_separated(notes, noted_separated, line_number, line);
    if (index == 0) {
        if (line.shape.count > 0)
            note_short_row(notes, line_number, line);
        note_nul_bytes(notes, line_number, line, 0);
        return;
    }
    notes->player_line[index] = line_number;
    note_row_length(notes, line_number, line, index);
}

// After the last player taken, the rest of the file only counts: a line is
// a player row by its number of words alone, so none is kept.
void count_rows_past_limit(line_source* source, roster_notes* notes, int64_t line_number)
{
    int64_t words = 0;
    while (count_line_words(source, &words)) {
        line_number++;
        if (words < min_row_tokens)
            continue;
        if (notes->rows_past_limit++ == 0)
            notes->first_row_past_limit = line_number;
    }
}

} // namespace

const char* missing_value_text(int column, char* text, std::size_t size)
{
    const roster_column& known =
        known_columns[column < 0 || column >= num_known_columns ? 0 : column];
    if (known.text_size > 0) {
        std::snprintf(text, size, "-");
        return text;
    }
    player p{};
    set_absent_values(p);
    int32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(&p) + known.offset, sizeof value);
    std::snprintf(text, size, "%d", static_cast<int>(value));
    return text;
}

namespace {

int read_rows(line_source& source, player* table, int max_players, roster_notes* notes)
{
    if (max_players > last_player_index)
        max_players = last_player_index;
    if (notes != nullptr)
        *notes = roster_notes{};

    read_line line;
    int header_column[max_line_tokens];
    bool noted_separated = false;

    if (!read_token_line(&source, &line.words[0][0], max_line_tokens, row_word_size, &line.shape,
                         true))
        return 0;
    if (notes != nullptr) {
        notes->has_first_line = true;
        note_separated(notes, &noted_separated, 1, line);
        note_nul_bytes(notes, 1, line, 0);
    }
    take_header(notes, line, header_column);
    int header_count = line.shape.count;

    // The separator line.
    if (!read_token_line(&source, &line.words[0][0], max_line_tokens, row_word_size, &line.shape,
                         false))
        return 0;
    if (notes != nullptr) {
        note_separated(notes, &noted_separated, 2, line);
        note_separator(notes, line);
        note_nul_bytes(notes, 2, line, 0);
    }

    int index = 1;
    int64_t line_number = 2;
    word_field fields[max_line_tokens];
    const int planned = notes == nullptr ? plan_row_fields(header_column, header_count, fields) : 0;
    while (index <= max_players) {
        // Without notes a row that lies whole in the block is stored from
        // where it stands.
        const int taken = notes == nullptr ? take_plain_row(&source, fields, planned, table[index])
                                           : -1;
        if (taken >= 0) {
            line_number++;
            index += taken;
            continue;
        }
        if (!read_token_line(&source, &line.words[0][0], max_line_tokens, row_word_size,
                             &line.shape, false))
            return index - 1;
        line_number++;
        player& p = table[index];
        set_absent_values(p);
        bool is_player = line.shape.count >= min_row_tokens;
        if (notes != nullptr)
            note_row(notes, &noted_separated, line_number, line, is_player ? index : 0);
        if (!is_player)
            continue; // the next row takes the same index
        take_row(notes, line_number, line, index, header_column, header_count, p);
        if (notes != nullptr)
            note_nul_bytes(notes, line_number, line, index);
        index++;
    }
    if (notes != nullptr)
        count_rows_past_limit(&source, notes, line_number);
    return_unread_bytes(&source);
    return index - 1;
}

// The run reads with no sink: a copy of the reader with every call into it
// laid inline, so that no test of a sink is made row after row.
[[gnu::flatten]] int read_rows_unnoted(std::FILE* roster_stream, player* table, int max_players)
{
    line_source source;
    start_line_source(&source, roster_stream);
    return read_rows(source, table, max_players, nullptr);
}

} // namespace

int read_roster(std::FILE* roster_stream, player* table, int max_players, roster_notes* notes)
{
    if (notes == nullptr)
        return read_rows_unnoted(roster_stream, table, max_players);
    line_source source;
    start_line_source(&source, roster_stream);
    return read_rows(source, table, max_players, notes);
}

int read_made_roster(line_source* source, player* table, int max_players, roster_notes* notes)
{
    return read_rows(*source, table, max_players, notes);
}

namespace {

// Copies a text field whole: the text, then zero bytes to the field's end.
void copy_field(char* dst, const char* src, std::size_t size)
{
    std::size_t length = field_length(src, size);
    std::memmove(dst, src, length);
    std::memset(dst + length, 0, size - length);
}

} // namespace

void copy_player(const player* src, player* dst)
{
    copy_field(dst->Name, src->Name, sizeof dst->Name);
    copy_field(dst->aux_text, src->aux_text, sizeof dst->aux_text);
    copy_field(dst->Nat, src->Nat, sizeof dst->Nat);
    // Age to aux_int are thirty int32_t fields in a row.
    constexpr std::size_t first = offsetof(player, Age);
    constexpr std::size_t last = offsetof(player, aux_int) + sizeof(int32_t);
    static_assert(last - first == 30 * sizeof(int32_t), "the integers of player are contiguous");
    std::memmove(reinterpret_cast<char*>(dst) + first, reinterpret_cast<const char*>(src) + first,
                 last - first);
}
