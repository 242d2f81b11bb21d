// Reads a roster file into the program-wide players table: columns are found
// by their header names, so any subset of the known columns in any order works.
#include "roster/roster.h"

#include <cstddef>
#include <cstring>

#include "base/base.h"

player players[last_player_index + 1];

namespace {

constexpr int header_width = 10; // header names: 9 characters
constexpr int row_width = 30;    // row tokens: 29 characters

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
const roster_column known_columns[] = {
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

// Index into known_columns of a header name, or -1 when it names no column.
} // namespace

int find_known_column(const char* name) noexcept
{
    for (int i = 0; i < num_known_columns; i++) {
        if (std::strcmp(name, known_columns[i].name) == 0)
            return i;
    }
    return -1;
}

const char* known_column_name(int column)
{
    if (column < 0 || column >= num_known_columns)
        return nullptr;
    return known_columns[column].name;
}

int close_known_columns(const char* word, int* columns)
{
    int count = 0;
    for (int tier = 0; tier < 3 && count == 0; tier++) {
        for (int column = 0; column < num_known_columns; column++) {
            const char* name = known_columns[column].name;
            int close = tier == 0 ? same_ignoring_case(word, name)
                                  : one_edit_apart(word, name, tier == 2);
            if (close != 0)
                columns[count++] = column;
        }
    }
    return count;
}

namespace {

void set_absent_values(player& p)
{
    p.Sub = p.Min = p.Mom = p.Con = p.Cls = p.IBn = p.Mor = p.Fit = -1;
    p.KAb = p.TAb = p.PAb = p.SAb = p.Abl = -999;
}

void store_token(player& p, const roster_column& column, const char* token)
{
    char* field = reinterpret_cast<char*>(&p) + column.offset;
    if (column.text_size > 0) {
        copy_text(field, column.text_size, token); // a longer text is cut to the field
        return;
    }
    int32_t value = to_int32(token);
    std::memcpy(field, &value, sizeof value);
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

int read_roster(std::FILE* roster_stream, player* table, int max_players)
{
    if (max_players > last_player_index)
        max_players = last_player_index;

    char head[max_line_tokens][header_width];
    char lin[max_line_tokens][row_width];
    int header_column[max_line_tokens];
    token_line line;

    if (!read_token_line(roster_stream, &head[0][0], max_line_tokens, header_width, &line, true))
        return 0;
    int header_count = line.count;
    for (int i = 0; i < max_line_tokens; i++) {
        // A cut name must not match: only whole names name a column. Past
        // the header's last name no token has a column either.
        bool whole = i < header_count && line.full_length[i] < header_width;
        header_column[i] = whole ? find_known_column(head[i]) : -1;
    }

    // The separator line.
    if (!read_token_line(roster_stream, &lin[0][0], max_line_tokens, row_width, &line, false))
        return 0;

    int index = 1;
    while (index <= max_players) {
        if (!read_token_line(roster_stream, &lin[0][0], max_line_tokens, row_width, &line, false))
            break;
        player& p = table[index];
        set_absent_values(p);
        if (line.count < min_row_tokens)
            continue; // the next row takes the same index
        // Columns past the row's last token store nothing.
        int columns = line.count < header_count ? line.count : header_count;
        for (int i = 0; i < columns; i++) {
            if (header_column[i] >= 0)
                store_token(p, known_columns[header_column[i]], lin[i]);
        }
        index++;
    }
    return index - 1;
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
