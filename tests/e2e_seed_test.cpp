// End-to-end cases of what a run takes besides the two arguments: --seed in
// place of the clock, a roster name given with its .txt, a roster name alone
// (a roster dropped onto the program).
#include <algorithm>
#include <cstdlib>

#include "e2e_riverside.h"

#ifndef TEAMSHEET_DYNAMIC_PROGRAM
#error "TEAMSHEET_DYNAMIC_PROGRAM must name teamsheet linked dynamically"
#endif
#ifndef TEAMSHEET_FAKETIME
#error "TEAMSHEET_FAKETIME must name libfaketime, or be empty"
#endif

namespace {

using e2e::expect_text;
using e2e::run_result;
using riverside::Riverside;

const std::string created = "riversidesht.txt created successfully\n";
const std::string option_menu =
    "\n1.  442 with a random tactic\n2.  A random formation and tactic\nEnter option --->";
const std::string dialogue_illegal = "Error: Illegal input, please read documentation\n";
const std::string usage =
    "Usage: teamsheet [--seed N] [--formation F] [--tactic T] ROSTERNAME [OPTION]\n";
const std::string bad_seed = "teamsheet: --seed needs a whole number from 0 to 4294967295\n";

// The seeds whose draws the cases compare: both ends of the range, the first
// values above 16 and 31 bits, and a few in between.
const char* const seeds[] = {"0",          "1",          "7",          "65535",      "65536",
                             "1700000000", "2147483647", "2147483648", "4294967294", "4294967295"};

TEST_F(Riverside, SeedGivesTheSheetOfTheClockAtThatSecond)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "libfaketime cannot pin the clock of a Windows program";
    const std::string faketime = TEAMSHEET_FAKETIME;
    if (faketime.empty())
        GTEST_SKIP() << "libfaketime is not installed (Debian: libfaketime)";
    for (const char* option : {"1", "2"}) {
        for (const char* seed : seeds) {
            SCOPED_TRACE(std::string("option ") + option + ", seed " + seed);
            e2e::run_options pinned;
            pinned.executable = TEAMSHEET_DYNAMIC_PROGRAM;
            pinned.args = {"riverside", option};
            // A frozen clock at that second; the sanitizers' runtime must let
            // the library come first.
            pinned.env = {"Prompt_To_Finish=0", "LD_PRELOAD=" + faketime,
                          std::string("FAKETIME=") + seed, "FAKETIME_FMT=%s",
                          "ASAN_OPTIONS=verify_asan_link_order=0"};
            run_result by_clock = dir.run(pinned);
            ASSERT_TRUE(e2e::exited(by_clock, 0));
            std::string clock_sheet = dir.read("riversidesht.txt");
            dir.remove("riversidesht.txt");

            run_result seeded = run({"--seed", seed, "riverside", option});
            EXPECT_TRUE(e2e::exited(seeded, 0));
            EXPECT_TRUE(e2e::same_bytes(by_clock.out, seeded.out));
            EXPECT_TRUE(e2e::same_bytes(clock_sheet, dir.read("riversidesht.txt")));
        }
    }
}

TEST_F(Riverside, SeedIsTheSameOnEveryRunAndTakesTheDialogue)
{
    // Seed 1 draws 41 first, seed 0 38: tactics L and C of "NPCADLE".
    for (int again = 0; again < 2; again++) {
        run_result r = run({"--seed", "1", "riverside", "1"});
        EXPECT_TRUE(e2e::exited(r, 0));
        EXPECT_TRUE(e2e::same_bytes(expect_text(created), r.out));
        EXPECT_TRUE(e2e::same_bytes(expect_text(fixture::worked_example_sheet('L')),
                                    dir.read("riversidesht.txt")));
    }
    run_result r = run({"--seed", "0"}, {"Prompt_To_Finish=0"}, "riverside\n1\n");
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(
        e2e::same_bytes(expect_text("Enter the roster name (without the .txt extension) --> " +
                                    option_menu + created),
                        r.out));
    EXPECT_TRUE(e2e::same_bytes(expect_text(fixture::worked_example_sheet('C')),
                                dir.read("riversidesht.txt")));
}

TEST_F(Riverside, BadSeedIsAUsageErrorAndOpensNothing)
{
    dir.write("riversidesht.txt", "an earlier sheet\n");
    const std::vector<std::vector<std::string>> refused = {
        {"--seed"},
        {"--seed", ""},
        {"--seed", "-1"},
        {"--seed", "+7", "riverside", "1"},
        {"--seed", " 7", "riverside", "1"},
        {"--seed", "7x", "riverside", "1"},
        {"--seed", "4294967296", "riverside", "1"},
        {"--seed", "10000000000", "riverside", "1"},
        {"--seed", "00000000001", "riverside", "1"},
        {"--seed", "riverside", "1"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args.size() > 1 ? "--seed '" + args[1] + "'" : "--seed alone");
        auto before = dir.snapshot();
        run_result r = run(args, {}); // no wait for Enter even when it is not turned off
        EXPECT_TRUE(e2e::exited(r, 1, bad_seed));
        EXPECT_TRUE(e2e::same_bytes(expect_text(usage), r.out));
        EXPECT_TRUE(e2e::same_files(before, dir.snapshot()));
    }
    // Four arguments after the seed are as many as without it.
    run_result r = run({"--seed", "7", "riverside", "1", "x", "y"}, {});
    EXPECT_TRUE(e2e::exited(r, 1));
    EXPECT_TRUE(e2e::same_bytes(expect_text(usage), r.out));
}

TEST_F(Riverside, RosterNameGivenWithItsTxt)
{
    // The sheet is the one of the name without .txt, its first line too.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--seed", "1", "riverside.txt", "1"},
          std::vector<std::string>{"--seed", "1", "riverside.txt"}}) {
        SCOPED_TRACE(args.size() == 4 ? "with the option" : "alone, the option typed");
        dir.remove("riversidesht.txt");
        run_result r = run(args, {"Prompt_To_Finish=0"}, "1\n");
        EXPECT_TRUE(e2e::exited(r, 0));
        EXPECT_TRUE(
            e2e::same_bytes(expect_text((args.size() == 4 ? "" : option_menu) + created), r.out));
        EXPECT_TRUE(e2e::same_bytes(expect_text(fixture::worked_example_sheet('L')),
                                    dir.read("riversidesht.txt")));
    }
    // A file NAME.txt.txt is the roster of NAME.txt, as before.
    dir.write("riverside.txt.txt", riverside::example("riverside.txt"));
    run_result r = run({"--seed", "1", "riverside.txt", "1"});
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(e2e::same_bytes(expect_text("riverside.txtsht.txt created successfully\n"), r.out));
    EXPECT_TRUE(e2e::same_bytes(expect_text(riverside::with_roster_name(
                                    fixture::worked_example_sheet('L'), "riverside.txt")),
                                dir.read("riverside.txtsht.txt")));
}

TEST_F(Riverside, NameAloneAsksForTheOption)
{
    const std::string path = dir.path() + "/riverside.txt"; // as a dropped file comes
    const std::string press_enter = "\nPress Enter.";
    struct alone_case {
        const char* what;
        std::string name;
        std::string input;
        std::string out;
        int code;
        std::string sheet_name; // the roster name of the sheet written; empty: none
        std::string err{};      // standard error after a refused option
    } cases[] = {
        {"option 1", "riverside", "1\n", option_menu + created + press_enter, 0, "riverside"},
        {"option 1 without a line end", "riverside", "1", option_menu + created + press_enter, 0,
         "riverside"},
        {"the whole path of the file", path, "1\n", option_menu + created + press_enter, 0,
         "riverside"},
        {"end of input", "riverside", "", option_menu + dialogue_illegal, 1, "",
         riverside::option_hint("")},
        {"letters", "riverside.txt", "x\n", option_menu + dialogue_illegal, 1, "",
         riverside::option_hint("x")},
        {"option 3, after the roster is read", "riverside", "3\n",
         option_menu + "\nERROR!!\nIllegal input!" + press_enter, 1, "",
         riverside::option_hint("3")},
        {"a missing roster after the option", "nosuch", "1\n",
         option_menu + "Failed to open file nosuch.txt\n" + press_enter, 1, ""},
    };
    for (const alone_case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("riversidesht.txt", "an earlier sheet\n");
        auto expected_files = dir.snapshot();
        run_result r = run({"--seed", "1", c.name}, {}, c.input);
        if (c.name == "nosuch")
            EXPECT_TRUE(riverside::said_reason(r, c.code, "nosuch.txt", "No such file or directory",
                                               riverside::searched_lines(dir.path())));
        else
            EXPECT_TRUE(e2e::exited(r, c.code, c.err));
        EXPECT_TRUE(e2e::same_bytes(expect_text(c.out), r.out));
        if (!c.sheet_name.empty()) {
            std::string sheet = dir.read("riversidesht.txt");
            EXPECT_TRUE(e2e::same_bytes(expect_text(riverside::with_roster_name(
                                            fixture::worked_example_sheet('L'), c.sheet_name)),
                                        sheet));
            expected_files["riversidesht.txt"] = sheet;
        }
        EXPECT_TRUE(e2e::same_files(expected_files, dir.snapshot()));
    }
}

// A roster given alone, as a drop gives its whole path, runs in its own
// folder: league.dat there is read, and the sheet names the roster alone. Two
// arguments keep the working folder's league.dat and the name as given.
TEST_F(Riverside, ARosterGivenAloneRunsInItsOwnFolder)
{
    dir.make_dir("My League");
    dir.write("My League/riverside.txt", riverside::example("riverside.txt"));
    dir.write("My League/league.dat", "Fit_ZELL = 96\n");
    std::string path = dir.path() + "/My League/riverside";
    if (e2e::windows_program()) { // as Explorer passes a dropped file
        std::replace(path.begin(), path.end(), '/', '\\');
        path = "Z:" + path;
    }
    for (const std::string& name : {path + ".txt", path}) {
        SCOPED_TRACE(name);
        dir.remove("My League/riversidesht.txt");
        auto before = dir.snapshot();
        run_result r = run({"--seed", "1", name}, {"Prompt_To_Finish=0"}, "1\n");
        EXPECT_TRUE(e2e::exited(
            r, 0, riverside::empty_slot_warning(riverside::ford_only_sheet, "riverside")));
        EXPECT_TRUE(e2e::same_bytes(expect_text(option_menu + created), r.out));
        std::string sheet = dir.read("My League/riversidesht.txt");
        EXPECT_TRUE(e2e::same_bytes(
            expect_text(riverside::with_roster_name(riverside::ford_only_sheet, "riverside")
                            .replace(10, 1, "L")),
            sheet));
        before["My League/riversidesht.txt"] = sheet;
        EXPECT_TRUE(e2e::same_files(before, dir.snapshot()));
    }
}

TEST_F(Riverside, WarningNamesTheEmptySlots)
{
    // Fit_ZELL 90 leaves the bench empty; a name with a blank is quoted.
    dir.write("river side.txt", riverside::example("riverside.txt"));
    dir.remove("league.dat");
    run_result r = run({"river side", "1"}, {"Prompt_To_Finish=0", "Fit_ZELL=90"});
    EXPECT_TRUE(e2e::exited(r, 0,
                            "teamsheet: river sidesht.txt: warning: 5 empty slots (GK, 2 DF, "
                            "MF, FW); teamsheet-check \"river side\" says why\n"));
}

// A chosen formation and tactic give the sheet of the seed whose draws fall
// on them: seed 6 draws D and 4-3-3 for option 2, seed 2 draws A.
TEST_F(Riverside, FormationAndTacticAreTheManagersChoice)
{
    struct choice_case {
        std::vector<std::string> chosen;
        std::vector<std::string> drawn;
    };
    const choice_case cases[] = {
        {{"--seed", "0", "--formation", "4-3-3", "--tactic=D", "riverside", "2"},
         {"--seed", "6", "riverside", "2"}},
        {{"--formation=4-3-3", "--seed=6", "riverside", "2"}, {"--seed", "6", "riverside", "2"}},
        {{"--seed", "0", "riverside", "1", "--tactic", "A"}, {"--seed", "2", "riverside", "1"}},
        {{"--seed=2", "--formation=4-4-2", "riverside", "1"}, {"--seed", "2", "riverside", "1"}},
        {{"--tactic", "D", "--seed", "6", "--", "riverside", "2"},
         {"--seed", "6", "riverside", "2"}},
    };
    for (const choice_case& c : cases) {
        SCOPED_TRACE(c.chosen[0] + " " + c.chosen[1] + " " + c.chosen[2]);
        run_result drawn = run(c.drawn);
        ASSERT_TRUE(e2e::exited(drawn, 0));
        const std::string drawn_sheet = dir.read("riversidesht.txt");
        dir.remove("riversidesht.txt");
        run_result chosen = run(c.chosen);
        EXPECT_TRUE(e2e::exited(chosen, 0));
        EXPECT_TRUE(e2e::same_bytes(expect_text(created), chosen.out));
        EXPECT_TRUE(e2e::same_bytes(drawn_sheet, dir.read("riversidesht.txt")));
    }
}

TEST_F(Riverside, ChoicesTheRunCannotPlayAreUsageErrors)
{
    struct refused_case {
        std::vector<std::string> args;
        const char* says;
    };
    const refused_case cases[] = {
        {{"--formation", "4-3-3", "riverside", "1"},
         "teamsheet: option 1 plays 4-4-2; --formation takes another with option 2\n"},
        {{"--formation=442", "riverside", "2"},
         "teamsheet: --formation takes 3-4-3, 3-5-2, 4-5-1, 4-4-2, 4-3-3, 4-2-4, 5-4-1, 5-3-2 "
         "or 5-2-3, not '442'\n"},
        {{"riverside", "2", "--formation"}, "teamsheet: --formation needs its value\n"},
        {{"--tactic=Q", "riverside", "2"},
         "teamsheet: --tactic takes a tactic letter, A, D, C, N, L, P, T or E, not 'Q'\n"},
        {{"--tactic", "E", "riverside", "2"},
         "teamsheet: --tactic takes A, D, C, N, L, P or T while Tactic_7 is 0, not 'E'\n"},
    };
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        auto before = dir.snapshot();
        run_result r = run(c.args);
        EXPECT_TRUE(e2e::exited(r, 1, c.says));
        EXPECT_TRUE(e2e::same_bytes(expect_text(usage), r.out));
        EXPECT_TRUE(e2e::same_files(before, dir.snapshot()));
    }
    // E is a tactic once league.dat sets Tactic_7.
    dir.write("league.dat", "Tactic_7 = 1\n");
    run_result r = run({"--seed", "1", "--tactic", "E", "riverside", "1"});
    EXPECT_TRUE(e2e::exited(r, 0));
    const std::string first_lines = expect_text("riverside\nE\n");
    EXPECT_EQ(dir.read("riversidesht.txt").substr(0, first_lines.size()), first_lines);
}

// Only the run's own options are options: "--" with the roster name and the
// option after it ends them, and any other word is a roster name.
TEST_F(Riverside, OnlyTheRunsOwnOptionsAreOptions)
{
    dir.write("--seed.txt", riverside::example("riverside.txt"));
    run_result r = run({"--seed", "1", "--", "--seed", "1"});
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(e2e::same_bytes(expect_text("--seedsht.txt created successfully\n"), r.out));
    dir.write("-x.txt", riverside::example("riverside.txt"));
    r = run({"--seed=1", "-x", "1"});
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(e2e::same_bytes(expect_text("-xsht.txt created successfully\n"), r.out));
}

} // namespace
