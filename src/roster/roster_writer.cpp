// Writes records of a players table in the canonical fixed-width roster
// layout: a header of column labels, a line of dashes and one row a player.
#include "roster/roster.h"

#include <cinttypes>
#include <cstring>
#include <string>

#include "base/base.h"

namespace {

// A group of columns after the leading block. The separator piece is the
// header piece with every character but the line end turned into a dash.
struct column_group {
    const char* header;
    int32_t player::*presence; // nullptr: the group is always written
    int width;                 // of each of its fields
    int num_fields;
    int32_t player::*fields[8];
};

const char short_header[] = "Name         Age Nat St Tk Ps Sh Ag Abl Gam ";
const char long_header[] = "Name         Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam ";

// The groups between the leading block and the Fit column, in file order.
// clang-format off
const column_group middle_groups[] = {
    {"Sub ", &player::Sub, 4, 1, {&player::Sub}},
    {" Min ", &player::Min, 5, 1, {&player::Min}},
    {"Mom ", &player::Mom, 4, 1, {&player::Mom}},
    {"Sav ", nullptr, 4, 1, {&player::Sav}},
    {"Con ", &player::Con, 4, 1, {&player::Con}},
    {"Cls ", &player::Cls, 4, 1, {&player::Cls}},
    {"Ktk Kps Sht Gls Ass  DP Inj Sus", nullptr, 4, 8,
     {&player::Ktk, &player::Kps, &player::Sht, &player::Gls, &player::Ass, &player::DP,
      &player::Inj, &player::Sus}},
    // The label is Ibn, not IBn: that is how the layout has always spelt it.
    {" Ibn", &player::IBn, 4, 1, {&player::IBn}},
    // clang-format on
};

constexpr int num_middle_groups = sizeof middle_groups / sizeof middle_groups[0];

// Which columns the whole file carries. It is decided once from every record
// written, so that the header, the separator and every row agree and the
// file reads back column for column.
struct roster_layout {
    bool short_form;                // one Abl column in place of KAb, TAb, PAb and SAb
    bool middle[num_middle_groups]; // by the index of middle_groups
    bool fit;
};

const char fit_header[] = " Fit\n";
constexpr int fit_width = 4;

constexpr int32_t absent_optional = -1;
constexpr int32_t absent_ability = -999;

// The leading form follows record 1; an optional column is there as soon as
// any record written has a value for it.
roster_layout decide_layout(const player* table, int last)
{
    roster_layout layout{};
    layout.short_form = table[1].Abl > absent_ability;
    for (int g = 0; g < num_middle_groups; g++) {
        int32_t player::*field = middle_groups[g].presence;
        if (field == nullptr) {
            layout.middle[g] = true;
            continue;
        }
        for (int i = 1; i <= last; i++)
            layout.middle[g] = layout.middle[g] || table[i].*field >= 0;
    }
    for (int i = 1; i <= last; i++)
        layout.fit = layout.fit || table[i].Fit >= 0;
    return layout;
}

// A value below the presence bound means "absent". A record without a value
// for a column that others fill shows the field's absent value there, so the
// row keeps the header's columns and every absent field reads back alike.
int32_t optional_value(int32_t value)
{
    return value >= 0 ? value : absent_optional;
}

int32_t ability_value(int32_t value)
{
    return value > absent_ability ? value : absent_ability;
}

// The characters of `value` in decimal, a minus sign included.
int decimal_length(int32_t value)
{
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value)
                                   : static_cast<uint32_t>(value);
    int length = value < 0 ? 2 : 1;
    for (; magnitude >= 10; magnitude /= 10)
        length++;
    return length;
}

// Blanks for the padding of a column, put down in one move however many
// the column needs, up to their number; the row has room for the rest.
constexpr char blanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// The most bytes a row takes: the Name and Nat fields, each number as its
// eleven characters and a blank at most, and the line end; then room for a
// move of the blanks past the last piece.
constexpr std::size_t row_room = sizeof(player::Name) + sizeof(player::Nat) + 1 +
                                 static_cast<std::size_t>(num_known_columns) * 12 + 1 +
                                 sizeof blanks;

// Puts `padding` blanks at `at`.
void put_blanks(char* at, std::size_t padding)
{
    if (padding <= sizeof blanks)
        std::memcpy(at, blanks, sizeof blanks);
    else
        std::memset(at, ' ', padding);
}

// The row being put together, written at `at`, which each piece moves on.
// Right-aligned pieces are where tokens can touch: the padding that parts a
// value from the token before it is on the value's left, and a value as long
// as its width, or longer, has none. Such a value gets one blank of its own
// in front, so the row still splits into one token per column. A value that
// leaves padding is written exactly as wide as its column.
std::size_t right_padding(int width, std::size_t length)
{
    const auto columns = static_cast<std::size_t>(width);
    return length >= columns ? 1 : columns - length;
}

char* put_right(char* at, int width, const char* text, std::size_t length)
{
    const std::size_t padding = right_padding(width, length);
    put_blanks(at, padding);
    std::memcpy(at + padding, text, length);
    return at + padding + length;
}

// The digits go down from the value's end, where its length puts it.
char* put_int(char* at, int width, int32_t value)
{
    const auto length = static_cast<std::size_t>(decimal_length(value));
    const std::size_t padding = right_padding(width, length);
    put_blanks(at, padding);
    char* const end = at + padding + length;
    char* p = end;
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value)
                                   : static_cast<uint32_t>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = '-';
    return end;
}

// A text field up to its terminator, or all but its last byte when it has
// none; an empty field stands as "-" so that its column keeps a token.
char* put_field(char* at, const char* field, std::size_t field_size, int width, bool left_aligned)
{
    std::size_t length = field_length(field, field_size);
    if (length == 0) {
        field = "-";
        length = 1;
    }
    if (!left_aligned)
        return put_right(at, width, field, length);
    std::memcpy(at, field, length);
    const auto columns = static_cast<std::size_t>(width);
    if (length >= columns)
        return at + length;
    put_blanks(at + length, columns - length);
    return at + columns;
}

// The Name stands first on the row and is padded on its right, so it never
// joins a token before it. A Name of 13 characters or more leaves no padding
// after it, but the Age after it then starts with its own padding blank, or,
// when the Age fills its three places too, with the blank that put_right adds.
// So the Name needs no blank of its own and such rows keep the usual layout.
char* put_leading_block(char* at, const roster_layout& layout, const player& p)
{
    at = put_field(at, p.Name, sizeof p.Name, 13, true);
    at = put_int(at, 3, p.Age);
    at = put_field(at, p.Nat, sizeof p.Nat, 4, false);
    at = put_int(at, 3, p.St);
    at = put_int(at, 3, p.Tk);
    at = put_int(at, 3, p.Ps);
    at = put_int(at, 3, p.Sh);
    at = put_int(at, 3, p.Ag);
    if (layout.short_form) {
        at = put_int(at, 4, ability_value(p.Abl));
    } else {
        at = put_int(at, 4, p.KAb);
        at = put_int(at, 4, p.TAb);
        at = put_int(at, 4, p.PAb);
        at = put_int(at, 4, p.SAb);
    }
    return put_int(at, 4, p.Gam);
}

// Puts the row of `p` into `row` of row_room bytes; gives its end.
char* put_row(char* row, const roster_layout& layout, const player& p)
{
    char* at = put_leading_block(row, layout, p);
    for (int g = 0; g < num_middle_groups; g++) {
        const column_group& group = middle_groups[g];
        if (!layout.middle[g])
            continue;
        for (int i = 0; i < group.num_fields; i++) {
            int32_t value = p.*group.fields[i];
            if (group.presence != nullptr)
                value = optional_value(value);
            at = put_int(at, group.width, value);
        }
    }
    if (layout.fit)
        at = put_int(at, fit_width, optional_value(p.Fit));
    *at++ = '\n';
    return at;
}

// The file being put together in memory, to be written in one go.
using roster_text = std::string;

// One piece of the header line, or with `dashes` of the separator line.
void put_piece(roster_text& out, const char* piece, bool dashes)
{
    const std::size_t start = out.size();
    out += piece;
    if (!dashes)
        return;
    for (std::size_t i = start; i < out.size(); i++) {
        if (out[i] != '\n')
            out[i] = '-';
    }
}

void put_header(roster_text& out, const roster_layout& layout, bool dashes)
{
    put_piece(out, layout.short_form ? short_header : long_header, dashes);
    for (int g = 0; g < num_middle_groups; g++) {
        if (layout.middle[g])
            put_piece(out, middle_groups[g].header, dashes);
    }
    put_piece(out, layout.fit ? fit_header : "\n", dashes);
}

} // namespace

void write_roster(std::FILE* roster_stream, const player* table, int num_records)
{
    if (num_records <= 0)
        return;
    if (num_records > last_player_index)
        num_records = last_player_index;

    roster_layout layout = decide_layout(table, num_records);
    roster_text out;
    out.reserve(static_cast<std::size_t>(num_records + 2) * 160);
    put_header(out, layout, false);
    put_header(out, layout, true);
    char row[row_room];
    for (int i = 1; i <= num_records; i++) {
        const char* end = put_row(row, layout, table[i]);
        out.append(row, static_cast<std::size_t>(end - row));
    }
    std::fwrite(out.data(), 1, out.size(), roster_stream);
}

namespace {

// Counts the records whose `field` holds a value the layout drops into the
// loss entry of its column, when there is one.
void count_loss(const player* table, int num_records, int32_t player::*field, int32_t absent,
                const char* column, layout_cause cause, layout_loss* losses, int* count)
{
    layout_loss loss{find_known_column(column), cause, 0, 0};
    for (int i = 1; i <= num_records; i++) {
        if (table[i].*field <= absent)
            continue;
        if (loss.records++ == 0)
            loss.first_record = i;
    }
    if (loss.records > 0)
        losses[(*count)++] = loss;
}

} // namespace

int find_layout_losses(const player* table, int num_records, layout_loss* losses)
{
    if (num_records > last_player_index)
        num_records = last_player_index;
    if (num_records <= 0)
        return 0;
    // The same choice of the leading block as write_roster makes.
    const bool short_form = decide_layout(table, num_records).short_form;
    int count = 0;
    if (short_form) {
        const layout_cause beside = layout_cause::beside_abl;
        count_loss(table, num_records, &player::KAb, absent_ability, "KAb", beside, losses, &count);
        count_loss(table, num_records, &player::TAb, absent_ability, "TAb", beside, losses, &count);
        count_loss(table, num_records, &player::PAb, absent_ability, "PAb", beside, losses, &count);
        count_loss(table, num_records, &player::SAb, absent_ability, "SAb", beside, losses, &count);
    } else {
        count_loss(table, num_records, &player::Abl, absent_ability, "Abl",
                   layout_cause::no_abl_first, losses, &count);
    }
    // The label Ibn names no column for the reader.
    count_loss(table, num_records, &player::IBn, absent_optional, "IBn", layout_cause::relabelled,
               losses, &count);
    count_loss(table, num_records, &player::Mor, absent_optional, "Mor", layout_cause::no_column,
               losses, &count);
    return count;
}
