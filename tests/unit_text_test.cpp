// The decimal conversion, the terminating copy and the bounded line reader.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/run_control.h"
#include "league/league.h"
#include "unit_support.h"

namespace {

// The text is a std::string so that a row can be built at run time, such as 200 zeros followed by
// a 5; c_str() then passes it on with its terminator.
struct conversion_case {
    std::string text;
    int32_t expected;
};

// Leading white space is skipped, then at most one sign is taken, then digits up to the first
// other character. Without a digit directly after the sign the result is 0, so "- 5" and "+-5"
// give 0, while "0x1F" stops at the x and keeps the 0 before it.
TEST(ToInt32, LeadingNumberWithSignAndWhiteSpace)
{
    const conversion_case cases[] = {
        {"", 0},       {"abc", 0},   {"x12", 0},
        {"-", 0},      {"+", 0},     {"- 5", 0},
        {"+-5", 0},    {"--5", 0},   {"0x1F", 0},
        {"12", 12},    {"+7", 7},    {"-7", -7},
        {"007", 7},    {" 1", 1},    {" \t\n\r\v\f42", 42},
        {"\t-3", -3},  {"2x", 2},    {"12a", 12},
        {"12 34", 12}, {"75kg", 75}, {std::string(200, '0') + "5", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_int32(c.text.c_str()), c.expected) << "text \"" << c.text << "\"";
}

// Values beyond a limit stick to that limit however many digits follow. The negative side reaches
// one further: -2147483647 must come through unchanged, -2147483648 is INT32_MIN itself and
// -2147483649 is held there.
TEST(ToInt32, SaturatesAtBothLimits)
{
    const conversion_case cases[] = {
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"+2147483648", INT32_MAX},
        {"4294967296", INT32_MAX}, // 2^32: a wrapping conversion would give 0
        {"4294967297", INT32_MAX},
        {"-2147483647", -INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-4294967296", INT32_MIN},
        {std::string(60, '9'), INT32_MAX},
        {std::string("-") + std::string(60, '9'), INT32_MIN},
        {std::string(5000, '7') + "x", INT32_MAX},
        {std::string("  -") + std::string(5000, '1') + "2", INT32_MIN},
        {"9223372036854775808", INT32_MAX}, // 2^63 would overflow a 64-bit sum
    };
    // A failure reports the length because some of these texts run to thousands of digits.
    for (const auto& c : cases)
        EXPECT_EQ(to_int32(c.text.c_str()), c.expected)
            << "text of " << c.text.size() << " characters";
}

// The size includes the terminator. Size 3 with "abc" therefore keeps two characters and returns
// 0, while size 4 keeps all three and returns 1.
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
        // The filler makes a write beyond the given size visible at dst[c.size]. Sizes in the
        // table must stay below 32 for that index to lie inside the buffer.
        std::memset(dst, '#', sizeof dst);
        EXPECT_EQ(copy_text(dst, c.size, c.src), c.fitted) << c.src << " into " << c.size;
        EXPECT_STREQ(dst, c.dst) << c.src << " into " << c.size;
        EXPECT_EQ(dst[c.size], '#') << "wrote past " << c.size << " bytes";
    }
}

// With no room even for a terminator, the result is 0 and the destination is left unterminated.
TEST(CopyText, SizeZeroWritesNothing)
{
    char dst[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(copy_text(dst, 0, "abc"), 0);
    EXPECT_EQ(dst[0], '#');
}

// One line of text split by read_token_line into slots of `width` bytes.
struct split_line {
    // Starts at -1, which differs from the 1 expected for a line and the 0 expected when there is
    // none.
    int result = -1;
    token_line line{};
    // Copies, because the next read_one overwrites the shared slots.
    std::vector<std::string> tokens;
};

// Sizes the slot buffer. A width passed to read_one must stay below this when all max_line_tokens
// slots are in use, or the guard byte checked after them would lie outside the buffer.
constexpr int test_width_max = 128;

// Reads one line and leaves the stream after it, so repeated calls walk through the lines in
// order. Only the call for the first line of a file should pass true for at_file_start.
split_line read_one(std::FILE* stream, int max_tokens, int width, bool at_file_start)
{
    split_line out;
    static char slots[max_line_tokens * test_width_max];
    std::memset(slots, '#', sizeof slots);
    // max_tokens goes in uncapped, so that a request for 40 slots tests the reader's own limit.
    out.result = read_token_line(stream, slots, max_tokens, width, &out.line, at_file_start);
    for (int i = 0; i < out.line.count; i++)
        out.tokens.emplace_back(slots + static_cast<std::ptrdiff_t>(i) * width);
    // Bytes after the slots in use stay untouched.
    int used = max_tokens < max_line_tokens ? max_tokens : max_line_tokens;
    EXPECT_EQ(slots[static_cast<std::ptrdiff_t>(used) * width], '#') << "wrote past the slots";
    return out;
}

// Inside the EXPECT_EQ macros a bare braced list would be split at its commas; the parentheses of
// this call keep it one argument.
std::vector<std::string> tokens_of(std::initializer_list<const char*> texts)
{
    return std::vector<std::string>(texts.begin(), texts.end());
}

TEST(ReadTokenLine, SplitsAtWhiteSpaceCuttingTokensButReportingFullLengths)
{
    std::FILE* in = unit::stream_of("  abcdef\tgh  ijkl\r\n");
    ASSERT_NE(in, nullptr);
    // Width 4 holds three characters and a terminator, so "abcdef" is stored as "abc" while its
    // full length stays 6.
    split_line got = read_one(in, 31, 4, false);
    EXPECT_EQ(got.result, 1);
    EXPECT_EQ(got.tokens, tokens_of({"abc", "gh", "ijk"}));
    EXPECT_EQ(got.line.full_length[0], 6);
    EXPECT_EQ(got.line.full_length[1], 2);
    EXPECT_EQ(got.line.full_length[2], 4);
    EXPECT_EQ(got.line.length, 17); // the CR before the line feed is not counted
    EXPECT_EQ(read_one(in, 31, 4, false).result, 0);
    EXPECT_FALSE(std::ferror(in));
    std::fclose(in);
}

TEST(ReadTokenLine, KeepsOnlyTheFirstTokensButCountsTheWholeLine)
{
    std::FILE* in = unit::stream_of("a b c d e\nnext\n");
    ASSERT_NE(in, nullptr);
    split_line got = read_one(in, 2, 8, false);
    EXPECT_EQ(got.tokens, tokens_of({"a", "b"}));
    EXPECT_EQ(got.line.count, 2);
    EXPECT_EQ(got.line.length, 9);
    // Getting "next" here shows that the unwanted tokens c, d and e were consumed with their line.
    EXPECT_EQ(read_one(in, 2, 8, false).tokens, tokens_of({"next"}));
    std::fclose(in);

    // More slots than a line reader keeps are never used.
    std::string many;
    for (int i = 0; i < 40; i++)
        many += std::string("t") + std::to_string(i) + " ";
    in = unit::stream_of(many + "\n");
    // The tokens run from t0 to t39; with 31 kept, the last is t30, which just fills a slot of 4
    // bytes with its terminator.
    got = read_one(in, 40, 4, false);
    EXPECT_EQ(got.line.count, max_line_tokens);
    EXPECT_EQ(got.tokens.back(), "t30");
    std::fclose(in);
}

TEST(ReadTokenLine, ReadsAVeryLongLineWholeWithoutAPhantomLine)
{
    std::string long_line = "first";
    for (int i = 0; i < 20000; i++)
        long_line += " word";
    std::FILE* in = unit::stream_of(long_line + " last\nsecond line\n");
    ASSERT_NE(in, nullptr);
    split_line got = read_one(in, 3, 30, false);
    EXPECT_EQ(got.result, 1);
    EXPECT_EQ(got.tokens, tokens_of({"first", "word", "word"}));
    // The 5 added is for " last", giving 100010 characters in all.
    EXPECT_EQ(got.line.length, static_cast<long>(long_line.size() + 5));
    got = read_one(in, 3, 30, false);
    // If the long line were handed out in pieces, its remainder would appear here instead of the
    // second line.
    EXPECT_EQ(got.tokens, tokens_of({"second", "line"}));
    EXPECT_EQ(read_one(in, 3, 30, false).result, 0);
    std::fclose(in);
}

TEST(ReadTokenLine, CarriageReturnIsWhiteSpaceAnywhere)
{
    std::FILE* in = unit::stream_of("a\rb\r\r\n\r\n");
    ASSERT_NE(in, nullptr);
    split_line got = read_one(in, 31, 8, false);
    EXPECT_EQ(got.tokens, tokens_of({"a", "b"}));
    EXPECT_EQ(got.line.length, 4); // a CR b CR, the last CR being the line end's
    // A line of only CR and LF is still a line: result 1 with no tokens and length 0.
    got = read_one(in, 31, 8, false);
    EXPECT_EQ(got.result, 1);
    EXPECT_EQ(got.line.count, 0);
    EXPECT_EQ(got.line.length, 0);
    std::fclose(in);
}

// A blank line returns 1 with a count of 0, so only the result, not the count, marks the end of
// the input. The final "end" counts as a line although no line feed follows it.
TEST(ReadTokenLine, EmptyLinesAndALastLineWithoutLineEnd)
{
    std::FILE* in = unit::stream_of("\n\t \nend");
    ASSERT_NE(in, nullptr);
    const int expected_counts[] = {0, 0, 1};
    for (int expected : expected_counts) {
        split_line got = read_one(in, 31, 8, false);
        EXPECT_EQ(got.result, 1);
        EXPECT_EQ(got.line.count, expected);
    }
    EXPECT_EQ(read_one(in, 31, 8, false).result, 0);
    EXPECT_FALSE(std::ferror(in));
    std::fclose(in);
}

TEST(ReadTokenLine, ByteOrderMarkSkippedOnlyAtFileStart)
{
    struct bom_case {
        std::string text;
        bool at_file_start;
        std::vector<std::string> tokens;
        // Counted in bytes, without a skipped mark: "Name Age" gives 8, but a mark kept before
        // "Name" gives 3 + 4 = 7.
        long length;
    };
    // clang-format off
    const bom_case cases[] = {
        {"\xEF\xBB\xBFName Age\n", true, {"Name", "Age"}, 8},
        {"\xEF\xBB\xBF\n", true, {}, 0},
        {"\xEF\xBB\xBFName\n", false, {"\xEF\xBB\xBFName"}, 7},
        {"\xEF\xBBName\n", true, {"\xEF\xBBName"}, 6},          // a partial mark is kept
        {"\xEF" "Name\n", true, {"\xEF" "Name"}, 5},
        {"\xEF\xBB \xBF\n", true, {"\xEF\xBB", "\xBF"}, 4},
        {"\xEF\xBB", true, {"\xEF\xBB"}, 2},
        {"\xEF\xEF\xBB\xBFx\n", true, {"\xEF\xEF\xBB\xBFx"}, 5}, // the mark must come first
    };
    // clang-format on
    for (const auto& c : cases) {
        std::FILE* in = unit::stream_of(c.text);
        ASSERT_NE(in, nullptr);
        split_line got = read_one(in, 31, 16, c.at_file_start);
        EXPECT_EQ(got.result, 1) << testing::PrintToString(c.text);
        EXPECT_EQ(got.tokens, c.tokens) << testing::PrintToString(c.text);
        EXPECT_EQ(got.line.length, c.length) << testing::PrintToString(c.text);
        std::fclose(in);
    }
}

// Both endings return 0, so a caller has to ask ferror which one it met.
TEST(ReadTokenLine, TellsEndOfFileFromReadError)
{
    std::FILE* empty = unit::stream_of("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(read_one(empty, 31, 8, true).result, 0);
    EXPECT_FALSE(std::ferror(empty));
    std::fclose(empty);

    // This becomes the working directory, so the relative name "folder" is created inside it and
    // removed with it when the test ends.
    unit::scratch_dir dir;
    std::filesystem::create_directory("folder");
    std::FILE* folder = std::fopen("folder", "r");
    if (folder == nullptr)
        GTEST_SKIP() << "this system does not open a folder as a stream";
    EXPECT_EQ(read_one(folder, 31, 8, true).result, 0);
    EXPECT_TRUE(std::ferror(folder));
    std::fclose(folder);
}

#ifdef UNIT_HAVE_FAILING_STREAM
// At a normal end of file "cut li" would be returned as a last line, as "end" is above. After a
// read error the reader must drop it, since the rest of the line is unknown.
TEST(ReadTokenLine, ReadErrorPartWayGivesNoCutLine)
{
    std::FILE* in = unit::failing_stream("whole line\ncut li");
    ASSERT_NE(in, nullptr);
    split_line got = read_one(in, 31, 16, true);
    EXPECT_EQ(got.result, 1);
    EXPECT_EQ(got.tokens, tokens_of({"whole", "line"}));
    EXPECT_EQ(read_one(in, 31, 16, false).result, 0) << "the cut line was handed out";
    EXPECT_TRUE(std::ferror(in));
    // Closing the stream also frees the source that failing_stream allocated.
    std::fclose(in);
}
#endif

} // namespace
