// league.dat into the environment: the entries of a line, the abbreviation
// section, the limits of the format, and the two forms of the loader when the
// file is missing, unreadable or fails part way.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/base.h"
#include "league/league.h"
#include "unit_support.h"

namespace {

namespace fs = std::filesystem;

using unit::env_or_null;

// Writes league.dat into the working directory and loads it.
void load_league_text(const std::string& text, const std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        unit::unset_env(key);
    unit::write_file("league.dat", text);
    load_league_settings();
}

struct env_expectation {
    const char* name;
    const char* value; // nullptr: not in the environment
};

void expect_env(std::initializer_list<env_expectation> expected)
{
    for (const auto& e : expected) {
        const char* got = env_or_null(e.name);
        if (e.value == nullptr)
            EXPECT_EQ(got, nullptr) << e.name << " holds " << (got ? got : "");
        else if (got == nullptr)
            ADD_FAILURE() << e.name << " is missing";
        else
            EXPECT_STREQ(got, e.value) << e.name;
    }
}

void unset_all(std::initializer_list<env_expectation> entries)
{
    for (const auto& e : entries)
        unit::unset_env(e.name);
}

TEST(LoadLeague, EntriesAreThreeTokensWithALoneEqualsSign)
{
    unit::scratch_dir dir;
    const std::initializer_list<env_expectation> expected = {
        {"UT_A", "1"},     {"UT_B", "7"},     {"UT_C", "75"},    {"UT_D", nullptr},
        {"UT_E", nullptr}, {"UT_F", nullptr}, {"UT_G", nullptr}, {"UT_H", "11"},
        {"UT_I", nullptr}, {"UT_J", "x"},     {"UT_K", "a=b"},   {"free", nullptr},
    };
    unset_all(expected);
    unit::write_file("league.dat", "UT_A = 1\n"
                                   "UT_B\t=\t7\n"
                                   "UT_C = 75 and more words\n"
                                   "UT_D : 7\n"
                                   "UT_E =8\n"
                                   "UT_F= 9\n"
                                   "UT_G=10\n"
                                   "  \t UT_H   =    11\n"
                                   "UT_I == 12\n"
                                   "UT_J = x y\n"
                                   "UT_K = a=b\n"
                                   "free text = here\n");
    load_league_settings();
    expect_env(expected);
    unset_all(expected);
}

TEST(LoadLeague, MarkerOpensTheAbbreviationSectionForGood)
{
    unit::scratch_dir dir;
    const std::initializer_list<env_expectation> expected = {
        {"abbrevations:", "lower"}, {"Abbrevations", "nocolon"},
        {"UT_M", "before"},         {"abbr_Abbrevations:", "on"},
        {"abbr_UT_M", "after"},     {"abbr_UT_N", "3"},
        {"UT_N", nullptr},          {"Abbrevations:", nullptr},
        {"abbr_UT_O", "4"},         {"abbr_abbr_UT_O", nullptr},
    };
    unset_all(expected);
    unit::write_file("league.dat", "abbrevations: = lower\n"
                                   "Abbrevations = nocolon\n"
                                   "UT_M = before\n"
                                   "Abbrevations: = on\n"
                                   "UT_M = after\n"
                                   "UT_N = 3\n"
                                   "Abbrevations:\n"
                                   "UT_O = 4\n");
    load_league_settings();
    expect_env(expected);
    unset_all(expected);
}

TEST(LoadLeague, MarkerAloneOrWithOtherWordsStillOpensTheSection)
{
    const char* files[] = {
        "UT_P = 1\nAbbrevations:\nUT_P = 2\n",
        "UT_P = 1\n  Abbrevations:\r\nUT_P = 2\n",
        "UT_P = 1\nAbbrevations: of the league\nUT_P = 2\n",
        "UT_P = 1\nAbbrevations: =\nUT_P = 2\n",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        unit::scratch_dir dir;
        load_league_text(text, {"UT_P", "abbr_UT_P"});
        expect_env({{"UT_P", "1"}, {"abbr_UT_P", "2"}});
    }
    unset_all({{"UT_P", nullptr}, {"abbr_UT_P", nullptr}});
}

TEST(LoadLeague, LastEntryWinsOverEarlierOnesAndTheRealEnvironment)
{
    unit::scratch_dir dir;
    unit::set_env("UT_Q", "from the environment");
    unit::write_file("league.dat", "UT_Q = 1\nUT_R = 5\nUT_Q = 2\n");
    unit::unset_env("UT_R");
    load_league_settings();
    expect_env({{"UT_Q", "2"}, {"UT_R", "5"}});
    // A second load puts the same entries again.
    load_league_settings();
    expect_env({{"UT_Q", "2"}, {"UT_R", "5"}});
    unset_all({{"UT_Q", nullptr}, {"UT_R", nullptr}});
}

TEST(LoadLeague, CarriageReturnsAndByteOrderMark)
{
    unit::scratch_dir dir;
    const std::initializer_list<env_expectation> expected = {
        {"UT_BOM", "1"},
        {"UT_S", "9"},
        {"UT_T", "5"},
        {"UT_U", "6"},
    };
    unset_all(expected);
    unit::write_file("league.dat",
                     "\xEF\xBB\xBFUT_BOM = 1\r\nUT_S = 9\r\nUT_T\r=\r5\r\n\r\nUT_U = 6");
    load_league_settings();
    expect_env(expected);
    unset_all(expected);

    // A mark anywhere but at the start of the file is part of the text.
    unit::write_file("league.dat", "UT_S = 1\n\xEF\xBB\xBFUT_T = 2\n");
    load_league_settings();
    expect_env({{"UT_S", "1"}, {"UT_T", nullptr}});
    unset_all({{"UT_S", nullptr}, {"\xEF\xBB\xBFUT_T", nullptr}});
}

TEST(LoadLeague, ShortLinesAddNothingAndReuseNoToken)
{
    const char* files[] = {
        "UT_V =\n", // first line: nothing earlier
        "UT_W = 5\nUT_V =\n",
        "UT_W = 5\nUT_V\n",
        "UT_W = 5\n=\nUT_V\n",
        "UT_W = 5\n\nUT_V =\n",
        "UT_W = 5\nUT_V = \t\r\n",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        unit::scratch_dir dir;
        load_league_text(text, {"UT_V", "UT_W"});
        expect_env({{"UT_V", nullptr}});
    }
    unset_all({{"UT_W", nullptr}});
}

TEST(LoadLeague, KeyHoldingAnEqualsSignAddsNothing)
{
    unit::scratch_dir dir;
    load_league_text("UT_X=Y = 1\nUT_Z = 2\n", {"UT_X", "UT_Z"});
    expect_env({{"UT_X", nullptr}, {"UT_Z", "2"}});
    unset_all({{"UT_Z", nullptr}});
}

TEST(LoadLeague, LimitsOfTheFormatAtAndPastTheLimit)
{
    auto padded = [](const std::string& start, std::size_t length) {
        return start + std::string(length - start.size(), ' ');
    };
    const std::string key99 = std::string("UT_") + std::string(96, 'K');
    const std::string key100 = std::string("UT_") + std::string(97, 'K');
    const std::string none = "(no entry)";
    struct limit_case {
        const char* what;
        std::string text;
        std::string name;
        std::string value;
    };
    const limit_case cases[] = {
        {"line of 499", padded("UT_L = 1", 499) + "\n", "UT_L", "1"},
        {"line of 499 and CR LF", padded("UT_L = 1", 499) + "\r\n", "UT_L", "1"},
        {"line of 499 at the end", padded("UT_L = 1", 499), "UT_L", "1"},
        {"line of 500", padded("UT_L = 1", 500) + "\n", "UT_L", none},
        {"key of 99", key99 + " = 1\n", key99, "1"},
        {"key of 100", key100 + " = 1\n", key100, none},
        {"value of 99", std::string("UT_L = ") + std::string(99, 'v') + "\n", "UT_L",
         std::string(99, 'v')},
        {"value of 100", std::string("UT_L = ") + std::string(100, 'v') + "\n", "UT_L", none},
        {"entry of 199",
         "Abbrevations:\n" + key99 + std::string(" = ") + std::string(94, 'v') + "\n",
         "abbr_" + key99, std::string(94, 'v')},
        {"entry of 200",
         "Abbrevations:\n" + key99 + std::string(" = ") + std::string(95, 'v') + "\n",
         "abbr_" + key99, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        unit::scratch_dir dir;
        load_league_text(c.text, {c.name.c_str()});
        const char* got = env_or_null(c.name.c_str());
        EXPECT_EQ(got == nullptr ? none : std::string(got), c.value);
        unit::unset_env(c.name.c_str());
    }
}

TEST(LoadLeague, NoTailOfALongLineIsReadAsALine)
{
    unit::scratch_dir dir;
    // Read in pieces of 499, the second piece would be "UT_TAIL = 2".
    std::string line = std::string("UT_HEAD = 1") + std::string(488, ' ') + "UT_TAIL = 2\n";
    load_league_text(line + "UT_NEXT = 3\n", {"UT_HEAD", "UT_TAIL", "UT_NEXT"});
    expect_env({{"UT_HEAD", nullptr}, {"UT_TAIL", nullptr}, {"UT_NEXT", "3"}});

    // The first token of an over-long line still opens the section.
    load_league_text(std::string("Abbrevations:") + std::string(600, ' ') + "x\nUT_NEXT = 4\n",
                     {"UT_NEXT", "abbr_UT_NEXT"});
    expect_env({{"UT_NEXT", nullptr}, {"abbr_UT_NEXT", "4"}});
    unset_all({{"UT_NEXT", nullptr}, {"abbr_UT_NEXT", nullptr}});
}

TEST(LoadLeague, MissingOrUnreadableFileChangesNothing)
{
    unit::scratch_dir dir;
    unit::set_env("UT_KEEP", "kept");
    load_league_settings();
    expect_env({{"UT_KEEP", "kept"}});
    fs::create_directory("league.dat");
    load_league_settings();
    expect_env({{"UT_KEEP", "kept"}});
    unit::unset_env("UT_KEEP");
}

struct strict_case {
    const char* what;
    bool as_directory;
};

TEST(LoadLeagueFile, MissingOrUnreadableFileEndsTheRun)
{
    const strict_case cases[] = {{"missing", false}, {"a directory", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        unit::scratch_dir dir;
        if (c.as_directory)
            fs::create_directory("league.dat");
        EXPECT_EXIT(
            {
                unit::send_stdout_to("out.txt");
                prompt_to_finish = 0;
                load_league_file();
            },
            testing::ExitedWithCode(1), "");
        EXPECT_EQ(unit::read_file("out.txt"), "\nError. Failed to open league.dat\n");
    }
}

#ifdef UNIT_HAVE_FAILING_STREAM
// load_league_entries on a stream that gives `text` and then fails with EIO,
// as a disk or a network file system can part way through a file.
int load_then_fail(const std::string& text)
{
    std::FILE* stream = unit::failing_stream(text);
    if (stream == nullptr) {
        ADD_FAILURE() << "no failing stream";
        return -1;
    }
    int loaded = load_league_entries(stream);
    std::fclose(stream);
    return loaded;
}

TEST(LoadLeagueEntries, ReadErrorPartWayKeepsTheEntriesBeforeIt)
{
    unit::unset_env("UT_FIRST");
    unit::unset_env("UT_SECOND");
    EXPECT_EQ(load_then_fail("UT_FIRST = 1\nUT_SECOND = 2\n"), 1);
    expect_env({{"UT_FIRST", "1"}, {"UT_SECOND", "2"}});
    unit::unset_env("UT_FIRST");
    unit::unset_env("UT_SECOND");
}

TEST(LoadLeagueEntries, ReadErrorBeforeTheFirstLineIsAnUnreadableFile)
{
    EXPECT_EQ(load_then_fail(""), 0);
}
#endif

TEST(LoadLeagueFile, ReadableFileLoadsLikeTheOtherForm)
{
    unit::scratch_dir dir;
    unit::unset_env("UT_STRICT");
    unit::write_file("league.dat", "UT_STRICT = 12\n");
    load_league_file();
    expect_env({{"UT_STRICT", "12"}});
    unit::unset_env("UT_STRICT");
}

} // namespace
