// The roster check: reads the roster through the run's reader for the facts,
// then goes over its lines again with the reader's own line reader and says
// what the run makes of each. The selection it runs uses the players table,
// which it leaves holding the roster as read.
#include "check/check.h"

#include <algorithm>
#include <cstring>

#include "base/base.h"
#include "league/league.h"

namespace {

// The line reader's slot for a word: the roster reader keeps 29 characters
// of a row word. Header words are read as wide, so that a long one can be
// shown; only those of 9 characters or fewer can name a column.
constexpr int word_width = 30;
constexpr int64_t longest_word = word_width - 1;
constexpr int64_t longest_column_name = 9;
constexpr int64_t separator_line = 2;

constexpr int most_listed = 4;      // values named in one finding before "and N more"
constexpr int most_short_rows = 20; // findings of short rows before one that counts the rest
constexpr int most_notes = 20;      // notes of players left out before one that counts the rest

using line_words = char[max_line_tokens][word_width];

// Columns by the reader's own index, so that the check knows them exactly
// as the reader does.
const int name_column = find_known_column("Name");
const int nat_column = find_known_column("Nat");
const int skill_columns[] = {find_known_column("St"), find_known_column("Tk"),
                             find_known_column("Ps"), find_known_column("Sh")};

// Characters a text column keeps: Name 24, Nat 4; 0 for a number column.
int64_t text_limit(int column)
{
    if (column == name_column)
        return static_cast<int64_t>(sizeof(player::Name)) - 1;
    if (column == nat_column)
        return static_cast<int64_t>(sizeof(player::Nat)) - 1;
    return 0;
}

// How values and lists are written in a finding.

// A byte of the file as the report shows it: control bytes as \xNN, so
// that a finding stays one line of plain text.
void append_shown(std::string& out, unsigned char c)
{
    if (c >= 0x20 && c != 0x7f) {
        out.push_back(static_cast<char>(c));
        return;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
    out += escaped;
}

// A word as the line reader kept it, in quotes; "..." marks one that was
// longer than its slot.
std::string quoted_word(const char* slot, int64_t full_length)
{
    std::string out = "'";
    int64_t kept = std::min(full_length, longest_word);
    for (int64_t i = 0; i < kept; i++)
        append_shown(out, static_cast<unsigned char>(slot[i]));
    if (full_length > longest_word)
        out += "...";
    out += "'";
    return out;
}

std::string quoted(const char* text)
{
    return quoted_word(text, static_cast<int64_t>(std::strlen(text)));
}

std::string number(int64_t n)
{
    return std::to_string(n);
}

// "A", "A and B", "A, B and C" with `separator` ", "; past `most` items,
// "and N more" after `more`. `last` joins the last two ("and", "or").
std::string listed(const std::vector<std::string>& items, const char* separator,
                   const char* last = " and ", const char* more = " and ", int most = most_listed)
{
    std::string out;
    std::size_t shown = std::min(items.size(), static_cast<std::size_t>(most));
    for (std::size_t i = 0; i < shown; i++) {
        if (i > 0)
            out += i + 1 == shown && shown == items.size() ? last : separator;
        out += items[i];
    }
    if (shown < items.size())
        out += more + number(static_cast<int64_t>(items.size() - shown)) + " more";
    return out;
}

std::string player_named(const char* name)
{
    return "player " + quoted(name);
}

// The prefix that names the line's player, when he has a name.
std::string who_prefix(const player& p)
{
    return p.Name[0] != '\0' ? player_named(p.Name) + ": " : std::string();
}

std::string who(const player& p)
{
    return p.Name[0] != '\0' ? player_named(p.Name) : std::string("the player on this line");
}

// Known column names close to an unknown one, as the roster module finds them.
std::string suggestion(const char* word)
{
    int columns[num_known_columns];
    int count = close_known_columns(word, columns);
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; i++)
        names.push_back(quoted(known_column_name(columns[i])));
    if (names.empty())
        return std::string();
    return "; did you mean " + listed(names, ", ", " or ", " or ", num_known_columns) + "?";
}

// What the reader's conversion makes of a number column's word.

enum class number_shape { whole, not_whole, beyond_range };

// How the reader's conversion sees a kept word: a whole number (a sign and
// digits alone), one beyond the 32-bit range, or text it reads only in part.
number_shape shape_of(const char* slot, int64_t kept)
{
    int64_t i = 0;
    bool negative = false;
    if (i < kept && (slot[i] == '+' || slot[i] == '-'))
        negative = slot[i++] == '-';
    if (i == kept)
        return number_shape::not_whole;
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t value = 0;
    bool beyond = false;
    for (; i < kept; i++) {
        if (slot[i] < '0' || slot[i] > '9')
            return number_shape::not_whole;
        value = value * 10 + (slot[i] - '0');
        if (value > limit) {
            beyond = true;
            value = limit;
        }
    }
    return beyond ? number_shape::beyond_range : number_shape::whole;
}

// Files in a wide encoding, which the reader cannot read.

// Whether every group of `width` bytes of the sample has its one non-zero
// byte at `place` and zeros elsewhere: ASCII text in a wide encoding.
bool wide_pattern(const unsigned char* bytes, std::size_t size, std::size_t width,
                  std::size_t place)
{
    std::size_t groups = size / width;
    if (groups < 2)
        return false;
    for (std::size_t g = 0; g < groups; g++) {
        for (std::size_t k = 0; k < width; k++) {
            bool zero = bytes[g * width + k] == 0;
            if (zero == (k == place))
                return false;
        }
    }
    return true;
}

// What the first bytes say of a UTF-16 or UTF-32 file, or empty when they
// say nothing of one.
std::string wide_encoding(const unsigned char* bytes, std::size_t size)
{
    const unsigned char* b = bytes;
    const std::size_t n = size;
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0)
        return "is UTF-32 text (little-endian, with a byte-order mark)";
    if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
        return "is UTF-32 text (big-endian, with a byte-order mark)";
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return "is UTF-16 text (little-endian, with a byte-order mark)";
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return "is UTF-16 text (big-endian, with a byte-order mark)";
    if (wide_pattern(b, n, 4, 0))
        return "looks like UTF-32 text (little-endian, without a byte-order mark)";
    if (wide_pattern(b, n, 4, 3))
        return "looks like UTF-32 text (big-endian, without a byte-order mark)";
    if (wide_pattern(b, n, 2, 0))
        return "looks like UTF-16 text (little-endian, without a byte-order mark)";
    if (wide_pattern(b, n, 2, 1))
        return "looks like UTF-16 text (big-endian, without a byte-order mark)";
    return std::string();
}

} // namespace

int read_wide_encoding(std::FILE* stream, std::string* what)
{
    std::rewind(stream);
    unsigned char first_bytes[32];
    std::size_t n = std::fread(first_bytes, 1, sizeof first_bytes, stream);
    if (std::ferror(stream))
        return 0;
    std::rewind(stream);
    *what = wide_encoding(first_bytes, n);
    return 1;
}

namespace {

// The pass over the lines.

// A finding on its way into the report: `order` sorts it into file order,
// with the whole-file conclusions after every line.
struct pending {
    int64_t order;
    finding f;
};

constexpr int64_t after_every_line = INT64_MAX;

// A kind of finding said at most so many times; the rest are counted, and
// one closing finding on the first line not said tells how many.
struct capped_kind {
    int said;
    int64_t more;
    int64_t first_unsaid;
};

// Whether a finding of the kind on `line_number` is still said.
bool within_cap(capped_kind& kind, int64_t line_number, int cap)
{
    if (kind.said < cap) {
        kind.said++;
        return true;
    }
    if (kind.more++ == 0)
        kind.first_unsaid = line_number;
    return false;
}

// What the pass learns on its way through the file.
struct roster_pass {
    const check_settings* settings;
    roster_facts* facts;
    std::vector<pending> found;

    bool has_line;                  // the file has a first line at all
    int header_count;               // header words, at most 31
    int column_of[max_line_tokens]; // known column of each header word, or -1
    bool has_name_column;
    bool has_skill_column;
    bool said_separated; // the comma or semicolon finding is made once

    int players_seen;                           // player rows met, at most max_run_players
    int64_t player_line[last_player_index + 1]; // file line of each player read
    capped_kind short_rows;
    capped_kind left_out;
    int64_t rows_past_limit;
    int64_t first_row_past_limit;
};

void add(roster_pass& pass, int64_t order, finding_level level, int64_t line, bool drops_data,
         std::string text)
{
    pass.found.push_back({order, {level, line, drops_data, std::move(text)}});
}

void add_at(roster_pass& pass, int64_t line, finding_level level, bool drops_data, std::string text)
{
    add(pass, line, level, line, drops_data, std::move(text));
}

void check_separated(roster_pass& pass, int64_t line_number, const line_words& words,
                     const token_line& line)
{
    if (pass.said_separated)
        return;
    static const struct {
        char mark;
        const char* name;
    } marks[] = {{',', "comma"}, {';', "semicolon"}};
    for (const auto& m : marks) {
        int64_t count = 0;
        for (int i = 0; i < line.count; i++) {
            int64_t kept = std::min(line.full_length[i], longest_word);
            count += std::count(words[i], words[i] + kept, m.mark);
        }
        // A name such as Smith,J has one; a separated line has one between
        // every two values, whether blanks follow or not.
        if (count < 2 || count < line.count - 1)
            continue;
        pass.said_separated = true;
        add_at(pass, line_number, finding_level::warning, false,
               "the line looks " + std::string(m.name) +
                   "-separated; the reader splits words at blanks and tabs only, so save the "
                   "roster with blanks or tabs between the values");
        return;
    }
}

// Line 1: the column names.

void check_header_word(roster_pass& pass, int i, const char* word, int64_t length,
                       int* last_word_of)
{
    if (length > longest_column_name) {
        add_at(pass, 1, finding_level::warning, true,
               "header word " + quoted_word(word, length) + " has " + number(length) +
                   " characters; a column name has at most 9, so this column is not read");
        return;
    }
    int column = find_known_column(word);
    pass.column_of[i] = column;
    if (column < 0 && std::strcmp(word, "Ibn") == 0) {
        add_at(pass, 1, finding_level::warning, true,
               "column 'Ibn' is how the tidied layout labels IBn, but the reader knows only "
               "'IBn', so the IBn values are lost; rename the column 'IBn'");
        return;
    }
    if (column < 0) {
        add_at(pass, 1, finding_level::warning, true,
               "column " + quoted_word(word, length) +
                   " is not a known column, so its values are not read" + suggestion(word));
        return;
    }
    if (last_word_of[column] > 0) {
        add_at(pass, 1, finding_level::warning, true,
               "column " + quoted(known_column_name(column)) + " is named twice, as words " +
                   number(last_word_of[column]) + " and " + number(i + 1) +
                   "; the reader keeps the values of word " + number(i + 1) +
                   " and drops those of word " + number(last_word_of[column]));
    }
    last_word_of[column] = i + 1;
    if (column == name_column)
        pass.has_name_column = true;
    for (int skill : skill_columns)
        pass.has_skill_column = pass.has_skill_column || column == skill;
}

void check_header(roster_pass& pass, const line_words& words, const token_line& line,
                  int64_t total_words)
{
    pass.header_count = line.count;
    check_separated(pass, 1, words, line);
    int last_word_of[num_known_columns] = {};
    for (int i = 0; i < line.count; i++)
        check_header_word(pass, i, words[i], line.full_length[i], last_word_of);
    if (total_words > max_line_tokens) {
        add_at(pass, 1, finding_level::warning, true,
               "the header has " + number(total_words) +
                   " words; the reader takes the first 31 as column names, so the columns "
                   "after the 31st are not read");
    }
    // No value of any row is read: the tidier writes rows of nothing.
    if (line.count == 0) {
        add_at(pass, 1, finding_level::error, true,
               "the first line is blank, so no column is read; the first line must hold the "
               "column names, such as Name, St, Tk, Ps and Sh");
        return;
    }
    if (!pass.has_name_column) {
        add_at(pass, 1, finding_level::error, false,
               "no column is named 'Name' (letter case counts), so the team sheet would name "
               "nobody and its 16 slots would stay empty");
    }
    if (!pass.has_skill_column) {
        add_at(pass, 1, finding_level::error, false,
               "none of the columns 'St', 'Tk', 'Ps' and 'Sh' is in the header (letter case "
               "counts), so nobody can be picked and the 16 slots stay empty");
    }
}

// Line 2: the separator.

// The word that a player row would give the Name column: the reader keeps
// the later of two Name columns.
int name_word(const roster_pass& pass, int count)
{
    int found = -1;
    for (int i = 0; i < count && i < pass.header_count; i++) {
        if (pass.column_of[i] == name_column)
            found = i;
    }
    return found;
}

void check_separator(roster_pass& pass, const line_words& words, const token_line& line)
{
    check_separated(pass, separator_line, words, line);
    if (line.count < min_row_tokens)
        return;
    int w = name_word(pass, line.count);
    std::string lost = w >= 0 ? player_named(words[w]) : std::string("that player");
    add_at(pass, separator_line, finding_level::warning, true,
           "line 2 is read as the separator line, but it has " + number(line.count) +
               (line.count == max_line_tokens ? " or more" : "") + " words like a player row, so " +
               lost +
               " is not read; put a line of dashes between the column names and the first "
               "player");
}

// Lines 3 on: the rows.

void check_short_row(roster_pass& pass, int64_t line_number, const line_words& words,
                     const token_line& line)
{
    if (!within_cap(pass.short_rows, line_number, most_short_rows))
        return;
    add_at(pass, line_number, finding_level::warning, true,
           "the line beginning " + quoted_word(words[0], line.full_length[0]) + " has " +
               number(line.count) + (line.count == 1 ? " word" : " words") +
               ", so it is not read as a player; a player row needs 19 or more");
}

// Whether header word `i` is the column whose value the reader keeps: a
// later word of the same name overwrites it when the row reaches that far.
bool keeps_value(const roster_pass& pass, int i, int columns)
{
    for (int j = i + 1; j < columns; j++) {
        if (pass.column_of[j] == pass.column_of[i])
            return false;
    }
    return true;
}

void check_row_length(roster_pass& pass, int64_t line_number, int64_t total_words, int count)
{
    if (pass.header_count == 0)
        return; // the blank header is the error
    if (total_words > max_line_tokens && pass.header_count == max_line_tokens) {
        add_at(pass, line_number, finding_level::warning, true,
               "the row has " + number(total_words) +
                   " words; the reader takes the first 31 and ignores the rest");
        return;
    }
    if (total_words > pass.header_count) {
        add_at(pass, line_number, finding_level::warning, true,
               "the row has " + number(total_words) + " words but the header names " +
                   number(pass.header_count) +
                   " columns, so the reader ignores the words after "
                   "column " +
                   number(pass.header_count) +
                   "; a value with a blank in it, such as a two-word Name, moves the values "
                   "after it one column on");
        return;
    }
    std::vector<std::string> missing;
    for (int i = count; i < pass.header_count; i++) {
        int column = pass.column_of[i];
        if (column >= 0 && keeps_value(pass, i, pass.header_count))
            missing.emplace_back(known_column_name(column));
    }
    if (missing.empty())
        return;
    add_at(pass, line_number, finding_level::warning, false,
           "the row has " + number(count) + " words for the header's " + number(pass.header_count) +
               " columns, so " + listed(missing, ", ") + (missing.size() == 1 ? " gets" : " get") +
               " no value");
}

// Values of one row that the reader does not store as written.
struct row_values {
    std::vector<std::string> cut;
    std::vector<std::string> not_whole;
    std::vector<std::string> beyond;
    bool name_cut;
};

void look_at_value(row_values& values, int column, const char* word, int64_t length)
{
    const std::string label = known_column_name(column) + std::string(" ") +
                              quoted_word(word, length);
    int64_t limit = text_limit(column);
    if (limit > 0) {
        if (length <= limit)
            return;
        std::string kept(word, static_cast<std::size_t>(limit));
        values.cut.push_back(label + " is cut to " + number(limit) + " characters, " +
                             quoted(kept.c_str()));
        values.name_cut = values.name_cut || column == name_column;
        return;
    }
    if (length > longest_word) {
        values.cut.push_back(label + " is cut to 29 characters and read as " +
                             number(to_int32(word)));
        return;
    }
    number_shape shape = shape_of(word, length);
    if (shape == number_shape::not_whole) {
        values.not_whole.push_back(label + " is not a whole number and is read as " +
                                   number(to_int32(word)));
    }
    if (shape == number_shape::beyond_range) {
        values.beyond.push_back(label + " is beyond the 32-bit range and is held at " +
                                number(to_int32(word)));
    }
}

void add_values(roster_pass& pass, int64_t line_number, const std::string& prefix,
                const std::vector<std::string>& items)
{
    if (!items.empty())
        add_at(pass, line_number, finding_level::warning, true,
               prefix + listed(items, "; ", "; ", "; and "));
}

void check_values(roster_pass& pass, int64_t line_number, const player& p, const line_words& words,
                  const token_line& line)
{
    int columns = std::min(line.count, pass.header_count);
    row_values values{};
    for (int i = 0; i < columns; i++) {
        if (pass.column_of[i] >= 0 && keeps_value(pass, i, columns))
            look_at_value(values, pass.column_of[i], words[i], line.full_length[i]);
    }
    // The cut name would only repeat itself in front.
    add_values(pass, line_number, values.name_cut ? std::string() : who_prefix(p), values.cut);
    add_values(pass, line_number, who_prefix(p), values.not_whole);
    add_values(pass, line_number, who_prefix(p), values.beyond);
}

void check_same_name(roster_pass& pass, int index, int64_t line_number)
{
    const player* table = pass.facts->table;
    if (table[index].Name[0] == '\0')
        return;
    for (int i = 1; i < index; i++) {
        if (std::strcmp(table[i].Name, table[index].Name) != 0)
            continue;
        add_at(pass, line_number, finding_level::warning, false,
               player_named(table[index].Name) + " has the same Name as the player on line " +
                   number(pass.player_line[i]) +
                   "; a team sheet names players by their Name, so the league cannot tell the "
                   "two apart: give each a name of his own");
        return;
    }
}

// Why player `p` is never picked, or empty when he can be.
std::string left_out_because(const roster_pass& pass, const player& p)
{
    std::vector<std::string> reasons;
    if (p.Inj != 0)
        reasons.push_back("injured (Inj " + number(p.Inj) + ")");
    if (p.Sus != 0)
        reasons.push_back("suspended (Sus " + number(p.Sus) + ")");
    const int32_t fit_min = pass.settings->fit_zell.value;
    if (pass.facts->fitness_mode && p.Fit < fit_min)
        reasons.push_back("Fit " + number(p.Fit) + " is below Fit_ZELL " + number(fit_min));
    return reasons.empty() ? std::string() : listed(reasons, ", ");
}

void note_left_out(roster_pass& pass, int64_t line_number, const player& p)
{
    std::string because = left_out_because(pass, p);
    if (because.empty())
        return;
    if (!within_cap(pass.left_out, line_number, most_notes))
        return;
    add_at(pass, line_number, finding_level::note, false,
           who(p) + " is left out of selection: " + because);
}

void check_player_row(roster_pass& pass, int64_t line_number, const line_words& words,
                      const token_line& line)
{
    int index = ++pass.players_seen;
    pass.player_line[index] = line_number;
    const player& p = pass.facts->table[index];
    check_row_length(pass, line_number, line.words, line.count);
    check_values(pass, line_number, p, words, line);
    check_same_name(pass, index, line_number);
    note_left_out(pass, line_number, p);
}

void check_row(roster_pass& pass, int64_t line_number, const line_words& words,
               const token_line& line)
{
    // The run stops reading at its 50th player; later rows only count.
    if (pass.players_seen >= max_run_players) {
        if (line.count >= min_row_tokens && pass.rows_past_limit++ == 0)
            pass.first_row_past_limit = line_number;
        return;
    }
    check_separated(pass, line_number, words, line);
    if (line.count == 0)
        return; // blank lines are a normal part of a roster
    if (line.count < min_row_tokens) {
        check_short_row(pass, line_number, words, line);
        return;
    }
    check_player_row(pass, line_number, words, line);
}

// After the last line.

std::string lines_listed(const std::vector<int64_t>& lines)
{
    std::vector<std::string> items;
    items.reserve(lines.size());
    for (int64_t line : lines)
        items.push_back(number(line));
    return (lines.size() == 1 ? "line " : "lines ") + listed(items, ", ");
}

// Only the first player's Fit decides whether Fit counts for everybody.
void check_fit_agreement(roster_pass& pass)
{
    const player* table = pass.facts->table;
    bool counts = pass.facts->fitness_mode;
    std::vector<int64_t> others;
    for (int i = 2; i <= pass.players_seen; i++) {
        if ((table[i].Fit >= 0) != counts)
            others.push_back(pass.player_line[i]);
    }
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
    add_at(pass, pass.player_line[1], finding_level::warning, false, text);
}

void finish_pass(roster_pass& pass)
{
    if (pass.short_rows.more > 0) {
        add_at(pass, pass.short_rows.first_unsaid, finding_level::warning, true,
               "this line and " + number(pass.short_rows.more - 1) +
                   " more lines of 1 to 18 words after it are not read as players either");
    }
    if (pass.left_out.more > 0) {
        add_at(pass, pass.left_out.first_unsaid, finding_level::note, false,
               "from this line on, " + number(pass.left_out.more) +
                   " more players are left out of selection");
    }
    if (pass.rows_past_limit > 0) {
        std::string after = pass.rows_past_limit == 1
                                ? std::string("this row is not read")
                                : "this row and the " + number(pass.rows_past_limit - 1) +
                                      " player rows after it are not read";
        add_at(pass, pass.first_row_past_limit, finding_level::warning, false,
               "a run reads at most 50 players: " + after);
    }
    check_fit_agreement(pass);
    if (pass.players_seen > 0)
        return;
    add(pass, after_every_line, finding_level::error, 0, false,
        pass.has_line ? "no line is read as a player; a player row has 19 or more words and "
                        "comes after the line of column names and the separator line"
                      : "the file is empty; a roster needs a line of column names, a separator "
                        "line and a line of 19 or more words for each player");
}

// Goes over the lines as the roster reader does. Gives 0 on a read error.
int pass_over_lines(roster_pass& pass, std::FILE* stream)
{
    line_words words;
    token_line line;
    if (!read_token_line(stream, &words[0][0], max_line_tokens, word_width, &line, true))
        return !std::ferror(stream);
    pass.has_line = true;
    check_header(pass, words, line, line.words);
    if (!read_token_line(stream, &words[0][0], max_line_tokens, word_width, &line, false))
        return !std::ferror(stream);
    check_separator(pass, words, line);
    for (int64_t line_number = separator_line + 1;; line_number++) {
        if (!read_token_line(stream, &words[0][0], max_line_tokens, word_width, &line, false))
            break;
        check_row(pass, line_number, words, line);
    }
    return !std::ferror(stream);
}

// Reads the roster as a run does, into the facts and the players table
// alike; gives 0 on a read error.
int read_facts(std::FILE* stream, roster_facts* facts)
{
    std::rewind(stream);
    *facts = roster_facts{};
    facts->num_players = read_roster(stream, facts->table, max_run_players);
    facts->fitness_mode = facts->table[1].Fit >= 0;
    std::copy(std::begin(facts->table), std::end(facts->table), std::begin(players));
    bool failed = std::ferror(stream) != 0;
    std::rewind(stream);
    return failed ? 0 : 1;
}

void hand_over(std::vector<pending>& found, finding_list* findings)
{
    std::stable_sort(found.begin(), found.end(),
                     [](const pending& a, const pending& b) { return a.order < b.order; });
    findings->reserve(findings->size() + found.size());
    for (pending& p : found)
        findings->push_back(std::move(p.f));
}

} // namespace

// The report line names the file; the texts need not.
int check_roster(std::FILE* roster, const char* /*file_name*/, const check_settings& settings,
                 roster_facts* facts, finding_list* findings)
{
    std::string wide;
    if (!read_wide_encoding(roster, &wide) || !read_facts(roster, facts))
        return 0;
    if (!wide.empty()) {
        // Every other finding would be noise from the reader misreading it.
        // Nothing of such a file is carried as written, so the roster tool
        // says so too.
        findings->push_back({finding_level::error, 0, true,
                             "the file " + wide +
                                 ", which the roster reader cannot read; save the roster as "
                                 "plain text (ASCII or UTF-8)"});
        return 1;
    }

    roster_pass pass{};
    pass.settings = &settings;
    pass.facts = facts;
    std::fill(std::begin(pass.column_of), std::end(pass.column_of), -1);
    int read = pass_over_lines(pass, roster);
    std::rewind(roster);
    if (!read)
        return 0;
    finish_pass(pass);
    // Without names or skills every slot is empty, and the errors of the
    // header have said why.
    if (pass.players_seen > 0 && pass.has_name_column && pass.has_skill_column) {
        finding_list slots;
        check_empty_slots(*facts, settings, &slots);
        for (finding& f : slots)
            add(pass, after_every_line, f.level, f.line, f.drops_data, std::move(f.text));
    }
    hand_over(pass.found, findings);
    return 1;
}
