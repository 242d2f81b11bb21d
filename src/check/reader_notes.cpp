// The findings of what the roster reader noted as it read: header words it
// does not take as columns, rows it does not read as players, values it does
// not store as written. Every finding that drops data is one of these.
#include "check/check.h"

#include <algorithm>
#include <cstring>

#include "selection/selection.h"

namespace {

constexpr int most_short_rows = 3; // findings of short rows before one that counts the rest

// A word as the reader kept it, of `length` bytes as written, in quotes;
// "..." marks one that was longer than the slot kept.
std::string quoted_word(const char* word, int64_t length)
{
    // At most max_row_word bytes are read from the slot, whatever length the note gives. The full
    // length goes along separately, so that quoted can tell the word was longer.
    return quoted(
        std::string_view(word, static_cast<std::size_t>(std::min<int64_t>(length, max_row_word))),
        max_row_word, length);
}

// The prefix that names the row's player, when he has a name.
std::string who_prefix(const player& p)
{
    // A player without a name gets no prefix, and the finding's line alone tells which row it is.
    return p.Name[0] != '\0' ? player_named(p.Name) + ": " : std::string();
}

int name_column()
{
    // Gives the index that header_column and a note's column are compared with; looking it up
    // keeps it right if the known columns change their order.
    return find_known_column("Name");
}

// Line 1.

void word_header_note(const roster_note& note, finding_list* findings)
{
    const std::string word = quoted_word(note.text, note.text_length);
    switch (note.kind) {
    case roster_note_kind::long_header_word:
        add_finding(findings, finding_kind::long_column_name, 1,
                    "header word " + word + " has " + number(note.text_length) +
                        " characters; a column name has at most " + number(max_column_name) +
                        ", so this column is not read");
        return;
    case roster_note_kind::unknown_column:
        // Has to come before the general wording, as the reader notes this word as an unknown
        // column like any other. When word_header groups it with other words in the wrong letter
        // case, it does not get here.
        if (std::strcmp(note.text, "Ibn") == 0) {
            add_finding(
                findings, finding_kind::ibn_label, 1,
                "column 'Ibn' is how the tidied layout labels IBn, but the reader knows only "
                "'IBn', so the IBn values are lost; rename the column 'IBn'");
            return;
        }
        add_finding(findings, finding_kind::unknown_column, 1,
                    "column " + word + " is not a known column, so its values are not read" +
                        column_suggestion(note.text));
        return;
    case roster_note_kind::column_twice:
        // Words are counted along the header: in "St Tk St" the column is words 1 and 3, and the
        // values of word 3 are kept.
        add_finding(findings, finding_kind::column_twice, 1,
                    "column " + quoted(known_column_name(note.column)) +
                        " is named twice, as words " + number(note.earlier_word) + " and " +
                        number(note.word) + "; the reader keeps the values of word " +
                        number(note.word) + " and drops those of word " +
                        number(note.earlier_word));
        return;
    case roster_note_kind::long_header:
        // The ending "st" is fixed text, so it has to be changed along with max_line_tokens if the
        // new limit is not read that way.
        add_finding(findings, finding_kind::long_header, 1,
                    "the header has " + number(note.count) + " words; the reader takes the first " +
                        number(max_line_tokens) + " as column names, so the columns after the " +
                        number(max_line_tokens) + "st are not read");
        return;
    // A separated_line note does not get here, because word_header words it and stops before any
    // other.
    default: return;
    }
}

bool names_column(const roster_notes& notes, int column)
{
    for (int i = 0; i < notes.header_count; i++) {
        // Compares indexes and not words, so a header word counts as the column only if the reader
        // itself took it as that column.
        if (notes.header_column[i] == column)
            return true;
    }
    return false;
}

// What the header as a whole means for the run, after its words.
void judge_header(const roster_notes& notes, finding_list* findings)
{
    // A file without a first line has no header to judge.
    if (!notes.has_first_line)
        return;
    // No value of any row is read: the tidier writes rows of nothing.
    if (notes.header_count == 0) {
        add_finding(
            findings, finding_kind::blank_header, 1,
            "the first line is blank, so no column is read; the first line must hold the column "
            "names, such as Name, St, Tk, Ps and Sh");
        // A header of no words would also fail the two tests below, and one blank line would be
        // reported three times.
        return;
    }
    // This finding and the one about skills are independent, and a header may get both.
    if (!names_column(notes, name_column())) {
        add_finding(
            findings, finding_kind::no_name_column, 1,
            "no column is named 'Name' (letter case counts), so the team sheet would name nobody "
            "and its " +
                number(num_team_slots) + " slots would stay empty");
    }
    bool has_skill = false;
    // One of the four is enough; from the first one found, the rest are no longer looked up.
    for (const char* skill : {"St", "Tk", "Ps", "Sh"})
        has_skill = has_skill || names_column(notes, find_known_column(skill));
    if (!has_skill) {
        add_finding(
            findings, finding_kind::no_skill_column, 1,
            "none of the columns 'St', 'Tk', 'Ps' and 'Sh' is in the header (letter case counts), "
            "so nobody can be picked and the " +
                number(num_team_slots) + " slots stay empty");
    }
}

// Lines 2 on.

void word_separated(const roster_note& note, const std::string& repair, finding_list* findings)
{
    // The note's text begins with the mark itself, not with the line's first word. Any mark but a
    // comma is called a semicolon.
    const char* name = note.text[0] == ',' ? "comma" : "semicolon";
    add_finding(
        findings, finding_kind::separated_line, note.line,
        "the line looks " + std::string(name) +
            "-separated; the reader splits words at blanks and tabs only, so save the roster with "
            "blanks or tabs between the values, or repair it with " +
            repair);
}

void word_separator_row(const roster_note& note, finding_list* findings)
{
    // A note.word of 0 means the note brings no name, so the text speaks of "that player".
    std::string lost = note.word > 0 ? player_named(note.text) : std::string("that player");
    // A count equal to max_line_tokens is shown with "or more", as it may stand for a longer line;
    // below that it is the number of words.
    add_finding(
        findings, finding_kind::separator_player, note.line,
        "line 2 is read as the separator line, but it has " + number(note.count) +
            (note.count == max_line_tokens ? " or more" : "") + " words like a player row, so " +
            lost +
            " is not read; put a line of dashes between the column names and the first player");
}

void word_short_row(const roster_note& note, finding_list* findings)
{
    // The count is worded by hand because one word is common here, as when a line holds nothing
    // but a title.
    add_finding(findings, finding_kind::short_row, note.line,
                "the line beginning " + quoted_word(note.text, note.text_length) + " has " +
                    number(note.count) + (note.count == 1 ? " word" : " words") +
                    ", so it is not read as a player; a player row needs " +
                    number(min_row_tokens) + " or more");
}

void word_row_length(const roster_note& note, int header_count, finding_list* findings)
{
    // long_row is about the reader's own limit on words, whatever the header holds, so
    // header_count plays no part in it.
    if (note.kind == roster_note_kind::long_row) {
        add_finding(findings, finding_kind::extra_words, note.line,
                    "the row has " + number(note.count) + " words; the reader takes the first " +
                        number(max_line_tokens) + " and ignores the rest");
        return;
    }
    // With 20 columns, a row whose name is written as "Van Dijk" has 21 words: Dijk lands in the
    // column after Name, each later value moves on by one, and the last falls off. That is why the
    // advice is about blanks inside a value.
    add_finding(
        findings, finding_kind::extra_words, note.line,
        "the row has " + number(note.count) + " words but the header names " +
            count_of(header_count, "column") + ", so the reader ignores the words after column " +
            number(header_count) +
            "; a value with a blank in it, such as a two-word Name, moves the values after it one "
            "column on: write a blank inside a value as _, such as Van_Dijk");
}

// The notes of one row's missing columns, together.
void word_missing_values(const std::vector<const roster_note*>& notes, int header_count,
                         int64_t empty_cells, const std::string& repair, finding_list* findings)
{
    // The list must not be empty, as its first note gives the line and the number of words for all
    // of them; word_player_row sees to that.
    std::vector<std::string> missing;
    missing.reserve(notes.size());
    for (const roster_note* note : notes)
        missing.emplace_back(known_column_name(note->column));
    std::string why;
    // Explains why the missing columns may not be the ones left empty. With the columns Name, St
    // and Tk and a row of Ann, an empty cell and 7, the words are Ann and 7, so 7 is read as St
    // and Tk is the one reported missing.
    if (empty_cells > 0) {
        why = "; the row has " + count_of(empty_cells, "empty cell") +
              " between tabs, which the reader passes over, so the values after " +
              (empty_cells == 1 ? "it" : "them") +
              " stand in the columns before their own: fill in every cell, or repair the roster "
              "with " +
              repair;
    }
    add_finding(findings, finding_kind::missing_values, notes.front()->line,
                "the row has " + number(notes.front()->count) + " words for the header's " +
                    number(header_count) + " columns, so " + listed(missing, ", ") +
                    (missing.size() == 1 ? " gets" : " get") + " no value" + why);
}

// Values of one row that the reader does not store as written, by kind.
struct row_values {
    // Holds texts cut to their column's limit as well as overlong words that were cut before being
    // read as a number.
    std::vector<std::string> cut;
    std::vector<std::string> not_whole;
    std::vector<std::string> beyond;
    // Has no value of its own at the start, so a row_values must be made with {} for it to begin
    // as false.
    bool name_cut;
};

void look_at_value(row_values& values, const roster_note& note)
{
    const std::string label = known_column_name(note.column) + std::string(" ") +
                              quoted_word(note.text, note.text_length);
    switch (note.kind) {
    case roster_note_kind::cut_text: {
        // The limit depends on the column. The item shows the word as written first and then what
        // is left of it, so the user sees which end was lost.
        const int64_t limit = kept_text_bytes(note.column);
        std::string kept(note.text, static_cast<std::size_t>(limit));
        values.cut.push_back(label + " is cut to " + number(limit) + " characters, " +
                             quoted(kept.c_str()));
        // Stays true once set, so a cut in another column of the same row does not undo it.
        values.name_cut = values.name_cut || note.column == name_column();
        return;
    }
    case roster_note_kind::cut_word:
        // The number comes from the shortened word, so it can differ from the one written; the
        // item gives both.
        values.cut.push_back(label + " is cut to " + number(max_row_word) +
                             " characters and read as " + number(note.value));
        return;
    case roster_note_kind::not_whole:
        values.not_whole.push_back(label + " is not a whole number and is read as " +
                                   number(note.value));
        return;
    case roster_note_kind::beyond_range:
        values.beyond.push_back(label + " is beyond the 32-bit range and is held at " +
                                number(note.value));
        return;
    default: return;
    }
}

void add_values(finding_list* findings, finding_kind kind, int64_t line, const std::string& prefix,
                const std::vector<std::string>& items)
{
    // Semicolons part the items because an item may hold a comma of its own. A kind with no items
    // gives no finding, so callers need not test for it.
    if (!items.empty())
        add_finding(findings, kind, line, prefix + listed(items, "; ", "; ", "; and "));
}

// However many values of a row are at fault, it gets at most three findings from here, one for
// each kind.
void word_values(const row_values& values, int64_t line, const player& p, finding_list* findings)
{
    // The cut name would only repeat itself in front.
    add_values(findings, finding_kind::cut_value, line,
               values.name_cut ? std::string() : who_prefix(p), values.cut);
    add_values(findings, finding_kind::not_whole_number, line, who_prefix(p), values.not_whole);
    add_values(findings, finding_kind::beyond_range, line, who_prefix(p), values.beyond);
}

bool is_value_note(roster_note_kind kind)
{
    // Has to name the same kinds as the cases in look_at_value: one added here alone would be
    // dropped there without a word.
    return kind == roster_note_kind::cut_text || kind == roster_note_kind::cut_word ||
           kind == roster_note_kind::not_whole || kind == roster_note_kind::beyond_range;
}

// The notes of one player row, in the order the reader made them.
void word_player_row(const roster_notes& notes, const player* table,
                     const std::vector<roster_note>& list, std::size_t* at,
                     std::vector<const roster_note*>* long_rows, const std::string& repair,
                     finding_list* findings)
{
    // The line and the player are taken from the first note and hold for all notes of the row. The
    // caller has made sure that the index lies from 1 to the number of players.
    const int64_t line = list[*at].line;
    const int index = list[*at].player;
    std::vector<const roster_note*> missing;
    int64_t empty_cells = 0;
    row_values values{};
    // The first note matches its own line, so *at moves on by at least one and the caller's loop
    // comes to an end. A nul_byte note is stepped over here and worded in the last loop of
    // word_reader_notes.
    for (; *at < list.size() && list[*at].line == line; ++*at) {
        const roster_note& note = list[*at];
        if (note.kind == roster_note_kind::separated_line)
            word_separated(note, repair, findings);
        else if (note.kind == roster_note_kind::long_row ||
                 note.kind == roster_note_kind::extra_words) {
            // The first few in their rows' places; word_long_rows sums the rest.
            if (long_rows->size() < most_short_rows)
                word_row_length(note, notes.header_count, findings);
            // Pushed after the size test, so rows are worded here while 0, 1 or 2 are gathered,
            // and the fourth is the first to be left for the summary. The pointer is to the note
            // in the list, not to a copy.
            long_rows->push_back(&note);
        } else if (note.kind == roster_note_kind::missing_value)
            missing.push_back(&note);
        else if (note.kind == roster_note_kind::empty_cells)
            empty_cells = note.count;
        else if (is_value_note(note.kind))
            look_at_value(values, note);
    }
    // Waits for the end of the loop, since the note of empty cells, which may explain the gaps,
    // can come after those of the missing values.
    if (!missing.empty())
        word_missing_values(missing, notes.header_count, empty_cells, repair, findings);
    word_values(values, line, table[index], findings);
}

// A mark that joins the values of a line, by its name.
const char* mark_name(char mark)
{
    return mark == ',' ? "commas" : "semicolons";
}

// Header words that name known columns but for their letter case: one
// cause, so one finding when there are several.
bool in_other_case(const roster_note& note)
{
    if (note.kind != roster_note_kind::unknown_column)
        return false;
    // Has room for every known column, in case a word is close to all of them.
    int columns[num_known_columns];
    int count = close_known_columns(note.text, columns);
    // The array starts without values, so the count must be tested before its first element is
    // read. A word close to two columns is not grouped, as there is no single name to tell the
    // user to write.
    return count == 1 && same_ignoring_case(note.text, known_column_name(columns[0])) != 0;
}

void word_other_case(const std::vector<const roster_note*>& notes, finding_list* findings)
{
    std::vector<std::string> items;
    items.reserve(notes.size());
    for (const roster_note* note : notes) {
        int columns[num_known_columns];
        // The count is not looked at again: these notes have passed in_other_case, so there is
        // exactly one close column.
        close_known_columns(note->text, columns);
        items.push_back(quoted(note->text) + " as " + quoted(known_column_name(columns[0])));
    }
    // The wording is in the plural throughout, which holds because word_header calls this for two
    // words or more.
    add_finding(
        findings, finding_kind::unknown_column, 1,
        number(static_cast<int64_t>(notes.size())) +
            " header words are known columns in another letter case, which the reader does not "
            "match, so their values are not read: write " +
            listed(items, ", ", " and ", " and ", max_line_tokens));
}

// Line 1: a header joined by a mark is said once, as the cause of all the
// rest; header words of another letter case are said together.
void word_header(const std::vector<roster_note>& list, std::size_t end, const std::string& repair,
                 finding_list* findings)
{
    // A pass of its own, because the note of the mark may lie behind others that would already
    // have been worded.
    for (std::size_t i = 0; i < end; i++) {
        if (list[i].kind == roster_note_kind::separated_line) {
            word_separated(list[i], repair, findings);
            return;
        }
    }
    std::vector<const roster_note*> other_case;
    for (std::size_t i = 0; i < end; i++) {
        if (in_other_case(list[i]))
            other_case.push_back(&list[i]);
    }
    // A single such word is not grouped and goes to word_header_note, which adds a suggestion for
    // it.
    bool grouped = other_case.size() >= 2;
    for (std::size_t i = 0; i < end; i++) {
        const roster_note& note = list[i];
        if (grouped && in_other_case(note)) {
            // The group is worded where its first word stands and the others are passed over.
            // Comparing addresses works because both sides refer to elements of the same list; a
            // copy of the note would never match.
            if (&note == other_case.front())
                word_other_case(other_case, findings);
            continue;
        }
        word_header_note(note, findings);
    }
}

// The rows that a mark joins into one word are one cause: one finding.
void word_joined_rows(const roster_notes& notes, finding_list* findings)
{
    // Comes from the reader's own count, so it does not depend on how many notes the list holds.
    const int64_t n = notes.joined_rows;
    if (n == 0)
        return;
    // Stands when no note names a mark. Otherwise the first one found speaks for all the joined
    // rows, even if a later line uses the other.
    const char* mark = ",";
    for (const roster_note& note : notes.list) {
        if (note.kind == roster_note_kind::separated_line) {
            mark = note.text;
            break;
        }
    }
    const std::string joined = std::string(" joined by ") + mark_name(mark[0]);
    add_finding(findings, finding_kind::short_row, notes.first_joined_row,
                n == 1 ? "the values on this line are" + joined + ", so it is not read as a player"
                       : "the values on this line and on " + number(n - 1) +
                             (n == 2 ? " more line" : " more lines") + " up to line " +
                             number(notes.last_joined_row) + " are" + joined +
                             ", so none of them is read as a player");
}

// "lines 22 to 28 and 30 to 43": the lines of the notes from `from` on,
// lines in a row as one run; `more` of them in all, past the ones noted.
std::string lines_from(const std::vector<const roster_note*>& noted, std::size_t from, int64_t more)
{
    std::vector<std::string> runs;
    for (std::size_t i = from; i < noted.size(); i++) {
        std::size_t last = i;
        while (last + 1 < noted.size() && noted[last + 1]->line == noted[last]->line + 1)
            last++;
        runs.push_back(last == i ? number(noted[i]->line)
                                 : number(noted[i]->line) + " to " + number(noted[last]->line));
        // Moves to the end of the run, so that the loop's own step goes to the first line after
        // it.
        i = last;
    }
    // `from` must not exceed the number of notes, or the unsigned difference wraps. With `more` at
    // 6 and four lines noted from `from` on, the text ends in "and 2 more after those".
    const int64_t unnoted = more - static_cast<int64_t>(noted.size() - from);
    std::string where = (more == 1 ? "line " : "lines ") + listed(runs, ", ", " and ", " and ", 4);
    if (unnoted > 0)
        where += " and " + number(unnoted) + " more after those";
    return where;
}

// Rows of more words than the header has columns, one cause when there are
// many (a header line lost, say): past the first few, which word_player_row
// words in their places, one finding for the rest.
void word_long_rows(const std::vector<const roster_note*>& noted, int header_count,
                    finding_list* findings)
{
    // The limit named for short rows serves here too. Each overlong player row is in the list, so
    // its size is the full count: ten rows leave seven for this finding.
    const auto more = static_cast<int64_t>(noted.size()) - most_short_rows;
    if (more <= 0)
        return;
    // Index most_short_rows is the first row not worded in its place, and `more` above 0 means
    // that it exists.
    add_finding(findings, finding_kind::extra_words, noted[most_short_rows]->line,
                number(more) + (more == 1 ? " more row has" : " more rows have") +
                    " more words than the header's " + count_of(header_count, "column") +
                    ", whose last words the reader ignores as well: " +
                    lines_from(noted, most_short_rows, more));
}

// The first few short rows one by one, then one finding that counts the
// rest and names where they are.
void word_short_rows(const std::vector<const roster_note*>& noted, int64_t total,
                     finding_list* findings)
{
    // Bounded by both numbers, since there may be fewer short rows than the limit.
    for (std::size_t i = 0; i < noted.size() && i < most_short_rows; i++)
        word_short_row(*noted[i], findings);
    // Taken from the reader's total and not from the list, which may hold fewer notes than there
    // were short rows. With a total of 50 and 23 noted, 47 are left, of which lines_from can place
    // 20.
    const int64_t more = total - most_short_rows;
    if (more <= 0)
        return;
    std::string where = lines_from(noted, most_short_rows, more);
    // Takes its line from the fourth note, so whenever the total is above most_short_rows the list
    // must hold more than that many notes too.
    add_finding(findings, finding_kind::short_row, noted[most_short_rows]->line,
                number(more) + (more == 1 ? " more line" : " more lines") + " of 1 to " +
                    number(min_row_tokens - 1) + " words " + (more == 1 ? "is" : "are") +
                    " not read as " + (more == 1 ? "a player" : "players") + " either: " + where);
}

} // namespace

void word_reader_notes(const roster_notes& notes, const player* table, int num_players,
                       const std::string& repair, finding_list* findings)
{
    const std::vector<roster_note>& list = notes.list;
    // Marks where this call's findings begin, so that the ordering at the end leaves those the
    // caller already had in their places.
    const std::size_t first = findings->size();
    std::size_t at = 0;
    std::size_t header_end = 0;
    while (header_end < list.size() && list[header_end].line == 1)
        header_end++;
    word_header(list, header_end, repair, findings);
    at = header_end;
    judge_header(notes, findings);

    std::vector<const roster_note*> short_rows;
    std::vector<const roster_note*> long_rows;
    while (at < list.size()) {
        const roster_note& note = list[at];
        // The player's number is checked on both sides because it becomes an index into the table.
        // Notes of lines that gave no player fail the test and go to the switch below.
        if (note.player > 0 && note.player <= num_players &&
            note.kind != roster_note_kind::nul_byte) {
            // Moves `at` itself, past all notes of the row, so the loop must not step it again.
            word_player_row(notes, table, list, &at, &long_rows, repair, findings);
            continue;
        }
        // Stepping here does not disturb `note`, which still refers to the element it was taken
        // from.
        at++;
        switch (note.kind) {
        case roster_note_kind::separated_line: word_separated(note, repair, findings); break;
        case roster_note_kind::separator_row: word_separator_row(note, findings); break;
        // Set aside, as the wording depends on how many short rows there are in all.
        case roster_note_kind::short_row: short_rows.push_back(&note); break;
        default: break;
        }
    }
    word_joined_rows(notes, findings);
    // Gets the reader's total beside the gathered notes, because the two can differ.
    word_short_rows(short_rows, notes.short_rows, findings);
    word_long_rows(long_rows, notes.header_count, findings);
    for (const roster_note& note : list) {
        // NUL bytes outside a player row are left out, as there is no player whose values they
        // would cut short.
        if (note.kind != roster_note_kind::nul_byte || note.player == 0)
            continue;
        const bool one = note.count == 1;
        add_finding(
            findings, finding_kind::nul_in_row, note.line,
            "the row holds " + count_of(note.count, "NUL byte") +
                (one ? ", which ends the value it stands in, so the rest of that value is not "
                       "read; remove it"
                     : ", which end the values they stand in, so the rest of those values is "
                       "not read; remove them") +
                ", or repair the roster with " + repair);
    }
    // The counts stand on their own lines, among the others.
    put_in_file_order(findings, first);
}
