// End-to-end cases of teamsheet-roster's warnings and of -o: what reaches
// standard error, the output that stays as it was, a file replaced only
// whole, and the refusal to write onto the roster through the shell.
#include "e2e_riverside.h"

#include <filesystem>
#include <string_view>

namespace {

using e2e::expect_text;
using e2e::run_result;

// The header and rows are spelled exactly as the tool prints them, so the same strings serve as
// input and as expected output. Each line is 95 characters and a line end. Changing one column's
// width here means changing every row below to match.
const std::string header =
    "Name         Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass  DP Inj Sus Fit\n"
    "-----------------------------------------------------------------------------------------------\n";
const std::string adams =
    "Adams         29 eng 15  1  1  1 30 310   0   0   0  18  52   0   1   0   0   0   2   0   0  90\n";
const std::string baker =
    "Baker         33 eng 14  1  1  1 25 280   0   0   0   4  11   0   0   0   0   0   0   0   0  95\n";
const std::string cole =
    "Cole          27 irl  1 20  5  2 45   0 240  30  10  14   0  31   8   4   1   1  18   2   0  90\n";
// Baker's row cut to 18 words, one short of a player.
const std::string baker_18_words = "Baker 33 eng 14 1 1 1 25 280 0 0 0 4 11 0 0 0 0\n";
// Built from the strings above it, so it must stay below them: objects in one source file are
// initialized in the order of their definitions. It holds five lines of 96 bytes, 480 in all, a
// size that the file limits further down depend on.
const std::string three_players = header + adams + baker + cole;

// Every column name in lower case: the reader knows none of them, so every
// player is a row of empty texts and zeros.
const std::string lower_case_roster =
    "name         age nat st tk ps sh ag kab tab pab sab gam sav ktk kps sht gls ass  dp inj sus fit\n"
    "-----------------------------------------------------------------------------------------------\n" +
    adams + baker + cole;
// What a player prints as when no column was read: empty texts come out as '-', the four ability
// columns as -999 and the other numbers as 0. It has 22 values, not 23, because Fit is missing
// from the output in this case.
const std::string zero_row =
    "-              0   -  0  0  0  0  0 -999 -999 -999 -999   0   0   0   0   0   0   0   0   0   0\n";
// The header comes back in its usual letter case but ends at Sus, so it is not the same as
// `header`, and its dashes are four fewer. Three rows come out for three players: none is dropped
// although nothing in them was read.
const std::string lower_case_tidied =
    "Name         Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass  DP Inj Sus\n"
    "-------------------------------------------------------------------------------------------\n" +
    zero_row + zero_row + zero_row;

// Runs the tool inside `dir`, so file names in `args` are relative to that directory. A
// `max_file_bytes` of -1 sets no limit, while 0 is a real limit that leaves no room for a single
// byte.
run_result run_tool(const e2e::scratch_dir& dir, std::vector<std::string> args,
                    long max_file_bytes = -1)
{
    e2e::run_options options;
    options.program = "teamsheet-roster";
    options.args = std::move(args);
    options.max_file_bytes = max_file_bytes;
    return dir.run(options);
}

// Each line of `text` starts with the prefix of its place, and there are as
// many lines as prefixes.
::testing::AssertionResult lines_start_with(const std::vector<std::string>& prefixes,
                                            const std::string& text)
{
    // The separator goes through the same conversion as the expected texts, so the split follows
    // the line end that the tested program writes. The code below uses its length and does not
    // assume one byte.
    const std::string line_end = expect_text("\n");
    std::vector<std::string> lines;
    // With a one-byte line end, "ab\ncd\n" gives "ab" from 0 to 2, then "cd" from 3 to 5, and
    // stops at 6, the size. Empty text gives no lines and so matches an empty list of prefixes.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(line_end, at);
        if (end == std::string::npos)
            return ::testing::AssertionFailure()
                   << "the last line has no line end: \"" << e2e::escaped(text) << "\"";
        lines.push_back(text.substr(at, end - at));
        at = end + line_end.size();
    }
    // The counts are compared first, so an extra warning fails the test as surely as a missing
    // one, and the loop below can index both lists with the same `i`.
    if (lines.size() != prefixes.size())
        return ::testing::AssertionFailure() << lines.size() << " lines where " << prefixes.size()
                                             << " are due: \"" << e2e::escaped(text) << "\"";
    for (std::size_t i = 0; i < lines.size(); i++) {
        // A line shorter than its prefix is a mismatch and not an error, since compare() clamps
        // the length to what the line holds.
        if (lines[i].compare(0, prefixes[i].size(), prefixes[i]) != 0)
            return ::testing::AssertionFailure()
                   << "line " << i + 1 << " \"" << e2e::escaped(lines[i]) << "\" does not start \""
                   << prefixes[i] << "\"";
    }
    return ::testing::AssertionSuccess();
}

// The warnings' wording is the roster check's: each line is compared up to
// the words that name the cause.
TEST(RosterWarnings, SayWhatIsDroppedWhileTheOutputStaysAsItWas)
{
    const std::vector<std::string> other_case = {
        "teamsheet-roster: club.txt:1: warning: 23 header words are known columns in another "
        "letter case, which the reader does not match, so their values are not read: write 'name' "
        "as 'Name', 'age' as 'Age'"};
    struct warning_case {
        const char* what;
        std::string roster;
        std::string output; // as teamsheet-roster wrote it before it warned
        std::vector<std::string> warnings;
    } cases[] = {
        {"a row of 18 words",
         header + adams + baker_18_words + cole,
         header + adams + cole,
         {"teamsheet-roster: club.txt:4: warning: the line beginning 'Baker' has 18 words"}},
        {"a lower-case header", lower_case_roster, lower_case_tidied, other_case},
    };
    for (const warning_case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::scratch_dir dir;
        dir.write("club.txt", c.roster);
        run_result r = run_tool(dir, {"club"});
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_TRUE(e2e::same_bytes(expect_text(c.output), r.out));
        EXPECT_TRUE(lines_start_with(c.warnings, r.err));
    }
}

// Nothing of a UTF-16 file is carried as written: the tidier says so.
TEST(RosterWarnings, AWideEncodingIsNamed)
{
    std::string wide("\xFF\xFE", 2);
    std::string roster = header;
    roster += adams;
    roster += cole;
    // The roster is plain ASCII, so a zero byte after each character makes it little-endian
    // UTF-16: 'N' becomes 4E 00. Text outside ASCII could not be widened this way.
    for (char c : roster) {
        wide += c;
        wide += '\0';
    }
    e2e::scratch_dir dir;
    dir.write("club.txt", wide);
    run_result r = run_tool(dir, {"club"});
    EXPECT_EQ(r.exit_code, 0);
    // This warning concerns the file as a whole, so its prefix carries no line number after the
    // name. What reaches standard output is not checked here.
    EXPECT_TRUE(lines_start_with(
        {"teamsheet-roster: club.txt: warning: the file is UTF-16 text (little-endian, with a "
         "byte-order mark), which the roster reader cannot read"},
        r.err));
}

TEST(RosterWarnings, ATidyRosterGivesNone)
{
    e2e::scratch_dir dir;
    dir.write("riverside.txt", riverside::example("riverside.txt"));
    dir.write("league.dat", riverside::example("league.dat"));
    run_result r = run_tool(dir, {"riverside.txt"});
    EXPECT_TRUE(e2e::exited(r, 0));
    // The example file is both the input and the expected output, so tidying a roster that is
    // already tidy must change nothing.
    EXPECT_TRUE(e2e::same_bytes(expect_text(riverside::example("riverside.txt")), r.out));
}

TEST(RosterOutputFile, WritesAndReplacesTheFileWhole)
{
    e2e::scratch_dir dir;
    dir.write("club.txt", three_players);
    // The empty string stands for no earlier file. That case runs first, when tidy.txt has not
    // been made yet, so remove() is called on a name that does not exist.
    for (const char* earlier : {"", "an earlier file, longer than the roster that replaces it\n"}) {
        SCOPED_TRACE(earlier[0] == '\0' ? "a new file" : "over an earlier one");
        if (earlier[0] == '\0')
            dir.remove("tidy.txt");
        else
            dir.write("tidy.txt", std::string(earlier) + std::string(500, 'x'));
        // The earlier file is over 500 bytes and the roster 480, so writing over it without
        // cutting it short would leave a tail of x's for the comparison below to find.
        run_result r = run_tool(dir, {"-o", "tidy.txt", "club"});
        EXPECT_TRUE(e2e::exited(r, 0));
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(
            e2e::same_files({{"club.txt", three_players}, {"tidy.txt", expect_text(three_players)}},
                            dir.snapshot()));
    }
}

TEST(RosterOutputFile, TidiesTheRosterInPlace)
{
    e2e::scratch_dir dir;
    // Untidy in several ways at once: single spaces for padding, a tab after Cole, a two-dash rule
    // and CR LF line ends. The values are those of `adams` and `cole`, so the tidy result can be
    // put together from those strings.
    const std::string edited = "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht "
                               "Gls Ass DP Inj Sus Fit\r\n--\r\n"
                               "Adams 29 eng 15 1 1 1 30 310 0 0 0 18 52 0 1 0 0 0 2 0 0 90\r\n"
                               "Cole\t27 irl 1 20 5 2 45 0 240 30 10 14 0 31 8 4 1 1 18 2 0 90\r\n";
    dir.write("club.txt", edited);
    // A roster the league shares keeps who may read and write it.
    namespace fs = std::filesystem;
    const fs::path roster = fs::path(dir.path()) / "club.txt";
    const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write |
                             fs::perms::group_read | fs::perms::group_write;
    // This has to follow the write, since the file must exist. Group write is the telling bit: a
    // replacement file created under the common umask of 022 would lack it.
    fs::permissions(roster, shared);
    // The name may come with its .txt, and -o after it.
    run_result r = run_tool(dir, {"club.txt", "-o", "club.txt"});
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_EQ(r.out, "");
    // The snapshot must hold club.txt alone, so a temporary file left beside it would fail here
    // too.
    EXPECT_TRUE(
        e2e::same_files({{"club.txt", expect_text(header + adams + cole)}}, dir.snapshot()));
    if (!e2e::windows_program()) {
        // The mask keeps the nine read, write and execute bits and leaves set-user-ID,
        // set-group-ID and sticky out of the comparison.
        EXPECT_EQ(fs::status(roster).permissions() & fs::perms::all, shared);
    }
}

TEST(RosterOutputFile, AFailedWriteLeavesTheOldFileWhole)
{
    const std::string earlier = "the earlier tidy copy\n";
    // clang-format off
    struct failure_case {
        const char* what;
        std::string target;
        long max_file_bytes;
        std::string reason;
    } cases[] = {
        {"no room for a byte", "tidy.txt", 0, "File too large"},
        {"room for half of it", "tidy.txt", 200, "File too large"},
        {"a folder that is not there", "nosuch/tidy.txt", -1, "No such file or directory"},
    };
    // clang-format on
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::scratch_dir dir;
        dir.write("club.txt", three_players);
        dir.write("tidy.txt", earlier);
        // Taken after both files are written and before the run, so it holds the earlier tidy.txt
        // that must survive.
        auto before = dir.snapshot();
        run_result r = run_tool(dir, {"-o", c.target, "club"}, c.max_file_bytes);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, "");
        // Wine's C runtime names a write past the file size limit "Invalid
        // argument"; what the message says of the file is the same.
        std::string reason = c.reason;
        // Only the two cases with a limit change their wording under Wine; the missing folder has
        // -1 and keeps its reason.
        if (c.max_file_bytes >= 0 && e2e::windows_program())
            reason = "Invalid argument";
        EXPECT_TRUE(e2e::same_bytes(
            expect_text("teamsheet-roster: " + c.target + ": cannot be written: " + reason + "\n"),
            r.err));
        // No temporary file stays behind.
        EXPECT_TRUE(e2e::same_files(before, dir.snapshot()));
    }
}

TEST(RosterOutputFile, ARosterWithoutPlayersReplacesNothing)
{
    e2e::scratch_dir dir;
    // A header and a rule but no rows: the file is readable, yet there is nothing to write. That
    // counts as a failure with exit code 1, so an existing tidy copy is not swapped for an empty
    // one.
    dir.write("club.txt", "Name Age Nat\n----\n");
    dir.write("tidy.txt", three_players);
    auto before = dir.snapshot();
    run_result r = run_tool(dir, {"-o", "tidy.txt", "club"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(e2e::same_bytes(
        expect_text("teamsheet-roster: club.txt: holds no players; tidy.txt is left as it is\n"),
        r.err));
    EXPECT_TRUE(e2e::same_files(before, dir.snapshot()));
}

TEST(RosterOutputFile, StandardOutputOntoTheRosterIsRefused)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "the standard handles that Wine hands a program tell no file identity";
    // As `>` leaves it, emptied, and as `>>` leaves it, whole.
    const struct {
        const char* name;
        std::string roster;
        std::string said;
    } cases[] = {
        {"club", "", ", which the shell has already emptied"},
        {"club.txt", "", ", which the shell has already emptied"},
        {"club", three_players, ""},
    };
    for (const auto& c : cases) {
        // The inner parentheses are needed: `c.name` and " holding " are both plain character
        // pointers, which cannot be added, so the std::string has to be formed on the right first.
        SCOPED_TRACE(c.name + (" holding " + std::to_string(c.roster.size()) + " bytes"));
        e2e::scratch_dir dir;
        dir.write("club.txt", c.roster);
        e2e::run_options options;
        options.program = "teamsheet-roster";
        options.args = {c.name};
        options.stdout_file = dir.path() + "/club.txt"; // opened without emptying it
        run_result r = dir.run(options);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_TRUE(
            e2e::same_bytes(expect_text("teamsheet-roster: club.txt: standard output is this file "
                                        "itself" +
                                        c.said +
                                        "; to tidy a roster in place use: "
                                        "teamsheet-roster -o club.txt club\n"),
                            r.err));
        // The roster must be exactly as it was before the run, so the refusal has to come before
        // anything is written to standard output.
        EXPECT_TRUE(e2e::same_files({{"club.txt", c.roster}}, dir.snapshot()));
    }
    // With -o the roster on standard output is no loss: standard output
    // carries nothing then.
    e2e::scratch_dir dir;
    dir.write("club.txt", three_players);
    e2e::run_options options;
    options.program = "teamsheet-roster";
    options.args = {"-o", "tidy.txt", "club"};
    options.stdout_file = dir.path() + "/club.txt";
    run_result r = dir.run(options);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::map<std::string, std::string> files = dir.snapshot();
    EXPECT_EQ(files["club.txt"], three_players);
    // Indexing a map with a missing key adds an empty string, so this one check fails both when
    // tidy.txt was never written and when it is empty.
    EXPECT_NE(files["tidy.txt"], "");
}

TEST(RosterOutputFile, CommandLinesWithOutputOption)
{
    const std::string usage = "Usage: teamsheet-roster [--fix] [--force] [-o FILE] NAME\n"
                              "       teamsheet-roster\n"
                              "       teamsheet-roster --help | --version\n";
    // Each mistake gives one line naming it, followed by the whole usage text. In {"-o",
    // "tidy.txt"} the option takes the only word as its value, so what is missing is the roster
    // name. A near miss such as '--fox' gets a suggestion, while '--outptu=tidy.txt' gets none.
    struct usage_case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-o"}, "teamsheet-roster: option -o needs a file name\n" + usage},
        {{"club", "-o"}, "teamsheet-roster: option -o needs a file name\n" + usage},
        {{"-o", "tidy.txt"}, "teamsheet-roster: no roster name\n" + usage},
        {{"-o", "a.txt", "-o", "b.txt", "club"},
         "teamsheet-roster: option -o is given twice\n" + usage},
        {{"-o", "tidy.txt", "club", "other"},
         "teamsheet-roster: one roster name, not also 'other'\n" + usage},
        {{"-o", "tidy.txt", "-x"}, "teamsheet-roster: unknown option '-x'\n" + usage},
        {{"--outptu=tidy.txt", "club"},
         "teamsheet-roster: unknown option '--outptu=tidy.txt'\n" + usage},
        {{"--fox", "club"},
         "teamsheet-roster: unknown option '--fox'; did you mean '--fix'?\n" + usage},
        {{"--fix=yes", "club"}, "teamsheet-roster: option --fix takes no value\n" + usage},
    };
    e2e::scratch_dir dir;
    dir.write("club.txt", three_players);
    // One directory serves all the cases and is compared once after the loop. It holds only
    // club.txt, so a tidy.txt, a.txt or b.txt made by any refused command line would show up.
    auto before = dir.snapshot();
    for (const usage_case& c : cases) {
        // The first case has a single argument, so the second is read only when there is one.
        SCOPED_TRACE(c.args.size() > 1 ? c.args[0] + " " + c.args[1] : c.args[0]);
        run_result r = run_tool(dir, c.args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(e2e::same_bytes(expect_text(c.err), r.err));
    }
    EXPECT_TRUE(e2e::same_files(before, dir.snapshot()));

    // Both forms of the value, joined and apart, write the same file.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-otidy.txt", "club"},
          std::vector<std::string>{"club", "--output=tidy.txt"},
          std::vector<std::string>{"--output", "tidy.txt", "--", "club"}}) {
        SCOPED_TRACE(args[0]);
        // Removed before each run, so that finding the file afterwards proves this form of the
        // option wrote it and not the one before.
        dir.remove("tidy.txt");
        run_result r = run_tool(dir, args);
        EXPECT_TRUE(e2e::exited(r, 0));
        EXPECT_TRUE(dir.exists("tidy.txt"));
    }
}

} // namespace
