// The lines of the sheet's layout as the sheet module describes them: the
// roster name, the tactic, the empty lines, the slots with the players they
// name, and the penalty taker; the orders have a file of their own. A name
// is judged by every player of the roster who has it, and one that is no
// player's is held to those it is close to.
#include "check/sheet_check.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "league/league.h"
#include "selection/selection.h"
#include "sheet/sheet.h"

namespace {

std::string slot_content(int slot)
{
    std::string start = "slot " + std::to_string(slot) + ": ";
    const char* code = planned_position(formations[option_1_formation], slot);
    if (slot > num_starters)
        return start + code + ", one blank and a player's name";
    // The one starter's code that no formation changes, and who he is.
    if (std::strcmp(code, position_for_skill(skill::St)) == 0)
        return start + code + ", one blank and the goalkeeper's name";
    return start + "a position code, one blank and a player's name";
}

std::string order_content(int number)
{
    std::string text = number == 1 ? "the first" : "the second";
    text += " substitution order:";
    for (const order_word& word : order_words) {
        text += " ";
        text += word.text;
    }
    return text;
}

// The roster rows of one name, in file order, kept on the stack: a name is
// looked up for every slot of the sheet.
struct name_rows {
    int count;
    int row[last_player_index + 1];
};

// The roster's rows of that name, in file order.
name_rows roster_rows(const sheet_state& s, const std::string& name)
{
    name_rows rows{};
    const roster_name_index& roster = *s.roster_names;
    for (int i = roster.first_row[static_cast<unsigned char>(name[0])]; i != 0;
         i = roster.next_row[i]) {
        if (roster.names[static_cast<std::size_t>(i)] == name && rows.count <= last_player_index)
            rows.row[rows.count++] = i;
    }
    return rows;
}

// "; did you mean 'Carter'?" for a name that is none of `names` but one of
// them in another letter case, or else one edit away from some; each name
// once, in the order given.
std::string name_suggestion(const std::string& name, const std::vector<std::string>& names)
{
    std::vector<std::string> close;
    for (int tier = 0; tier < 2 && close.empty(); tier++) {
        for (const std::string& other : names) {
            if (other.empty())
                continue;
            bool near = tier == 0 ? same_ignoring_case(name.c_str(), other.c_str()) != 0
                                  : one_edit_apart(name.c_str(), other.c_str(), true) != 0;
            if (near && std::find(close.begin(), close.end(), quoted(other, sheet_quoted_chars)) ==
                            close.end())
                close.push_back(quoted(other, sheet_quoted_chars));
        }
    }
    if (close.empty())
        return std::string();
    return "; did you mean " + listed(close, ", ", " or ", " or ", 3) + "?";
}

// For a name that several players share: the sheet cannot say which of them
// it means, and the roster check has said so.
std::string shared_name(const sheet_state& s, const std::string& name, const name_rows& rows)
{
    if (rows.count < 2)
        return std::string();
    return "; " + quoted(name, sheet_quoted_chars) + " is ambiguous, the Name of " +
           count_of(rows.count, "player") +
           " of the roster (see the roster's duplicate-name warning on line " +
           std::to_string(s.facts->notes.player_line[rows.row[1]]) + ")";
}

// A run writes the roster name as it was given, a folder part too: the
// sheet of `teamsheet league/riverside 1` begins league/riverside, and a
// check from within that folder knows it as riverside. The name without its
// folder is the club's either way.
bool names_the_roster(const char* line, const char* rostername)
{
    if (std::strcmp(line, rostername) == 0)
        return true;
    const char* line_name = line + folder_part_length(line);
    const char* roster_name = rostername + folder_part_length(rostername);
    return *line_name != '\0' && std::strcmp(line_name, roster_name) == 0;
}

void check_roster_name(sheet_state& s, const sheet_line& line)
{
    if (names_the_roster(line.text, s.rostername))
        return;
    // Invisible on the console, so the finding names it.
    if (begins_with_byte_order_mark(line.text, line.read.length)) {
        add_sheet_finding(s, finding_kind::byte_order_mark,
                          "line 1 begins with a UTF-8 byte-order mark, which a run never "
                          "writes; save the sheet without it");
        return;
    }
    add_sheet_finding(s, finding_kind::roster_name,
                      "line 1 reads " + sheet_quoted_line(line) + ", not the roster name " +
                          quoted(s.rostername, sheet_quoted_chars));
}

// The letters the league allows under Tactic_7, in alphabetical order.
std::string tactic_choice(int32_t tactic_setting)
{
    const char* letters[max_listed_codes];
    int count = list_tactics(tactic_setting, letters, max_listed_codes);
    std::vector<std::string> sorted(letters, letters + count);
    std::sort(sorted.begin(), sorted.end());
    return listed(sorted, ", ", " or ", " or ", max_listed_codes);
}

void check_tactic(sheet_state& s, const sheet_line& line)
{
    const int32_t tactic_setting = s.settings->tactic_7.value;
    if (is_tactic_under(line.text, tactic_setting))
        return;
    // A letter that the setting alone keeps out.
    if (is_tactic_under(line.text, 1)) {
        add_sheet_finding(s, finding_kind::tactic_e,
                          "tactic " + std::string(line.text) +
                              " is allowed only while Tactic_7 is on: " +
                              origin(setting_id::tactic_seven, s.settings->tactic_7));
        return;
    }
    if (line.read.length == 0) {
        add_sheet_finding(s, finding_kind::unknown_tactic,
                          "no tactic letter: use " + tactic_choice(tactic_setting));
        return;
    }
    add_sheet_finding(s, finding_kind::unknown_tactic,
                      "tactic letter " + sheet_quoted_line(line) + " is unknown: use " +
                          tactic_choice(tactic_setting));
}

void check_empty(sheet_state& s, const sheet_line& line)
{
    if (is_blank(line.text))
        return;
    add_sheet_finding(s, finding_kind::not_empty,
                      sheet_quoted_line(line) + " where the layout has an empty line");
}

// One finding on the later line names every line of the name: either may
// be the one edited. A name that `players` share may stand on as many lines
// as they are.
void named_twice(sheet_state& s, const std::vector<int64_t>& earlier, const std::string& name,
                 const name_rows& players)
{
    std::vector<std::string> lines;
    lines.reserve(earlier.size() + 1);
    for (int64_t line : earlier)
        lines.push_back(std::to_string(line));
    lines.push_back(std::to_string(s.line));
    const std::string on_lines = (lines.size() == 2 ? "twice, on lines " : "on lines ") +
                                 listed(lines, ", ", " and ", " and ", num_team_slots);
    if (players.count < 2) {
        add_sheet_finding(s, finding_kind::named_twice,
                          "player " + quoted(name, sheet_quoted_chars) + " is named " + on_lines);
        return;
    }
    add_sheet_finding(s, finding_kind::named_twice,
                      "player " + quoted(name, sheet_quoted_chars) + " is named " + on_lines +
                          ", more than the roster has players of that Name" +
                          shared_name(s, name, players));
}

// Why player `p` cannot play, or an empty list when he can.
std::vector<std::string> out_because(const player& p, const pick_bars& bars)
{
    std::vector<std::string> why;
    if (bars.injured)
        why.push_back("injured (Inj " + std::to_string(p.Inj) + ")");
    if (bars.suspended)
        why.push_back("suspended (Sus " + std::to_string(p.Sus) + ")");
    return why;
}

// A name several players share stands for the one best placed to play:
// "cannot play" when none of them can, a Fit below Fit_ZELL when those who
// can are all below it.
void check_can_play(sheet_state& s, const std::string& name, const name_rows& rows)
{
    int unfit = 0;
    for (int i = 0; i < rows.count; i++) {
        const int row = rows.row[i];
        const pick_bars bars = bars_of(s.facts->table[row], s.picking);
        if (bars.injured || bars.suspended)
            continue;
        if (!bars.unfit)
            return;
        if (unfit == 0)
            unfit = row;
    }
    if (unfit != 0) {
        add_sheet_finding(s, finding_kind::below_fit,
                          "player " + quoted(name, sheet_quoted_chars) + " has Fit " +
                              std::to_string(s.facts->table[unfit].Fit) + ", below " +
                              origin(setting_id::fit_zell, s.settings->fit_zell) +
                              shared_name(s, name, rows));
        return;
    }
    std::vector<std::string> each;
    each.reserve(static_cast<std::size_t>(rows.count));
    for (int i = 0; i < rows.count; i++) {
        const int row = rows.row[i];
        const player& p = s.facts->table[row];
        std::string why;
        if (rows.count > 1)
            why = "on roster line " + std::to_string(s.facts->notes.player_line[row]) + " ";
        why += listed(out_because(p, bars_of(p, s.picking)), ", ", ", ");
        each.push_back(why);
    }
    add_sheet_finding(s, finding_kind::cannot_play,
                      "player " + quoted(name, sheet_quoted_chars) +
                          " cannot play: " + listed(each, ", ") + shared_name(s, name, rows));
}

void check_player(sheet_state& s, int slot, const std::string& code, const std::string& name)
{
    if (name.empty()) {
        add_sheet_finding(s, finding_kind::empty_slot,
                          "no player in slot " + std::to_string(slot) + "; name one after " +
                              quoted(code, sheet_quoted_chars));
        return;
    }
    const name_rows rows = roster_rows(s, name);
    std::vector<int64_t> earlier;
    // Every slot read so far, which need not be a slot of a lower number
    // when two lines are read in each other's place.
    for (int other = 1; other <= num_team_slots; other++) {
        const std::string& named = s.names[other];
        if (other != slot && !named.empty() && named[0] == name[0] && named == name)
            earlier.push_back(s.name_lines[other]);
    }
    std::sort(earlier.begin(), earlier.end());
    if (!earlier.empty() && earlier.size() >= static_cast<std::size_t>(std::max(rows.count, 1))) {
        named_twice(s, earlier, name, rows);
        return;
    }
    if (rows.count == 0) {
        if (slot <= num_starters)
            s.eleven_unsure = true;
        add_sheet_finding(s, finding_kind::not_in_roster,
                          quoted(name, sheet_quoted_chars) + " is not in the roster " +
                              quoted(std::string(s.rostername) + ".txt", sheet_quoted_chars) +
                              name_suggestion(name, s.roster_names->names));
        return;
    }
    check_can_play(s, name, rows);
}

// "POS NAME", or the code and one blank when the slot has nobody; the code
// alone, as an editor that drops trailing blanks leaves it, reads as nobody.
void check_slot(sheet_state& s, int slot, const sheet_line& line)
{
    named_line read{};
    if (!read_named_line(line.text, line.read.length, &read)) {
        // The formation cannot be followed past a slot without its code.
        if (slot <= num_starters) {
            s.codes_in_order = false;
            s.eleven_unsure = true;
        }
        not_the_form(s, line);
        return;
    }
    std::string code(read.head, read.head_length);
    std::string name(read.name, read.name_length);
    check_slot_code(s, slot, code);
    check_player(s, slot, code, name);
    s.names[slot] = name;
    s.name_lines[slot] = s.line;
}

void check_penalty_taker(sheet_state& s, const sheet_line& line)
{
    named_line read{};
    if (!read_named_line(line.text, line.read.length, &read) ||
        std::string(read.head, read.head_length) != penalty_head) {
        not_the_form(s, line);
        return;
    }
    std::string name(read.name, read.name_length);
    if (name.empty()) {
        add_sheet_finding(s, finding_kind::no_penalty_taker,
                          std::string("no penalty taker; name one of the starting eleven after ") +
                              penalty_head);
        return;
    }
    std::vector<std::string> starters;
    for (int slot = 1; slot <= num_starters; slot++) {
        if (name == s.names[slot])
            return;
        starters.push_back(s.names[slot]);
    }
    // A player of the roster may be the one that a starter's line missing
    // or in error was meant to name.
    const bool in_roster = roster_rows(s, name).count > 0;
    if (s.eleven_unsure && in_roster)
        return;
    add_sheet_finding(s, finding_kind::penalty_taker_off,
                      "penalty taker " + quoted(name, sheet_quoted_chars) +
                          " is not in the starting eleven (lines " +
                          std::to_string(file_line_of(s.align, line_of_slot(1))) + " to " +
                          std::to_string(file_line_of(s.align, line_of_slot(num_starters))) + ")" +
                          (in_roster ? std::string() : name_suggestion(name, starters)));
}

// The check of what the layout holds on the current line.
void check_as_held(sheet_state& s, const sheet_line& line)
{
    const layout_line& holds = sheet_layout[s.layout_line - 1];
    switch (holds.part) {
    case sheet_part::roster_name: check_roster_name(s, line); break;
    case sheet_part::tactic: check_tactic(s, line); break;
    case sheet_part::empty: check_empty(s, line); break;
    case sheet_part::slot: check_slot(s, holds.number, line); break;
    case sheet_part::penalty_taker: check_penalty_taker(s, line); break;
    case sheet_part::order: check_order(s, line); break;
    }
}

// The characters from `begin` to `end` of `line`'s text as a line of their own.
sheet_line part_of(const sheet_line& line, const char* begin, const char* end)
{
    sheet_line part = line;
    const auto length = static_cast<std::size_t>(end - begin);
    std::memmove(part.text, begin, length);
    part.text[length] = '\0';
    part.read.length = length;
    return part;
}

// Whether the line as it is gives an error, the state left as it was.
bool has_error_as_is(const sheet_state& s, const sheet_line& line)
{
    finding_list found;
    sheet_state trial(s);
    trial.findings = &found;
    check_as_held(trial, line);
    return std::any_of(found.begin(), found.end(),
                       [](const finding& f) { return level_of(f) == finding_level::error; });
}

// The findings the line would give, the state left as it was.
std::size_t findings_of(const sheet_state& s, const sheet_line& line)
{
    finding_list found;
    sheet_state trial(s);
    trial.findings = &found;
    check_as_held(trial, line);
    return found.size();
}

// A line that an error leaves wrong only by the blanks at its end, which
// cannot be seen: one finding that says so, and the line read as it is
// without them. False, and nothing checked, for any other line.
bool check_end_blanks(sheet_state& s, const sheet_line& line)
{
    std::size_t length = line.read.length;
    while (length > 0 && line.text[length - 1] == ' ')
        length--;
    if (length == line.read.length || length == 0)
        return false;
    const sheet_line trimmed = part_of(line, line.text, line.text + length);
    if (!has_error_as_is(s, line) || findings_of(s, trimmed) != 0)
        return false;
    // The same check again, on the state itself: the line read as trimmed.
    finding_list* findings = s.findings;
    finding_list none;
    s.findings = &none;
    check_as_held(s, trimmed);
    s.findings = findings;
    add_sheet_finding(s, finding_kind::end_blanks,
                      "remove the " +
                          count_of(static_cast<int64_t>(line.read.length - length), "blank") +
                          " at the end of line " + std::to_string(s.line));
    return true;
}

} // namespace

std::string line_content(const sheet_state& s, int64_t n)
{
    const layout_line& line = sheet_layout[n - 1];
    switch (line.part) {
    case sheet_part::roster_name:
        return "the roster name, " + quoted(s.rostername, sheet_quoted_chars);
    case sheet_part::tactic: return "the tactic letter";
    case sheet_part::empty: return "an empty line";
    case sheet_part::slot: return slot_content(line.number);
    case sheet_part::penalty_taker:
        return std::string("the penalty taker: ") + penalty_head +
               ", one blank and a starter's name";
    case sheet_part::order: break;
    }
    return order_content(line.number);
}

void not_the_form(sheet_state& s, const sheet_line& line)
{
    add_sheet_finding(s, finding_kind::not_the_form,
                      sheet_quoted_line(line) + " is not the form; the line holds " +
                          line_content(s, s.layout_line));
}

// Nothing of the line is known: its slot names nobody and its code may be
// any, and the eleven is not known whole when it is a starter's.
void pass_missing_line(sheet_state& s, int64_t missing)
{
    const layout_line& holds = sheet_layout[missing - 1];
    if (holds.part == sheet_part::slot && holds.number <= num_starters)
        s.eleven_unsure = true;
}

void check_layout_line(sheet_state& s, const sheet_line& line)
{
    const layout_line& holds = sheet_layout[s.layout_line - 1];
    if (line.read.too_long || line.read.has_nul) {
        if (holds.part == sheet_part::slot && holds.number <= num_starters) {
            s.codes_in_order = false;
            s.eleven_unsure = true;
        }
        add_sheet_finding(s, line.read.too_long ? finding_kind::long_line : finding_kind::nul_byte,
                          (line.read.too_long ? "line of more than " +
                                                    std::to_string(sheet_line_chars) + " characters"
                                              : std::string("NUL byte in the line")) +
                              "; the line holds " + line_content(s, s.layout_line));
        return;
    }
    if (!check_end_blanks(s, line))
        check_as_held(s, line);
}

bool check_two_slots(sheet_state& s, const sheet_line& line)
{
    const int64_t missing = s.layout_line - 1;
    if (missing < 1 || s.layout_line > sheet_line_count || line.read.too_long || line.read.has_nul)
        return false;
    const layout_line& first = sheet_layout[missing - 1];
    const layout_line& second = sheet_layout[s.layout_line - 1];
    if (first.part != sheet_part::slot || second.part != sheet_part::slot)
        return false;
    // "DF Hale MF Kerr": the first slot ends at the blank after its name, the
    // second begins after the blanks there.
    const char* end = line.text + line.read.length;
    const char* blank = std::find(static_cast<const char*>(line.text), end, ' ');
    const char* split = blank == end ? end : std::find(blank + 1, end, ' ');
    const char* next = split;
    while (next != end && *next == ' ')
        next++;
    if (next == end)
        return false;
    const sheet_line one = part_of(line, line.text, split);
    const sheet_line two = part_of(line, next, end);
    named_line a{};
    named_line b{};
    if (!read_named_line(one.text, one.read.length, &a) || a.name_length == 0 ||
        !read_named_line(two.text, two.read.length, &b) ||
        is_position_under(std::string(b.head, b.head_length).c_str(), run_extended_positions) == 0)
        return false;
    add_sheet_finding(s, finding_kind::two_slots,
                      "line " + std::to_string(s.line) + " holds two slots, " +
                          sheet_quoted_line(one) + " and " + sheet_quoted_line(two));
    const std::size_t before = s.findings->size();
    const int64_t unshown_errors = s.unshown_errors;
    const int64_t unshown_warnings = s.unshown_warnings;
    s.layout_line = missing;
    check_slot(s, first.number, one);
    s.layout_line = missing + 1;
    check_slot(s, second.number, two);
    s.uncounted_errors += s.unshown_errors - unshown_errors;
    s.uncounted_warnings += s.unshown_warnings - unshown_warnings;
    for (std::size_t i = before; i < s.findings->size(); i++) {
        const finding_level level = level_of((*s.findings)[i]);
        s.uncounted_errors += level == finding_level::error ? 1 : 0;
        s.uncounted_warnings += level == finding_level::warning ? 1 : 0;
    }
    return true;
}
