// teamsheet-roster run as its own process in a scratch directory: standard
// output, standard error, exit code and the files left, byte for byte.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "e2e_harness.h"

#ifndef TEAMSHEET_VERSION
#error "TEAMSHEET_VERSION must hold the version of the build"
#endif

namespace {

using e2e::expect_text;

// A scratch working directory for the command, which runs there without
// environment and with an empty standard input.
class scratch : public e2e::scratch_dir {
public:
    // Standard output goes to `stdout_path` when one is named.
    e2e::run_result run(const std::vector<std::string>& args,
                        const std::string& stdout_path = "") const
    {
        e2e::run_options options;
        options.program = "teamsheet-roster";
        options.args = args;
        options.stdout_file = stdout_path;
        // The base class is named because this class's own run hides the inherited one; without
        // the prefix the call would find only the overload above, which takes no run_options.
        return e2e::scratch_dir::run(options);
    }

    // Every file of the working directory with its bytes.
    std::map<std::string, std::string> files() const { return snapshot(); }
};

// Expected after an error in the form of the command line and at the head of the help text, so a
// change of wording here moves the expectation in both places. Errors about a file or about the
// length of a name come without it.
const std::string usage = "Usage: teamsheet-roster [--fix] [--force] [-o FILE] NAME\n"
                          "       teamsheet-roster\n"
                          "       teamsheet-roster --help | --version\n";
// Built from usage when the program starts, so usage must stay defined above it: strings at this
// level are initialised in the order in which they stand in the file.
const std::string help =
    usage + "\n"
            "Reads the roster NAME.txt (a trailing .txt on NAME is dropped) and writes it\n"
            "in the canonical column layout, one set of columns for every player, to\n"
            "standard output or to FILE. FILE is replaced only once the new roster is\n"
            "complete, so -o NAME.txt tidies the roster in place. Rows and values that\n"
            "the reader does not carry as written are named on standard error, and -o\n"
            "refuses to replace FILE when it would lose any, unless --force is given.\n"
            "Without arguments it asks for NAME and repairs and tidies NAME.txt in\n"
            "place, keeping the old file as a backup.\n"
            "\n"
            "  --fix             read the roster as spreadsheets save it (UTF-16, CSV,\n"
            "                    quotes, other letter case) and name each repair\n"
            "  --force           with -o, write FILE even when values would be lost\n"
            "  -o FILE, --output=FILE  write the roster to FILE in place of standard output\n"
            "  -h, --help        this text; --version the version\n"
            "An option's value follows '=' or comes as the next word (-oFILE too);\n"
            "-- ends the options.\n"
            "\n"
            "Exit status: 0 when the roster was written, 1 after any error.\n"
            "The manual page teamsheet-roster(1) describes the layout and the repairs;\n"
            "teamsheet(1) the run, teamsheet-check(1) what a run makes of a roster.\n";

// Edited by hand: columns moved, blanks and tabs irregular, CR LF line ends,
// a Mor column, a short line, a St of 100, a Nat of four letters, Fit only
// on some rows.
const std::string edited_roster =
    "Name Nat Age St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus Mor Fit\r\n"
    "=====\r\n"
    "Adams   eng 29 100 1 1 1 30 310 0 0 0 18 52 0 1 0 0 0 2 0 0 7 90\r\n"
    "\r\n"
    "Cole\tirl 27 1 20 5 2 45 0 240 30 10 14 0 31 8 4 1 1 18 2 0 7 -1\r\n"
    "a short line\r\n"
    "Dale eire 24 1 16 6 3 40 0 190 40 12 17 0 27 11 6 0 2 12 0 0 7 85\r\n";

// The short line is not carried, and the command says so; what follows the
// cause is the roster check's wording.
const std::string short_line_warning =
    "teamsheet-roster: riverside.txt:6: warning: the line beginning 'a' has 3 words";

// What edited_roster must become: Age before Nat, Mor gone, the blank line and the short line left
// out. No value is cut to its column: the St of 100 and the Nat eire each push the rest of their
// row one place to the right of the header.
const std::string tidied_roster =
    "Name         Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass  DP Inj Sus Fit\n"
    "-----------------------------------------------------------------------------------------------\n"
    "Adams         29 eng 100  1  1  1 30 310   0   0   0  18  52   0   1   0   0   0   2   0   0  90\n"
    "Cole          27 irl  1 20  5  2 45   0 240  30  10  14   0  31   8   4   1   1  18   2   0  -1\n"
    "Dale          24 eire  1 16  6  3 40   0 190  40  12  17   0  27  11   6   0   2  12   0   0  85\n";

const std::string canonical_row =
    "Keeper_A      27 ita 16  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0 100\n";

// Player n stands on line n + 2, after the header and the dashes. The text is already in the
// output layout, so the tool must give it back byte for byte, which lets the tests use it both as
// the roster and as the expected output.
std::string roster_of(int players)
{
    std::string text =
        "Name         Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass  DP Inj Sus Fit\n"
        "-----------------------------------------------------------------------------------------------\n";
    for (int i = 0; i < players; i++)
        text += canonical_row;
    return text;
}

TEST(RosterTool, TidiesAHandEditedRoster)
{
    scratch dir;
    dir.write("riverside.txt", edited_roster);
    e2e::run_result result = dir.run({"riverside"});
    EXPECT_EQ(result.exit_code, 0);
    // Only the start of the first line is compared, because its rest is worded elsewhere. The next
    // check takes everything after the first line end, so a further message, or the two in the
    // other order, would fail.
    EXPECT_EQ(result.err.substr(0, short_line_warning.size()), short_line_warning);
    // The layout has no Mor column.
    EXPECT_EQ(result.err.substr(result.err.find('\n') + 1),
              expect_text("teamsheet-roster: riverside.txt:1: warning: the canonical layout has "
                          "no Mor column, so the Mor values of 3 players are lost "
                          "[layout-loss]\n"));
    EXPECT_EQ(result.out, expect_text(tidied_roster));
    // The roster itself is only read.
    EXPECT_EQ(dir.files(), (std::map<std::string, std::string>{{"riverside.txt", edited_roster}}));

    // Its own output comes back unchanged.
    dir.write("tidy.txt", tidied_roster);
    // Adams and Dale stand one place off the header in this text, so an unchanged result also
    // shows that values are found word by word, not by character position.
    result = dir.run({"tidy"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, expect_text(tidied_roster));
}

// A Fit of 0 is a fitness like any other, not an absent value.
TEST(RosterTool, KeepsAFitColumnOfZeros)
{
    scratch dir;
    dir.write(
        "zero.txt",
        "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus Fit\n"
        "--\n"
        "Keeper_A 27 ita 16 1 2 1 30 300 0 12 0 10 41 0 1 0 0 0 4 0 0 0\n"
        "Back_B 23 esp 1 14 9 6 45 0 150 80 20 9 0 12 5 3 1 2 16 2 0 0\n");
    e2e::run_result result = dir.run({"zero"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(
        result.out,
        expect_text(
            "Name         Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass  DP Inj Sus Fit\n"
            "-----------------------------------------------------------------------------------------------\n"
            "Keeper_A      27 ita 16  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0   0\n"
            "Back_B        23 esp  1 14  9  6 45   0 150  80  20   9   0  12   5   3   1   2  16   2   0   0\n"));
}

// Not even the header is written when no player is found, and that is no error: the exit code
// stays 0. Only a row passed over for being short earns a message.
TEST(RosterTool, RostersWithoutPlayersGiveNoOutput)
{
    const std::string short_row = "teamsheet-roster: empty.txt:3: warning: the line beginning 'A'";
    const std::string cases[][3] = {
        {"an empty file", "", ""},
        {"a header alone", "Name Age\n", ""},
        {"a header and a separator", "Name Age Nat\n----\n", ""},
        {"only short rows", "Name Age Nat\n----\nA 1 eng\n\n", short_row},
    };
    for (const auto& [what, text, warning] : cases) {
        scratch dir;
        dir.write("empty.txt", text);
        e2e::run_result result = dir.run({"empty"});
        EXPECT_EQ(result.exit_code, 0) << what;
        EXPECT_EQ(result.out, "") << what;
        // With no warning expected this compares two empty strings and passes whatever was
        // written, so the next line is needed: it demands silence exactly where `warning` is
        // empty.
        EXPECT_EQ(result.err.substr(0, warning.size()), warning) << what;
        EXPECT_EQ(result.err.empty(), warning.empty()) << what;
    }
}

// A row of `words` words, as many as a player's row needs at the least: 19.
std::string row_of_words(int words)
{
    // The name is the first word, so the loop adds words - 1 values: row_of_words(19) is Extra and
    // eighteen times 1. The test below uses 18 as the longest row that is no player and 19 as the
    // shortest that is one.
    std::string row = "Extra";
    for (int i = 1; i < words; i++)
        row += " 1";
    return row + "\n";
}

// The tool writes one player more than a run reads: the 51st is written with a warning, and a 52nd
// makes the tool write nothing and exit with 1.
TEST(RosterTool, WritesUpTo51PlayersAndRefusesMore)
{
    // The 51st player is on line 53, after the header and the dashes.
    const std::string past_50 = "teamsheet-roster: over.txt:53: warning: a run reads at most 50 "
                                "players: this row is not read; move it to another roster, or "
                                "remove it [past-50-players]\n";
    // `rows` counts every player row of the file, also those after the first one too many, while
    // the line to cut at stays 53: each case starts with the 51 players of roster_of(51), so the
    // first player past 50 stands there whatever follows.
    auto refused_rows = [](int rows) {
        return "teamsheet-roster: over.txt: " + std::to_string(rows) +
               " player rows, and a run reads at most 50 players; teamsheet-roster writes 51 at "
               "most, so nothing is written; move the players from line 53 on to another "
               "roster\n";
    };
    const std::string refused = refused_rows(52);
    struct count_case {
        const char* what;
        std::string after_51; // lines after 51 players
        int exit_code;
        std::string out;
        std::string err;
    };
    // Standard error is compared whole, so the second case also expects silence about short rows
    // after the 51st player, though such a row earlier in a roster is warned about. In the last
    // case 51 + 3 gives 54, and a row of 25 words, two more than there are columns, still counts
    // as one player.
    const count_case cases[] = {
        {"51 players", "", 0, roster_of(51), past_50},
        {"short rows after the 51st are no players", "\nnot a player\n" + row_of_words(18), 0,
         roster_of(51), past_50},
        {"a 52nd row of 19 words is a player", row_of_words(19), 1, "", refused},
        {"a 52nd row of every column", canonical_row, 1, "", refused},
        {"a 52nd player after short rows", "\nnot a player\n" + row_of_words(19), 1, "", refused},
        {"three players past the 51st", row_of_words(19) + row_of_words(25) + canonical_row, 1, "",
         refused_rows(54)},
    };
    for (const count_case& c : cases) {
        scratch dir;
        dir.write("over.txt", roster_of(51) + c.after_51);
        e2e::run_result result = dir.run({"over"});
        EXPECT_EQ(result.exit_code, c.exit_code) << c.what;
        EXPECT_EQ(result.out, expect_text(c.out)) << c.what;
        EXPECT_EQ(result.err, expect_text(c.err)) << c.what;
    }
}

TEST(RosterTool, CommandLineErrors)
{
    struct error_case {
        std::vector<std::string> args;
        std::string err;
    };
    // One character past the limit. The file of that name is created below, so the refusal cannot
    // be mistaken for a missing file.
    const std::string long_name(198, 'n');
    // No riverside.txt exists in the directory, so the first two cases also show that the
    // arguments are judged before a roster is opened; otherwise the message would be like that of
    // missing.txt.
    const error_case cases[] = {
        {{"riverside", "1"}, "teamsheet-roster: one roster name, not also '1'\n" + usage},
        {{"--fix", "--fix", "riverside"},
         "teamsheet-roster: option --fix is given twice\n" + usage},
        {{"-x"}, "teamsheet-roster: unknown option '-x'\n" + usage},
        {{"--helps"},
         "teamsheet-roster: unknown option '--helps'; did you mean '--help'?\n" + usage},
        {{"missing"},
         "teamsheet-roster: missing.txt: cannot be opened: No such file or directory\n"},
        {{"folder"}, "teamsheet-roster: folder.txt: cannot be read: it is not a regular file\n"},
        {{long_name}, "teamsheet-roster: the roster name is longer than 197 characters\n"},
    };
    scratch dir;
    dir.make_dir("folder.txt");
    dir.write(long_name + ".txt", roster_of(1));
    for (const error_case& c : cases) {
        e2e::run_result result = dir.run(c.args);
        std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(result.exit_code, 1) << shown;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_EQ(result.err, expect_text(c.err)) << shown;
    }
}

TEST(RosterTool, NameOf197CharactersIsRead)
{
    // The longest name allowed; with .txt the file name has 201 characters. Together with the 198
    // of the test before, this pins the limit from both sides.
    scratch dir;
    const std::string name(197, 'n');
    dir.write(name + ".txt", roster_of(1));
    e2e::run_result result = dir.run({name});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, expect_text(roster_of(1)));
}

TEST(RosterTool, HelpAndVersionGoToStandardOutput)
{
    scratch dir;
    const std::string version = std::string("teamsheet-roster ") + TEAMSHEET_VERSION +
                                "\n"
                                "Copyright (C) 2026 the teamsheet authors\n"
                                "License MIT: see the file LICENSE that comes with the programs.\n"
                                "This is free software: you are free to change and redistribute "
                                "it.\n"
                                "There is NO WARRANTY, to the extent permitted by law.\n";
    const std::pair<const char*, const std::string*> cases[] = {
        {"--help", &help},
        {"-h", &help},
        {"--version", &version},
    };
    for (const auto& [option, answer] : cases) {
        e2e::run_result result = dir.run({option});
        EXPECT_EQ(result.exit_code, 0) << option;
        EXPECT_EQ(result.out, expect_text(*answer)) << option;
        EXPECT_EQ(result.err, "") << option;
    }
    // Beside a roster name they answer as alone, and nothing is read.
    e2e::run_result result = dir.run({"nosuch", "--version"});
    // There is no nosuch.txt here, so a tool that went for the roster first would end with 1 and a
    // message instead of the version.
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, expect_text(version));
    EXPECT_EQ(result.err, "");
}

TEST(RosterTool, ReportsAFullStandardOutput)
{
    scratch dir;
    dir.write("riverside.txt", edited_roster);
    const std::string full = e2e::full_device(dir);
    if (full.empty())
        GTEST_SKIP() << "mknod is not allowed here, so the test has no full device of its own";
    e2e::run_result result = dir.run({"riverside"}, full);
    EXPECT_EQ(result.exit_code, 1);
    const std::string failed = expect_text(
        "teamsheet-roster: standard output: cannot be written: No space left on device\n");
    // Sizes are unsigned: if standard error were shorter than the expected ending, the subtraction
    // below would wrap to a huge position and substr would throw. ASSERT leaves the test before
    // that.
    ASSERT_GE(result.err.size(), failed.size());
    // The write error must be the last message and the short line's warning the first; what comes
    // between them is not compared.
    EXPECT_EQ(result.err.substr(result.err.size() - failed.size()), failed);
    EXPECT_EQ(result.err.substr(0, short_line_warning.size()), short_line_warning);
}

} // namespace
