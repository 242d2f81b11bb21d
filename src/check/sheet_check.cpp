// The sheet check: reads a team sheet line by line, a bounded part of each,
// and reports where it departs from the 24-line layout a run writes, from the
// roster's facts and from the league vocabulary under the run's settings.
#include "check/check.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/base.h"
#include "league/league.h"
#include "selection/selection.h"

namespace {

constexpr int64_t layout_lines = 24;
// The roster name, the longest line a run writes, has at most 197 characters.
constexpr std::size_t max_kept = 255;
constexpr std::size_t max_shown = 40; // characters of a line or value quoted in a finding
constexpr int max_line_findings = 2;
constexpr int max_late_lines = 10; // lines after the orders reported one by one
constexpr int starters = 11;
constexpr int slots = 16;

struct sheet_line {
    char text[max_kept + 2]; // one place more for a final CR that is then dropped
    std::size_t length;
    bool too_long; // the rest past max_kept characters was dropped
    bool has_nul;
};

enum class read_result { line, end, failed };

const char* const bench_codes[] = {"GK", "DF", "DF", "MF", "FW"}; // slots 12 to 16
const char* const codes[] = {"GK", "DF", "MF", "FW"};

constexpr char order_forms[] = "SUB N 13 DF, SUB N 15 MF or SUB 11 16 FW";

// What the check has learnt so far of one sheet.
struct sheet_state {
    const char* rostername;
    const roster_facts* facts;
    const check_settings* settings;
    finding_list* findings;
    int64_t line;
    int line_findings;                   // on the current line, at most max_line_findings
    bool fits[num_formations];           // formations the starters' codes so far belong to
    bool codes_in_order;                 // no starter's code has failed yet
    char names[slots + 1][max_kept + 2]; // of slots 1 to 16, for a second naming and the PK
    int64_t name_lines[slots + 1];
};

// Reads one line up to its line feed, however long: the first max_kept
// characters are kept, the rest is read and dropped. A final CR goes with
// the line feed, so a sheet with CR LF reads like one with LF alone.
read_result read_sheet_line(std::FILE* in, sheet_line* line)
{
    line->length = 0;
    line->too_long = false;
    line->has_nul = false;
    int c = std::getc(in);
    if (c == EOF)
        return std::ferror(in) ? read_result::failed : read_result::end;
    for (; c != EOF && c != '\n'; c = std::getc(in)) {
        if (c == '\0')
            line->has_nul = true;
        if (line->length > max_kept) {
            line->too_long = true;
            continue;
        }
        line->text[line->length++] = static_cast<char>(c);
    }
    if (c == EOF && std::ferror(in))
        return read_result::failed;
    if (!line->too_long && line->length > 0 && line->text[line->length - 1] == '\r')
        line->length--;
    if (line->length > max_kept) {
        line->too_long = true;
        line->length = max_kept;
    }
    line->text[line->length] = '\0';
    return read_result::line;
}

// The text in quotes, control bytes as \xNN, cut to max_shown characters, so
// that a hostile line cannot play tricks on the console that shows it.
std::string shown(const char* text, std::size_t length)
{
    std::string out = "'";
    for (std::size_t i = 0; i < length && i < max_shown; i++) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte != 0x7f) {
            out += static_cast<char>(byte);
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
        out += escape;
    }
    out += length > max_shown ? "...'" : "'";
    return out;
}

std::string shown(const std::string& text)
{
    return shown(text.data(), text.size());
}

void add(sheet_state& s, finding_kind kind, const std::string& text)
{
    if (s.line_findings >= max_line_findings)
        return;
    s.line_findings++;
    s.findings->push_back(finding{kind, s.line, text});
}

// What line `n` of the layout holds, for the findings that say so.
std::string line_content(const sheet_state& s, int64_t n)
{
    if (n == 1)
        return "the roster name, " + shown(s.rostername, std::strlen(s.rostername));
    if (n == 2)
        return "the tactic letter";
    if (n == 3 || n == 15 || n == 21)
        return "an empty line";
    if (n == 4)
        return "slot 1: GK, one blank and the goalkeeper's name";
    if (n <= 14)
        return "slot " + std::to_string(n - 3) + ": a position code, one blank and a player's name";
    if (n <= 20)
        return "slot " + std::to_string(n - 4) + ": " + bench_codes[n - 16] +
               ", one blank and a player's name";
    if (n == 22)
        return "the penalty taker: PK:, one blank and a starter's name";
    if (n == 23)
        return "the first substitution order: SUB OUT IN POS IF MIN = MM";
    return "the second substitution order: SUB OUT IN POS IF MIN = MM";
}

void not_the_form(sheet_state& s, const sheet_line& line)
{
    add(s, finding_kind::not_the_form,
        shown(line.text, line.length) + " is not the form; the line holds " +
            line_content(s, s.line));
}

// A token of the line from `start` up to the next blank; `start` moves past it.
std::string next_token(const sheet_line& line, std::size_t* start)
{
    const char* begin = line.text + *start;
    const char* blank = std::strchr(begin, ' ');
    std::size_t length = blank ? static_cast<std::size_t>(blank - begin) : std::strlen(begin);
    *start += length;
    return std::string(begin, length);
}

bool has_white_space(const std::string& text)
{
    return text.find_first_of(" \t\r\v\f") != std::string::npos;
}

// A whole number in decimal, with an optional minus sign; saturated far
// beyond every slot and minute, so that no value overflows.
bool parse_number(const std::string& text, int32_t* value)
{
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    int64_t n = 0;
    for (; i < text.size(); i++) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        if (n < 1000000000)
            n = n * 10 + (text[i] - '0');
    }
    *value = static_cast<int32_t>(text[0] == '-' ? -n : n);
    return true;
}

// The roster's row of that name, or 0 when there is none.
int roster_row(const sheet_state& s, const char* name)
{
    std::size_t length = std::strlen(name);
    for (int i = 1; i <= s.facts->num_players; i++) {
        const char* row_name = s.facts->table[i].Name;
        if (field_length(row_name, sizeof s.facts->table[i].Name) == length &&
            std::memcmp(row_name, name, length) == 0)
            return i;
    }
    return 0;
}

void check_roster_name(sheet_state& s, const sheet_line& line)
{
    if (std::strcmp(line.text, s.rostername) == 0)
        return;
    // Invisible on the console, so the finding names it.
    if (std::strncmp(line.text, "\xEF\xBB\xBF", 3) == 0) {
        add(s, finding_kind::byte_order_mark,
            "line 1 begins with a UTF-8 byte-order mark, which a run never writes; save "
            "the sheet without it");
        return;
    }
    add(s, finding_kind::roster_name,
        "line 1 reads " + shown(line.text, line.length) + ", not the roster name " +
            shown(s.rostername, std::strlen(s.rostername)));
}

void check_tactic(sheet_state& s, const sheet_line& line)
{
    if (is_tactic(line.text))
        return;
    // The one letter that the setting alone keeps out.
    if (std::strcmp(line.text, "E") == 0) {
        add(s, finding_kind::tactic_e,
            "tactic E is allowed only while Tactic_7 is on: " +
                origin("Tactic_7", s.settings->tactic_7));
        return;
    }
    const char* letters = tactic_7 != 0 ? "A, C, D, E, L, N, P or T" : "A, C, D, L, N, P or T";
    if (line.length == 0) {
        add(s, finding_kind::unknown_tactic, std::string("no tactic letter: use ") + letters);
        return;
    }
    add(s, finding_kind::unknown_tactic,
        "tactic letter " + shown(line.text, line.length) + " is unknown: use " + letters);
}

void check_empty(sheet_state& s, const sheet_line& line)
{
    if (is_blank(line.text))
        return;
    add(s, finding_kind::not_empty,
        shown(line.text, line.length) + " where the layout has an empty line");
}

// The code that formation `f` plans for starter slot `slot`.
const char* planned_code(int f, int slot)
{
    int df = formations[f].df;
    int mf = formations[f].mf;
    if (slot == 1)
        return "GK";
    if (slot <= df + 1)
        return "DF";
    if (slot <= df + mf + 1)
        return "MF";
    return "FW";
}

// The codes that the formations still open allow in starter slot `slot`,
// such as "DF or MF".
std::string codes_for_slot(const sheet_state& s, int slot)
{
    const char* allowed[4];
    int count = 0;
    for (const char* code : codes) {
        for (int f = 0; f < num_formations; f++) {
            if (s.fits[f] && std::strcmp(planned_code(f, slot), code) == 0) {
                allowed[count++] = code;
                break;
            }
        }
    }
    std::string text;
    for (int i = 0; i < count; i++) {
        if (i > 0)
            text += i == count - 1 ? " or " : ", ";
        text += allowed[i];
    }
    return text;
}

// The eleven lists the goalkeeper, then the defenders, midfielders and
// forwards of one formation: each code must keep one formation open. After
// the first code that fails, the later ones are not held to a formation.
void check_starter_code(sheet_state& s, int slot, const std::string& code)
{
    if (!s.codes_in_order)
        return;
    if (!is_position(code.c_str())) {
        s.codes_in_order = false;
        add(s, finding_kind::unknown_position,
            "position code " + shown(code) + " is unknown: slot " + std::to_string(slot) +
                " takes " + codes_for_slot(s, slot));
        return;
    }
    bool fits_one = false;
    bool fits_now[num_formations];
    for (int f = 0; f < num_formations; f++) {
        fits_now[f] = s.fits[f] && code == planned_code(f, slot);
        fits_one = fits_one || fits_now[f];
    }
    if (!fits_one) {
        s.codes_in_order = false;
        add(s, finding_kind::no_formation,
            code + " in slot " + std::to_string(slot) + " fits no formation: slot " +
                std::to_string(slot) + " takes " + codes_for_slot(s, slot));
        return;
    }
    std::memcpy(s.fits, fits_now, sizeof s.fits);
}

void check_bench_code(sheet_state& s, int slot, const std::string& code)
{
    const char* planned = bench_codes[slot - 12];
    if (!is_position(code.c_str())) {
        add(s, finding_kind::unknown_position,
            "position code " + shown(code) + " is unknown: slot " + std::to_string(slot) +
                " takes " + planned);
        return;
    }
    if (code != planned)
        add(s, finding_kind::bench_position,
            code + " in slot " + std::to_string(slot) + ": the bench's slot " +
                std::to_string(slot) + " takes " + planned);
}

void check_player(sheet_state& s, int slot, const std::string& code, const std::string& name)
{
    if (name.empty()) {
        add(s, finding_kind::empty_slot,
            "no player in slot " + std::to_string(slot) + "; name one after " + code);
        return;
    }
    for (int other = 1; other < slot; other++) {
        if (name != s.names[other])
            continue;
        // Either line may be the one edited, so both say it; the earlier
        // one's finding goes after the others of its line.
        const int64_t first = s.name_lines[other];
        auto after_first = std::find_if(s.findings->begin(), s.findings->end(),
                                        [first](const finding& f) { return f.line > first; });
        s.findings->insert(
            after_first,
            finding{finding_kind::named_twice, first,
                    "player " + shown(name) + " is named again on line " + std::to_string(s.line)});
        add(s, finding_kind::named_twice,
            "player " + shown(name) + " is named twice: first on line " + std::to_string(first));
        return;
    }
    int row = roster_row(s, name.c_str());
    if (row == 0) {
        add(s, finding_kind::not_in_roster,
            shown(name) + " is not in the roster " + shown(std::string(s.rostername) + ".txt"));
        return;
    }
    const player& p = s.facts->table[row];
    std::string injured = "injured (Inj " + std::to_string(p.Inj) + ")";
    std::string suspended = "suspended (Sus " + std::to_string(p.Sus) + ")";
    if (p.Inj != 0 || p.Sus != 0) {
        std::string why = injured + ", " + suspended;
        if (p.Sus == 0)
            why = injured;
        if (p.Inj == 0)
            why = suspended;
        add(s, finding_kind::cannot_play, "player " + shown(name) + " cannot play: " + why);
        return;
    }
    if (s.facts->fitness_mode && p.Fit < s.settings->fit_zell.value)
        add(s, finding_kind::below_fit,
            "player " + shown(name) + " has Fit " + std::to_string(p.Fit) + ", below " +
                origin("Fit_ZELL", s.settings->fit_zell));
}

// "POS NAME", or the code and one blank when the slot has nobody; the code
// alone, as an editor that drops trailing blanks leaves it, reads as nobody.
void check_slot(sheet_state& s, int slot, const sheet_line& line)
{
    std::size_t at = 0;
    std::string code = next_token(line, &at);
    std::string name = at < line.length ? std::string(line.text + at + 1) : "";
    if (code.empty() || has_white_space(code) || has_white_space(name)) {
        // The formation cannot be followed past a slot without its code.
        if (slot <= starters)
            s.codes_in_order = false;
        not_the_form(s, line);
        return;
    }
    if (slot <= starters)
        check_starter_code(s, slot, code);
    else
        check_bench_code(s, slot, code);
    check_player(s, slot, code, name);
    copy_text(s.names[slot], sizeof s.names[slot], name.c_str());
    s.name_lines[slot] = s.line;
}

void check_penalty_taker(sheet_state& s, const sheet_line& line)
{
    constexpr char head[] = "PK:";
    constexpr std::size_t head_length = sizeof head - 1;
    if (std::strncmp(line.text, head, head_length) != 0 ||
        (line.length > head_length && line.text[head_length] != ' ')) {
        not_the_form(s, line);
        return;
    }
    std::string name = line.length > head_length ? std::string(line.text + head_length + 1) : "";
    if (has_white_space(name)) {
        not_the_form(s, line);
        return;
    }
    if (name.empty()) {
        add(s, finding_kind::no_penalty_taker,
            "no penalty taker; name one of the starting eleven after PK:");
        return;
    }
    for (int slot = 1; slot <= starters; slot++) {
        if (name == s.names[slot])
            return;
    }
    add(s, finding_kind::penalty_taker_off,
        "penalty taker " + shown(name) + " is not in the starting eleven (lines 4 to 14)");
}

struct order {
    int32_t out;
    int32_t in;
    std::string pos;
    std::string minute;
};

// SUB OUT IN POS IF MIN = MM, one blank between the words and nothing else.
bool parse_order(const sheet_line& line, order* o)
{
    std::string words[8];
    std::size_t at = 0;
    for (int i = 0; i < 8; i++) {
        if (i > 0) {
            if (at >= line.length)
                return false;
            at++; // the blank
        }
        words[i] = next_token(line, &at);
        if (words[i].empty() || has_white_space(words[i]))
            return false;
    }
    if (at != line.length)
        return false;
    if (words[0] != "SUB" || words[4] != "IF" || words[5] != "MIN" || words[6] != "=")
        return false;
    if (!parse_number(words[1], &o->out) || !parse_number(words[2], &o->in))
        return false;
    o->pos = words[3];
    o->minute = words[7];
    return true;
}

// A slot number that the league takes at all; gives false after saying why.
bool check_player_number(sheet_state& s, const char* which, int32_t n)
{
    if (is_player_num(n))
        return true;
    std::string text = std::string(which) + " " + std::to_string(n) +
                       " is no player number: numbers run from 1 to " +
                       std::to_string(max_player_num);
    if (n > max_player_num)
        text += " with " + origin("Bench_Size", s.settings->bench_size);
    add(s, finding_kind::not_player_number, text);
    return false;
}

bool is_minute(const std::string& text)
{
    int32_t n = 0;
    return !text.empty() && text[0] != '-' && parse_number(text, &n) && n >= 1 && n <= 90;
}

// Gives the number of errors found in the order's values; the line shows
// at most two of them.
int check_order_values(sheet_state& s, const order& o)
{
    int errors = 0;
    if (!check_player_number(s, "OUT", o.out)) {
        errors++;
    } else if (o.out > starters) {
        errors++;
        add(s, finding_kind::out_not_starter,
            "OUT " + std::to_string(o.out) +
                " is not a starter: the player who goes off is in slot 1 to 11");
    }
    if (!check_player_number(s, "IN", o.in)) {
        errors++;
    } else if (o.in <= starters || o.in > slots) {
        errors++;
        add(s, finding_kind::in_not_bench,
            "IN " + std::to_string(o.in) +
                " is not on the bench: the player who comes on is in slot 12 to 16");
    }
    if (!is_position(o.pos.c_str())) {
        errors++;
        add(s, finding_kind::unknown_position,
            "position code " + shown(o.pos) + " is unknown: use GK, DF, MF or FW");
    }
    if (!is_minute(o.minute)) {
        errors++;
        add(s, finding_kind::bad_minute,
            "minute " + shown(o.minute) + " is not a whole number from 1 to 90");
    }
    return errors;
}

// The three orders a run writes: the last defender for slot 13, the last
// midfielder for slot 15, or slot 11 for slot 16.
bool is_run_order(const order& o)
{
    return (o.in == 13 && o.pos == "DF") || (o.in == 15 && o.pos == "MF") ||
           (o.out == 11 && o.in == 16 && o.pos == "FW");
}

std::string order_head(const order& o)
{
    return "SUB " + std::to_string(o.out) + " " + std::to_string(o.in) + " " + o.pos;
}

void check_order(sheet_state& s, const sheet_line& line)
{
    order o;
    if (!parse_order(line, &o)) {
        not_the_form(s, line);
        return;
    }
    if (check_order_values(s, o) == 0 && !is_run_order(o))
        add(s, finding_kind::unknown_order,
            order_head(o) + " is none of the orders this line takes: " + order_forms);
}

constexpr char league_decides[] = "; the league's rules decide whether it counts";

// After the orders: blank lines pass, an order of the run's forms is held to
// the rules of lines 23 and 24, anything else is for the league to judge.
void check_late_line(sheet_state& s, const sheet_line& line)
{
    if (line.too_long || line.has_nul) {
        add(s, finding_kind::late_line,
            std::string("a line ") +
                (line.too_long ? "of more than 255 characters" : "with a NUL byte") +
                " after the orders is no order the run writes" + league_decides);
        return;
    }
    if (is_blank(line.text))
        return;
    order o;
    if (!parse_order(line, &o)) {
        add(s, finding_kind::late_line,
            shown(line.text, line.length) + " after the orders is no order the run writes" +
                league_decides);
        return;
    }
    if (check_order_values(s, o) == 0 && !is_run_order(o))
        add(s, finding_kind::late_line,
            order_head(o) + " is no order the run writes (" + order_forms + ")" + league_decides);
}

void check_layout_line(sheet_state& s, const sheet_line& line)
{
    const int64_t n = s.line;
    if (line.too_long || line.has_nul) {
        if (n >= 4 && n <= 14)
            s.codes_in_order = false;
        add(s, line.too_long ? finding_kind::long_line : finding_kind::nul_byte,
            std::string(line.too_long ? "line of more than 255 characters"
                                      : "NUL byte in the line") +
                "; the line holds " + line_content(s, n));
        return;
    }
    if (n == 1)
        check_roster_name(s, line);
    else if (n == 2)
        check_tactic(s, line);
    else if (n == 3 || n == 15 || n == 21)
        check_empty(s, line);
    else if (n <= 14)
        check_slot(s, static_cast<int>(n - 3), line);
    else if (n <= 20)
        check_slot(s, static_cast<int>(n - 4), line);
    else if (n == 22)
        check_penalty_taker(s, line);
    else
        check_order(s, line);
}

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

} // namespace

int check_sheet(std::FILE* sheet, const char* rostername, const roster_facts& facts,
                const check_settings& settings, finding_list* findings)
{
    tactic_7 = settings.tactic_7.value;
    extended_positions = 0;
    max_player_num = 11 + settings.bench_size.value;

    sheet_state s;
    sheet_line line;
    s.rostername = rostername;
    s.facts = &facts;
    s.settings = &settings;
    s.findings = findings;
    s.line = 0;
    s.codes_in_order = true;
    for (bool& fits : s.fits)
        fits = true;
    for (int slot = 0; slot <= slots; slot++) {
        s.names[slot][0] = '\0';
        s.name_lines[slot] = 0;
    }

    // A sheet saved as "Unicode" text fails on every line; one finding says why.
    std::string wide;
    if (!read_wide_encoding(sheet, &wide))
        return 0;
    if (!wide.empty()) {
        findings->push_back({finding_kind::sheet_encoding, 0,
                             "the file " + wide +
                                 ", which a run never writes; save the sheet as plain text "
                                 "(ASCII or UTF-8)"});
        return 1;
    }

    late_tally tally{};
    for (;;) {
        read_result got = read_sheet_line(sheet, &line);
        if (got == read_result::failed)
            return 0;
        if (got == read_result::end)
            break;
        s.line++;
        s.line_findings = 0;
        if (s.line <= layout_lines)
            check_layout_line(s, line);
        else
            check_late(s, line, &tally);
    }

    // On the last line there is, where an editor shows the end; an empty
    // sheet has none and the finding is about the whole file.
    if (s.line < layout_lines) {
        int64_t missing = s.line + 1;
        std::string start = s.line == 0 ? std::string("the sheet is empty")
                                        : "the sheet ends after line " + std::to_string(s.line);
        s.line_findings = 0;
        add(s, finding_kind::missing_line,
            start + "; line " + std::to_string(missing) + " is missing, " +
                line_content(s, missing));
    }
    if (tally.unreported > 0) {
        s.line = tally.first_unreported;
        s.line_findings = 0;
        add(s,
            tally.unreported_error ? finding_kind::more_late_errors
                                   : finding_kind::more_late_warnings,
            "and " + std::to_string(tally.unreported) +
                " more lines after the orders with findings, from this line on");
    }
    return 1;
}
