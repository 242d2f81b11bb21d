// End-to-end cases of teamsheet-league over small league folders: each
// club's sheet is the one teamsheet --seed makes of it, league.dat's errors
// stop the league before any sheet, the report's lines, last line and exit
// code follow the checker's findings, and the page is well-formed HTML that
// holds no text of the files unescaped.
#include "e2e_riverside.h"

#include <algorithm>
#include <sstream>

#ifndef TEAMSHEET_VERSION
#error "TEAMSHEET_VERSION must hold the version of the build"
#endif

namespace {

using e2e::expect_text;
using e2e::run_result;

// The example roster with every word of column `column` (from 0) of the
// player rows replaced by `value`, or the column dropped when `value` is empty.
std::string roster_with_column(int column, const std::string& value)
{
    std::istringstream lines(riverside::example("riverside.txt"));
    std::string out;
    int line_number = 0;
    for (std::string line; std::getline(lines, line); line_number++) {
        if (line_number == 1) { // the dashes
            out += line + "\n";
            continue;
        }
        std::istringstream words(line);
        std::string joined;
        int at = 0;
        for (std::string word; words >> word; at++) {
            if (at == column && value.empty())
                continue;
            if (at == column && line_number > 1)
                word = value;
            joined += (joined.empty() ? "" : " ") + word;
        }
        out += joined + "\n";
    }
    return out;
}

constexpr int inj_column = 20;

// The lines of the report, without their line ends.
std::vector<std::string> lines_of(const std::string& out)
{
    std::vector<std::string> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The report's line of `club`, or "" when there is none.
std::string club_line(const std::string& out, const std::string& club)
{
    for (const std::string& line : lines_of(out)) {
        if (line.rfind(club + ": ", 0) == 0)
            return line;
    }
    return "";
}

// "4-4-2 A" of a sheet, as the report names it: the starters' codes counted.
std::string shape_of(const std::string& sheet)
{
    std::vector<std::string> lines = lines_of(sheet);
    if (lines.size() < 14)
        return "";
    int df = 0;
    int mf = 0;
    int fw = 0;
    for (int i = 4; i < 14; i++) {
        const std::string code = lines[static_cast<std::size_t>(i)].substr(0, 2);
        df += code == "DF" ? 1 : 0;
        mf += code == "MF" ? 1 : 0;
        fw += code == "FW" ? 1 : 0;
    }
    return std::to_string(df) + "-" + std::to_string(mf) + "-" + std::to_string(fw) + " " +
           lines[1];
}

run_result run_league(const e2e::scratch_dir& dir, std::vector<std::string> args,
                      std::vector<std::string> env = {"Prompt_To_Finish=0"},
                      const std::string& input = "")
{
    e2e::run_options options;
    options.program = "teamsheet-league";
    options.args = std::move(args);
    options.env = std::move(env);
    options.input = input;
    options.timeout_ms = 60000;
    return dir.run(options);
}

// A league of five: a roster whose players are all injured (no sheet), the
// same roster without its Inj and Sus columns right after it (a club must not
// inherit the one before), a comma-separated roster that yields nobody, and
// the example roster twice.
class League : public ::testing::Test {
protected:
    e2e::scratch_dir dir;
    std::string broken_sheet = "last week's sheet\n";

    void SetUp() override
    {
        dir.write("league.dat", riverside::example("league.dat"));
        dir.write("a_hurt.txt", roster_with_column(inj_column, "3"));
        dir.write("b_plain.txt", roster_with_column(inj_column, ""));
        dir.write("broken.txt", "Name,Age,Nat,St,Tk,Ps,Sh\nAdams,29,eng,15,1,1,1\n");
        dir.write("brokensht.txt", broken_sheet);
        dir.write("riverside.txt", riverside::example("riverside.txt"));
        dir.write("rovers.txt", riverside::example("riverside.txt"));
    }
};

TEST_F(League, EachSheetIsTheRunsOwnAndTheClubsWithErrorsAreNamed)
{
    const std::map<std::string, std::string> before = dir.snapshot();
    run_result r = run_league(dir, {"--seed", "100", "--option=2"});
    ASSERT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "league: 3 sheets written; 2 clubs with errors: a_hurt, broken");

    // Seeds 100 to 104 in byte order of the names; each sheet is what
    // teamsheet --seed makes of its roster in a folder of its own.
    const std::vector<std::string> written = {"b_plain", "riverside", "rovers"};
    const std::vector<std::string> clubs = {"a_hurt", "b_plain", "broken", "riverside", "rovers"};
    for (std::size_t i = 0; i < clubs.size(); i++) {
        const std::string& club = clubs[i];
        SCOPED_TRACE(club);
        const std::string line = club_line(r.out, club);
        const std::string seed = std::to_string(100 + i);
        EXPECT_NE(line.find(", seed " + seed + "; "), std::string::npos) << line;
        const bool has_sheet = std::find(written.begin(), written.end(), club) != written.end();
        if (!has_sheet) {
            EXPECT_EQ(line.rfind(club + ": no sheet, no player could be picked, seed ", 0), 0u)
                << line;
            continue;
        }
        e2e::scratch_dir alone;
        alone.write("league.dat", riverside::example("league.dat"));
        alone.write(club + ".txt", before.at(club + ".txt"));
        e2e::run_options options;
        options.args = {"--seed", seed, club, "2"};
        options.env = {"Prompt_To_Finish=0"};
        ASSERT_TRUE(e2e::exited(alone.run(options), 0));
        const std::string sheet = alone.read(club + "sht.txt");
        EXPECT_TRUE(e2e::same_bytes(sheet, dir.read(club + "sht.txt")));
        std::string expected = club + ": sheet written, ";
        expected += shape_of(sheet) + ", seed " + seed + "; 0 errors, 0 warnings";
        EXPECT_EQ(line.rfind(expected, 0), 0u) << line;
    }
    // A club without a sheet keeps last week's, and its findings follow its line.
    EXPECT_TRUE(e2e::same_bytes(broken_sheet, dir.read("brokensht.txt")));
    EXPECT_FALSE(dir.exists("a_hurtsht.txt"));
    EXPECT_NE(r.out.find(expect_text("broken.txt: error: no line is read as a player")),
              std::string::npos)
        << r.out;
    // Clubs without errors show no findings: their notes are only counted.
    EXPECT_EQ(r.out.find("riverside.txt:"), std::string::npos) << r.out;
}

TEST_F(League, ALeagueFileWithAnErrorStopsTheLeagueUnlessForced)
{
    dir.write("league.dat", "Tactic_7 = yes\nFit_ZEL = 70\n");
    const std::map<std::string, std::string> before = dir.snapshot();
    run_result r = run_league(dir, {"--seed=7"});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_TRUE(e2e::same_files(before, dir.snapshot()));
    EXPECT_NE(r.out.find("league.dat:1: error: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("league.dat:2: warning: "), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
    EXPECT_EQ(club_line(r.out, "riverside"), "");

    r = run_league(dir, {"--seed=7", "--force", "-q"});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_EQ(lines_of(r.out).back(), "league: 3 sheets written; 2 clubs with errors: a_hurt, "
                                      "broken; league.dat: 1 error");
    EXPECT_TRUE(dir.exists("riversidesht.txt"));
}

TEST(LeagueReport, ALeagueWithoutErrorsEndsWithZero)
{
    e2e::scratch_dir dir;
    dir.write("league.dat", riverside::example("league.dat"));
    dir.write("riverside.txt", riverside::example("riverside.txt"));
    run_result r = run_league(dir, {"--option", "1", "--seed", "4294967295"});
    EXPECT_TRUE(e2e::exited(r, 0));
    const std::string sheet = dir.read("riversidesht.txt");
    EXPECT_TRUE(e2e::same_bytes(expect_text("riverside: sheet written, " + shape_of(sheet) +
                                            ", seed 4294967295; 0 errors, 0 warnings, 3 notes\n"
                                            "league: 1 sheet written; 0 clubs with errors\n"),
                                r.out));
}

// --formation and --tactic stand in for the draw of every club as they do
// for a run; a choice no run can play writes nothing.
TEST(LeagueReport, TheManagersChoiceIsTheRunsOwn)
{
    e2e::scratch_dir dir;
    dir.write("league.dat", riverside::example("league.dat"));
    dir.write("riverside.txt", riverside::example("riverside.txt"));
    run_result r = run_league(dir, {"--formation=3-4-3", "--tactic", "C", "--seed=9"});
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_EQ(club_line(r.out, "riverside"),
              "riverside: sheet written, 3-4-3 C, seed 9; 0 errors, 0 warnings, 3 notes");
    e2e::scratch_dir alone;
    alone.write("league.dat", riverside::example("league.dat"));
    alone.write("riverside.txt", riverside::example("riverside.txt"));
    e2e::run_options options;
    options.args = {"--seed", "9", "--formation=3-4-3", "--tactic=C", "riverside", "2"};
    options.env = {"Prompt_To_Finish=0"};
    ASSERT_TRUE(e2e::exited(alone.run(options), 0));
    EXPECT_TRUE(e2e::same_bytes(alone.read("riversidesht.txt"), dir.read("riversidesht.txt")));

    dir.remove("riversidesht.txt");
    const std::vector<std::string> unplayable[] = {
        {"--option=1", "--formation=3-4-3"}, {"--tactic=E"}, {"--tactic=Q"}, {"--formation=4-4-3"}};
    for (const std::vector<std::string>& args : unplayable) {
        SCOPED_TRACE(args.back());
        r = run_league(dir, args);
        EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
        EXPECT_FALSE(dir.exists("riversidesht.txt"));
    }
}

// What the checker's options do to the report, over one club with a
// warning and the league of League's fixture cut to two clubs.
TEST(LeagueReport, TheCheckersOptionsShapeTheReport)
{
    e2e::scratch_dir dir;
    dir.write("league.dat", riverside::example("league.dat"));
    dir.write("broken.txt", "Name,Age,Nat,St,Tk,Ps,Sh\nAdams,29,eng,15,1,1,1\n");
    // A twice-named column is a warning; under --strict it is the club's error.
    std::string twice = riverside::example("riverside.txt");
    twice.replace(twice.find(" Ag "), 4, " Age ");
    dir.write("twice.txt", twice);
    struct option_case {
        std::vector<std::string> args;
        int code;
        std::string last;    // the last line
        std::string has;     // in the output
        std::string has_not; // not in the output
    } cases[] = {
        {{},
         1,
         "league: 1 sheet written; 1 club with errors: broken",
         "[separated-line]",
         "twice.txt:1:"},
        {{"-q"},
         1,
         "league: 1 sheet written; 1 club with errors: broken",
         "[no-player-rows]",
         "[separated-line]"},
        {{"--strict"},
         1,
         "league: 1 sheet written; 2 clubs with errors: broken, twice",
         "twice.txt:1: warning: ",
         ""},
        {{"--ignore=no-name-column,no-skill-column,no-player-rows,empty-slots"},
         1,
         "league: 1 sheet written; 1 club with errors: broken",
         "broken: no sheet",
         "[no-player"},
        {{"--format=json"},
         1,
         "{\"league\":\"league: 1 sheet written; 1 club with errors: broken\",\"sheets\":1,"
         "\"clubs_with_errors\":1}",
         "{\"club\":\"twice\",\"sheet\":\"twicesht.txt\",",
         "broken.txt:1:"},
    };
    for (const option_case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("no option") : c.args[0]);
        std::vector<std::string> args = c.args;
        args.emplace_back("--seed=1");
        run_result r = run_league(dir, args);
        EXPECT_EQ(r.exit_code, c.code) << r.out << r.err;
        ASSERT_FALSE(lines_of(r.out).empty());
        EXPECT_EQ(lines_of(r.out).back(), c.last);
        EXPECT_NE(r.out.find(c.has), std::string::npos) << r.out;
        if (!c.has_not.empty()) {
            EXPECT_EQ(r.out.find(c.has_not), std::string::npos) << r.out;
        }
    }
}

TEST(LeagueReport, UsageErrorsWriteNothing)
{
    e2e::scratch_dir dir;
    dir.write("riverside.txt", riverside::example("riverside.txt"));
    const std::vector<std::string> cases[] = {
        {"--option=3"}, {"--option", "0"},  {"--seed=-1"},     {"--seed", "4294967296"},
        {"--bogus"},    {"--format=xml"},   {"--ignore=nope"}, {"--color=red"},
        {"a", "b"},     {"no-such-folder"}, {"--report="},     {"--seed"},
    };
    const std::map<std::string, std::string> before = dir.snapshot();
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args[0]);
        run_result r = run_league(dir, args);
        EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("teamsheet-league: ", 0), 0u) << r.err;
    }
    EXPECT_TRUE(e2e::same_files(before, dir.snapshot()));
}

TEST(LeagueReport, HelpAndVersion)
{
    e2e::scratch_dir dir;
    run_result r = run_league(dir, {"--version"});
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_EQ(lines_of(r.out).at(0), std::string("teamsheet-league ") + TEAMSHEET_VERSION);
    r = run_league(dir, {"--help"});
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_EQ(r.out.rfind(expect_text("Usage: teamsheet-league [OPTION]... [DIR]\n"), 0), 0u);
    // The options, the exit status and the other programs' manual pages.
    for (const char* part : {"  -h, --help ", "--colour", "-- ends the options",
                             "Exit status: ", "teamsheet-league(1)", "teamsheet(1)",
                             "teamsheet-check(1)", "teamsheet-roster(1)"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

// tests/league_page_check.sh reads the page strictly and renders it; this
// case holds the escapes and the scratch files on every platform.
TEST(LeaguePage, HoldsNoTextOfTheFilesUnescaped)
{
    e2e::scratch_dir dir;
    dir.write("league.dat", riverside::example("league.dat"));
    std::string roster = riverside::example("riverside.txt");
    roster.replace(roster.find("Adams"), 5, "&amp;");
    roster.replace(roster.find("Price"), 5, "<b>Pr\"ce'");
    dir.write("riverside.txt", roster);
    // Windows takes neither < nor > in a file name.
    const bool angle_names = !e2e::windows_program();
    if (angle_names)
        dir.write("<script>.txt", roster);
    dir.write("broken.txt", "Name,Age,Nat,St,Tk,Ps,Sh\nAdams,29,eng,15,1,1,1\n");
    dir.make_dir("out");
    run_result r = run_league(dir, {"--seed=5", "--report=out/league.html"});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    ASSERT_TRUE(dir.exists("out/league.html"));
    const std::string page = dir.read("out/league.html");
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<b>Pr"), std::string::npos);
    EXPECT_NE(page.find(">&amp;amp;<"), std::string::npos);
    EXPECT_NE(page.find("&lt;b&gt;Pr&quot;ce&#39;"), std::string::npos);
    if (angle_names) {
        EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos);
    }
    // Nothing to fetch and nothing to run.
    for (const char* outside : {"http:", "https:", "src=", "@import", "url(", "<link"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    // Only the page is left in its folder: no scratch file stays.
    std::vector<std::string> in_out;
    for (const std::string& name : dir.list()) {
        if (name.rfind("out/", 0) == 0)
            in_out.push_back(name);
    }
    EXPECT_EQ(in_out, (std::vector<std::string>{"out/", "out/league.html"}));
}

} // namespace
