// league.dat into the environment, the team sheet writer, and the whole run
// with the clock pinned to a known seed.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/run_control.h"
#include "league/league.h"
#include "selection/selection.h"
#include "sheet/sheet.h"
#include "unit_support.h"

namespace {

namespace fs = std::filesystem;

using unit::env_or_null;

// Sends the rest of a death test's output to `path`, so that the parent can
// compare it after the child has ended.
void send_stdout_to(const char* path)
{
    // Exit code 99 differs from the 0 and 1 that the death tests below wait for, so a redirect
    // that fails makes the test fail instead of passing with its output lost.
    if (std::freopen(path, "w", stdout) == nullptr)
        std::_Exit(99);
}

// Writes league.dat into the working directory and loads it.
void load_league_text(const std::string& text, const std::initializer_list<const char*> keys)
{
    // The keys are cleared before the load, so that a value found afterwards comes from this text
    // and not from an earlier loop turn or the surrounding environment.
    for (const char* key : keys)
        unit::unset_env(key);
    unit::write_file("league.dat", text);
    load_league_settings();
}

// One row serves two helpers: expect_env compares both fields, while unset_all reads the name
// alone, so cleanup lists may give nullptr as the value.
struct env_expectation {
    const char* name;
    const char* value; // nullptr: not in the environment
};

// The null checks come before the string comparison, which tells an absent variable from one that
// holds another text. The checks do not end the test, so one run reports all rows that differ.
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

// Called before a load so that a stale variable cannot pass for a loaded entry, and after it
// because the environment is shared by the tests that follow in the same process.
void unset_all(std::initializer_list<env_expectation> entries)
{
    for (const auto& e : entries)
        unit::unset_env(e.name);
}

TEST(LoadLeague, EntriesAreThreeTokensWithALoneEqualsSign)
{
    // Has to exist before league.dat is written: relative file names land in this directory, and
    // the load looks for the file there.
    unit::scratch_dir dir;
    // Blanks and tabs part the tokens, and the second token must be exactly "=". "UT_E =8" has
    // "=8" there and "UT_F= 9" has "9", so neither counts; "free text = here" has "text". What
    // follows the third token is dropped, as in "75 and more words", but an equals sign inside the
    // value stays: "a=b".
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
    // The section opens before the marker's own line is stored, so "Abbrevations: = on" itself
    // becomes abbr_Abbrevations:. A second marker changes nothing: UT_O gets the prefix once, not
    // twice. The spelling in lower case and the one without a colon are ordinary keys, and UT_M
    // keeps both values because they go under different names.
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
    // The first token alone decides. Leading blanks, a carriage return, words in place of "=" and
    // an "=" without a value all leave the marker in force, though none of these lines is an
    // entry.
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
    // Set beforehand to show that the file replaces a variable that already exists, rather than
    // filling in just the missing ones.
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
    // A carriage return parts tokens but does not end a line: "UT_T\r=\r5" is one entry, and would
    // be three useless lines otherwise. The last line counts without a line feed. The escape \xBF
    // ends at the U; a key starting with a hexadecimal digit such as A or F would be swallowed
    // into it and needs a split literal.
    unit::write_file("league.dat",
                     "\xEF\xBB\xBFUT_BOM = 1\r\nUT_S = 9\r\nUT_T\r=\r5\r\n\r\nUT_U = 6");
    load_league_settings();
    expect_env(expected);
    unset_all(expected);

    // A mark anywhere but at the start of the file is part of the text.
    unit::write_file("league.dat", "UT_S = 1\n\xEF\xBB\xBFUT_T = 2\n");
    load_league_settings();
    expect_env({{"UT_S", "1"}, {"UT_T", nullptr}});
    // The second name carries the three bytes of the mark, since that is the key the line spells;
    // unsetting plain UT_T would not remove it.
    unset_all({{"UT_S", nullptr}, {"\xEF\xBB\xBFUT_T", nullptr}});
}

TEST(LoadLeague, ShortLinesAddNothingAndReuseNoToken)
{
    // If tokens were kept from one line to the next, the 5 of "UT_W = 5" would complete "UT_V ="
    // and give UT_V the value 5. The variants put a blank line, a lone "=" or trailing white space
    // where such a leftover could slip in.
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
    // An environment entry is text of the form name=value, so the key "UT_X=Y" with the value 1
    // would read as UT_X holding "Y=1". The line is dropped and the next one still loads.
    load_league_text("UT_X=Y = 1\nUT_Z = 2\n", {"UT_X", "UT_Z"});
    expect_env({{"UT_X", nullptr}, {"UT_Z", "2"}});
    unset_all({{"UT_Z", nullptr}});
}

TEST(LoadLeague, LimitsOfTheFormatAtAndPastTheLimit)
{
    // Fills up with blanks, which add no token, so the line's length is the one thing that
    // changes. `length` must not be below start.size(), or the unsigned subtraction wraps round.
    auto padded = [](const std::string& start, std::size_t length) {
        return start + std::string(length - start.size(), ' ');
    };
    // Three characters of "UT_" and 96 more make 99, the longest key that loads.
    const std::string key99 = std::string("UT_") + std::string(96, 'K');
    const std::string key100 = std::string("UT_") + std::string(97, 'K');
    // Holds a blank, which a loaded value cannot, because a value is a single token; so it cannot
    // be mistaken for one.
    const std::string none = "(no entry)";
    struct limit_case {
        const char* what;
        std::string text;
        std::string name;
        std::string value;
    };
    // The line ending is not counted: 499 characters pass with LF, with CR LF or with none. The
    // entry limit covers prefix, key, "=" and value together: 5 + 99 + 1 + 94 = 199 loads, and one
    // more v makes 200 and is refused although key and value are each within their own limits.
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
    // "UT_HEAD = 1" has 11 characters and the blanks 488, so the tail starts right after the first
    // 499. The whole line is dropped, its complete first entry included, and reading goes on at
    // the next line feed, as UT_NEXT shows.
    load_league_text(line + "UT_NEXT = 3\n", {"UT_HEAD", "UT_TAIL", "UT_NEXT"});
    expect_env({{"UT_HEAD", nullptr}, {"UT_TAIL", nullptr}, {"UT_NEXT", "3"}});

    // The first token of an over-long line still opens the section.
    load_league_text(std::string("Abbrevations:") + std::string(600, ' ') + "x\nUT_NEXT = 4\n",
                     {"UT_NEXT", "abbr_UT_NEXT"});
    // load_league_text has cleared the UT_NEXT of the first half, so its absence here shows that
    // the new entry went to the prefixed name alone.
    expect_env({{"UT_NEXT", nullptr}, {"abbr_UT_NEXT", "4"}});
    unset_all({{"UT_NEXT", nullptr}, {"abbr_UT_NEXT", nullptr}});
}

TEST(LoadLeague, MissingOrUnreadableFileChangesNothing)
{
    unit::scratch_dir dir;
    unit::set_env("UT_KEEP", "kept");
    load_league_settings();
    expect_env({{"UT_KEEP", "kept"}});
    // On Linux a directory can be opened for reading and fails at the first read, so this reaches
    // a different failure than the missing file above.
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
        // The statement runs in a child process, because load_league_file ends the process on
        // failure. EXPECT_EXIT matches standard error alone, and the empty pattern accepts
        // anything there; the message goes to standard output and is therefore caught in a file.
        // The child's change to prompt_to_finish does not reach this process.
        EXPECT_EXIT(
            {
                send_stdout_to("out.txt");
                prompt_to_finish = 0;
                load_league_file();
            },
            testing::ExitedWithCode(1), "");
        EXPECT_EQ(unit::read_file("out.txt"), "\nError. Failed to open league.dat\n");
    }
}

// A stream that gives `text` and then fails with EIO, as a disk or a
// network file system can part way through a file.
struct failing_source {
    std::string text;
    // Bytes already handed out, from 0 up to text.size(); reaching the size is what turns the next
    // read into the failure.
    std::size_t given = 0;
};

// The read callback of a cookie stream: a positive result is a byte count, 0 means end of file and
// -1 an error. Returning -1 once the text is used up is what sets this apart from a file that
// simply ends.
ssize_t read_then_fail(void* cookie, char* buf, std::size_t size)
{
    auto* source = static_cast<failing_source*>(cookie);
    if (source->given == source->text.size()) {
        errno = EIO;
        return -1;
    }
    // Bounded by both the stream's buffer and the text that is left. For the 27 bytes of the
    // two-entry test and a larger buffer, the first call gives 27 and the second fails.
    std::size_t n = std::min(size, source->text.size() - source->given);
    source->text.copy(buf, n, source->given);
    source->given += n;
    return static_cast<ssize_t>(n);
}

int load_from_failing_stream(failing_source& source)
{
    // The callbacks for writing, seeking and closing stay null, since the stream is only read.
    // fopencookie is a GNU extension. It keeps the address of `source`, which therefore has to
    // outlive the stream; the stream is closed before this function returns.
    cookie_io_functions_t io{read_then_fail, nullptr, nullptr, nullptr};
    std::FILE* stream = fopencookie(&source, "r", io);
    if (stream == nullptr) {
        ADD_FAILURE() << "no cookie stream";
        // Neither of the results 0 and 1 that the callers compare with, so their check fails as
        // well.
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
    failing_source source{"UT_FIRST = 1\nUT_SECOND = 2\n"};
    // The result is 1 despite the error, because lines had been read before it; the next test gets
    // 0 when the first read fails.
    EXPECT_EQ(load_from_failing_stream(source), 1);
    expect_env({{"UT_FIRST", "1"}, {"UT_SECOND", "2"}});
    unit::unset_env("UT_FIRST");
    unit::unset_env("UT_SECOND");
}

TEST(LoadLeagueEntries, ReadErrorBeforeTheFirstLineIsAnUnreadableFile)
{
    failing_source source{""};
    EXPECT_EQ(load_from_failing_stream(source), 0);
}

TEST(LoadLeagueFile, ReadableFileLoadsLikeTheOtherForm)
{
    unit::scratch_dir dir;
    unit::unset_env("UT_STRICT");
    unit::write_file("league.dat", "UT_STRICT = 12\n");
    // Called without EXPECT_EXIT: with a readable file it returns, and the entry can be checked in
    // this same process.
    load_league_file();
    expect_env({{"UT_STRICT", "12"}});
    unit::unset_env("UT_STRICT");
}

// The sheet that write_sheet_lines makes, read back from a stream.
std::string sheet_text(const char* rostername)
{
    // Opened for update in binary mode, so the bytes can be read back unchanged. The file vanishes
    // when closed, which is why the text is taken before fclose.
    std::FILE* out = std::tmpfile();
    if (out == nullptr) {
        ADD_FAILURE() << "no temporary stream";
        return "";
    }
    write_sheet_lines(out, rostername);
    // A stream in update mode needs a flush or a reposition between writing and reading. The flush
    // also brings out write errors that were still waiting in the buffer.
    EXPECT_EQ(std::fflush(out), 0);
    EXPECT_EQ(std::ferror(out), 0);
    std::string text = unit::stream_text(out);
    std::fclose(out);
    return text;
}

TEST(WriteSheetLines, WorkedExampleByteForByte)
{
    unit::load_worked_example(true);
    unit::select_with(4, 4, 19, 60);
    tact[0] = 'D';
    tact[1] = '\0';
    std::string text = sheet_text("riverside");
    EXPECT_EQ(text.size(), 209u);
    EXPECT_EQ(text, unit::worked_example_sheet('D'));
}

// Slots named after their number, slot `empty_slot` left without a name.
void name_slots(int32_t df, int32_t mf, int empty_slot)
{
    // plan_slots takes no arguments, so the three counts must be in place before it is called.
    // They add up to ten, the eleven starters without the goalkeeper: 4 and 5 leave one forward.
    num_df = df;
    num_mf = mf;
    num_fw = 10 - df - mf;
    unit::reset_slots();
    plan_slots();
    // Index 0 is not a slot here, so passing 0 as `empty_slot` names all sixteen.
    for (int s = 1; s <= 16; s++) {
        if (s != empty_slot)
            std::snprintf(team_slots[s].name, sizeof team_slots[s].name, "S%d", s);
    }
}

TEST(WriteSheetLines, PenaltyTakerAndOrderLinesFollowTheFormation)
{
    // Set once for the three formations: name_slots does not write these texts, and the order
    // lines below still show them.
    std::snprintf(df_sub_mins, sizeof df_sub_mins, "50");
    std::snprintf(mf_sub_mins, sizeof mf_sub_mins, "55");
    std::snprintf(fw_sub_mins, sizeof fw_sub_mins, "65");
    tact[0] = 'A';

    // 4-5-1: one forward takes the penalties; attack then defence.
    name_slots(4, 5, 12);
    // The two lines with the smallest differences get an order, the smallest first: attack 1, then
    // defence 3, while midfield with 4 gets none. With four defenders in slots 2 to 5, slot 5 is
    // the one that leaves. The unnamed slot 12 still prints its code and a blank.
    df_diff = 3;
    mf_diff = 4;
    fw_diff = 1;
    EXPECT_EQ(sheet_text("club"), "club\nA\n\n"
                                  "GK S1\nDF S2\nDF S3\nDF S4\nDF S5\n"
                                  "MF S6\nMF S7\nMF S8\nMF S9\nMF S10\nFW S11\n\n"
                                  "GK \nDF S13\nDF S14\nMF S15\nFW S16\n\n"
                                  "PK: S11\n"
                                  "SUB 11 16 FW IF MIN = 65\n"
                                  "SUB 5 13 DF IF MIN = 50\n");

    // 4-2-4: the first of four forwards, slot 8; midfield then defence.
    name_slots(4, 2, 8);
    // Midfield 1 comes before defence 2, and attack 3 is left out. Four forwards start at slot 12
    // - 4 = 8, the unnamed one, so the penalty line ends after its blank.
    df_diff = 2;
    mf_diff = 1;
    fw_diff = 3;
    std::string text = sheet_text("club");
    EXPECT_NE(text.find("\nMF S7\nFW \nFW S9\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.find("\n\nPK:")), "\n\nPK: \n"
                                                 "SUB 7 15 MF IF MIN = 55\n"
                                                 "SUB 5 13 DF IF MIN = 50\n");

    // 5-3-2: defence leaves from slot 6, midfield from 9.
    name_slots(5, 3, 0);
    // Five defenders fill slots 2 to 6 and three midfielders 7 to 9, hence 6 and 9 as the slots
    // that leave; the first forward is 12 - 2 = 10.
    df_diff = 1;
    mf_diff = 2;
    fw_diff = 3;
    text = sheet_text("club");
    EXPECT_EQ(text.substr(text.find("\n\nPK:")), "\n\nPK: S10\n"
                                                 "SUB 6 13 DF IF MIN = 50\n"
                                                 "SUB 9 15 MF IF MIN = 55\n");
}

TEST(WriteSheetLines, LongestNameIsWrittenWhole)
{
    name_slots(4, 4, 0);
    // In 4-4-2 slot 10 is the first forward, so this one name of 24 letters is tested both in the
    // eleven and on the penalty line.
    std::snprintf(team_slots[10].name, sizeof team_slots[10].name, "ABCDEFGHIJKLMNOPQRSTUVWX");
    df_diff = mf_diff = fw_diff = 0;
    std::string text = sheet_text("club");
    EXPECT_NE(text.find("\nFW ABCDEFGHIJKLMNOPQRSTUVWX\nFW S11\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nPK: ABCDEFGHIJKLMNOPQRSTUVWX\n"), std::string::npos) << text;
}

// write_team_sheet is given the roster's name and a buffer, but no team; the selection and the
// tactic it writes are the global state set up here, so this must run first.
void prepare_worked_example_sheet()
{
    unit::load_worked_example(true);
    unit::select_with(4, 4, 19, 60);
    tact[0] = 'D';
    tact[1] = '\0';
}

TEST(WriteTeamSheet, ReplacesAnEarlierSheetWhole)
{
    unit::scratch_dir dir;
    prepare_worked_example_sheet();
    // At 5001 bytes the old file is far longer than the new sheet of 209, so writing over it
    // without cutting it would leave a visible tail.
    unit::write_file("riversidesht.txt", std::string(5000, 'o') + "\n");
    char filename[205];
    ASSERT_EQ(write_team_sheet("riverside", filename, sizeof filename), 1);
    EXPECT_STREQ(filename, "riversidesht.txt");
    EXPECT_EQ(unit::read_file("riversidesht.txt"), unit::worked_example_sheet('D'));
    EXPECT_EQ(dir.listing(), "riversidesht.txt\n") << "a temporary file was left behind";
}

TEST(WriteTeamSheet, SheetBesideARosterInAFolder)
{
    unit::scratch_dir dir;
    prepare_worked_example_sheet();
    fs::create_directory("leagues");
    char filename[205];
    ASSERT_EQ(write_team_sheet("leagues/riverside", filename, sizeof filename), 1);
    EXPECT_STREQ(filename, "leagues/riversidesht.txt");
    std::string text = unit::read_file("leagues/riversidesht.txt");
    // The sheet's first line repeats the roster name as it was passed, folder included, hence the
    // prefix in front of the expected text.
    EXPECT_EQ(text, "leagues/" + unit::worked_example_sheet('D'));
}

TEST(WriteTeamSheet, FailsWithoutLeavingAnythingBehind)
{
    unit::scratch_dir dir;
    prepare_worked_example_sheet();
    char filename[205];

    // The sheet's name is a folder: the finished file cannot take its place.
    fs::create_directory("riversidesht.txt");
    // A file cannot be renamed over a directory, so the failure comes at the last step, after the
    // temporary file has been written; the listing below shows that it was removed again.
    EXPECT_EQ(write_team_sheet("riverside", filename, sizeof filename), 0);
    EXPECT_TRUE(fs::is_directory("riversidesht.txt"));
    EXPECT_EQ(dir.listing(), "riversidesht.txt\n");

    // A folder that does not exist.
    EXPECT_EQ(write_team_sheet("nowhere/riverside", filename, sizeof filename), 0);
    EXPECT_EQ(dir.listing(), "riversidesht.txt\n");

    // A name that the buffer cannot hold.
    char small[12];
    // "riversidesht.txt" needs 17 bytes with its terminator, and the buffer has 12.
    EXPECT_EQ(write_team_sheet("riverside", small, sizeof small), 0);
    EXPECT_EQ(dir.listing(), "riversidesht.txt\n");
}

TEST(WriteTeamSheet, EarlierSheetStaysWhenTheTemporaryFileCannotBeMade)
{
    unit::scratch_dir dir;
    prepare_worked_example_sheet();
    // The sheet's name of 252 characters is allowed; a temporary name beside
    // it, at least eight characters longer, is too long for the folder.
    const std::string rostername(245, 'r');
    const std::string sheet = rostername + "sht.txt";
    unit::write_file(sheet, "earlier sheet\n");
    ASSERT_EQ(unit::read_file(sheet), "earlier sheet\n");
    // Asks the file system itself instead of assuming a limit: 252 characters and the 8 of
    // ".0-0.tmp" make 260. If such a name is accepted, the failure under test cannot occur there
    // and the test is skipped.
    std::FILE* probe = std::fopen((sheet + ".0-0.tmp").c_str(), "w");
    if (probe != nullptr) {
        std::fclose(probe);
        GTEST_SKIP() << "this file system takes names of 260 characters";
    }
    // Large enough for the 252 characters and the terminator, so the failure cannot come from the
    // buffer.
    char filename[300];
    EXPECT_EQ(write_team_sheet(rostername.c_str(), filename, sizeof filename), 0);
    EXPECT_EQ(unit::read_file(sheet), "earlier sheet\n");
    EXPECT_EQ(dir.listing(), sheet + "\n");
}

// Fixed clocks for the whole run.
uint32_t clock_at_0()
{
    return 0;
}

uint32_t clock_at_1()
{
    return 1;
}

// `teamsheet riverside 1` with the console going to console.txt and an
// empty standard input, so that a wait for Enter would show and end at once.
[[noreturn]] void run_riverside_option_1(uint32_t (*clock)())
{
    send_stdout_to("console.txt");
    unit::write_file("no-input.txt", "");
    if (std::freopen("no-input.txt", "r", stdin) == nullptr)
        std::_Exit(99);
    // Writable arrays, because argv holds pointers to non-const char, which string literals do not
    // convert to. The closing nullptr stands at argv[argc], as in a real call of main.
    char program[] = "teamsheet";
    char name[] = "riverside";
    char option[] = "1";
    char* argv[] = {program, name, option, nullptr};
    // Has to end the process itself: this function is declared noreturn, and the caller waits for
    // exit code 0.
    run_teamsheet(3, argv, clock);
}

struct pinned_run {
    const char* what;
    uint32_t (*clock)();
    bool with_league;
    const char* tactic_7_env; // nullptr: not set
    char tactic;
    const char* league_before; // lines put in front of the example's league.dat
    const char* league_after;  // lines put after it, in its abbreviation section
};

TEST(RunTeamsheet, PinnedSeedWritesTheWholeSheet)
{
    // Option 1 draws one value: seed 1 gives 41, seed 0 gives 38. The tactic
    // is that value mod 6 (mod 7 with Tactic_7 at 1) in "NPCADLE".
    const pinned_run cases[] = {
        {"seed 1: 41 mod 6 = 5", clock_at_1, true, nullptr, 'L', "", ""},
        {"seed 0: 38 mod 6 = 2", clock_at_0, true, nullptr, 'C', "", ""},
        {"league.dat's Tactic_7 = 0 wins", clock_at_1, true, "1", 'L', "", ""},
        {"seed 1, Tactic_7 1: 41 mod 7 = 6", clock_at_1, false, "1", 'E', "", ""},
        {"seed 0, Tactic_7 1: 38 mod 7 = 3", clock_at_0, false, "1", 'A', "", ""},
        {"Prompt_To_Finish in league.dat is not read", clock_at_1, true, nullptr, 'L',
         "Prompt_To_Finish = 1\n", ""},
        {"Tactic_7 among the abbreviations is not read", clock_at_1, true, nullptr, 'L', "",
         "Tactic_7 = 1\n"},
    };
    // Used after scratch_dir has changed the working directory, so the path must not be relative
    // to the directory the tests were started in.
    const fs::path examples = TEAMSHEET_EXAMPLES;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        unit::scratch_dir dir;
        fs::copy_file(examples / "riverside.txt", "riverside.txt");
        if (c.with_league)
            unit::write_file("league.dat", c.league_before +
                                               unit::read_file(examples / "league.dat") +
                                               c.league_after);
        // Stays in force in the case whose league.dat says 1: a wait for Enter would add text to
        // console.txt, which is compared whole.
        unit::set_env("Prompt_To_Finish", "0");
        // The child inherits this environment, so values from outside or from the case before are
        // removed before the case sets its own.
        for (const char* name : {"Fit_ZELL", "Tactic_7", "Bench_Size"})
            unit::unset_env(name);
        // Counts in the cases without league.dat. The example's file sets Tactic_7 to 0 and
        // replaces the 1 given here, so 41 mod 6 = 5 still gives L rather than 41 mod 7 = 6 and E.
        if (c.tactic_7_env != nullptr)
            unit::set_env("Tactic_7", c.tactic_7_env);

        EXPECT_EXIT(run_riverside_option_1(c.clock), testing::ExitedWithCode(0), "");
        EXPECT_EQ(unit::read_file("console.txt"), "riversidesht.txt created successfully\n");
        std::string sheet = unit::read_file("riversidesht.txt");
        // The cases differ in one letter of the sheet, so the size is the same for all of them.
        EXPECT_EQ(sheet.size(), 209u);
        EXPECT_EQ(sheet, unit::worked_example_sheet(c.tactic));
    }
    for (const char* name : {"Prompt_To_Finish", "Tactic_7", "Fit_ZELL", "Bench_Size"})
        unit::unset_env(name);
}

} // namespace
