// The sheet check: reads a team sheet line by line, a bounded part of each,
// hands each of the 24 lines to the check of what the layout holds there,
// and caps what the lines after the orders may report.
#include "check/check.h"

#include <string>

#include "league/league.h"
#include "selection/selection.h"
#include "sheet/sheet.h"

namespace {

constexpr int max_line_findings = 2;
constexpr int max_late_lines = 10; // lines after the orders reported one by one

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

void start_state(sheet_state& s, const char* rostername, const roster_facts& facts,
                 const check_settings& settings, finding_list* findings)
{
    s.rostername = rostername;
    s.facts = &facts;
    s.settings = &settings;
    s.picking = pick_settings{facts.fitness_mode, settings.fit_zell.value};
    s.highest_player = highest_player_number(settings.bench_size.value);
    s.findings = findings;
    s.line = 0;
    s.line_findings = 0;
    s.codes_in_order = true;
    for (bool& fits : s.fits)
        fits = true;
    for (int slot = 0; slot <= num_team_slots; slot++) {
        s.names[slot].clear();
        s.name_lines[slot] = 0;
    }
}

} // namespace

void add_sheet_finding(sheet_state& s, finding_kind kind, const std::string& text)
{
    if (s.line_findings >= max_line_findings)
        return;
    s.line_findings++;
    s.findings->push_back(finding{kind, s.line, text});
}

// Control bytes as \xNN and the length bounded, so that a hostile line
// cannot play tricks on the console that shows it.
std::string sheet_quoted(const char* text, std::size_t length)
{
    return quoted_text(text, static_cast<int64_t>(length), sheet_quoted_chars);
}

std::string sheet_quoted(const std::string& text)
{
    return sheet_quoted(text.data(), text.size());
}

int check_sheet(std::FILE* sheet, const char* rostername, const roster_facts& facts,
                const check_settings& settings, finding_list* findings)
{
    sheet_state s;
    start_state(s, rostername, facts, settings, findings);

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

    sheet_line line;
    late_tally tally{};
    for (;;) {
        int got = read_bounded_line(sheet, line.text, sizeof line.text, &line.read);
        if (got < 0)
            return 0;
        if (got == 0)
            break;
        s.line++;
        s.line_findings = 0;
        if (s.line <= sheet_line_count)
            check_layout_line(s, line);
        else
            check_late(s, line, &tally);
    }

    // On the last line there is, where an editor shows the end; an empty
    // sheet has none and the finding is about the whole file.
    if (s.line < sheet_line_count) {
        int64_t missing = s.line + 1;
        std::string start = s.line == 0 ? std::string("the sheet is empty")
                                        : "the sheet ends after line " + std::to_string(s.line);
        s.line_findings = 0;
        add_sheet_finding(s, finding_kind::missing_line,
                          start + "; line " + std::to_string(missing) + " is missing, " +
                              line_content(s, missing));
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
