// league.dat into the environment: the entries of a line, the abbreviation
// section, the limits of the format, the two forms of the loader when the
// file is missing, unreadable, no regular file or fails part way, and the
// notes the loader takes of what it passes over.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "base/base.h"
#include "league/league.h"
#include "unit_support.h"

namespace {

namespace fs = std::filesystem;

using unit::env_or_null;

// Writes league.dat into the working directory and loads it.
void load_league_text(const std::string& text, const std::initializer_list<const char*> keys)
{
    // A value left by an earlier load, or set outside the test, would pass for one that this file
    // put. The caller needs a scratch_dir in place, as the file goes to the working directory.
    for (const char* key : keys)
        unit::unset_env(key);
    unit::write_file("league.dat", text);
    load_league_settings();
}

// A table of these serves twice in a test: expect_env compares the values, and unset_all clears
// the same names before and after, whatever their values.
struct env_expectation {
    const char* name;
    const char* value; // nullptr: not in the environment
};

void expect_env(std::initializer_list<env_expectation> expected)
{
    // Absent and empty are different results, so the null cases are told apart before any text is
    // compared. Each entry is checked even when an earlier one failed.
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

// The strict form of the load ends the run with its message and code 1.
void expect_strict_load_fails()
{
    // The load ends its process, so it runs in a child of the test. The redirected output and the
    // changed prompt_to_finish stay in that child, and the test goes on. The empty pattern accepts
    // any text on standard error, since the message goes to standard output.
    EXPECT_EXIT(
        {
            unit::send_stdout_to("out.txt");
            prompt_to_finish = 0;
            load_league_file();
        },
        testing::ExitedWithCode(1), "");
    // The child wrote this file in the working directory it shares with the test. The exact text
    // also shows that no prompt follows the message.
    EXPECT_EQ(unit::read_file("out.txt"), "\nError. Failed to open league.dat\n");
}

// The second token has to be "=" and nothing more: "==", "=8" and ":" make no entry, and in "free
// text = here" the sign comes third. Blanks and tabs around the tokens do not count, words after
// the value are dropped, and a sign inside the value, as in a=b, is part of it.
TEST(LoadLeague, EntriesAreThreeTokensWithALoneEqualsSign)
{
    unit::scratch_dir dir;
    const std::initializer_list<env_expectation> expected = {
        {"UT_A", "1"},     {"UT_B", "7"},     {"UT_C", "75"},    {"UT_D", nullptr},
        {"UT_E", nullptr}, {"UT_F", nullptr}, {"UT_G", nullptr}, {"UT_H", "11"},
        {"UT_I", nullptr}, {"UT_J", "x"},     {"UT_K", "a=b"},   {"free", nullptr},
    };
    // Also clears the names expected to be absent, or one set outside the test would look like an
    // entry the loader took.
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

// The marker is matched with its exact letters and its colon, so the first two lines are plain
// entries. From the marker on, keys get the prefix abbr_, which is why UT_M keeps "before" while
// abbr_UT_M holds "after". The marker line is itself an entry of the section when it has a value.
// A second marker neither closes the section nor doubles the prefix.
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

// The marker counts as the first token of its line: blanks before it, a CR after it or more words
// do not hide it. In "Abbrevations: =" there is no value, so the line opens the section without
// adding an entry.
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
        // A new folder for each text, so no league.dat of the case before is left.
        unit::scratch_dir dir;
        load_league_text(text, {"UT_P", "abbr_UT_P"});
        expect_env({{"UT_P", "1"}, {"abbr_UT_P", "2"}});
    }
    unset_all({{"UT_P", nullptr}, {"abbr_UT_P", nullptr}});
}

// UT_Q starts out in the environment, and the file sets it to 1 and then to 2; the value 2 must
// replace both others. Entries are put in the order of the file, which makes the last one count.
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

// CR separates tokens as a blank does, even between a key and its sign, and the last line needs no
// newline. The byte order mark at the start is skipped: kept, it would become part of the first
// key and UT_BOM would not be found.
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
    // Here the mark belongs to the key, so the load put a variable whose name starts with those
    // three bytes, and it has to be cleared under that name.
    unset_all({{"UT_S", nullptr}, {"\xEF\xBB\xBFUT_T", nullptr}});
}

// A loader that kept its tokens from line to line would complete a short line with old ones: after
// "UT_W = 5", the line "UT_V =" would get the value 5. Empty lines and a lone "=" in between must
// not bring that back, and a value of blanks and a CR is no value.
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

// In the environment a name ends at its first "=", so putting this entry as "UT_X=Y=1" would set
// UT_X to "Y=1", a variable the line does not name. The line is passed over and the next one still
// loads.
TEST(LoadLeague, KeyHoldingAnEqualsSignAddsNothing)
{
    unit::scratch_dir dir;
    load_league_text("UT_X=Y = 1\nUT_Z = 2\n", {"UT_X", "UT_Z"});
    expect_env({{"UT_X", nullptr}, {"UT_Z", "2"}});
    unset_all({{"UT_Z", nullptr}});
}

TEST(LoadLeague, LimitsOfTheFormatAtAndPastTheLimit)
{
    // Fills up with blanks, which add length but no token. The length must not be below that of
    // the start, or the subtraction wraps round to a huge count.
    auto padded = [](const std::string& start, std::size_t length) {
        return start + std::string(length - start.size(), ' ');
    };
    // The prefix UT_ is 3 characters, so 96 and 97 more make keys of 99 and 100, the last length
    // that loads and the first that does not.
    const std::string key99 = std::string("UT_") + std::string(96, 'K');
    const std::string key100 = std::string("UT_") + std::string(97, 'K');
    // Stands for an absent variable, as a std::string cannot hold null. No case gives it as a real
    // value.
    const std::string none = "(no entry)";
    struct limit_case {
        const char* what;
        std::string text;
        std::string name;
        std::string value;
    };
    // Neither the LF nor the CR before it counts towards the 499 of a line. An entry is measured
    // as it is put, with prefix and sign: abbr_ is 5, the key 99, the sign 1 and the value 94,
    // together 199. One more letter makes 200, and the entry is dropped although key and value are
    // each within their own limit.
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

// An over-long line is dropped to its end, and loading goes on with the line after it.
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

// This form of the loader takes a league without settings as normal: it neither ends the run nor
// touches a variable. A directory of that name is met the same way as no file.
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

// The two ways of having no usable league.dat, which the strict form reports with the same
// message.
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
        expect_strict_load_fails();
    }
}

#ifdef UNIT_HAVE_FAILING_STREAM
// load_league_entries on a stream that gives `text` and then fails with EIO,
// as a disk or a network file system can part way through a file.
int load_then_fail(const std::string& text)
{
    std::FILE* stream = unit::failing_stream(text);
    // The -1 is a result the loader is not expected to give, so the caller's comparison fails too
    // and does not pass by chance.
    if (stream == nullptr) {
        ADD_FAILURE() << "no failing stream";
        return -1;
    }
    int loaded = load_league_entries(stream);
    // The loader leaves the stream open, and closing it is up to the caller.
    std::fclose(stream);
    return loaded;
}

// The result is 1, as for a whole file, because lines were read before the error; what they put
// stays. With notes, read_error tells the two apart.
TEST(LoadLeagueEntries, ReadErrorPartWayKeepsTheEntriesBeforeIt)
{
    unit::unset_env("UT_FIRST");
    unit::unset_env("UT_SECOND");
    EXPECT_EQ(load_then_fail("UT_FIRST = 1\nUT_SECOND = 2\n"), 1);
    expect_env({{"UT_FIRST", "1"}, {"UT_SECOND", "2"}});
    unit::unset_env("UT_FIRST");
    unit::unset_env("UT_SECOND");
}

// With no line read before the error the result is 0, the answer that separates a file nobody
// could read from one read in part.
TEST(LoadLeagueEntries, ReadErrorBeforeTheFirstLineIsAnUnreadableFile)
{
    EXPECT_EQ(load_then_fail(""), 0);
}
#endif

// When the file can be read, the strict form returns to its caller and has put the entries; the
// two forms differ in how they take a failure.
TEST(LoadLeagueFile, ReadableFileLoadsLikeTheOtherForm)
{
    unit::scratch_dir dir;
    unit::unset_env("UT_STRICT");
    unit::write_file("league.dat", "UT_STRICT = 12\n");
    load_league_file();
    expect_env({{"UT_STRICT", "12"}});
    unit::unset_env("UT_STRICT");
}

// A note as the table below spells it: its kind and line, then what the
// kind adds (the entry's text, a word's place, a length, an earlier line).
std::string shown(const league_note& note)
{
    // Every note starts this way, so a wrong line number shows in the compared text.
    auto at = [&](const char* kind) { return std::string(kind) + " " + std::to_string(note.line); };
    // Joins the words from the given index on, each with a blank in front, so no words give an
    // empty text and the callers need no separator.
    auto words = [&](std::size_t from) {
        std::string text;
        for (std::size_t i = from; i < note.text.size(); i++)
            text += " " + note.text[i];
        return text;
    };
    // In an entry's text, 0 is the key as written, without abbr_, 1 the sign and 2 the value.
    // Ignored words therefore start at 3, while note.words counts all the words of the line: "UT_A
    // = 75 and more words" gives "ignored 1 and more words of 6".
    switch (note.kind) {
    case league_note_kind::entry:
        return at(note.abbreviation ? "abbreviation" : "entry") + " " + note.text[0] + "=" +
               note.text[2];
    case league_note_kind::ignored_words:
        return at("ignored") + words(3) + " of " + std::to_string(note.words);
    // Names the entry that this one replaces, by its line and in its own spelling, which can
    // differ from this one's where letter case is ignored.
    case league_note_kind::key_again:
        return at("again") + " after " + std::to_string(note.earlier_line) + " " + note.earlier_key;
    case league_note_kind::joined_sign: return at("joined") + words(0);
    case league_note_kind::misplaced_sign:
        return at("misplaced") + " word " + std::to_string(note.word);
    case league_note_kind::no_value: return at("no value") + words(0);
    case league_note_kind::key_holds_sign: return at("key holds =") + words(0);
    case league_note_kind::long_line: return at("long line") + " " + std::to_string(note.length);
    case league_note_kind::long_word:
        return at("long word") + " " + std::to_string(note.word) + " " +
               std::to_string(note.length);
    case league_note_kind::long_entry: return at("long entry") + " " + std::to_string(note.length);
    case league_note_kind::marker: return at("marker");
    case league_note_kind::near_marker: return at("near marker") + words(0);
    }
    // For a value outside the kinds above; it matches no expected note, so the comparison fails
    // visibly.
    return "?";
}

std::vector<std::string> notes_of(const std::string& text, league_notes* notes)
{
    // The text goes to the loader as a stream, without a file or a working directory. The entries
    // still land in the real environment, so the callers clear them. The notes belong to the
    // caller, who can look at the fields beyond the list.
    std::FILE* stream = unit::stream_of(text);
    if (stream == nullptr) {
        ADD_FAILURE() << "no stream";
        return {};
    }
    EXPECT_EQ(load_league_entries(stream, notes), 1);
    std::fclose(stream);
    std::vector<std::string> list;
    for (const league_note& note : notes->list)
        list.push_back(shown(note));
    return list;
}

TEST(LeagueNotes, WhatTheLoaderPassesOverLineByLine)
{
    // One key at the limit and one past it; with abbr_, the sign and 94 letters of value the first
    // makes an entry of exactly 199.
    const std::string key99 = "UT_" + std::string(96, 'K');
    const std::string key100 = key99 + "K";
    const auto padded = [](const std::string& start, std::size_t length) {
        return start + std::string(length - start.size(), ' ');
    };
    // clang-format off
    struct note_case {
        const char* what;
        std::string text;
        std::vector<std::string> notes;
    } cases[] = {
        {"an entry", "UT_A = 1\n", {"entry 1 UT_A=1"}},
        {"no blanks around =", "UT_A=1\nUT_A =1\nUT_A= 1\nUT_A == 1\n",
         {"joined 1 UT_A=1", "joined 2 UT_A =1", "joined 3 UT_A= 1", "joined 4 UT_A == 1"}},
        {"no value", "UT_A =\n", {"no value 1 UT_A ="}},
        {"no key, or a key of two words", "= 1\n=\nUT A = 1\n",
         {"misplaced 1 word 1", "misplaced 2 word 1", "misplaced 3 word 3"}},
        {"a key holding =", "UT_A=B = 1\n", {"key holds = 1 UT_A=B = 1"}},
        {"words after the value", "UT_A = 75 and more words\n",
         {"entry 1 UT_A=75", "ignored 1 and more words of 6"}},
        {"lines without = are text", "League of the valley\n\nUT_A : 7\nUT_A 7\n", {}},
        {"a key twice, the later wins", "UT_A = 1\nUT_B = 2\nUT_A = 3\nUT_A = 4\n",
         {"entry 1 UT_A=1", "entry 2 UT_B=2", "entry 3 UT_A=3", "again 3 after 1 UT_A",
          "entry 4 UT_A=4", "again 4 after 3 UT_A"}},
        {"the section, whose keys are other variables",
         "UT_A = 1\nAbbrevations:\nUT_A = 2\nabbrevations: = x\n",
         {"entry 1 UT_A=1", "marker 2", "abbreviation 3 UT_A=2", "abbreviation 4 abbrevations:=x"}},
        {"the marker line as an entry", "Abbrevations: = on\n",
         {"marker 1", "abbreviation 1 Abbrevations:=on"}},
        {"words close to the marker, before it",
         "Abbreviations:\nUT_A = 1\nabbrevations:\nAbbrevations\nAbbrevations:\nAbbreviations:\n",
         {"near marker 1 Abbreviations:", "entry 2 UT_A=1", "near marker 3 abbrevations:",
          "near marker 4 Abbrevations", "marker 5"}},
        {"a line of 499 and of 500",
         padded("UT_A = 1", 499) + "\n" + padded("UT_A = 2", 500) + "\n",
         {"entry 1 UT_A=1", "long line 2 500"}},
        {"a long line without = is text", std::string(600, 'x') + "\n", {}},
        {"a key of 99 and of 100", key99 + " = 1\n" + key100 + " = 1\n",
         {"entry 1 " + key99 + "=1", "long word 2 1 100"}},
        {"a value of 100", "UT_A = " + std::string(100, 'v') + "\n", {"long word 1 3 100"}},
        {"a long word after the value is only ignored", "UT_A = 1 " + std::string(150, 'w') + "\n",
         {"entry 1 UT_A=1", "ignored 1 " + std::string(99, 'w') + " of 4"}},
        {"an entry of 199 and of 200",
         "Abbrevations:\n" + key99 + " = " + std::string(94, 'v') + "\n" + key99 + " = " +
             std::string(95, 'v') + "\n",
         {"marker 1", "abbreviation 2 " + key99 + "=" + std::string(94, 'v'), "long entry 3 200"}},
    };
    // clang-format on
    for (const note_case& c : cases) {
        SCOPED_TRACE(c.what);
        // New notes for each case. UT_A stays in the environment from case to case, yet no "again"
        // note comes of it: a repeated key is one repeated within the same load.
        league_notes notes;
        EXPECT_EQ(notes_of(c.text, &notes), c.notes);
        EXPECT_FALSE(notes.read_error);
    }
    // All the variables that the cases above put, under the names they have in the environment,
    // with abbr_ where the section was open.
    const std::vector<std::string> names = {
        "UT_A",          "UT_B", "abbr_UT_A", "abbr_abbrevations:", "abbr_Abbrevations:",
        "abbr_" + key99, key99};
    for (const std::string& name : names)
        unit::unset_env(name.c_str());
}

// Two spellings of one name are one variable where the environment ignores
// letter case, and two elsewhere.
TEST(LeagueNotes, AKeyTwiceIsOneVariableAsTheEnvironmentHasIt)
{
    // Both lines are put in either case; what differs is whether the second replaced the first,
    // and so whether a third note follows.
    league_notes notes;
    std::vector<std::string> got = notes_of("UT_Case = 1\nut_case = 2\n", &notes);
    std::vector<std::string> expected = {"entry 1 UT_Case=1", "entry 2 ut_case=2"};
    if (environment_ignores_case())
        expected.push_back("again 2 after 1 UT_Case");
    EXPECT_EQ(got, expected);
    unit::unset_env("UT_Case");
    unit::unset_env("ut_case");
}

// The notes change nothing of what is put: the same file loads into the same
// environment with and without them.
TEST(LeagueNotes, TheLoadPutsTheSameWithAndWithoutNotes)
{
    // Nearly each line is one the notes have something to say about: ignored words, a joined sign,
    // a value of 120, a long ignored word, a repeated key and a near marker. "Abbreviations:" does
    // not open the section, so UT_E is put plainly, and UT_F comes under abbr_.
    const std::string text = "UT_A = 1 and more\nUT_B=2\nUT_C = " + std::string(120, 'c') +
                             "\nUT_D = 4 " + std::string(120, 'w') +
                             "\nUT_A = 5\n"
                             "Abbreviations:\nUT_E = 6\nAbbrevations:\nUT_F = 7\n";
    const char* names[] = {"UT_A", "UT_B", "UT_C", "UT_D", "UT_E", "UT_F", "abbr_UT_F"};
    std::vector<std::string> plain;
    std::vector<std::string> noted;
    // The address of the list being filled also says which pass this is: the first loads without
    // notes, the second with them. The variables are cleared at the start of each pass, so the
    // second cannot inherit its values from the first.
    for (std::vector<std::string>* values : {&plain, &noted}) {
        for (const char* name : names)
            unit::unset_env(name);
        unit::scratch_dir dir;
        unit::write_file("league.dat", text);
        league_notes notes;
        load_league_settings(values == &noted ? &notes : nullptr);
        for (const char* name : names) {
            const char* value = env_or_null(name);
            values->push_back(value == nullptr ? "(none)" : value);
        }
    }
    // Checked against known values first; two loads that were wrong in the same way would still
    // equal each other.
    EXPECT_EQ(plain, (std::vector<std::string>{"5", "(none)", "(none)", "4", "6", "(none)", "7"}));
    EXPECT_EQ(noted, plain);
    for (const char* name : names)
        unit::unset_env(name);
}

// The state tells apart what the lenient load treats alike: no file, a file that was loaded and
// something else under its name. The line count takes in the blank line and the free text, so it
// is 3 although one entry was put.
TEST(LeagueNotes, HowTheLoadWentAsAWhole)
{
    unit::scratch_dir dir;
    league_notes absent;
    load_league_settings(&absent);
    EXPECT_EQ(absent.state, league_file_state::absent);
    EXPECT_TRUE(absent.list.empty());

    unit::write_file("league.dat", "UT_G = 1\n\nfree text\n");
    league_notes loaded;
    load_league_settings(&loaded);
    EXPECT_EQ(loaded.state, league_file_state::loaded);
    EXPECT_EQ(loaded.lines, 3);
    EXPECT_FALSE(loaded.read_error);
    unit::unset_env("UT_G");

    // The name has to be free before a directory can take it.
    fs::remove("league.dat");
    fs::create_directory("league.dat");
    league_notes folder;
    load_league_settings(&folder);
    EXPECT_EQ(folder.state, league_file_state::not_regular);
}

#ifndef _WIN32
// A FIFO without a writer would hold an open that waits for one, and one
// with a writer would feed the run whatever it writes: both forms pass it
// over like a file that is not there, at once.
TEST(LeagueNotes, AFifoIsNoRegularFileAndNeverWaited)
{
    unit::scratch_dir dir;
    // Without the FIFO the rest would test a file that is not there, so a failure here ends the
    // test.
    ASSERT_EQ(mkfifo("league.dat", 0600), 0);
    league_notes notes;
    load_league_settings(&notes);
    EXPECT_EQ(notes.state, league_file_state::not_regular);
    // The strict form gives its usual message and exit code here. If either form waited for a
    // writer, the test would hang instead of failing.
    expect_strict_load_fails();
}
#endif

#ifdef UNIT_HAVE_FAILING_STREAM
// The result is 1, just as after a complete load, so read_error is what tells a caller that
// entries may be lacking. The line read before the error is counted.
TEST(LeagueNotes, AReadErrorPartWayIsNoted)
{
    std::FILE* stream = unit::failing_stream("UT_H = 1\n");
    ASSERT_NE(stream, nullptr);
    league_notes notes;
    EXPECT_EQ(load_league_entries(stream, &notes), 1);
    std::fclose(stream);
    EXPECT_TRUE(notes.read_error);
    EXPECT_EQ(notes.lines, 1);
    unit::unset_env("UT_H");
}
#endif

// The run reads each setting under the table's name, with its default when
// absent, brought into its range.
TEST(SettingTable, SettingsAsTheRunReadsThem)
{
    // A value that is present but no number reads as 0, not as the default: "seventy" gives 0,
    // where an absent Fit_ZELL gives 60. Digits before other text count, so "1x" is 1. Bench_Size
    // is held between 0 and 11, so 12 becomes 11 and -1 becomes 0, while the -5 of Fit_ZELL is
    // within its range.
    struct setting_case {
        setting_id id;
        const char* value; // nullptr: absent
        int32_t read;
    } cases[] = {
        {setting_id::prompt, nullptr, 1},    {setting_id::prompt, "0", 0},
        {setting_id::fit_zell, nullptr, 60}, {setting_id::fit_zell, "seventy", 0},
        {setting_id::fit_zell, "-5", -5},    {setting_id::tactic_seven, nullptr, 0},
        {setting_id::tactic_seven, "1x", 1}, {setting_id::bench_size, nullptr, 5},
        {setting_id::bench_size, "11", 11},  {setting_id::bench_size, "12", 11},
        {setting_id::bench_size, "0", 0},    {setting_id::bench_size, "-1", 0},
    };
    for (const setting_case& c : cases) {
        // The variable is set under the name from the table that the reader uses too. A misspelt
        // name there would go unnoticed in this loop, which is why the names are also compared
        // with fixed texts after it.
        const char* name = setting_of(c.id).name;
        SCOPED_TRACE(std::string(name) + " " + (c.value ? c.value : "absent"));
        if (c.value == nullptr)
            unit::unset_env(name);
        else
            unit::set_env(name, c.value);
        EXPECT_EQ(read_run_setting(c.id), c.read);
        unit::unset_env(name);
    }
    EXPECT_STREQ(setting_of(setting_id::prompt).name, "Prompt_To_Finish");
    // Whether a setting is read before or after league.dat decides if an entry there can still
    // change it: Bench_Size is read after the load, the prompt setting is not.
    EXPECT_FALSE(setting_of(setting_id::prompt).read_after_league);
    EXPECT_STREQ(setting_of(setting_id::bench_size).name, "Bench_Size");
    EXPECT_TRUE(setting_of(setting_id::bench_size).read_after_league);
}

// Where each setting came from, as the loader's notes tell it: league.dat
// only where one of its entries put the variable, whatever the value.
TEST(RunSettings, EachSourceIsNamedFromTheNotes)
{
    const char* const names[] = {"Fit_ZELL", "Tactic_7", "Bench_Size"};
    // Where the environment ignores letter case, the entry bench_size = 3 sets Bench_Size, so
    // value and source are 3 and league.dat; elsewhere it is another variable, and the built-in 5
    // stands.
    const bool folds = environment_ignores_case() != 0;
    const setting_source lower_case = folds ? setting_source::league_file
                                            : setting_source::built_in;
    // The source says who put the variable, not whether its value differs or was changed. Fit_ZELL
    // = 70 over an environment that holds 70 already counts as league.dat's, and so does a
    // Bench_Size of 25 that was cut to 11.
    struct settings_case {
        const char* what;
        const char* environment_fit; // nullptr: not in the environment
        const char* league;          // nullptr: no league.dat
        run_setting fit_zell, tactic_7, bench_size;
    } cases[] = {
        {"nothing set",
         nullptr,
         nullptr,
         {60, setting_source::built_in},
         {0, setting_source::built_in},
         {5, setting_source::built_in}},
        {"environment and league.dat",
         "70",
         "Tactic_7 = 1\nBench_Size = 25\n",
         {70, setting_source::environment},
         {1, setting_source::league_file},
         {11, setting_source::league_file}},
        {"league.dat over the environment",
         "70",
         "Fit_ZELL = 95\nBench_Size = -3\n",
         {95, setting_source::league_file},
         {0, setting_source::built_in},
         {0, setting_source::league_file}},
        {"league.dat repeats the environment",
         "70",
         "Fit_ZELL = 70\n",
         {70, setting_source::league_file},
         {0, setting_source::built_in},
         {5, setting_source::built_in}},
        // Lines that put no setting: an abbreviation, a line that is no
        // entry, and a key in other letter case where the environment keeps it.
        {"entries that put no setting",
         "70",
         "Fit_ZELL 95\nAbbrevations:\nTactic_7 = 1\n",
         {70, setting_source::environment},
         {0, setting_source::built_in},
         {5, setting_source::built_in}},
        {"a key in other letter case",
         nullptr,
         "bench_size = 3\n",
         {60, setting_source::built_in},
         {0, setting_source::built_in},
         {folds ? 3 : 5, lower_case}},
    };
    for (const settings_case& c : cases) {
        unit::scratch_dir dir;
        for (const char* name : names)
            unit::unset_env(name);
        // One case puts this variable through the abbreviation section, where Tactic_7 does not
        // reach the setting of that name.
        unit::unset_env("abbr_Tactic_7");
        // The environment is set before the load, since the load may overwrite it; in the other
        // order the environment would win over league.dat.
        if (c.environment_fit != nullptr)
            unit::set_env("Fit_ZELL", c.environment_fit);
        if (c.league != nullptr)
            unit::write_file(dir.path() / "league.dat", c.league);
        league_notes notes;
        load_league_settings(&notes);
        // The values come from the environment as the load left it, and the sources from the
        // notes, so both must belong to the same load.
        const run_settings s = read_run_settings(&notes);
        EXPECT_EQ(s.fit_zell.value, c.fit_zell.value) << c.what;
        EXPECT_EQ(s.fit_zell.source, c.fit_zell.source) << c.what;
        EXPECT_EQ(s.tactic_7.value, c.tactic_7.value) << c.what;
        EXPECT_EQ(s.tactic_7.source, c.tactic_7.source) << c.what;
        EXPECT_EQ(s.bench_size.value, c.bench_size.value) << c.what;
        EXPECT_EQ(s.bench_size.source, c.bench_size.source) << c.what;
    }
    for (const char* name : names)
        unit::unset_env(name);
    unit::unset_env("abbr_Tactic_7");
}

} // namespace
