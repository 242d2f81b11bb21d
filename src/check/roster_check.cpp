// The roster check: reads the roster through the run's own reader, with its
// notes, into the facts the sheet check needs, and judges what the run makes
// of the players: names given twice, players the selection never takes,
// rows that disagree on Fit, slots left empty.
#include "check/check.h"

#include <algorithm>
#include <cstring>

#include "selection/selection.h"

namespace {

constexpr int most_notes = 20; // notes of players left out before one that counts the rest

// Names a player for a message; a row with an empty Name is pointed at by its line instead, so the
// finding must sit on that row's line.
std::string who(const player& p)
{
    return p.Name[0] != '\0' ? player_named(p.Name) : std::string("the player on this line");
}

// Joins the two inputs of the selection rules: the fitness mode, which comes from the roster, and
// the Fit_ZELL bar, which comes from the settings. facts.fitness_mode must be set before this is
// called.
pick_settings picking(const roster_facts& facts, const run_settings& settings)
{
    return {facts.fitness_mode, settings.fit_zell.value};
}

// Looks only at rows before index and stops at the first match, so calling it for each row reports
// a pair once. With one Name on rows 2, 5 and 9, rows 5 and 9 each get a finding, and both point
// to row 2.
void check_same_name(const player* table, const roster_notes& notes, int index, finding_list& found)
{
    // Rows without a Name are not duplicates of each other; without this test every second
    // nameless row would be reported.
    if (table[index].Name[0] == '\0')
        return;
    const char* name = table[index].Name;
    for (int i = 1; i < index; i++) {
        // Most names differ in their first letter already.
        if (table[i].Name[0] != name[0] || std::strcmp(table[i].Name, name) != 0)
            continue;
        add_finding(
            &found, finding_kind::duplicate_name, notes.player_line[index],
            player_named(table[index].Name) + " has the same Name as the player on line " +
                number(notes.player_line[i]) +
                "; a team sheet names players by their Name, so the league cannot tell the two "
                "apart: give each a name of his own");
        return;
    }
}

// Why player `p` is never picked, or empty when he can be.
std::string left_out_because(const player& p, const pick_settings& rules)
{
    // The bars are asked first, and the Fit that leaves no value matters only when none of them
    // applies. Several bars can hold at once, and then all of them are given as reasons.
    const pick_bars bars = bars_of(p, rules);
    if (!bars.injured && !bars.suspended && !bars.unfit) {
        return out_through_fit(p, rules.fitness_mode) != 0
                   ? "a Fit of " + number(p.Fit) + " leaves no value to pick by"
                   : std::string();
    }
    std::vector<std::string> reasons;
    if (bars.injured)
        reasons.push_back("injured (Inj " + number(p.Inj) + ")");
    if (bars.suspended)
        reasons.push_back("suspended (Sus " + number(p.Sus) + ")");
    if (bars.unfit)
        reasons.push_back("Fit " + number(p.Fit) + " is below Fit_ZELL " + number(rules.fit_min));
    return listed(reasons, ", ");
}

// Gives each left-out player a finding until most_notes is reached, then only counts. With 25
// players left out there are 20 single findings and one more, on the line of the 21st, that speaks
// of 5 more players.
void note_left_out(const roster_facts& facts, const run_settings& settings, finding_list& found)
{
    const pick_settings rules = picking(facts, settings);
    int said = 0;
    int64_t more = 0;
    int64_t first_unsaid = 0;
    for (int i = 1; i <= facts.num_players; i++) {
        // An empty reason means the player can be picked, so left_out_because must never return an
        // empty text for one who is barred.
        std::string because = left_out_because(facts.table[i], rules);
        if (because.empty())
            continue;
        const int64_t line = facts.notes.player_line[i];
        if (said < most_notes) {
            said++;
            add_finding(&found, finding_kind::left_out, line,
                        who(facts.table[i]) + " is left out of selection: " + because);
            continue;
        }
        // The old value of more is tested, so the line is kept for the first uncounted player
        // only, while the count goes up for each.
        if (more++ == 0)
            first_unsaid = line;
    }
    if (more > 0) {
        add_finding(&found, finding_kind::left_out, first_unsaid,
                    "from this line on, " + number(more) +
                        (more == 1 ? " more player is" : " more players are") +
                        " left out of selection");
    }
}

// The `rows` player rows from file line `first` on, which a run does not read.
void check_rows_past_limit(int64_t first, int64_t rows, finding_list& found)
{
    // Without such rows first names no row, so it must not be used.
    if (rows == 0)
        return;
    // The finding sits on the first unread row, so the text counts that row apart: for 4 rows it
    // says "this row and the 3 player rows after it".
    std::string after = rows == 1 ? std::string("this row is not read; move it to another "
                                                "roster, or remove it")
                                  : "this row and the " + number(rows - 1) +
                                        " player rows after it are not read; move them to "
                                        "another roster, or remove them";
    add_finding(&found, finding_kind::past_50_players, first, run_player_limit() + ": " + after);
}

std::string lines_listed(const std::vector<int64_t>& lines)
{
    std::vector<std::string> items;
    items.reserve(lines.size());
    for (int64_t line : lines)
        items.push_back(number(line));
    return (lines.size() == 1 ? "line " : "lines ") + listed(items, ", ");
}

// Only the first player's Fit decides whether Fit counts for everybody.
void check_fit_agreement(const roster_facts& facts, finding_list& found)
{
    const player* table = facts.table;
    const bool counts = facts.fitness_mode != 0;
    std::vector<int64_t> others;
    // Starts at row 2 because row 1 is the one the others are measured against.
    for (int i = 2; i <= facts.num_players; i++) {
        // A Fit of 0 or more is a Fit that is given. A row is collected when it differs from the
        // mode: with Fit counting, a row of -1 is; with Fit not counting, a row of 70 is.
        if ((table[i].Fit >= 0) != counts)
            others.push_back(facts.notes.player_line[i]);
    }
    // Past this point there are at least two players, so row 1 of the table and its line number,
    // both used below, are real.
    if (others.empty())
        return;
    std::string how_many = number(static_cast<int64_t>(others.size()));
    bool one = others.size() == 1;
    std::string text =
        counts ? "the first player's Fit " + number(table[1].Fit) +
                     " makes Fit count for every player, but " + how_many +
                     (one ? " player has" : " players have") + " no Fit of 0 or more (" +
                     lines_listed(others) + ") and can never be picked; give every player a Fit"
               : "the first player has no Fit of 0 or more, so Fit counts for nobody, though " +
                     how_many + (one ? " other player has" : " other players have") + " one (" +
                     lines_listed(others) + "); only the first player's Fit decides";
    // One finding on the first player's line stands for all the rows that disagree, since his Fit
    // is what decides.
    add_finding(&found, finding_kind::fit_disagrees, facts.notes.player_line[1], text);
}

void check_players(const roster_facts& facts, finding_list& found)
{
    if (facts.num_players > 0)
        return;
    const std::string words = number(min_row_tokens) + " or more words";
    add_finding(
        &found, finding_kind::no_player_rows, 0,
        facts.notes.has_first_line
            ? "no line is read as a player; a player row has " + words +
                  " and comes after the line of column names and the separator line"
            : "the file is empty; a roster needs a line of column names, a separator line and a "
              "line of " +
                  words + " for each player");
}

// Looks for the column by its known index, not by its text, among the first header_count entries
// of header_column; entries beyond that count are not looked at.
bool has_column(const roster_notes& notes, const char* name)
{
    const int column = find_known_column(name);
    return std::find(notes.header_column, notes.header_column + notes.header_count, column) !=
           notes.header_column + notes.header_count;
}

// Without names or skills every slot is empty, and the errors of the header
// have said why.
bool can_fill_slots(const roster_facts& facts)
{
    const roster_notes& notes = facts.notes;
    // Name is required, but any one of the four skill columns is enough.
    return facts.num_players > 0 && has_column(notes, "Name") &&
           (has_column(notes, "St") || has_column(notes, "Tk") || has_column(notes, "Ps") ||
            has_column(notes, "Sh"));
}

// Facts as of a roster not yet read. The table goes a record at a time: as
// one move of the whole it would be a temporary of 8 kB copied in.
void clear_facts(roster_facts* facts)
{
    facts->num_players = 0;
    // Clears the entire table, row 0 and the rows past the player count included, so nothing of an
    // earlier roster stays behind.
    for (player& p : facts->table)
        p = player{};
    facts->fitness_mode = 0;
    facts->notes = roster_notes{};
}

// Sorts the findings of one check among themselves and appends them, so those already in the
// caller's list keep their place in front. The texts are moved out, so found must not be read
// afterwards.
void hand_over(finding_list& found, finding_list* findings)
{
    put_in_file_order(&found);
    findings->reserve(findings->size() + found.size());
    for (finding& f : found)
        findings->push_back(std::move(f));
}

} // namespace

namespace {

// The findings of a roster read, `wide` what its first bytes say it is.
int word_read_roster(int num_players, const std::string& wide, const player* table,
                     const std::string& repair, const roster_notes* notes, finding_list* findings)
{
    // An empty text means no wide encoding was seen. Otherwise this one finding replaces all the
    // reader's notes, and the player count is still returned, so callers must look at the finding
    // to know that the rows mean nothing.
    if (!wide.empty()) {
        // Every other finding would be noise from the reader misreading it.
        // Nothing of such a file is carried as written, so the roster tool
        // says so too.
        add_finding(findings, finding_kind::wide_encoding, 0,
                    "the file " + wide +
                        ", which the roster reader cannot read; save the roster as plain "
                        "text (ASCII or UTF-8), or repair it with " +
                        repair);
        return num_players;
    }
    word_reader_notes(*notes, table, num_players, repair, findings);
    return num_players;
}

} // namespace

// Returns the number of players read, or -1 when reading the file fails, in which case no finding
// is added. The encoding is looked at before the rows are read, but its finding is worded only
// after both reads have succeeded.
int read_roster_findings(std::FILE* roster, player* table, int max_players,
                         const std::string& repair, roster_notes* notes, finding_list* findings)
{
    std::string wide;
    if (!read_wide_encoding(roster, &wide))
        return -1;
    int num_players = read_roster(roster, table, max_players, notes);
    // Must be asked before the rewind, because rewind clears the stream's error indicator and a
    // failed read would then pass as a short file.
    bool failed = std::ferror(roster) != 0;
    std::rewind(roster);
    if (failed)
        return -1;
    return word_read_roster(num_players, wide, table, repair, notes, findings);
}

// Does the work of read_roster_findings for a roster whose lines come through the lenient reader.
// That reader supplies both the repaired lines and the first bytes that tell the encoding. The
// file is not rewound at the end.
int read_repaired_roster_findings(lenient_reader* repaired, std::FILE* roster, player* table,
                                  int max_players, const std::string& repair, roster_notes* notes,
                                  finding_list* findings)
{
    line_source source;
    start_made_line_source(&source, lenient_text, repaired, roster);
    int num_players = read_made_roster(&source, table, max_players, notes);
    if (std::ferror(roster) != 0)
        return -1;
    const unsigned char* first = nullptr;
    // Asked after the lines have been read through the same reader, so the encoding is judged
    // without going back to the start of the file.
    const std::size_t n = lenient_first_bytes(repaired, &first);
    return word_read_roster(num_players, wide_encoding_text(first, n), table, repair, notes,
                            findings);
}

// Returns 0 only when the roster cannot be read, and then leaves the caller's findings as they
// were; findings, even errors, still give 1. The facts are cleared first in either case.
int check_roster(std::FILE* roster, const run_settings& settings, const team_choice& choice,
                 const std::string& repair, roster_facts* facts, finding_list* findings)
{
    clear_facts(facts);
    // The reader's findings are held apart until the read is known to have succeeded.
    finding_list from_reader;
    facts->num_players = read_roster_findings(roster, facts->table, max_run_players, repair,
                                              &facts->notes, &from_reader);
    if (facts->num_players < 0)
        return 0;
    // Has to come before the checks below: the players left out and the agreement on Fit are both
    // judged by this mode.
    facts->fitness_mode = fitness_mode_of(facts->table);
    // A wide encoding is always the first and only finding of its read, so looking at the front is
    // enough. The other checks are skipped, since they would judge misread rows.
    if (!from_reader.empty() && from_reader.front().kind == finding_kind::wide_encoding) {
        findings->push_back(std::move(from_reader.front()));
        return 1;
    }

    finding_list found = std::move(from_reader);
    for (int i = 1; i <= facts->num_players; i++)
        check_same_name(facts->table, facts->notes, i, found);
    note_left_out(*facts, settings, found);
    check_rows_past_limit(facts->notes.first_row_past_limit, facts->notes.rows_past_limit, found);
    check_fit_agreement(*facts, found);
    check_players(*facts, found);
    // Empty slots are checked only when the header and rows could fill any; otherwise each slot
    // would repeat what is already reported.
    if (can_fill_slots(*facts)) {
        finding_list slots;
        check_empty_slots(*facts, settings, choice, &slots);
        for (finding& f : slots)
            found.push_back(std::move(f));
    }
    // The checks above add their findings one check after another, so the file order is made here,
    // once, over all of them.
    hand_over(found, findings);
    return 1;
}

// Applies just the checks for repeated names and for rows past the limit, to a table that may hold
// more players than a run takes. player_line must therefore reach as far as num_players.
void check_kept_rows(const player* table, int num_players, const roster_notes& notes,
                     finding_list* findings)
{
    finding_list found;
    for (int i = 1; i <= num_players; i++)
        check_same_name(table, notes, i, found);
    // The rows a run would not read are those in the table past its limit plus those the reader
    // already counted as past its own. With a limit of 50, 53 rows in the table and 2 counted,
    // that is 3 + 2 = 5, starting at the line of row 51.
    if (num_players > max_run_players)
        check_rows_past_limit(notes.player_line[max_run_players + 1],
                              num_players - max_run_players + notes.rows_past_limit, found);
    hand_over(found, findings);
}
