// The lenient roster reader's repairs: turns the decoded lines of a roster
// file as spreadsheets and editors save it into the text that read_roster
// reads as it was meant, and says what it repaired and what it left as it
// was. It reads no table.
#include "roster/roster.h"

#include <algorithm>
#include <cstring>

#include "base/base.h"

namespace {

// is_white_space, by one look-up a byte.
bool blank(char c)
{
    return byte_classes[static_cast<unsigned char>(c)] >= byte_blank;
}

// The values of one line.
struct split_line {
    std::vector<std::string> fields;
    int inner_blanks;    // blanks inside a value, each turned into '_'
    bool unclosed_quote; // a quote without its end: the line is split as written
};

// Reads a quoted value from the opening quote at `at`; gives the place after
// the closing quote, or npos when there is none.
std::size_t read_quoted(const std::string& line, std::size_t at, std::string* value)
{
    for (std::size_t i = at + 1; i < line.size(); i++) {
        if (line[i] != '"') {
            value->push_back(line[i]);
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == '"') {
            value->push_back('"');
            i++;
            continue;
        }
        return i + 1;
    }
    return std::string::npos;
}

// One value from `at`, ending at `separator` (0: at white space), quotes
// taken as quotes when `quotes`; gives the place of its end.
std::size_t read_value(const std::string& line, std::size_t at, char separator, bool quotes,
                       std::string* value, bool* unclosed)
{
    std::size_t i = at;
    auto ends = [&](std::size_t k) {
        return k >= line.size() || (separator == 0 ? blank(line[k]) : line[k] == separator);
    };
    while (!ends(i)) {
        if (quotes && line[i] == '"' && value->empty()) {
            std::size_t after = read_quoted(line, i, value);
            if (after == std::string::npos) {
                *unclosed = true;
                return line.size();
            }
            i = after;
            continue;
        }
        value->push_back(line[i++]);
    }
    return i;
}

std::string trimmed(const std::string& s)
{
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && blank(s[first]))
        first++;
    while (last > first && blank(s[last - 1]))
        last--;
    return s.substr(first, last - first);
}

// The place of the next value from `i`: past the blanks in front of it.
std::size_t next_value(const std::string& line, std::size_t i, char separator)
{
    while (i < line.size() && blank(line[i]) && line[i] != separator)
        i++;
    return i;
}

// The words of a line separated by white space, where a quote is a
// character like any other.
void split_words(const std::string& line, split_line* split)
{
    const std::size_t n = line.size();
    std::size_t i = 0;
    split->fields.reserve(max_line_tokens + 1);
    for (;;) {
        while (i < n && blank(line[i]))
            i++;
        if (i >= n)
            return;
        const std::size_t start = i;
        while (i < n && !blank(line[i]))
            i++;
        split->fields.emplace_back(line, start, i - start);
    }
}

// Splits the line into `split`; gives false at a quote without its end.
bool split_once(const std::string& line, char separator, bool quotes, split_line* split)
{
    if (separator == 0 && !quotes) {
        split_words(line, split);
        return true;
    }
    std::size_t i = 0;
    while (i <= line.size()) {
        i = next_value(line, i, separator);
        if (separator == 0 && i >= line.size())
            break;
        std::string value;
        bool unclosed = false;
        i = read_value(line, i, separator, quotes, &value, &unclosed);
        if (unclosed)
            return false;
        split->fields.push_back(separator == 0 ? value : trimmed(value));
        if (separator != 0 && i >= line.size())
            break;
        if (separator != 0)
            i++; // the separator
    }
    return true;
}

// A blank inside a value becomes '_', so that the value stays one word.
int join_inner_blanks(std::vector<std::string>& fields)
{
    int count = 0;
    for (std::string& field : fields) {
        for (char& c : field) {
            if (!blank(c))
                continue;
            c = '_';
            count++;
        }
    }
    return count;
}

// A quote without its end leaves the line to be split as written.
split_line split_values(const std::string& line, char separator, bool quotes)
{
    split_line split{};
    if (!split_once(line, separator, quotes, &split)) {
        split.fields.clear();
        split.unclosed_quote = true;
        split_once(line, separator, false, &split);
    }
    // Words split at white space have no blank in them.
    split.inner_blanks = separator == 0 && !quotes ? 0 : join_inner_blanks(split.fields);
    return split;
}

// Spreadsheets end every line with a separator now and then: empty values
// past the first `keep` are dropped.
split_line split_fields(const std::string& line, char separator, std::size_t keep = 0)
{
    // Between blanks a quote is a character like any other, as the reader
    // takes it: the canonical layout writes names that begin with one.
    split_line split = split_values(line, separator, separator != 0);
    while (separator != 0 && split.fields.size() > keep && split.fields.back().empty())
        split.fields.pop_back();
    return split;
}

// Whether a quote-free count of `separator` in the header says the file is
// separated by it: two values or more, none with a blank inside.
bool separates(const std::string& header, char separator)
{
    if (header.find(separator) == std::string::npos)
        return false;
    split_line split = split_fields(header, separator);
    return split.fields.size() >= 2 && split.inner_blanks == 0;
}

char find_separator(const std::string& header)
{
    for (char separator : {'\t', ';', ','}) {
        if (separates(header, separator))
            return separator;
    }
    return 0;
}

// The pass over the lines.

struct lenient_pass {
    repair_sink sink;
    std::string* out;                // the repaired text of the line being read
    int64_t text_lines;              // lines of repaired text made
    bool second_line_split;          // line 2 is two lines of text: "--" and a player
    char separator;                  // 0 for white space
    std::vector<std::string> header; // the column names as the text gives them
    std::vector<int> column_of;      // known column of each, or -1
    std::vector<int> padding;        // known columns added to rows of the header's values
};

repair_note note_of(repair_kind kind, int64_t line, int64_t count = 0, int64_t of = 0)
{
    return repair_note{kind, line, count, of, {}, {}, {}};
}

void fixed(lenient_pass& pass, repair_note note)
{
    pass.sink.take(pass.sink.context, true, std::move(note));
}

void unfixed(lenient_pass& pass, repair_note note)
{
    pass.sink.take(pass.sink.context, false, std::move(note));
}

void put_line(lenient_pass& pass, int64_t file_line, const std::vector<std::string>& words)
{
    std::string& out = *pass.out;
    std::size_t at = out.size();
    std::size_t length = words.size() + (words.empty() ? 1 : 0); // blanks and the line feed
    for (const std::string& word : words)
        length += word.size();
    out.resize(at + length, ' ');
    for (const std::string& word : words) {
        at += word.copy(&out[at], word.size());
        at++; // the blank after it
    }
    out.back() = '\n';
    pass.text_lines++;
    pass.second_line_split = pass.second_line_split || (file_line == 2 && pass.text_lines == 3);
}

void note_blanks(lenient_pass& pass, int64_t line, const split_line& split)
{
    if (split.inner_blanks == 0)
        return;
    repair_note note = note_of(repair_kind::inner_blanks, line);
    for (const std::string& field : split.fields) {
        if (field.find('_') != std::string::npos)
            note.words.push_back(field);
    }
    fixed(pass, std::move(note));
}

// The known column that header word `word` is close to, taken in its place
// when it is the only one and not in the header yet; -1 when there is none.
int take_close_column(lenient_pass& pass, std::string& word, std::vector<bool>& present,
                      std::vector<repair_note>* in_case)
{
    int close[num_known_columns];
    int count = close_known_columns(word.c_str(), close);
    if (count == 0)
        return -1;
    repair_note note = note_of(repair_kind::close_to_several, 1);
    note.word = word;
    note.columns.assign(close, close + count);
    if (count > 1) {
        unfixed(pass, std::move(note));
        return -1;
    }
    const char* name = known_column_name(close[0]);
    if (present[static_cast<std::size_t>(close[0])]) {
        note.kind = repair_kind::close_to_present;
        unfixed(pass, std::move(note));
        return -1;
    }
    // Names in another letter case have one cause, and are said together.
    note.kind = repair_kind::column_taken;
    if (same_ignoring_case(word.c_str(), name) != 0)
        in_case->push_back(std::move(note));
    else
        fixed(pass, std::move(note));
    present[static_cast<std::size_t>(close[0])] = true;
    word = name;
    return close[0];
}

// The columns taken in another letter case in one note, or the one column
// as one taken one edit away; `in_case` holds a column_taken note each.
void fix_letter_case(lenient_pass& pass, std::vector<repair_note>& in_case)
{
    if (in_case.size() == 1) {
        fixed(pass, std::move(in_case[0]));
        return;
    }
    if (in_case.empty())
        return;
    repair_note note = note_of(repair_kind::columns_in_case, 1);
    for (const repair_note& taken : in_case) {
        note.words.push_back(taken.word);
        note.columns.push_back(taken.columns[0]);
    }
    fixed(pass, std::move(note));
}

void take_header(lenient_pass& pass, const std::string& line)
{
    pass.separator = find_separator(line);
    if (pass.separator == ';' || pass.separator == ',') {
        repair_note note = note_of(repair_kind::separated_file, 1);
        note.word.assign(1, pass.separator);
        fixed(pass, std::move(note));
    }
    split_line split = split_fields(line, pass.separator);
    if (split.unclosed_quote)
        unfixed(pass, note_of(repair_kind::unclosed_quote, 1));
    note_blanks(pass, 1, split);
    // A name taken as a column the header already has would put a second
    // column over the first one's values.
    std::vector<bool> present(num_known_columns, false);
    for (const std::string& word : split.fields) {
        int column = find_known_column(word.c_str());
        if (column >= 0)
            present[static_cast<std::size_t>(column)] = true;
    }
    bool any_known = false;
    std::vector<repair_note> in_case;
    for (std::string& word : split.fields) {
        if (word.empty()) {
            unfixed(pass, note_of(repair_kind::nameless_column, 1));
            word.assign(1, '-');
        }
        int column = find_known_column(word.c_str());
        if (column < 0)
            column = take_close_column(pass, word, present, &in_case);
        pass.header.push_back(word);
        pass.column_of.push_back(column);
        any_known = any_known || column >= 0;
    }
    fix_letter_case(pass, in_case);
    // A header of fewer columns than a player row's words: rows of one value
    // a column get the missing columns' absent values up to that length.
    std::size_t words = pass.header.size();
    if (!any_known || words >= static_cast<std::size_t>(min_row_tokens))
        return;
    std::vector<std::string> header_words = pass.header;
    for (int column = 0; column < num_known_columns && words < min_row_tokens; column++) {
        if (present[static_cast<std::size_t>(column)])
            continue;
        pass.padding.push_back(column);
        header_words.emplace_back(known_column_name(column));
        words++;
    }
    fixed(pass, note_of(repair_kind::few_columns, 1, static_cast<int64_t>(pass.header.size())));
    pass.header = std::move(header_words);
}

// Whether a line holds a letter or a digit: a separator line holds neither.
bool has_letter_or_digit(const std::string& line)
{
    return std::any_of(line.begin(), line.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// The header's own values, without the columns the padding adds.
std::size_t header_values(const lenient_pass& pass)
{
    return pass.header.size() - pass.padding.size();
}

// A row of one value for each column of the header; in a roster separated by
// white space, any row of a player's length.
bool matches_header(const lenient_pass& pass, const split_line& split)
{
    std::size_t n = split.fields.size();
    const auto row_length = static_cast<std::size_t>(min_row_tokens);
    if (n == header_values(pass))
        return pass.header.size() >= row_length; // the padding's columns counted
    return pass.separator == 0 && n >= row_length && header_values(pass) >= row_length;
}

// A value longer than its text field is cut by the reader; a cut inside a
// UTF-8 character leaves half of it.
void look_at_cut(lenient_pass& pass, int64_t line, int column, const std::string& value)
{
    if (value.size() <= static_cast<std::size_t>(std::min(name_bytes_kept, nat_bytes_kept)))
        return; // no text column cuts it
    const auto limit = static_cast<std::size_t>(kept_text_bytes(column));
    if (limit == 0 || value.size() <= limit)
        return;
    if ((static_cast<unsigned char>(value[limit]) & 0xC0) != 0x80)
        return;
    repair_note note = note_of(repair_kind::cut_in_character, line, static_cast<int64_t>(limit));
    note.word = value;
    note.columns.push_back(column);
    unfixed(pass, std::move(note));
}

// A player row: empty values and the padding's columns as the reader leaves
// a column it does not find.
void put_player(lenient_pass& pass, int64_t line, const split_line& split)
{
    const bool padded = split.fields.size() == header_values(pass) && !pass.padding.empty();
    if (!padded && std::none_of(split.fields.begin(), split.fields.end(),
                                [](const std::string& f) { return f.empty(); })) {
        // The row as it is, which most rows are.
        for (std::size_t i = 0; i < split.fields.size() && i < pass.column_of.size(); i++) {
            if (pass.column_of[i] >= 0)
                look_at_cut(pass, line, pass.column_of[i], split.fields[i]);
        }
        note_blanks(pass, line, split);
        put_line(pass, line, split.fields);
        return;
    }
    std::vector<std::string> words = split.fields;
    char text[16];
    repair_note emptied = note_of(repair_kind::empty_values, line);
    for (std::size_t i = 0; i < words.size(); i++) {
        int column = i < pass.column_of.size() ? pass.column_of[i] : -1;
        if (column >= 0)
            look_at_cut(pass, line, column, words[i]);
        if (!words[i].empty())
            continue;
        words[i] = column >= 0 ? missing_value_text(column, text, sizeof text) : "-";
        emptied.words.push_back(pass.header[i]);
    }
    if (!emptied.words.empty())
        fixed(pass, std::move(emptied));
    if (words.size() == header_values(pass)) {
        for (int column : pass.padding)
            words.emplace_back(missing_value_text(column, text, sizeof text));
    }
    note_blanks(pass, line, split);
    put_line(pass, line, words);
}

// Any other line: kept as it was, but for its quotes and blanks.
void put_other(lenient_pass& pass, int64_t line, const split_line& split)
{
    std::vector<std::string> words;
    for (const std::string& field : split.fields) {
        if (!field.empty())
            words.push_back(field);
    }
    // A row too short for a player, or longer than the header, is a loss
    // that the roster check names; one the reader takes as a player with
    // columns left empty is not, so it is named here.
    const std::size_t n = split.fields.size();
    if (words.size() >= static_cast<std::size_t>(min_row_tokens) && n < header_values(pass)) {
        unfixed(pass, note_of(repair_kind::row_not_header, line, static_cast<int64_t>(n),
                              static_cast<int64_t>(header_values(pass))));
    }
    put_line(pass, line, words);
}

void take_row(lenient_pass& pass, int64_t line, const std::string& text)
{
    split_line split = split_fields(text, pass.separator, header_values(pass));
    if (split.unclosed_quote)
        unfixed(pass, note_of(repair_kind::unclosed_quote, line));
    bool empty = std::all_of(split.fields.begin(), split.fields.end(),
                             [](const std::string& f) { return f.empty(); });
    if (empty) {
        put_line(pass, line, {});
        return;
    }
    if (matches_header(pass, split)) {
        put_player(pass, line, split);
        return;
    }
    put_other(pass, line, split);
}

// Line 2 is the separator line unless it is a player's row.
void take_second_line(lenient_pass& pass, const std::string& text)
{
    split_line split = split_fields(text, pass.separator, header_values(pass));
    if (has_letter_or_digit(text) && !split.unclosed_quote && matches_header(pass, split)) {
        fixed(pass, note_of(repair_kind::player_on_line_2, 2));
        put_line(pass, 2, {"--"});
        put_player(pass, 2, split);
        return;
    }
    // Values that do not fit the header are no player either; they are
    // lost all the same, and said so. A lone word is a separator of its own.
    if (has_letter_or_digit(text) && split.fields.size() >= 2)
        unfixed(pass, note_of(repair_kind::values_on_line_2, 2));
    put_line(pass, 2, {"--"});
}

// The NUL bytes and Unicode spaces of a line, noted as they go.
void clean_line(lenient_pass& pass, int64_t line, std::string& text)
{
    auto nul_bytes = std::count(text.begin(), text.end(), '\0');
    if (nul_bytes > 0) {
        text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
        fixed(pass, note_of(repair_kind::nul_bytes, line, nul_bytes));
    }
    int spaces = blank_unicode_spaces(text);
    if (spaces > 0)
        fixed(pass, note_of(repair_kind::unicode_spaces, line, spaces));
}

void take_line(lenient_pass& pass, int64_t line, std::string& text)
{
    clean_line(pass, line, text);
    if (line == 1) {
        take_header(pass, text);
        put_line(pass, 1, pass.header);
        return;
    }
    if (line == 2) {
        take_second_line(pass, text);
        return;
    }
    take_row(pass, line, text);
}

// Bytes of the file taken at a time.
constexpr std::size_t input_block_size = 65536;

} // namespace

// Every field starts cleared but the input block, which a read fills
// before it is looked at.
struct lenient_reader {
    byte_feed feed{};
    lenient_pass pass{};
    bool started = false;
    bool wide = false;
    wide_decoder decoder{};
    bool input_done = false;
    std::string decoded;        // text of the file not yet taken into a line
    std::size_t decoded_at = 0; // the first byte of it not taken
    std::string line;           // the line being gathered
    int64_t line_number = 0;    // the file's line last taken
    bool in_long_line = false;  // the rest of a long line goes as it is
    int64_t long_line_nuls = 0; // NUL bytes dropped from it
    bool ended = false;         // every line is taken
    std::string out;            // repaired text not given out yet
    std::size_t out_at = 0;
    unsigned char first[32]{}; // the first bytes given out
    std::size_t first_count = 0;
    unsigned char block[input_block_size]; // NOLINT(cppcoreguidelines-pro-type-member-init)
};

namespace {

// Every unit of the wide file that is no character, counted ahead of the
// lines, since the note on them belongs to line 1.
int count_bad_units(lenient_reader& r)
{
    wide_decoder counter;
    start_wide_decoder(&counter, r.decoder.encoding);
    int bad = 0;
    std::string scratch;
    for (;;) {
        const std::size_t n = r.feed.read(r.feed.context, r.block, sizeof r.block);
        decode_wide_bytes(&counter, r.block, n, n == 0, &scratch, &bad);
        scratch.clear();
        if (n == 0)
            break;
    }
    r.feed.restart(r.feed.context);
    return bad;
}

// Looks at the file's first bytes for its encoding and notes what it is.
void start_reading(lenient_reader& r)
{
    r.started = true;
    std::size_t n = 0;
    while (n < 32) {
        const std::size_t got = r.feed.read(r.feed.context, r.block + n, sizeof r.block - n);
        if (got == 0)
            break;
        n += got;
    }
    const wide_encoding e = find_wide_encoding(r.block, n);
    if (e.kind == wide_kind::none) {
        std::size_t from = 0;
        if (begins_with_byte_order_mark(reinterpret_cast<const char*>(r.block), n)) {
            fixed(r.pass, note_of(repair_kind::byte_order_mark, 1));
            from = utf8_byte_order_mark_size;
        }
        r.decoded.assign(reinterpret_cast<const char*>(r.block) + from, n - from);
        r.input_done = n == 0;
        return;
    }
    r.wide = true;
    start_wide_decoder(&r.decoder, e);
    repair_note note = note_of(repair_kind::wide_text, 1);
    note.word = e.name;
    fixed(r.pass, std::move(note));
    r.feed.restart(r.feed.context);
    int bad = count_bad_units(r);
    if (bad > 0)
        unfixed(r.pass, note_of(repair_kind::not_characters, 1, bad));
}

// More text of the file into `decoded`; false at the end of the file.
bool decode_more(lenient_reader& r)
{
    if (r.decoded_at > 0) {
        r.decoded.erase(0, r.decoded_at);
        r.decoded_at = 0;
    }
    if (r.input_done)
        return false;
    const std::size_t n = r.feed.read(r.feed.context, r.block, sizeof r.block);
    r.input_done = n == 0;
    if (r.wide) {
        int bad = 0; // counted ahead
        decode_wide_bytes(&r.decoder, r.block, n, n == 0, &r.decoded, &bad);
    } else {
        r.decoded.append(reinterpret_cast<const char*>(r.block), n);
    }
    return n > 0 || r.decoded_at < r.decoded.size();
}

enum class gathered { none, line, long_line };

// The next line of the file into `line`, its line end dropped; a line of
// more than max_repaired_line bytes leaves the rest in `decoded`.
gathered gather_line(lenient_reader& r)
{
    r.line.clear();
    bool any = false;
    for (;;) {
        if (r.decoded_at == r.decoded.size()) {
            if (!decode_more(r))
                return any ? gathered::line : gathered::none;
            continue;
        }
        const char* start = r.decoded.data() + r.decoded_at;
        const std::size_t feed = r.decoded.find('\n', r.decoded_at);
        const bool ends = feed != std::string::npos;
        const std::size_t piece = (ends ? feed : r.decoded.size()) - r.decoded_at;
        any = true;
        if (r.line.size() + piece > max_repaired_line) {
            const std::size_t taken = max_repaired_line - r.line.size();
            r.line.append(start, taken);
            r.decoded_at += taken;
            return gathered::long_line;
        }
        r.line.append(start, piece);
        r.decoded_at += piece;
        if (ends) {
            r.decoded_at++;
            if (!r.line.empty() && r.line.back() == '\r')
                r.line.pop_back();
            return gathered::line;
        }
    }
}

// The bytes of a long line, up to `size` of them and its line feed, NUL
// bytes left out; gives how many.
std::size_t pass_long_line(lenient_reader& r, unsigned char* bytes, std::size_t size)
{
    std::size_t given = 0;
    while (given < size) {
        if (r.decoded_at == r.decoded.size() && !decode_more(r)) {
            bytes[given++] = '\n'; // the file ended in the line
            r.in_long_line = false;
            break;
        }
        const unsigned char c = static_cast<unsigned char>(r.decoded[r.decoded_at++]);
        if (c == '\0') {
            r.long_line_nuls++;
            continue;
        }
        bytes[given++] = c;
        if (c == '\n') {
            r.in_long_line = false;
            break;
        }
    }
    if (!r.in_long_line && r.long_line_nuls > 0)
        fixed(r.pass, note_of(repair_kind::nul_bytes, r.line_number, r.long_line_nuls));
    return given;
}

// A line too long to be a roster's goes on as it is; its first part, NUL
// bytes left out, into `out`. A header of that length names no column.
void take_long_line(lenient_reader& r)
{
    lenient_pass& pass = r.pass;
    unfixed(pass, note_of(repair_kind::long_line, r.line_number,
                          static_cast<int64_t>(max_repaired_line)));
    r.long_line_nuls = std::count(r.line.begin(), r.line.end(), '\0');
    r.line.erase(std::remove(r.line.begin(), r.line.end(), '\0'), r.line.end());
    r.out += r.line;
    r.in_long_line = true;
    pass.text_lines++;
}

// Repaired text into `out` for the next line of the file; false at the end.
bool repair_next_line(lenient_reader& r)
{
    if (!r.started)
        start_reading(r);
    const gathered got = gather_line(r);
    if (got == gathered::none)
        return false;
    r.line_number++;
    if (got == gathered::long_line)
        take_long_line(r);
    else
        take_line(r.pass, r.line_number, r.line);
    return true;
}

struct bytes_in_memory {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t at;
};

std::size_t read_memory(void* context, unsigned char* bytes, std::size_t size)
{
    auto* m = static_cast<bytes_in_memory*>(context);
    const std::size_t n = std::min(size, m->size - m->at);
    std::memcpy(bytes, m->bytes + m->at, n);
    m->at += n;
    return n;
}

void restart_memory(void* context)
{
    static_cast<bytes_in_memory*>(context)->at = 0;
}

void collect_note(void* context, bool is_fixed, repair_note&& note)
{
    auto* roster = static_cast<lenient_roster*>(context);
    (is_fixed ? roster->fixed : roster->unfixed).push_back(std::move(note));
}

} // namespace

lenient_reader* start_lenient_reader(const byte_feed& feed, const repair_sink& sink)
{
    auto* r = new lenient_reader;
    r->feed = feed;
    r->pass.sink = sink;
    r->pass.out = &r->out;
    return r;
}

void end_lenient_reader(lenient_reader* reader)
{
    delete reader;
}

std::size_t lenient_text(void* reader, unsigned char* bytes, std::size_t size)
{
    auto& r = *static_cast<lenient_reader*>(reader);
    std::size_t given = 0;
    while (given < size) {
        if (r.out_at < r.out.size()) {
            const std::size_t n = std::min(size - given, r.out.size() - r.out_at);
            r.out.copy(reinterpret_cast<char*>(bytes + given), n, r.out_at);
            given += n;
            r.out_at += n;
            continue;
        }
        r.out.clear();
        r.out_at = 0;
        if (r.in_long_line) {
            given += pass_long_line(r, bytes + given, size - given);
            continue;
        }
        if (r.ended || !repair_next_line(r)) {
            r.ended = true;
            break;
        }
    }
    while (r.first_count < sizeof r.first && r.first_count < given) {
        r.first[r.first_count] = bytes[r.first_count];
        r.first_count++;
    }
    return given;
}

int64_t lenient_file_line(const lenient_reader* reader, int64_t text_line)
{
    const bool shifted = reader->pass.second_line_split && text_line >= 3;
    return shifted ? text_line - 1 : text_line;
}

std::size_t lenient_first_bytes(const lenient_reader* reader, const unsigned char** bytes)
{
    *bytes = reader->first;
    return reader->first_count;
}

void read_roster_leniently(const char* bytes, std::size_t size, lenient_roster* roster)
{
    *roster = lenient_roster{};
    bytes_in_memory in{reinterpret_cast<const unsigned char*>(bytes), size, 0};
    lenient_reader* reader = start_lenient_reader({read_memory, restart_memory, &in},
                                                  {collect_note, roster});
    unsigned char block[16384];
    std::size_t n = 0;
    while ((n = lenient_text(reader, block, sizeof block)) > 0)
        roster->text.append(reinterpret_cast<const char*>(block), n);
    for (int64_t line = 1; line <= reader->pass.text_lines; line++)
        roster->file_line.push_back(lenient_file_line(reader, line));
    end_lenient_reader(reader);
}
