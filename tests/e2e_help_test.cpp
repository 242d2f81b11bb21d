// End-to-end cases of -h, --help and --version (and /? on Windows): each
// alone after the program name answers on standard output and ends at once;
// beside anything else it is a roster name like any other.
#include "e2e_riverside.h"

#ifndef TEAMSHEET_VERSION
#error "TEAMSHEET_VERSION must hold the version of the build"
#endif

namespace {

using e2e::expect_text;
using e2e::run_result;
using riverside::Riverside;

// Compared byte for byte with the output for --help and -h, and for /? on a Windows build, so any
// change to the program's wording, spacing or line breaks has to be made here too. Lines end in
// plain "\n"; expect_text turns them into CR LF at the comparison where the program needs it.
const std::string help =
    "Usage: teamsheet [--seed N] [--formation F] [--tactic T] ROSTERNAME [OPTION]\n"
    "       teamsheet\n"
    "       teamsheet -h | --help | --version\n"
    "\n"
    "Makes the team sheet ROSTERNAMEsht.txt from the roster ROSTERNAME.txt, both in\n"
    "the working directory. OPTION 1 plays 4-4-2 with a random tactic, 2 draws the\n"
    "formation and the tactic. Without arguments, a dialogue asks for the roster\n"
    "name and then for the option; with ROSTERNAME alone (a roster dropped on the\n"
    "program), only for the option.\n"
    "\n"
    "  --seed N        draw as a run at clock second N does (0 to 4294967295), so\n"
    "                  that a sheet can be made again\n"
    "  --formation F   play F (3-4-3, 3-5-2, 4-5-1, 4-4-2, 4-3-3, 4-2-4, 5-4-1,\n"
    "                  5-3-2 or 5-2-3) in place of option 2's draw; option 1\n"
    "                  plays 4-4-2 alone\n"
    "  --tactic T      play the tactic letter T (A, D, C, N, L, P, T, and E when\n"
    "                  Tactic_7 is set) in place of the draw\n"
    "  -h, --help      this text; --version the version\n"
    "Each option takes its value after '=' or as the next word. Only these are\n"
    "options: any other word is a roster name or the option, and so is every\n"
    "word after -- when the roster name and the option follow it.\n"
    "\n"
    "Settings, whole numbers from the environment:\n"
    "  Prompt_To_Finish  1   non-zero: wait for Enter when the run ends\n"
    "  Fit_ZELL          60  the fitness a player needs when the roster has Fit\n"
    "  Tactic_7          0   1 lets the draw pick the seventh tactic, E\n"
    "  Bench_Size        5   the league's bench size, 0 to 11\n"
    "\n"
    "league.dat in the working directory, when it is there, sets the last three\n"
    "for the whole league, one KEY = VALUE a line, over the environment.\n"
    "\n"
    "Reads ROSTERNAME.txt and league.dat, writes ROSTERNAMEsht.txt.\n"
    "Exit status: 0 when the sheet was written, 1 after any error.\n"
    "The manual page teamsheet(1) describes the roster and the sheet;\n"
    "teamsheet-check(1) says what a run makes of a roster, teamsheet-roster(1)\n"
    "tidies and repairs one.\n";

// Only the first line varies with the build, through the TEAMSHEET_VERSION macro. The std::string
// around the first literal makes the + signs join strings; two bare literals cannot be added.
const std::string version = std::string("teamsheet ") + TEAMSHEET_VERSION +
                            "\n"
                            "Copyright (C) 2026 the teamsheet authors\n"
                            "License MIT: see the file LICENSE that comes with the programs.\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n";

// With the default wait on and input waiting to be read: the answer must
// neither wait for Enter nor touch a file.
TEST_F(Riverside, HelpAndVersionAnswerAtOnce)
{
    // Each argument is paired with a pointer to the text it must print, so that several arguments
    // share one text without copying it. It is a vector because the Windows case below is appended
    // at run time.
    std::vector<std::pair<std::string, const std::string*>> cases = {
        {"--help", &help},
        {"-h", &help},
        {"--version", &version},
    };
    if (e2e::windows_program())
        cases.emplace_back("/?", &help);
    // A roster named exactly like the argument lies ready, such as --help.txt, so the answer has
    // to win even where the word would also work as a roster name. /? gets none, since a slash
    // cannot be part of a file name.
    for (const auto& [argument, answer] : cases)
        if (argument[0] == '-')
            dir.write(argument + ".txt", riverside::example("riverside.txt"));
    for (const auto& [argument, answer] : cases) {
        SCOPED_TRACE(argument);
        // Taken after the rosters above are written and afresh for each argument, so a file that
        // is created or changed is reported under the argument that caused it.
        auto before = dir.snapshot();
        run_result r = run({argument}, {}, "\n");
        EXPECT_TRUE(e2e::exited(r, 0));
        EXPECT_TRUE(e2e::same_bytes(expect_text(*answer), r.out));
        EXPECT_TRUE(e2e::same_files(before, dir.snapshot()));
    }
}

// Runs a table of command lines and derives the expected exit code and standard error of each row
// from its other fields. The sheet left by the one successful row is looked at after the loop.
TEST_F(Riverside, HelpAndVersionBesideOtherArgumentsAreRosterNames)
{
    // The only roster this test writes under an option's name: --help with option 1 can therefore
    // make a sheet, while --version and -h with an option must report a file they cannot open.
    dir.write("--help.txt", riverside::example("riverside.txt"));
    const std::string missing = "No such file or directory";
    // A name alone asks for the option, which the empty input does not give.
    const std::string asked = "\n1.  442 with a random tactic\n2.  A random formation and "
                              "tactic\nEnter option --->Error: Illegal input, please read "
                              "documentation\n";
    // `args` must hold at least one word, because the trace below reads args[0] and subtracts 1
    // from an unsigned size. An empty `missing_file` means that no failure to open a roster is
    // expected.
    struct name_case {
        std::vector<std::string> args;
        std::string out;
        std::string missing_file; // the roster that could not be opened, if any
    } cases[] = {
        {{"--help", "1"}, "--helpsht.txt created successfully\n", ""},
        {{"--version", "1"}, "Failed to open file --version.txt\n", "--version.txt"},
        {{"--version", "1", "2"}, "Failed to open file --version.txt\n", "--version.txt"},
        {{"--help", "--version", "x"}, "\nERROR!!\nIllegal input!", ""},
        {{"-h", "1"}, "Failed to open file -h.txt\n", "-h.txt"},
        {{"-H"}, asked, ""},
        {{"-help"}, asked, ""},
        {{"--Version"}, asked, ""},
        {{"--help "}, asked, ""},
    };
    // The rows that expect `asked` name rosters that do not exist, such as -H.txt, yet expect no
    // word of a missing file: the option is asked for, and its absence reported, first.
    for (const name_case& c : cases) {
        SCOPED_TRACE(c.args[0] + " with " + std::to_string(c.args.size() - 1) + " more");
        run_result r = run(c.args);
        // The code follows from the expected text: only the first row contains "created" and gives
        // 0, the others give 1. A new row for a successful run needs that word in its `out`.
        int code = c.out.find("created") == std::string::npos ? 1 : 0;
        // Three arguments leave the option out; the dialogue's input gives none.
        const std::string hint = code == 0            ? ""
                                 : c.args.size() == 3 ? riverside::option_hint(nullptr)
                                                      : riverside::option_hint("");
        // Without a missing file, standard error must equal the hint exactly, which for code 0
        // means empty. The row --help --version x has three arguments and takes the nullptr hint;
        // --version 1 2 has three as well, but its missing file sends it to the other branch,
        // where the hint is not used.
        if (c.missing_file.empty())
            EXPECT_TRUE(e2e::exited(r, code, hint));
        else
            EXPECT_TRUE(riverside::said_reason(r, code, c.missing_file, missing,
                                               riverside::searched_lines(dir.path())));
        EXPECT_TRUE(e2e::same_bytes(expect_text(c.out), r.out));
    }
    if (!e2e::windows_program()) { // /? asks for help on Windows alone
        // Elsewhere the same word goes the way of -H above: taken as a roster name, it leads to
        // the question for the option, which ends with 1 for want of an answer.
        run_result r = run({"/?"});
        EXPECT_TRUE(e2e::exited(r, 1, riverside::option_hint("")));
        EXPECT_TRUE(e2e::same_bytes(expect_text(asked), r.out));
    }
    // The sheet opens with the roster name as it was typed, dashes included. Only this prefix is
    // compared, as the rest depends on a random tactic. Its length is taken after expect_text: 7
    // bytes, or 8 with CR LF.
    const std::string first_line = expect_text("--help\n");
    EXPECT_EQ(dir.read("--helpsht.txt").substr(0, first_line.size()), first_line);
}

// A full device takes no byte and loses nothing: a write error on
// standard output, of an answer or of a run's report, ends with 1. The
// run's sheet is written all the same.
TEST_F(Riverside, AnswerThatCannotBeWrittenFails)
{
    const std::string full = e2e::full_device(dir);
    // An empty path means that the device could not be made; the test then counts as skipped, not
    // failed, and the rest of the body does not run.
    if (full.empty())
        GTEST_SKIP() << "mknod is not allowed here, so the test has no full device of its own";
    // The riverside run must stay last: `last` keeps only the final result, and the check after
    // the loop pairs it with the sheet that run wrote.
    const std::vector<std::vector<std::string>> runs = {
        {"--help"}, {"-h"}, {"--version"}, {"riverside", "1"}};
    run_result last;
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args[0]);
        // Built by hand because the output has to go to the device through stdout_file; `out`
        // therefore holds nothing to compare.
        e2e::run_options options;
        options.args = args;
        // This is the program's whole environment. The zero keeps the riverside run from waiting
        // for Enter at its end.
        options.env = {"Prompt_To_Finish=0"};
        options.stdout_file = full;
        last = dir.run(options);
        // This form of exited also demands an empty standard error, so the exit code alone tells
        // of the failed write. A hang or a death by signal does not pass either.
        EXPECT_TRUE(e2e::exited(last, 1));
    }
    // No --seed was given, so the draw hangs on the clock second of the run; `last` brings the
    // seconds just before its start and just after its end.
    EXPECT_TRUE(
        riverside::drawn_sheet(riverside::fitness_sheet, dir.read("riversidesht.txt"), last));
}

} // namespace
