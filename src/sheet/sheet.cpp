// The team sheet's layout and order forms, the writer of rostername +
// "sht.txt" from tact, team_slots, num_fw and the two substitution orders,
// and the reading of a slot, penalty or order line against the same tables.
#include "sheet/sheet.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "base/base.h"
#include "selection/selection.h"

// clang-format off
const layout_line sheet_layout[sheet_line_count] = {
    {sheet_part::roster_name, 0},
    {sheet_part::tactic, 0},
    {sheet_part::empty, 0},
    {sheet_part::slot, 1}, {sheet_part::slot, 2}, {sheet_part::slot, 3}, {sheet_part::slot, 4},
    {sheet_part::slot, 5}, {sheet_part::slot, 6}, {sheet_part::slot, 7}, {sheet_part::slot, 8},
    {sheet_part::slot, 9}, {sheet_part::slot, 10}, {sheet_part::slot, 11},
    {sheet_part::empty, 0},
    {sheet_part::slot, 12}, {sheet_part::slot, 13}, {sheet_part::slot, 14},
    {sheet_part::slot, 15}, {sheet_part::slot, 16},
    {sheet_part::empty, 0},
    {sheet_part::penalty_taker, 0},
    {sheet_part::order, 1},
    {sheet_part::order, 2},
};

const order_word order_words[order_word_count] = {
    {"SUB", order_value::none}, {"OUT", order_value::out_slot}, {"IN", order_value::in_slot},
    {"POS", order_value::position}, {"IF", order_value::none}, {"MIN", order_value::none},
    {"=", order_value::none}, {"MM", order_value::minute},
};
// clang-format on

// An order of each line but the goalkeeper's; the forwards' last starter is
// slot 11 in every formation, the others' last starters follow the formation.
const order_form order_forms[order_form_count] = {
    {team_lines[1].code, team_lines[1].sub_in_slot, 0},
    {team_lines[2].code, team_lines[2].sub_in_slot, 0},
    {team_lines[3].code, team_lines[3].sub_in_slot, num_starters},
};

int line_of_slot(int slot)
{
    for (int i = 0; i < sheet_line_count; i++) {
        if (sheet_layout[i].part == sheet_part::slot && sheet_layout[i].number == slot)
            return i + 1;
    }
    return 0;
}

const order_form* form_of_order(int32_t out_slot, int32_t in_slot, const char* pos)
{
    for (const order_form& form : order_forms) {
        if (form.in_slot == in_slot && std::strcmp(form.pos, pos) == 0 &&
            (form.out_slot == 0 || form.out_slot == out_slot))
            return &form;
    }
    return nullptr;
}

namespace {

bool is_word_byte(char c)
{
    return c != '\0' && !is_white_space(static_cast<unsigned char>(c));
}

bool is_word(const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; i++) {
        if (!is_word_byte(text[i]))
            return false;
    }
    return true;
}

bool same_word(const char* text, std::size_t length, const char* word)
{
    return std::strlen(word) == length && std::memcmp(text, word, length) == 0;
}

} // namespace

int read_named_line(const char* text, std::size_t length, named_line* line)
{
    const void* blank = std::memchr(text, ' ', length);
    std::size_t head_length = blank != nullptr
                                  ? static_cast<std::size_t>(static_cast<const char*>(blank) - text)
                                  : length;
    std::size_t name_at = head_length < length ? head_length + 1 : length;
    line->head = text;
    line->head_length = head_length;
    line->name = text + name_at;
    line->name_length = length - name_at;
    bool is_form = head_length > 0 && is_word(line->head, line->head_length) &&
                   is_word(line->name, line->name_length);
    return is_form ? 1 : 0;
}

int read_order_number(const char* text, std::size_t length, int32_t* value)
{
    std::size_t i = length > 0 && text[0] == '-' ? 1 : 0;
    if (i == length)
        return 0;
    int64_t n = 0;
    for (; i < length; i++) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        if (n < 1000000000)
            n = n * 10 + (text[i] - '0');
    }
    *value = static_cast<int32_t>(text[0] == '-' ? -n : n);
    return 1;
}

int read_order_line(const char* text, std::size_t length, order_line* order)
{
    std::size_t at = 0;
    for (int i = 0; i < order_word_count; i++) {
        if (i > 0) {
            if (at >= length || text[at] != ' ')
                return 0;
            at++;
        }
        const char* word = text + at;
        std::size_t word_length = 0;
        while (at < length && text[at] != ' ') {
            at++;
            word_length++;
        }
        if (word_length == 0 || !is_word(word, word_length))
            return 0;
        const order_word& expected = order_words[i];
        bool fits = true;
        switch (expected.value) {
        case order_value::none: fits = same_word(word, word_length, expected.text); break;
        case order_value::out_slot:
            fits = read_order_number(word, word_length, &order->out_slot) == 1;
            break;
        case order_value::in_slot:
            fits = read_order_number(word, word_length, &order->in_slot) == 1;
            break;
        case order_value::position:
            order->pos = word;
            order->pos_length = word_length;
            break;
        case order_value::minute:
            order->minute = word;
            order->minute_length = word_length;
            break;
        }
        if (!fits)
            return 0;
    }
    return at == length ? 1 : 0;
}

namespace {

// The form a run writes an order of the selection in: the one of its
// position code, the attack's for any other.
const order_form& form_for(const sub_order& order)
{
    for (const order_form& form : order_forms) {
        if (std::strcmp(form.pos, order.pos) == 0)
            return form;
    }
    return order_forms[order_form_count - 1];
}

// The sheet as it is put together. Its lines are few and short: the roster
// name, and 23 lines of fixed words, numbers of a slot or a minute, a
// position code and a Name, each well within a line's room below.
struct sheet_text {
    char bytes[4096];
    std::size_t used = 0;
};
constexpr std::size_t sheet_line_room = 64;
static_assert(sizeof(team_slot::pos) + sizeof(team_slot::name) + 24 <= sheet_line_room,
              "a slot line fits its room");
static_assert(rostername_size + sheet_line_count * sheet_line_room <= sizeof(sheet_text::bytes),
              "a whole sheet fits its text");

void put(sheet_text& out, std::string_view part)
{
    const std::size_t taken = std::min(part.size(), sizeof out.bytes - out.used);
    std::memcpy(out.bytes + out.used, part.data(), taken);
    out.used += taken;
}

void write_order(sheet_text& out, const sub_order& order)
{
    const order_form& form = form_for(order);
    for (int i = 0; i < order_word_count; i++) {
        if (i > 0)
            put(out, " ");
        switch (order_words[i].value) {
        case order_value::none: put(out, order_words[i].text); break;
        case order_value::out_slot:
            put(out, decimal_of(form.out_slot != 0 ? form.out_slot : order.out_slot).text);
            break;
        case order_value::in_slot: put(out, decimal_of(form.in_slot).text); break;
        case order_value::position: put(out, form.pos); break;
        case order_value::minute: put(out, order.minute); break;
        }
    }
}

void put_slot_line(sheet_text& out, const char* head, const char* name)
{
    put(out, head);
    put(out, " ");
    put(out, name);
}

} // namespace

// The lines are put together in memory and written in one go. The write
// is not checked here: a failed one leaves the stream's error flag set,
// and the caller's flush and ferror see it.
void write_sheet_lines(std::FILE* out, const char* rostername)
{
    sheet_text text;
    // The selection gives its orders once the penalty taker's line is out.
    sub_order orders[2]{};
    for (const layout_line& line : sheet_layout) {
        switch (line.part) {
        case sheet_part::roster_name: put(text, rostername); break;
        case sheet_part::tactic: put(text, std::string_view(tact, 1)); break;
        case sheet_part::empty: break;
        case sheet_part::slot:
            put_slot_line(text, team_slots[line.number].pos, team_slots[line.number].name);
            break;
        case sheet_part::penalty_taker:
            // The first forward of the eleven.
            put_slot_line(text, penalty_head, team_slots[num_starters + 1 - num_fw].name);
            break;
        case sheet_part::order:
            if (line.number == 1)
                order_substitutions(&orders[0], &orders[1]);
            write_order(text, orders[line.number - 1]);
            break;
        }
        put(text, "\n");
    }
    std::fwrite(text.bytes, 1, text.used, out);
}

namespace {

void write_sheet_file(std::FILE* out, const void* rostername)
{
    write_sheet_lines(out, static_cast<const char*>(rostername));
}

} // namespace

int write_team_sheet(const char* rostername, char* filename, std::size_t filename_buffer_size,
                     std::string* why)
{
    if (!join_text(filename, filename_buffer_size, {rostername, "sht.txt"})) {
        errno = ENAMETOOLONG;
        if (why != nullptr)
            *why = std::strerror(errno);
        return 0;
    }
    // The sheet appears only once it is complete, so a failed run never
    // leaves a cut sheet or spoils an earlier one; a sheet that is a link
    // is written where the link ends, and nothing but a regular file is
    // ever replaced. The run has no --force: what an earlier sheet had that
    // the new one could not keep refuses the write.
    replace_report report;
    if (replace_file(filename, false, write_sheet_file, rostername, &report))
        return 1;
    if (why != nullptr)
        *why = replace_failure_text(report);
    errno = report.error;
    return 0;
}
