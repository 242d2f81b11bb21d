// The findings of what teamsheet-roster --fix's lenient reader repaired, as
// notes that begin "fixed: ", and of what it left as it was, as warnings of
// values that do not reach the tidied roster as meant.
#include <climits>
#include <string>
#include <vector>

#include "check/check.h"

namespace {

// Every item of a list is named: a repair says what it did to each.
constexpr int every_item = INT_MAX;

// Gives the quoted name of the known column with this index. The index goes to known_column_name
// unchecked, so a note must carry valid column indexes.
std::string column_quoted(int column)
{
    return quoted(known_column_name(column), whole_text);
}

// Only a count of exactly 1 takes the singular, so 0 reads as a plural.
std::string values_of(int64_t n)
{
    return number(n) + (n == 1 ? " value" : " values");
}

// The text of a repair, without "fixed: ", or of what is left as it was,
// and why.
std::string text_of(const repair_note& note)
{
    // Which fields of the note are read depends on its kind: word, words, columns, count and of
    // are each used by some cases only, so whoever makes a note must fill the ones its case reads.
    // There is no default case; a kind without a case of its own ends at the empty string below.
    switch (note.kind) {
    case repair_kind::wide_text: return "the file is " + note.word + "; it is written as UTF-8";
    case repair_kind::byte_order_mark: return "the UTF-8 byte-order mark is dropped";
    case repair_kind::separated_file:
        // Only a word of exactly ";" is called semicolon; every other word, an empty one included,
        // reads as comma.
        return std::string("the file is ") + (note.word == ";" ? "semicolon" : "comma") +
               "-separated; its values are written with blanks between them";
    case repair_kind::column_taken:
        // The note must hold at least one column here, as front() of an empty vector is undefined.
        return "column " + quoted(note.word, whole_text) + " is taken as " +
               column_quoted(note.columns.front());
    case repair_kind::columns_in_case: {
        std::vector<std::string> items;
        // words and columns run in parallel: the name at i in the header was taken as the known
        // column at i. The loop is bounded by words alone, so columns must be at least as long.
        for (std::size_t i = 0; i < note.words.size(); i++)
            items.push_back(quoted(note.words[i], whole_text) + " as " +
                            column_quoted(note.columns[i]));
        return count_of(static_cast<int64_t>(items.size()), "column") +
               " taken in another letter case: " + listed(items, ", ", ", ", "", every_item);
    }
    case repair_kind::few_columns:
        return "the header names " + count_of(note.count, "column") +
               "; a row of one value a column is read as a player, every other column absent";
    case repair_kind::player_on_line_2:
        return "line 2 is a player, not the separator line; a separator line is put in front of "
               "it";
    case repair_kind::inner_blanks: {
        std::vector<std::string> shown;
        // Each value is quoted on its own, since it holds a blank and would otherwise run into its
        // neighbours in the list.
        for (const std::string& word : note.words)
            shown.push_back(quoted(word, whole_text));
        return "a blank inside a value is written as '_', so that it stays one word: " +
               listed(shown, ", ", ", ", "", every_item);
    }
    case repair_kind::empty_values:
        // These words go into the list as they stand, without the quotes that the values with
        // inner blanks get.
        return "the empty values of " + listed(note.words, ", ", ", ", "", every_item) +
               " are written as absent";
    case repair_kind::nul_bytes:
        // The verb changes along with the noun, so both are chosen together by the one test for 1.
        return number(note.count) + (note.count == 1 ? " NUL byte is" : " NUL bytes are") +
               " removed";
    case repair_kind::unicode_spaces:
        return number(note.count) +
               (note.count == 1 ? " no-break or other Unicode space is"
                                : " no-break or other Unicode spaces are") +
               " read as a blank";
    case repair_kind::not_characters:
        return number(note.count) +
               " of its characters are no Unicode characters and are written as U+FFFD";
    case repair_kind::unclosed_quote:
        return "a quote has no closing quote, so the line is read as written";
    case repair_kind::close_to_several: {
        std::vector<std::string> names;
        for (int column : note.columns)
            names.push_back(column_quoted(column));
        // Unlike the other lists here, this one passes " or " as its third argument, because the
        // columns are alternatives and not a series of things done.
        return "column " + quoted(note.word, whole_text) + " could be " +
               listed(names, ", ", " or ", "", every_item) + ", so it is left as it is";
    }
    case repair_kind::close_to_present:
        return "column " + quoted(note.word, whole_text) + " is close to " +
               column_quoted(note.columns.front()) +
               ", which the header has already, so it is left as it is";
    case repair_kind::nameless_column: return "a column has no name, so its values are not read";
    case repair_kind::cut_in_character:
        // Here count is the byte limit that the value exceeds, not a number of things found. The
        // column name stands unquoted so that the quoted text is clearly the value.
        return std::string(known_column_name(note.columns.front())) + " " +
               quoted(note.word, whole_text) + " has more than " + number(note.count) +
               " bytes and would be cut inside a character; shorten it";
    case repair_kind::row_not_header:
        // count is how many values the line has and of how many columns the header has: with 1 and
        // 12 the text says "1 value for the header's 12 columns".
        return "the line has " + values_of(note.count) + " for the header's " + number(note.of) +
               " columns, so it is left as it is";
    case repair_kind::values_on_line_2:
        return "line 2 holds values, but not one for each column of the header, so it is taken "
               "for the separator line and its values are not read";
    case repair_kind::long_line:
        return "the line has more than " + number(note.count) + " bytes, so it is read as written";
    }
    // Reached only when the kind matches no case above; the finding would then have no text beyond
    // its prefix.
    return std::string();
}

// Maps each repair to the finding it is reported as. The two repairs of column names share one
// finding, so only their texts tell them apart. A new repair kind needs a case here as well as in
// text_of.
finding_kind kind_of(repair_kind kind)
{
    switch (kind) {
    case repair_kind::wide_text: return finding_kind::fixed_wide_encoding;
    case repair_kind::byte_order_mark: return finding_kind::fixed_byte_order_mark;
    case repair_kind::separated_file: return finding_kind::fixed_separated_file;
    case repair_kind::column_taken:
    case repair_kind::columns_in_case: return finding_kind::fixed_column_name;
    case repair_kind::few_columns: return finding_kind::fixed_few_columns;
    case repair_kind::player_on_line_2: return finding_kind::fixed_separator_line;
    case repair_kind::inner_blanks: return finding_kind::fixed_inner_blank;
    case repair_kind::empty_values: return finding_kind::fixed_empty_value;
    case repair_kind::nul_bytes: return finding_kind::fixed_nul_byte;
    case repair_kind::unicode_spaces: return finding_kind::fixed_unicode_space;
    case repair_kind::not_characters: return finding_kind::not_a_character;
    case repair_kind::unclosed_quote: return finding_kind::unclosed_quote;
    case repair_kind::close_to_several: return finding_kind::column_ambiguous;
    case repair_kind::close_to_present: return finding_kind::column_present;
    case repair_kind::nameless_column: return finding_kind::nameless_column;
    case repair_kind::cut_in_character: return finding_kind::cut_in_character;
    case repair_kind::row_not_header: return finding_kind::row_not_header;
    case repair_kind::values_on_line_2: return finding_kind::values_on_line_2;
    case repair_kind::long_line: return finding_kind::unrepaired_line;
    }
    // A fallback for a value outside the cases, so that every path returns a finding kind.
    return finding_kind::unclosed_quote;
}

} // namespace

// Adds one note as one finding on the note's line, taking the kind from kind_of and the words from
// text_of.
void word_repair(const repair_note& note, finding_list* findings)
{
    const finding_kind kind = kind_of(note.kind);
    // The prefix follows the effect recorded for the finding kind, not the list the note came
    // from. Changing that effect in the table behind info_of therefore also changes whether the
    // text claims a repair.
    const bool repaired = info_of(kind).effect == data_effect::keeps;
    add_finding(findings, kind, note.line, (repaired ? "fixed: " : "") + text_of(note));
}

void word_repairs(const lenient_roster& roster, finding_list* findings)
{
    // Remembers where this roster's notes begin. An index stays right when the list grows and
    // moves its storage, which an iterator would not.
    const std::size_t first = findings->size();
    for (const repair_note& note : roster.fixed)
        word_repair(note, findings);
    for (const repair_note& note : roster.unfixed)
        word_repair(note, findings);
    // Repaired and unrepaired notes were added as two runs, so they are merged into file order
    // here. Starting at first leaves findings that were already in the list out of the sorting.
    put_in_file_order(findings, first);
}
