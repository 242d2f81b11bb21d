// The terminating copy and the bounded line readers.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/base.h"
#include "unit_support.h"

namespace {

// Checks the copying, joining, line reading, number and quoting helpers against tables of texts.
// The line tests share one path: a stream made from a string is bound to a line_source by
// start_line_source, then read line after line until the reader reports no more. read_token_line
// is checked against written-out results first and then serves as the reference for
// count_line_words and take_line_in_place, which must find the same words in the same bytes.
// Output buffers are filled with '#' beforehand, so that a write past the permitted size can be
// seen.
TEST(CopyText, TerminatesAndSaysWhetherTheTextFitted)
{
    struct copy_case {
        std::size_t size;
        const char* src;
        int fitted;
        const char* dst;
    };
    const copy_case cases[] = {
        {8, "abc", 1, "abc"},
        {4, "abc", 1, "abc"}, // exactly fits with its terminator
        {3, "abc", 0, "ab"},
        {2, "abc", 0, "a"},
        {1, "abc", 0, ""},
        {1, "", 1, ""},
        {25, "ABCDEFGHIJKLMNOPQRSTUVWX", 1, "ABCDEFGHIJKLMNOPQRSTUVWX"},
        {25, "ABCDEFGHIJKLMNOPQRSTUVWXY", 0, "ABCDEFGHIJKLMNOPQRSTUVWX"},
    };
    for (const auto& c : cases) {
        char dst[32];
        // dst has to be larger than the largest size in the table, 25, because the byte at
        // dst[c.size] is read afterwards and must still hold its '#'.
        std::memset(dst, '#', sizeof dst);
        EXPECT_EQ(copy_text(dst, c.size, c.src), c.fitted) << c.src << " into " << c.size;
        EXPECT_STREQ(dst, c.dst) << c.src << " into " << c.size;
        EXPECT_EQ(dst[c.size], '#') << "wrote past " << c.size << " bytes";
    }
}

TEST(CopyText, SizeZeroWritesNothing)
{
    // There is no room even for a terminator, so the copy reports 0 and the array, which is not a
    // terminated text, is checked by its first byte.
    char dst[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(copy_text(dst, 0, "abc"), 0);
    EXPECT_EQ(dst[0], '#');
}

// One line of text split by read_token_line into slots of `width` bytes.
struct split_line {
    // Neither 1 nor 0, the two results the tests look for, so a result that was never set cannot
    // pass for one.
    int result = -1;
    token_line line{};
    std::vector<std::string> tokens;
};

// Sizes the slot buffer of read_one. A test's width has to stay below it when all slots are in
// use, because read_one also looks at the byte just after the last slot.
constexpr int test_width_max = 128;

split_line read_one(line_source* source, int max_tokens, int width, bool at_file_start)
{
    split_line out;
    // One buffer serves all calls. It is filled anew each time, so text of an earlier line cannot
    // pass for this one's, and the tokens are copied out as strings before the next call
    // overwrites them.
    static char slots[max_line_tokens * test_width_max];
    std::memset(slots, '#', sizeof slots);
    out.result = read_token_line(source, slots, max_tokens, width, &out.line, at_file_start);
    // A slot is read up to its first NUL byte, so a token that contains one appears here only as
    // far as that byte.
    for (int i = 0; i < out.line.count; i++)
        out.tokens.emplace_back(slots + static_cast<std::ptrdiff_t>(i) * width);
    // Bytes after the slots in use stay untouched.
    int used = max_tokens < max_line_tokens ? max_tokens : max_line_tokens;
    // The reader may use fewer slots than it is offered: with 40 slots of 4 bytes asked for and 31
    // kept, the first untouched byte is at 31 * 4 = 124.
    EXPECT_EQ(slots[static_cast<std::ptrdiff_t>(used) * width], '#') << "wrote past the slots";
    return out;
}

// Keeps the list inside parentheses, as the commas of a bare brace list would split the arguments
// of an EXPECT_EQ macro.
std::vector<std::string> tokens_of(std::initializer_list<const char*> texts)
{
    return std::vector<std::string>(texts.begin(), texts.end());
}

// What one call of read_token_line is to give.
struct expected_line {
    std::vector<std::string> tokens;        // as the slots hold them
    // A CR right before the line feed is not counted: "  abcdef\tgh  ijkl\r\n" has 2 + 6 + 1 + 2 +
    // 2 + 4 = 17.
    int64_t length;                         // characters before the line end
    std::vector<int64_t> full_lengths = {}; // before the cut; empty: the tokens' own lengths
};

struct token_case {
    const char* what;
    std::string text;
    int max_tokens;
    int width;
    bool at_file_start;               // of the first call; the later ones read on in the file
    std::vector<expected_line> lines; // then the end of input
};

// Serves the rows in which no token is cut. A row with cut tokens has to list its full lengths
// itself, or the cut sizes would be expected: "abcdef" in a slot of 4 bytes is kept as "abc" but
// has the full length 6.
std::vector<int64_t> own_lengths(const std::vector<std::string>& tokens)
{
    std::vector<int64_t> lengths;
    lengths.reserve(tokens.size());
    for (const std::string& token : tokens)
        lengths.push_back(static_cast<int64_t>(token.size()));
    return lengths;
}

// Each row is read to its end from one source, so a line that takes too few or too many bytes also
// spoils the lines after it. The block rows put a boundary at a chosen byte: line_block_size - 3
// blanks leave three letters of "abcdef" in the first block and three in the next, and
// line_block_size - 2 blanks with "a" and a CR fill a block exactly, leaving the line feed to the
// next.
TEST(ReadTokenLine, LinesOfEveryShape)
{
    // 40 tokens on one line: only the first 31 have a slot.
    std::string forty;
    std::vector<std::string> first_31;
    for (int i = 0; i < 40; i++) {
        std::string token = std::string("t").append(std::to_string(i));
        // The blank after the last token stays in the line and is counted: 10 tokens of 3 bytes
        // with their blank and 30 of 4 give a length of 150.
        forty += token + " ";
        if (i < max_line_tokens)
            first_31.push_back(token);
    }
    std::string long_line = "first";
    for (int i = 0; i < 20000; i++)
        long_line += " word";
    // The 5 is for " last", which the row appends: 5 + 20000 * 5 + 5 = 100010 characters.
    const auto long_length = static_cast<int64_t>(long_line.size() + 5);

    // clang-format off
    const token_case cases[] = {
        {"tokens are cut to their slot, their full lengths are kept",
         "  abcdef\tgh  ijkl\r\n", 31, 4, false, {{{"abc", "gh", "ijk"}, 17, {6, 2, 4}}}},
        {"only the first tokens are kept, the whole line is counted",
         "a b c d e\nnext\n", 2, 8, false, {{{"a", "b"}, 9}, {{"next"}, 4}}},
        {"never more slots than a line reader keeps", forty + "\n", 40, 4, false,
         {{first_31, static_cast<int64_t>(forty.size())}}},
        {"a very long line is one line, and no tail of it another",
         long_line + " last\nsecond line\n", 3, 30, false,
         {{{"first", "word", "word"}, long_length}, {{"second", "line"}, 11}}},
        {"a CR is white space anywhere; only a final one belongs to the line end",
         "a\rb\r\r\n\r\n", 31, 8, false, {{{"a", "b"}, 4}, {{}, 0}}},
        {"empty lines, and a last line without a line end", "\n\t \nend", 31, 8, false,
         {{{}, 0}, {{}, 2}, {{"end"}, 3}}},
        {"no input at all", "", 31, 8, true, {}},
        {"a token across the end of a block is one token",
         std::string(line_block_size - 3, ' ') + "abcdef ghi\n", 31, 8, false,
         {{{"abcdef", "ghi"}, static_cast<int64_t>(line_block_size) + 7}}},
        {"a CR that ends a block, before the line feed of the next, goes with the line end",
         std::string(line_block_size - 2, ' ') + "a\r\nb\n", 31, 8, false,
         {{{"a"}, static_cast<int64_t>(line_block_size) - 1}, {{"b"}, 1}}},
        {"a byte-order mark at the file start is skipped",
         "\xEF\xBB\xBFName Age\n", 31, 16, true, {{{"Name", "Age"}, 8}}},
        {"a byte-order mark alone", "\xEF\xBB\xBF\n", 31, 16, true, {{{}, 0}}},
        {"a byte-order mark elsewhere is text", "\xEF\xBB\xBFName\n", 31, 16, false,
         {{{"\xEF\xBB\xBFName"}, 7}}},
        {"two bytes of a mark are text", "\xEF\xBBName\n", 31, 16, true, {{{"\xEF\xBBName"}, 6}}},
        {"one byte of a mark is text", "\xEF" "Name\n", 31, 16, true, {{{"\xEF" "Name"}, 5}}},
        {"a mark broken by a blank is text", "\xEF\xBB \xBF\n", 31, 16, true,
         {{{"\xEF\xBB", "\xBF"}, 4}}},
        {"part of a mark at the end of input", "\xEF\xBB", 31, 16, true, {{{"\xEF\xBB"}, 2}}},
        {"the mark must come first", "\xEF\xEF\xBB\xBFx\n", 31, 16, true,
         {{{"\xEF\xEF\xBB\xBFx"}, 5}}},
    };
    // clang-format on
    for (const token_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::FILE* in = unit::stream_of(c.text);
        ASSERT_NE(in, nullptr);
        // The source is static and carries over from row to row, so start_line_source has to drop
        // whatever the row before left in it.
        static line_source source;
        start_line_source(&source, in);
        for (std::size_t i = 0; i < c.lines.size(); i++) {
            const expected_line& want = c.lines[i];
            // Only a row's first call may be at the file start; a later call with the flag set
            // could drop a byte-order mark that is text.
            split_line got = read_one(&source, c.max_tokens, c.width, i == 0 && c.at_file_start);
            ASSERT_EQ(got.result, 1) << "line " << i + 1;
            EXPECT_EQ(got.tokens, want.tokens) << "line " << i + 1;
            EXPECT_EQ(got.line.length, want.length) << "line " << i + 1;
            // The line fills one length for each token it keeps, so the comparison takes the first
            // count entries and leaves the rest of the array alone.
            std::vector<int64_t> full(got.line.full_length, got.line.full_length + got.line.count);
            EXPECT_EQ(full,
                      want.full_lengths.empty() ? own_lengths(want.tokens) : want.full_lengths)
                << "line " << i + 1;
        }
        // The flag is set here only for a row without lines, where this is the first call of all;
        // that tries the file start on empty input.
        EXPECT_EQ(
            read_one(&source, c.max_tokens, c.width, c.lines.empty() && c.at_file_start).result, 0)
            << "a line after the last";
        // A result of 0 stands for the end of input and for a read error alike, so only the
        // stream's error flag tells them apart.
        EXPECT_FALSE(std::ferror(in));
        std::fclose(in);
    }
}

// Commas and semicolons are a word's bytes like others; the line counts
// them, in the words it drops and past a slot's width too.
TEST(ReadTokenLine, MarksStayInTheirWordsAndAreCounted)
{
    struct mark_case {
        std::string text;
        std::vector<std::string> tokens;
        // Commas and semicolons of the whole line together. "Adams,29,eng" keeps the 7 characters
        // "Adams,2" in a slot of 8, yet gives 2, as the second comma lies past the cut. In "a b
        // c,;" both marks are in a third word that has no slot.
        int64_t marks;
    };
    // clang-format off
    const mark_case cases[] = {
        {"Adams 29 eng\n", {"Adams", "29"}, 0},
        {"Adams,29,eng\n", {"Adams,2"}, 2},
        {";a, b;;c\n", {";a,", "b;;c"}, 4},
        {"a b c,;\n", {"a", "b"}, 2},
        {std::string("x,\0;y\n", 6), {"x,"}, 2}, // a NUL byte ends the text of the slot
    };
    // clang-format on
    for (const mark_case& c : cases) {
        SCOPED_TRACE(c.text);
        std::FILE* in = unit::stream_of(c.text);
        ASSERT_NE(in, nullptr);
        static line_source source;
        start_line_source(&source, in);
        split_line got = read_one(&source, 2, 8, false);
        ASSERT_EQ(got.result, 1);
        EXPECT_EQ(got.tokens, c.tokens);
        EXPECT_EQ(got.line.marks, c.marks);
        std::fclose(in);
    }
}

// Where a folder can be opened as a stream, reading from it fails at once. The reader then gives
// 0, as it does at the end of input, and the caller has to ask ferror for the difference.
TEST(ReadTokenLine, ReadErrorAtTheStartIsNoLine)
{
    unit::scratch_dir dir;
    std::filesystem::create_directory("folder");
    std::FILE* folder = std::fopen("folder", "r");
    if (folder == nullptr)
        GTEST_SKIP() << "this system does not open a folder as a stream";
    static line_source source;
    start_line_source(&source, folder);
    EXPECT_EQ(read_one(&source, 31, 8, true).result, 0);
    EXPECT_TRUE(std::ferror(folder));
    std::fclose(folder);
}

#ifdef UNIT_HAVE_FAILING_STREAM
// A last line without a line end is normally handed out, as "end" is in the table above. After a
// read error the same bytes are only part of a line, so the reader has to tell the two apart
// before it gives "cut li" to anyone.
TEST(ReadTokenLine, ReadErrorPartWayGivesNoCutLine)
{
    std::FILE* in = unit::failing_stream("whole line\ncut li");
    ASSERT_NE(in, nullptr);
    static line_source source;
    start_line_source(&source, in);
    split_line got = read_one(&source, 31, 16, true);
    EXPECT_EQ(got.result, 1);
    EXPECT_EQ(got.tokens, tokens_of({"whole", "line"}));
    EXPECT_EQ(read_one(&source, 31, 16, false).result, 0) << "the cut line was handed out";
    EXPECT_TRUE(std::ferror(in));
    std::fclose(in);
}
#endif

// The words of each line of `text`, as read_token_line splits them (false)
// or as count_line_words counts them (true).
std::vector<int64_t> words_per_line(const std::string& text, bool counted)
{
    std::FILE* in = unit::stream_of(text);
    EXPECT_NE(in, nullptr);
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
    // above and the function leaves before it touches the null stream.
    if (in == nullptr)
        return {};
    static line_source source;
    start_line_source(&source, in);
    std::vector<int64_t> words;
    int64_t count = 0;
    split_line split;
    // The == 1 belongs to the second branch alone. The counter's result is tested as it stands, so
    // the loop relies on count_line_words giving 0 when there is no further line.
    while (counted ? count_line_words(&source, &count)
                   : (split = read_one(&source, 31, 8, false)).result == 1)
        words.push_back(counted ? count : split.line.words);
    std::fclose(in);
    return words;
}

TEST(CountLineWords, CountsWhatTheSplitterSplits)
{
    // Every byte value between two letters and at a line's ends: the counter
    // tells white space by arithmetic, the splitter by its table.
    std::string every_byte;
    for (int c = 0; c < 256; c++) {
        // Where char is signed, the values from 128 up become negative here, which catches a
        // reader that uses a plain char as an index or in arithmetic.
        const char b = static_cast<char>(c);
        // For a blank byte the first line has 2 words, "a" and "b", and the second has 1. For a
        // byte that is text both lines have 1. A line feed breaks them into more lines, some of
        // them empty.
        for (const char byte : {'a', b, 'b', '\n', b, 'a', b, '\n'})
            every_byte += byte;
    }
    // Makes a line of 20001 words, far more than there are slots, so the splitter's own count has
    // to include the words it drops.
    std::string many = "x";
    for (int i = 0; i < 20000; i++)
        many += (i % 3 == 0) ? "\t y" : " zz";
    const std::string cases[] = {
        every_byte,
        many + "\n" + many + "\r\n\n",
        // Words, blanks and line ends across the ends of blocks.
        std::string(line_block_size - 2, ' ') + "ab cd\n" + std::string(line_block_size - 1, 'e') +
            " f\n" + std::string(line_block_size, ' ') + "\ng",
        std::string("\0\0 \0\t\0\n", 7),
        "",
        "\n\n \n",
    };
    for (const std::string& text : cases) {
        const std::vector<int64_t> split = words_per_line(text, false);
        // Two readers that both gave nothing would agree, so a text with bytes in it must give at
        // least one line before the comparison means anything.
        EXPECT_FALSE(split.empty() && !text.empty());
        EXPECT_EQ(words_per_line(text, true), split);
    }
}

#ifdef UNIT_HAVE_FAILING_STREAM
// The counter has to hold back an unfinished line as the splitter does: the 2 words of "whole
// line" are given, while the 2 of "cut li" are not.
TEST(CountLineWords, ReadErrorPartWayGivesNoCutLine)
{
    std::FILE* in = unit::failing_stream("whole line\ncut li");
    ASSERT_NE(in, nullptr);
    static line_source source;
    start_line_source(&source, in);
    int64_t words = 0;
    EXPECT_EQ(count_line_words(&source, &words), 1);
    EXPECT_EQ(words, 2);
    EXPECT_EQ(count_line_words(&source, &words), 0) << "the cut line was counted";
    EXPECT_TRUE(std::ferror(in));
    std::fclose(in);
}
#endif

// Each line that read_bounded_line gives, through a text of 8 bytes (six
// characters kept), as its kept text with [long] and [nul] for its flags.
std::vector<std::string> bounded_lines(std::FILE* in, int* last_result)
{
    static line_source source;
    start_line_source(&source, in);
    std::vector<std::string> lines;
    // Two bytes fewer than the size are kept as text, not one: of 8 bytes six characters, so
    // "abcdefg" is already too long.
    char text[8];
    bounded_line line{};
    // The result is stored on each call, the last one too, so the caller can see whether the lines
    // stopped at the end of input (0) or at a read error (-1).
    while ((*last_result = read_bounded_line(&source, text, sizeof text, &line)) == 1) {
        EXPECT_EQ(text[line.length], '\0');
        // Built from the line's length, as the kept text may hold NUL bytes and a terminated copy
        // would stop at the first.
        std::string shown(text, line.length);
        lines.push_back(shown + (line.too_long ? " [long]" : "") + (line.has_nul ? " [nul]" : ""));
    }
    return lines;
}

TEST(ReadBoundedLine, KeepsTheStartOfEachLineAndSaysWhatItDropped)
{
    struct bounded_case {
        const char* what;
        std::string input;
        std::vector<std::string> lines;
    };
    // The texts with NUL bytes are given with their lengths, 14 and 9, because a string made from
    // the literal alone would end at the first NUL. The row of three blocks puts the NUL far
    // behind the six characters kept, so the flag has to come from scanning the dropped part too.
    const bounded_case cases[] = {
        {"six characters fit, a seventh does not",
         "abcdef\nabcdefg\n",
         {"abcdef", "abcdef [long]"}},
        {"a final CR goes with the line end, also past the kept length",
         "abcdef\r\nab\r\n\r\n",
         {"abcdef", "ab", ""}},
        {"a CR elsewhere is text, and a CR after too much text is no rescue",
         "a\rb\nabcdefg\r\n",
         {"a\rb", "abcdef [long]"}},
        {"a NUL byte is kept and flagged, also where it is dropped",
         std::string("a\0b\nabcdefgh\0\n", 14),
         {std::string("a\0b [nul]", 9), "abcdef [long] [nul]"}},
        {"a NUL byte blocks after the line's start",
         std::string(3 * line_block_size, 'x') + std::string("\0y\n", 3) + "z\n",
         {"xxxxxx [long] [nul]", "z"}},
        {"a very long line is one line, and the last needs no line end",
         std::string(100000, 'x') + "\nlast",
         {"xxxxxx [long]", "last"}},
        {"no input at all", "", {}},
    };
    for (const bounded_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::FILE* in = unit::stream_of(c.input);
        ASSERT_NE(in, nullptr);
        int last_result = 1;
        EXPECT_EQ(bounded_lines(in, &last_result), c.lines);
        EXPECT_EQ(last_result, 0);
        std::fclose(in);
    }
}

#ifdef UNIT_HAVE_FAILING_STREAM
// This reader gives -1 for a read error, where read_token_line and count_line_words give 0. The
// unfinished "cut" is not handed out here either.
TEST(ReadBoundedLine, AReadErrorIsNoLine)
{
    std::FILE* in = unit::failing_stream("whole\ncut");
    ASSERT_NE(in, nullptr);
    int last_result = 1;
    EXPECT_EQ(bounded_lines(in, &last_result), std::vector<std::string>{"whole"});
    EXPECT_EQ(last_result, -1);
    std::fclose(in);
}
#endif

// A field of 5 bytes counts as at most 4 characters: with no terminator in it, the length stops
// before the last byte, so "abcde" gives 4.
TEST(FieldLength, StopsAtTheTerminatorOrBeforeTheLastByte)
{
    const char empty[5] = "";
    const char short_text[5] = "ab";
    const char full[5] = {'a', 'b', 'c', 'd', 'e'}; // no terminator
    EXPECT_EQ(field_length(empty, sizeof empty), 0u);
    EXPECT_EQ(field_length(short_text, sizeof short_text), 2u);
    EXPECT_EQ(field_length(full, sizeof full), 4u);
    // A size of 0 has to be handled before anything like size - 1, which would wrap round to the
    // largest size_t and read far past the field.
    EXPECT_EQ(field_length(full, 0), 0u);
}
TEST(JoinText, PutsThePartsInOrderAndCutsLikeABoundedCopy)
{
    struct join_case {
        std::size_t size;
        std::vector<std::string> parts;
        int whole;
        const char* joined;
    };
    // "riverside" and "sht.txt" have 9 + 7 = 16 characters, so 17 bytes hold them with the
    // terminator and 16 bytes keep only 15. With 5 bytes, "ab" and "cd" fill the room and "ef" is
    // dropped. The part with a NUL byte needs 3 + 1 = 4 bytes and fits; the comparison, made on
    // terminated texts, sees only its "a".
    const join_case cases[] = {
        {17, {"riverside", "sht.txt"}, 1, "riversidesht.txt"}, // exactly fits
        {18, {"riverside", "sht.txt"}, 1, "riversidesht.txt"},
        {17, {"riverside", "sht.txt", ""}, 1, "riversidesht.txt"},
        {16, {"riverside", "sht.txt"}, 0, "riversidesht.tx"},
        {5, {"ab", "cd", "ef"}, 0, "abcd"},
        {1, {"ab"}, 0, ""},
        {1, {}, 1, ""},
        {4, {std::string("a\0b", 3)}, 1, "a"}, // a part is its bytes, a NUL one too
    };
    for (const join_case& c : cases) {
        char dst[32];
        std::memset(dst, '#', sizeof dst);
        int whole = 0;
        // join_text gets its parts as a brace list, whose length is fixed where it is written, so
        // each number of parts needs a call of its own. A row with more than three would lose the
        // later ones here.
        if (c.parts.empty()) {
            whole = join_text(dst, c.size, {});
        } else if (c.parts.size() == 1) {
            whole = join_text(dst, c.size, {c.parts[0]});
        } else if (c.parts.size() == 2) {
            whole = join_text(dst, c.size, {c.parts[0], c.parts[1]});
        } else {
            whole = join_text(dst, c.size, {c.parts[0], c.parts[1], c.parts[2]});
        }
        EXPECT_EQ(whole, c.whole) << c.joined;
        EXPECT_STREQ(dst, c.joined);
        EXPECT_EQ(dst[c.size], '#') << "wrote past " << c.size << " bytes";
    }
    char untouched = '#';
    EXPECT_EQ(join_text(&untouched, 0, {"a"}), 0);
    EXPECT_EQ(untouched, '#');
}

TEST(DecimalOf, DigitsOfEveryMagnitudeAndSign)
{
    // INT64_MIN has no positive counterpart in 64 bits, so a conversion that simply negates a
    // negative value first would overflow on the last row.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {45, "45"},
        {1000, "1000"},
        {INT32_MAX, "2147483647"},
        {INT32_MIN, "-2147483648"},
        {INT64_MAX, "9223372036854775807"},
        {INT64_MIN, "-9223372036854775808"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_STREQ(decimal_of(value).text, text);
}

// The words of a line as take_line_in_place finds them where they lie; -1
// words where it leaves the line to read_token_line.
struct in_place_line {
    int64_t words = -1;
    std::vector<std::string> kept;
};

in_place_line take_one(line_source* source)
{
    in_place_line out;
    // The callback finds the end of each word and returns it, which tells take_line_in_place where
    // the word stops. The first argument is not needed here.
    out.words = take_line_in_place(source, [&](int64_t, const unsigned char* word) {
        const unsigned char* end = word_end(word);
        // Copied by length, so a word keeps its NUL bytes, and copied at once, because the
        // pointers lead to where the line lies in the source and not to storage of the test's own.
        out.kept.emplace_back(reinterpret_cast<const char*>(word),
                              static_cast<std::size_t>(end - word));
        return end;
    });
    return out;
}

// Runs two sources over the same text in step, one line at a time, and compares what they give.
// For a line it does not take, the in-place reader must leave its source unmoved, or the token
// reader called next on that source would start in the middle of the line.
TEST(TakeLineInPlace, SplitsEveryLineAsTheTokenReaderDoes)
{
    constexpr int in_place_width = 64;
    std::string many;
    // Forty words are more than a line reader keeps, so the counts must agree at 40 while only the
    // first words are compared as text.
    for (int i = 0; i < 40; i++) {
        many += 'w';
        many += std::to_string(i);
        many += i % 3 == 0 ? "\t" : "  ";
    }
    const std::string texts[] = {
        "  abcdef\tgh  ijkl\r\nnext\n",
        "a\rb\r\r\n\r\n\n\t \nend",
        std::string("nul\0in a\0\0 word \0\n\0\n", 20),
        "\v\fvt\vff\f x\n" + many + "\n",
        // Lines across the end of the block, and one longer than a block.
        std::string(line_block_size - 3, ' ') + "abcdef ghi\nafter\n",
        std::string(line_block_size - 1, 'x') + "\nright at the end\n",
        "first\n" + std::string(line_block_size + 10, 'y') + " z\nlast",
    };
    for (const std::string& text : texts) {
        // Each reader needs a stream of its own, since reading moves the position and one would
        // take bytes from the other.
        std::FILE* a = unit::stream_of(text);
        std::FILE* b = unit::stream_of(text);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        int taken_in_place = 0;
        static line_source in_place;
        static line_source by_tokens;
        start_line_source(&in_place, a);
        start_line_source(&by_tokens, b);
        // The loop has no limit of its own. The end of input also comes as -1 words from the
        // in-place reader, so apart from a failed assertion the way out is through the branch for
        // lines left to the token reader, once both give 0.
        for (int line = 1;; line++) {
            SCOPED_TRACE("line " + std::to_string(line) + " of a text of " +
                         std::to_string(text.size()) + " bytes");
            split_line want = read_one(&by_tokens, max_line_tokens, in_place_width, false);
            in_place_line got = take_one(&in_place);
            if (got.words < 0) {
                // Left whole to the token reader, which then reads it alike.
                split_line again = read_one(&in_place, max_line_tokens, in_place_width, false);
                EXPECT_EQ(again.result, want.result);
                EXPECT_EQ(again.tokens, want.tokens);
                if (want.result == 0)
                    break;
                continue;
            }
            // Stops the test here, as the two sources would be out of step from this line on and
            // later differences would mean nothing.
            ASSERT_EQ(want.result, 1) << "a line the token reader does not find";
            taken_in_place++;
            EXPECT_EQ(got.words, want.line.words);
            // A slot holds its word up to a NUL byte, cut to the slot.
            std::vector<std::string> kept;
            // Brings the in-place words to the form the slots have: no more words than there are
            // slots, "nul\0in" as "nul", and at most 63 characters in a slot of 64. Where a word
            // has no NUL byte, find gives npos and the first substr keeps it whole.
            for (std::size_t i = 0; i < got.kept.size() && i < max_line_tokens; i++)
                kept.push_back(
                    got.kept[i].substr(0, got.kept[i].find('\0')).substr(0, in_place_width - 1));
            EXPECT_EQ(kept, want.tokens);
        }
        // A text within one block has lines that lie whole in it: the fast
        // path must take them, or the comparison above would hold of nothing.
        if (text.size() < line_block_size) {
            EXPECT_GT(taken_in_place, 0)
                << "no line of a text of " << text.size() << " bytes was taken in place";
        }
        std::fclose(a);
        std::fclose(b);
    }
}

} // namespace

// What a console would not show as it stands comes by name or as \xNN; a
// character it shows stays as it is, and a long text ends in "...".
TEST(QuotedText, ShowsWhatAConsoleWouldHideOrObey)
{
    struct quote_case {
        std::string text;
        // Limits the text itself and not what is shown for it: the 5 bytes with U+2069 appear as
        // 32 characters between the quotes and are not cut at 24, while "ABCDEF" with a limit of 3
        // ends after "ABC".
        int64_t most;
        const char* shown;
    };
    // Some literals are split before the "B" because B is a hex digit and would be read as part of
    // the escape in front of it. The bytes C3 A9 form a whole character and stay as they are; FF
    // cannot occur in UTF-8 and is shown as \xFF.
    const quote_case cases[] = {
        {"Adams", 24, "'Adams'"},
        {"Ad\xc3\xa9", 24, "'Ad\xc3\xa9'"},
        {std::string("A\0B", 3), 24, "'A<NUL byte>B'"},
        {"A\x1b[2J", 24, "'A\\x1B[2J'"},
        {"A\xff", 24, "'A\\xFF'"},
        {"A\xc2\xa0"
         "B",
         24, "'A<no-break space U+00A0>B'"},
        {"A\xe2\x80\x89"
         "B",
         24, "'A<Unicode space U+2009>B'"},
        {"A\xc2\x80"
         "B",
         24, "'A<control character U+0080>B'"},
        {"A\xe2\x81\xa9"
         "B",
         24, "'A<bidirectional control U+2069>B'"},
        {"A\xe2\x80\xa8"
         "B",
         24, "'A<line separator U+2028>B'"},
        {"A\xe2\x80\xa9"
         "B",
         24, "'A<paragraph separator U+2029>B'"},
        {"ABCDEF", 3, "'ABC...'"},
    };
    for (const quote_case& c : cases) {
        // Taken from the string's size, as the text with a NUL byte in it would otherwise end
        // after its "A".
        const auto length = static_cast<int64_t>(c.text.size());
        EXPECT_EQ(quoted_text(c.text.data(), length, c.most), c.shown) << c.shown;
    }
}
