// The sheet check: reads a team sheet line by line, a bounded part of each,
// lays its first lines against the 24 of the layout as they stand or with
// one line missing, one too many or two in each other's place, whichever
// leaves the fewest findings, hands each line to the check of what the
// layout holds there, and caps what the lines after the orders may report.
#include "check/sheet_check.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "league/league.h"
#include "selection/selection.h"
#include "sheet/sheet.h"

namespace {

constexpr int max_line_findings = 2;
constexpr int max_late_lines = 10; // lines after the orders reported one by one
// Lines read ahead and laid against the layout: enough that every
// alignment reaches line 24 of the layout, and that all of them are judged
// on the same lines. The lines after them are read the same under each.
constexpr std::size_t buffered_lines = sheet_line_count + 2;
// Read as they stand, the lines read ahead never reach the cap of the lines
// after the orders, so a reading capped and one not capped cost the same.
static_assert(buffered_lines - sheet_line_count <= max_late_lines);

// Past the cap, lines after the orders are still checked, so that the
// closing count says whether an error is among those it does not show.
struct late_tally {
    int reported;
    int64_t unreported;
    int64_t first_unreported;
    bool unreported_error;
};

void check_late(sheet_state& s, const sheet_line& line, late_tally* tally)
{
    std::size_t before = s.findings->size();
    check_late_line(s, line);
    if (s.findings->size() == before)
        return;
    if (tally->reported < max_late_lines) {
        tally->reported++;
        return;
    }
    for (std::size_t i = before; i < s.findings->size(); i++)
        tally->unreported_error = tally->unreported_error ||
                                  level_of((*s.findings)[i]) == finding_level::error;
    s.findings->resize(before);
    if (tally->unreported++ == 0)
        tally->first_unreported = s.line;
}

// What every reading of the sheet is checked against.
struct sheet_inputs {
    const char* rostername;
    const roster_facts* facts;
    const run_settings* settings;
    roster_name_index names;
};

void take_names(const roster_facts& facts, roster_name_index* names)
{
    names->names.reserve(static_cast<std::size_t>(facts.num_players) + 1);
    names->names.emplace_back();
    for (int i = 1; i <= facts.num_players; i++)
        names->names.emplace_back(facts.table[i].Name,
                                  field_length(facts.table[i].Name, sizeof facts.table[i].Name));
    std::fill(std::begin(names->first_row), std::end(names->first_row), 0);
    // From the last row back, so that each byte's rows are in file order.
    for (int i = facts.num_players; i >= 1; i--) {
        const auto first = static_cast<unsigned char>(facts.table[i].Name[0]);
        names->next_row[i] = names->first_row[first];
        names->first_row[first] = i;
    }
}

void inputs_of(const char* rostername, const roster_facts& facts, const run_settings& settings,
               sheet_inputs* in)
{
    in->rostername = rostername;
    in->facts = &facts;
    in->settings = &settings;
    take_names(facts, &in->names);
}

void start_state(sheet_state& s, const sheet_inputs& in, const sheet_alignment& align,
                 finding_list* findings)
{
    s.rostername = in.rostername;
    s.facts = in.facts;
    s.roster_names = &in.names;
    s.settings = in.settings;
    s.picking = pick_settings{in.facts->fitness_mode, in.settings->fit_zell.value};
    s.highest_player = highest_player_number(in.settings->bench_size.value);
    s.align = align;
    s.findings = findings;
    s.line = 0;
    s.layout_line = 0;
    s.line_findings = 0;
    s.codes_in_order = true;
    s.eleven_unsure = false;
    for (bool& fits : s.fits)
        fits = true;
    for (int slot = 0; slot <= num_team_slots; slot++) {
        s.names[slot].clear();
        s.name_lines[slot] = 0;
    }
    s.first_order = nullptr;
    s.orders_off_plan = 0;
    s.ins_past_bench.clear();
    s.orders.clear();
    s.unshown_errors = 0;
    s.unshown_warnings = 0;
    s.uncounted_errors = 0;
    s.uncounted_warnings = 0;
}

std::string line_number(int64_t n)
{
    return "line " + std::to_string(n);
}

// The finding of the alignment itself, on the file line where it sets in,
// ahead of the findings of what the line holds.
void add_shift_finding(sheet_state& s, const sheet_line& line)
{
    const int64_t at = s.align.at;
    switch (s.align.shift) {
    case sheet_shift::none: return;
    case sheet_shift::missing:
        add_sheet_finding(s, finding_kind::missing_line,
                          line_number(at) + " is missing, " + line_content(s, at) +
                              "; this line is read as " + line_number(at + 1) +
                              ", and each line after it as the next one of the layout");
        return;
    case sheet_shift::extra:
        add_sheet_finding(
            s, finding_kind::extra_line,
            line_number(at) + " is one line too many: " +
                (is_blank(line.text) ? std::string("an empty line") : sheet_quoted_line(line)) +
                " before " + line_content(s, at) + ", which the next line holds");
        return;
    case sheet_shift::swapped:
        add_sheet_finding(s, finding_kind::swapped_lines,
                          "lines " + std::to_string(at) + " and " + std::to_string(at + 1) +
                              " are in each other's place: this line holds " +
                              line_content(s, at + 1) + ", the next one " + line_content(s, at));
        return;
    }
}

// One line of the file, read as the line of the layout that the alignment
// gives it; without a tally, lines after the orders are reported one and all.
void check_file_line(sheet_state& s, const sheet_line& line, late_tally* tally)
{
    s.line++;
    s.line_findings = 0;
    s.layout_line = layout_line_of(s.align, s.line);
    if (s.line == s.align.at) {
        if (s.align.shift == sheet_shift::missing && check_two_slots(s, line))
            return;
        add_shift_finding(s, line);
        if (s.align.shift == sheet_shift::missing)
            pass_missing_line(s, s.layout_line - 1);
    }
    if (s.layout_line == 0)
        return;
    if (s.layout_line <= sheet_line_count)
        check_layout_line(s, line);
    else if (tally != nullptr)
        check_late(s, line, tally);
    else
        check_late_line(s, line);
}

// What the end of the layout's lines leaves to say: a sheet that ends
// before line 24 of the layout, and a bench below five.
void finish_layout(sheet_state& s, bool ended)
{
    int64_t covered = 0;
    for (int64_t n = s.line; n > 0 && covered == 0; n--)
        covered = layout_line_of(s.align, n);
    if (ended && covered < sheet_line_count) {
        // On the last line there is, where an editor shows the end; an empty
        // sheet has none and the finding is about the whole file.
        std::string start = s.line == 0 ? std::string("the sheet is empty")
                                        : "the sheet ends after " + line_number(s.line);
        s.line_findings = 0;
        add_sheet_finding(s, finding_kind::missing_line,
                          start + "; " + line_number(s.line + 1) + " is missing, " +
                              line_content(s, covered + 1));
    }
    check_short_bench(s);
}

// Checks the lines read ahead under `align`; `ended` when the file ends
// with them.
void check_buffered(sheet_state& s, const std::vector<sheet_line>& lines, bool ended,
                    late_tally* tally)
{
    for (const sheet_line& line : lines)
        check_file_line(s, line, tally);
    finish_layout(s, ended);
}

// Errors first, then warnings, then orders that the formation read does
// not explain: the run's orders name the last defender and midfielder, so
// they tell which line of a formation a missing or added line belongs to.
// Last, a reading that finds two slots on a line beats one that finds the
// line not of the form: a slot of the two may name a player again, on the
// line where the roster's player comes next, which the other reading
// never sees.
struct alignment_cost {
    int64_t errors;
    int64_t warnings;
    int orders_off_plan;
    int64_t two_slot_lines;
};

bool is_better(const alignment_cost& a, const alignment_cost& b)
{
    if (a.errors != b.errors)
        return a.errors < b.errors;
    if (a.warnings != b.warnings)
        return a.warnings < b.warnings;
    if (a.orders_off_plan != b.orders_off_plan)
        return a.orders_off_plan < b.orders_off_plan;
    return a.two_slot_lines > b.two_slot_lines;
}

// The cost of the findings from `first` on.
alignment_cost cost_of(const finding_list& findings, std::size_t first, int orders_off_plan)
{
    alignment_cost cost{0, 0, orders_off_plan, 0};
    for (std::size_t i = first; i < findings.size(); i++) {
        const finding_level level = level_of(findings[i]);
        if (level == finding_level::error)
            cost.errors++;
        else if (level == finding_level::warning)
            cost.warnings++;
        // Always shown: the first finding of its line.
        cost.two_slot_lines += findings[i].kind == finding_kind::two_slots ? 1 : 0;
    }
    return cost;
}

// The cost of a whole reading whose findings begin at `first`.
alignment_cost cost_of(const sheet_state& s, std::size_t first)
{
    alignment_cost cost = cost_of(*s.findings, first, s.orders_off_plan);
    cost.errors += s.unshown_errors - s.uncounted_errors;
    cost.warnings += s.unshown_warnings - s.uncounted_warnings;
    return cost;
}

// The cost of reading the lines under `align`; once the errors pass
// `most_errors`, a cost past it without reading on.
alignment_cost cost_of(const sheet_alignment& align, const std::vector<sheet_line>& lines,
                       bool ended, const sheet_inputs& in, int64_t most_errors)
{
    finding_list scratch;
    sheet_state s;
    start_state(s, in, align, &scratch);
    for (const sheet_line& line : lines) {
        check_file_line(s, line, nullptr);
        if (cost_of(scratch, 0, 0).errors + s.unshown_errors - s.uncounted_errors > most_errors)
            return alignment_cost{most_errors + 1, 0, 0, 0};
    }
    finish_layout(s, ended);
    return cost_of(s, 0);
}

// The lines as they stand, of cost `as_they_stand`, unless one line
// missing, one too many or two swapped leaves fewer errors, the
// alignment's own counted; on a tie the lines as they stand, then the first
// line where an alignment sets in. Some 75 alignments of 26 lines: the work
// is bounded whatever the sheet.
sheet_alignment best_alignment(const std::vector<sheet_line>& lines, bool ended,
                               const sheet_inputs& in, const alignment_cost& as_they_stand)
{
    sheet_alignment best{sheet_shift::none, 0};
    alignment_cost least = as_they_stand;
    // Another alignment costs an error of its own.
    if (least.errors == 0 ||
        (least.errors == 1 && least.warnings == 0 && least.orders_off_plan == 0))
        return best;
    const auto count = static_cast<int64_t>(lines.size());
    for (int64_t at = 1; at <= count && at <= sheet_line_count; at++) {
        const sheet_shift shifts[] = {sheet_shift::missing, sheet_shift::extra,
                                      sheet_shift::swapped};
        for (sheet_shift shift : shifts) {
            if (shift == sheet_shift::swapped && (at == sheet_line_count || at == count))
                continue;
            sheet_alignment align{shift, at};
            alignment_cost cost = cost_of(align, lines, ended, in, least.errors);
            if (is_better(cost, least)) {
                least = cost;
                best = align;
            }
        }
    }
    return best;
}

} // namespace

int64_t layout_line_of(const sheet_alignment& align, int64_t file_line)
{
    const int64_t at = align.at;
    switch (align.shift) {
    case sheet_shift::none: break;
    case sheet_shift::missing: return file_line < at ? file_line : file_line + 1;
    case sheet_shift::extra:
        return file_line < at ? file_line : file_line == at ? 0 : file_line - 1;
    case sheet_shift::swapped:
        return file_line == at ? at + 1 : file_line == at + 1 ? at : file_line;
    }
    return file_line;
}

int64_t file_line_of(const sheet_alignment& align, int64_t layout_line)
{
    const int64_t at = align.at;
    switch (align.shift) {
    case sheet_shift::none: break;
    case sheet_shift::missing:
        return layout_line < at ? layout_line : layout_line == at ? 0 : layout_line - 1;
    case sheet_shift::extra: return layout_line < at ? layout_line : layout_line + 1;
    case sheet_shift::swapped:
        return layout_line == at ? at + 1 : layout_line == at + 1 ? at : layout_line;
    }
    return layout_line;
}

void add_sheet_finding(sheet_state& s, finding_kind kind, const std::string& text)
{
    if (s.line_findings >= max_line_findings) {
        // A reading that hides findings under the cap is no cheaper for it.
        const finding_level level = info_of(kind).level;
        s.unshown_errors += level == finding_level::error ? 1 : 0;
        s.unshown_warnings += level == finding_level::warning ? 1 : 0;
        return;
    }
    s.line_findings++;
    add_finding(s.findings, kind, s.line, text);
}

// Blanks at the end of a line cannot be seen between quotes.
std::string sheet_quoted_line(const sheet_line& line)
{
    std::size_t length = line.read.length;
    while (length > 0 && line.text[length - 1] == ' ')
        length--;
    std::string text = quoted(std::string_view(line.text, length), sheet_quoted_chars);
    if (length < line.read.length)
        text += " and " + count_of(static_cast<int64_t>(line.read.length - length), "blank");
    return text;
}

int check_sheet(std::FILE* sheet, const char* rostername, const roster_facts& facts,
                const run_settings& settings, finding_list* findings)
{
    // A sheet saved as "Unicode" text fails on every line; one finding says why.
    std::string wide;
    if (!read_wide_encoding(sheet, &wide))
        return 0;
    if (!wide.empty()) {
        add_finding(findings, finding_kind::sheet_encoding, 0,
                    "the file " + wide +
                        ", which a run never writes; save the sheet as plain text "
                        "(ASCII or UTF-8)");
        return 1;
    }

    line_source source;
    start_line_source(&source, sheet);
    std::vector<sheet_line> ahead;
    ahead.reserve(buffered_lines);
    sheet_line line;
    bool ended = false;
    while (ahead.size() < buffered_lines) {
        int got = read_bounded_line(&source, line.text, sizeof line.text, &line.read);
        if (got < 0)
            return 0;
        if (got == 0) {
            ended = true;
            break;
        }
        ahead.push_back(line);
    }

    // The lines as they stand are read first, into the findings themselves:
    // that reading is the one kept unless another alignment does better.
    sheet_inputs in;
    inputs_of(rostername, facts, settings, &in);
    const std::size_t first = findings->size();
    sheet_state s;
    start_state(s, in, sheet_alignment{sheet_shift::none, 0}, findings);
    late_tally tally{};
    check_buffered(s, ahead, ended, &tally);
    const sheet_alignment best = best_alignment(ahead, ended, in, cost_of(s, first));
    if (best.shift != sheet_shift::none) {
        findings->resize(first);
        start_state(s, in, best, findings);
        tally = late_tally{};
        check_buffered(s, ahead, ended, &tally);
    }
    while (!ended) {
        int got = read_bounded_line(&source, line.text, sizeof line.text, &line.read);
        if (got < 0)
            return 0;
        if (got == 0)
            break;
        check_file_line(s, line, &tally);
    }

    if (tally.unreported > 0) {
        s.line = tally.first_unreported;
        s.line_findings = 0;
        add_sheet_finding(s,
                          tally.unreported_error ? finding_kind::more_late_errors
                                                 : finding_kind::more_late_warnings,
                          "and " + std::to_string(tally.unreported) +
                              " more lines after the orders with findings, from this line on");
    }
    return 1;
}
