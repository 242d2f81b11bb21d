// The substitution orders: lines 23 and 24 held to the sheet's order words
// and to the three forms a run writes, and the lines after them, which the
// league's rules judge and the check only points out. A run always lists
// five substitutes and brings in 13, 15 or 16, whatever Bench_Size says:
// its own orders pass under a smaller bench, with one warning a sheet.
#include "check/sheet_check.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "league/league.h"
#include "selection/selection.h"
#include "sheet/sheet.h"

namespace {

// The words of an order up to its position code, with these values.
std::string order_start(const std::string& out, const std::string& in, const std::string& pos)
{
    std::string text;
    for (const order_word& word : order_words) {
        if (!text.empty())
            text += " ";
        switch (word.value) {
        case order_value::none: text += word.text; break;
        case order_value::out_slot: text += out; break;
        case order_value::in_slot: text += in; break;
        case order_value::position: return text + pos;
        case order_value::minute: break;
        }
    }
    return text;
}

std::string order_head(const order_line& o)
{
    return order_start(std::to_string(o.out_slot), std::to_string(o.in_slot),
                       std::string(o.pos, o.pos_length));
}

// "SUB N 13 DF, SUB N 15 MF or SUB 11 16 FW".
std::string run_orders()
{
    std::vector<std::string> forms;
    for (const order_form& form : order_forms)
        forms.push_back(order_start(form.out_slot != 0 ? std::to_string(form.out_slot) : "N",
                                    std::to_string(form.in_slot), form.pos));
    return listed(forms, ", ", " or ");
}

// A player number under Bench_Size; gives false after saying why.
bool check_player_number(sheet_state& s, const char* which, int32_t n)
{
    if (is_player_num_under(n, s.highest_player))
        return true;
    std::string text = std::string(which) + " " + std::to_string(n) +
                       " is no player number: numbers run from 1 to " +
                       std::to_string(s.highest_player);
    if (n > s.highest_player)
        text += " with " + origin(setting_id::bench_size, s.settings->bench_size);
    add_sheet_finding(s, finding_kind::not_player_number, text);
    return false;
}

bool is_minute(const order_line& o)
{
    int32_t n = 0;
    return o.minute[0] != '-' && read_order_number(o.minute, o.minute_length, &n) &&
           n >= first_minute && n <= last_minute;
}

// Gives the number of errors found in the order's values; the line shows
// at most two of them. With `by_run`, an IN past Bench_Size is the run's
// and is kept for the bench's warning.
int check_order_values(sheet_state& s, const order_line& o, bool by_run = false)
{
    int errors = 0;
    if (!check_player_number(s, "OUT", o.out_slot)) {
        errors++;
    } else if (o.out_slot > num_starters) {
        errors++;
        add_sheet_finding(s, finding_kind::out_not_starter,
                          "OUT " + std::to_string(o.out_slot) +
                              " is not a starter: the player who goes off is in slot 1 to " +
                              std::to_string(num_starters));
    }
    if (by_run && o.in_slot > s.highest_player) {
        s.ins_past_bench.push_back(o.in_slot);
    } else if (!check_player_number(s, "IN", o.in_slot)) {
        errors++;
    } else if (o.in_slot <= num_starters || o.in_slot > num_team_slots) {
        errors++;
        add_sheet_finding(s, finding_kind::in_not_bench,
                          "IN " + std::to_string(o.in_slot) +
                              " is not on the bench: the player who comes on is in slot " +
                              std::to_string(num_starters + 1) + " to " +
                              std::to_string(num_team_slots));
    }
    std::string pos(o.pos, o.pos_length);
    if (!is_position_under(pos.c_str(), run_extended_positions)) {
        errors++;
        const char* codes[max_listed_codes];
        int count = list_positions(run_extended_positions, codes, max_listed_codes);
        add_sheet_finding(s, finding_kind::unknown_position,
                          "position code " + quoted(pos, sheet_quoted_chars) + " is unknown: use " +
                              listed(std::vector<std::string>(codes, codes + count), ", ", " or ",
                                     " or ", max_listed_codes));
    }
    if (!is_minute(o)) {
        errors++;
        add_sheet_finding(
            s, finding_kind::bad_minute,
            "minute " + quoted(std::string_view(o.minute, o.minute_length), sheet_quoted_chars) +
                " is not a whole number from " + std::to_string(first_minute) + " to " +
                std::to_string(last_minute));
    }
    return errors;
}

const order_form* form_of(const order_line& o)
{
    return form_of_order(o.out_slot, o.in_slot, std::string(o.pos, o.pos_length).c_str());
}

// The last starter's slot whose code is `pos` in formation `f`, the one a
// run's order of that code takes off; 0 when the formation has none.
int last_slot_of(const formation& f, const char* pos)
{
    for (int slot = num_starters; slot >= 1; slot--) {
        if (std::strcmp(planned_position(f, slot), pos) == 0)
            return slot;
    }
    return 0;
}

// An order as a run writes it, in a formation that the eleven's codes leave
// open: one of the forms, the last starter of its line going off, and not
// the form of line 23's order again.
bool is_written_by_run(const sheet_state& s, const order_line& o, const order_form* form)
{
    if (form == nullptr || form == s.first_order)
        return false;
    if (form->out_slot != 0)
        return true;
    for (int f = 0; f < num_formations; f++) {
        if (s.fits[f] && last_slot_of(formations[f], form->pos) == o.out_slot)
            return true;
    }
    return false;
}

constexpr char league_decides[] = "; the league's rules decide whether it counts";

// The run's order of a DF or MF form takes off the last starter of its line
// in the sheet's formation; once a starter's code has failed, or no
// formation is left open, there is none to hold it to. Gives false after
// saying so.
bool check_goes_off_last(sheet_state& s, const order_line& o, const order_form& form)
{
    if (form.out_slot != 0 || !s.codes_in_order)
        return true;
    std::vector<int> lasts;
    for (int f = 0; f < num_formations; f++) {
        const int last = last_slot_of(formations[f], form.pos);
        if (!s.fits[f] || std::find(lasts.begin(), lasts.end(), last) != lasts.end())
            continue;
        if (last == o.out_slot)
            return true;
        lasts.push_back(last);
    }
    if (lasts.empty())
        return true;
    std::sort(lasts.begin(), lasts.end());
    std::vector<std::string> slots;
    slots.reserve(lasts.size());
    for (int last : lasts)
        slots.push_back(std::to_string(last));
    add_sheet_finding(s, finding_kind::unknown_order,
                      order_head(o) + " takes off slot " + std::to_string(o.out_slot) +
                          ", but this form takes off the last " + form.pos +
                          " of the sheet's formation, slot " +
                          listed(slots, ", ", " or ", " or ", num_formations));
    return false;
}

// An order whose player going off or coming on an earlier one names: he
// cannot go off or come on twice. Gives true after saying so; keeps the
// order for the later lines.
bool check_order_twice(sheet_state& s, const order_line& o)
{
    for (const sheet_order& earlier : s.orders) {
        const bool same_out = earlier.out_slot == o.out_slot;
        const bool same_in = earlier.in_slot == o.in_slot;
        if (!same_out && !same_in)
            continue;
        const std::string on_line = "the order on line " + std::to_string(earlier.line);
        std::string text = order_head(o);
        if (same_out && same_in)
            text += " repeats " + on_line;
        else if (same_out)
            text += " takes off slot " + std::to_string(o.out_slot) + ", whom " + on_line +
                    " takes off already";
        else
            text += " brings on slot " + std::to_string(o.in_slot) + ", whom " + on_line +
                    " brings on already";
        add_sheet_finding(s, finding_kind::order_twice, text);
        return true;
    }
    s.orders.push_back({o.out_slot, o.in_slot, s.line});
    return false;
}

} // namespace

void check_order(sheet_state& s, const sheet_line& line)
{
    order_line o{};
    if (!read_order_line(line.text, line.read.length, &o)) {
        not_the_form(s, line);
        return;
    }
    const order_form* form = form_of(o);
    const bool by_run = is_written_by_run(s, o, form);
    if (sheet_layout[s.layout_line - 1].number == 1)
        s.first_order = by_run ? form : nullptr;
    // An order whose values are wrong tells nothing of the formation.
    if (check_order_values(s, o, by_run) != 0)
        return;
    if (form != nullptr && !by_run)
        s.orders_off_plan++;
    if (check_order_twice(s, o))
        return;
    if (form == nullptr)
        add_sheet_finding(s, finding_kind::unknown_order,
                          order_head(o) +
                              " is none of the orders this line takes: " + run_orders());
    else
        check_goes_off_last(s, o, *form);
}

// On the line of the first substitute past the bench, among the findings
// in file order; the whole file's when the sheet has no such line.
void check_short_bench(sheet_state& s)
{
    const int32_t highest = s.highest_player;
    if (highest >= num_team_slots)
        return;
    std::vector<int32_t> ins = s.ins_past_bench;
    std::sort(ins.begin(), ins.end());
    std::vector<std::string> numbers;
    numbers.reserve(ins.size());
    for (int32_t n : ins)
        numbers.push_back(std::to_string(n));
    const std::string past = std::to_string(highest + 1);
    const std::string slots = highest + 1 == num_team_slots ? "slot " + past
                              : highest + 2 == num_team_slots
                                  ? "slots " + past + " and " + std::to_string(num_team_slots)
                                  : "slots " + past + " to " + std::to_string(num_team_slots);
    std::string text = origin(setting_id::bench_size, s.settings->bench_size) +
                       " allows player numbers up to " + std::to_string(highest) +
                       ", while the sheet lists five substitutes (slots " +
                       std::to_string(num_starters + 1) + " to " + std::to_string(num_team_slots) +
                       "), as a run writes it, ";
    if (numbers.empty())
        text += "so the league may refuse " + slots;
    else
        text += "and its orders bring in " + listed(numbers, ", ") + ", so the league may refuse " +
                (ins.size() == 1 ? "that order" : "those orders");
    int64_t line = file_line_of(s.align, line_of_slot(highest + 1));
    if (line > s.line)
        line = 0;
    auto after = std::find_if(s.findings->begin(), s.findings->end(),
                              [line](const finding& f) { return f.line > line; });
    s.findings->insert(after, finding{finding_kind::short_bench, line, text});
}

// After the orders: blank lines pass, an order of the run's forms is held to
// the rules of lines 23 and 24, anything else is for the league to judge.
void check_late_line(sheet_state& s, const sheet_line& line)
{
    if (line.read.too_long || line.read.has_nul) {
        add_sheet_finding(
            s, finding_kind::late_line,
            "a line " +
                (line.read.too_long
                     ? "of more than " + std::to_string(sheet_line_chars) + " characters"
                     : std::string("with a NUL byte")) +
                " after the orders is no order the run writes" + league_decides);
        return;
    }
    if (is_blank(line.text))
        return;
    order_line o{};
    if (!read_order_line(line.text, line.read.length, &o)) {
        add_sheet_finding(s, finding_kind::late_line,
                          sheet_quoted_line(line) + " after the orders is no order the run writes" +
                              league_decides);
        return;
    }
    if (check_order_values(s, o) != 0 || check_order_twice(s, o))
        return;
    const order_form* form = form_of(o);
    if (form != nullptr)
        check_goes_off_last(s, o, *form);
    else
        add_sheet_finding(s, finding_kind::late_line,
                          order_head(o) + " is no order the run writes (" + run_orders() + ")" +
                              league_decides);
}
