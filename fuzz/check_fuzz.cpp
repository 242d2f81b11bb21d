// Fuzz target of the checks: the first byte chooses the settings, the rest
// is a roster text, after the first form feed a team sheet text and after
// the second a league.dat text. The roster check runs, then the sheet check
// against its facts, then league.dat's check on the loader's notes; every
// finding must lie within its file's lines and be one line of text, and the
// facts must hold the roster as read afterwards.
#include "fuzz_targets.h"

#include <cstdlib>
#include <string>

#include "check/check.h"
#include "league/league.h"

namespace {

constexpr char target[] = "check";
constexpr char club[] = "fuzzclub";
constexpr char roster_name[] = "fuzzclub.txt";
constexpr char sheet_name[] = "fuzzclubsht.txt";

// A first byte of '0' gives the settings of a run with nothing set.
run_settings take_settings(uint8_t choice)
{
    static const int32_t fit_values[] = {60, 95, 0, -1, INT32_MAX, INT32_MIN, 100, 59};
    static const int32_t bench_values[] = {0, 11, 7, 5};
    static const setting_source sources[] = {setting_source::built_in, setting_source::environment,
                                             setting_source::league_file, setting_source::built_in};
    setting_source source = sources[(choice >> 6) & 3];
    run_settings settings{};
    settings.fit_zell = {fit_values[choice & 7], source};
    settings.tactic_7 = {(choice >> 3) & 1, source};
    settings.bench_size = {bench_values[(choice >> 4) & 3], source};
    return settings;
}

// Lines of a text as a line reader counts them: a last line without a
// line feed counts too.
int64_t lines_in(const uint8_t* data, std::size_t size)
{
    int64_t lines = 0;
    for (std::size_t i = 0; i < size; i++)
        lines += data[i] == '\n' ? 1 : 0;
    if (size > 0 && data[size - 1] != '\n')
        lines++;
    return lines;
}

// Shows the finding that broke a property, then says which property.
bool broken_by(const char* file_name, const finding& f, const char* what)
{
    print_finding(stderr, "check: ", file_name, f);
    return broken(target, what);
}

// Every finding lies on a line of its file, 1 to `last_line`, or is about
// the whole file (line 0); the findings on lines come in file order.
bool check_findings(const char* file_name, const finding_list& findings, int64_t last_line)
{
    int64_t previous_line = 0;
    for (const finding& f : findings) {
        if (f.line < 0 || f.line > last_line)
            return broken_by(file_name, f, "a finding's line lies outside its file");
        if (f.line > 0 && f.line < previous_line)
            return broken_by(file_name, f, "a finding comes before one of an earlier line");
        if (f.line > 0)
            previous_line = f.line;
        if (f.text.empty())
            return broken_by(file_name, f, "a finding has no text");
        if (f.text.find_first_of("\n\r") != std::string::npos)
            return broken_by(file_name, f, "a finding's text is more than one line");
    }
    return true;
}

// The trials of the selection must leave the facts' table as the reader
// gave it.
bool table_as_read(const roster_facts& facts, const uint8_t* text, std::size_t size)
{
    std::FILE* roster = open_bytes(text, size);
    if (roster == nullptr)
        return false;
    static player table[last_player_index + 1];
    std::memset(table, 0, sizeof table);
    read_roster(roster, table, max_run_players);
    std::fclose(roster);
    return std::memcmp(table, facts.table, sizeof table) == 0;
}

} // namespace

bool check_check_input(const uint8_t* data, std::size_t size)
{
    reset_program_tables();
    if (size == 0)
        return true;
    const run_settings settings = take_settings(data[0]);
    const uint8_t* text = data + 1;
    std::size_t text_size = size - 1;
    const auto* split = static_cast<const uint8_t*>(std::memchr(text, '\f', text_size));
    std::size_t roster_size = split ? static_cast<std::size_t>(split - text) : text_size;
    const uint8_t* sheet_text = split ? split + 1 : text + text_size;
    std::size_t sheet_size = text_size - roster_size - (split ? 1 : 0);

    std::FILE* roster = open_bytes(text, roster_size);
    if (roster == nullptr)
        return broken(target, "could not open the roster as a stream");
    static roster_facts facts;
    finding_list roster_findings;
    int read = check_roster(roster, settings, team_choice{}, fix_command("roster.txt", "roster"),
                            &facts, &roster_findings);
    std::fclose(roster);
    if (!read)
        return broken(target, "check_roster could not read a memory stream");
    if (facts.num_players < 0 || facts.num_players > max_run_players)
        return broken(target, "the facts hold a count outside 0 to 50");
    if (!table_as_read(facts, text, roster_size))
        return broken(target, "the facts do not hold the roster as read");
    if (!check_findings(roster_name, roster_findings, lines_in(text, roster_size)))
        return false;

    const auto* league_split = static_cast<const uint8_t*>(
        std::memchr(sheet_text, '\f', sheet_size));
    const uint8_t* league_text = league_split ? league_split + 1 : sheet_text + sheet_size;
    std::size_t league_size = league_split
                                  ? sheet_size - static_cast<std::size_t>(league_text - sheet_text)
                                  : 0;
    if (league_split)
        sheet_size = static_cast<std::size_t>(league_split - sheet_text);

    std::FILE* sheet = open_bytes(sheet_text, sheet_size);
    if (sheet == nullptr)
        return broken(target, "could not open the sheet as a stream");
    finding_list sheet_findings;
    read = check_sheet(sheet, club, facts, settings, &sheet_findings);
    std::fclose(sheet);
    if (!read)
        return broken(target, "check_sheet could not read a memory stream");
    if (!check_findings(sheet_name, sheet_findings, lines_in(sheet_text, sheet_size)))
        return false;
    if (league_split == nullptr)
        return true;

    // The entries go into the environment, which each league.dat starts
    // emptied of, so that nothing piles up from one input to the next.
    clearenv();
    std::FILE* league = open_bytes(league_text, league_size);
    if (league == nullptr)
        return broken(target, "could not open league.dat as a stream");
    league_notes notes;
    load_league_entries(league, &notes);
    std::fclose(league);
    notes.state = league_file_state::loaded;
    finding_list league_findings;
    check_league_file(notes, &league_findings);
    return check_findings("league.dat", league_findings, lines_in(league_text, league_size));
}

#ifndef TEAMSHEET_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (!check_check_input(data, size))
        std::abort();
    return 0;
}
#endif
