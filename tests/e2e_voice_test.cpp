// The programs' messages on standard error, one table for all four: each
// is one line, the program's name first and then, where there is one, the
// file it is about, escaped as the checker shows a name; what happened, and
// after a ';' what to do next. The usage lines after a usage error are the
// first lines of the program's --help.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_harness.h"
#include "e2e_riverside.h"

namespace {

// Compared byte for byte after a usage error's message, so a changed option in the program's help
// needs the same change here. Every line starts with "Usage: " or with seven blanks, and the line
// check in the test below knows usage lines by just these two starts.
const std::string roster_usage = "Usage: teamsheet-roster [--fix] [--force] [-o FILE] NAME\n"
                                 "       teamsheet-roster\n"
                                 "       teamsheet-roster --help | --version\n";
const std::string check_usage = "Usage: teamsheet-check [OPTION]... NAME...\n"
                                "       teamsheet-check [OPTION]... --all [DIR]\n"
                                "       teamsheet-check\n"
                                "       teamsheet-check --help | --version\n";
const std::string league_usage = "Usage: teamsheet-league [OPTION]... [DIR]\n"
                                 "       teamsheet-league --help | --version\n";

// Two lines, the 19 column names and the rule under them. Alone it makes a roster that opens and
// reads but has no player.
const std::string header = "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls "
                           "Ass\n---\n";

// A roster of `players` rows of 19 words, the first on line 3.
std::string roster_of(int players)
{
    std::string text = header;
    for (int i = 1; i <= players; i++) {
        text += 'P';
        text += std::to_string(i);
        text += " 25 eng 1 9 9 9 30 0 90 90 90 10 0 0 0 0 0 0\n";
    }
    return text;
}

// One run of one program: its arguments, and the exit code and the whole of standard error
// expected of it. The texts are those of a POSIX system; the test passes them through expect_text
// before it compares.
struct voice_case {
    const char* what;
    const char* program;
    std::vector<std::string> args;
    int exit_code;
    std::string err;
    // Set, it leaves the case out where the programs under test are Windows ones. It comes last
    // with a default, so that most rows of the table can omit it.
    bool posix_only = false; // a name that Windows takes no file of
};

// The files every case may name: a club, a folder in a roster's place, a
// roster without players, one of 53 players, an empty league and one whose
// league.dat has an error.
void make_league(const e2e::scratch_dir& dir)
{
    dir.write("riverside.txt", riverside::example("riverside.txt"));
    // A folder whose name ends in .txt: the programs are given "folder" and look for folder.txt,
    // so they find something there that is no regular file, which is another error than a name
    // that is not there.
    dir.make_dir("folder.txt");
    dir.write("empty.txt", header);
    dir.write("over.txt", roster_of(53));
    dir.make_dir("empty");
    dir.make_dir("broken");
    // The value is no number, which counts as the one error the league case expects.
    dir.write("broken/league.dat", "Fit_ZELL = many\n");
    // With a roster beside it the folder gets past the "no roster in the folder" message, so the
    // run stops over league.dat and nothing else.
    dir.write("broken/riverside.txt", riverside::example("riverside.txt"));
}

// A message line: the program's name and a text without control bytes.
bool is_message_line(const std::string& line, const std::string& program)
{
    // Searching backwards from position 0 can match at the start of the line and nowhere else, so
    // this asks whether the line begins with the name, a colon and a blank.
    if (line.rfind(program + ": ", 0) != 0)
        return false;
    return std::ranges::all_of(line, [](char c) {
        // Where char is signed, a byte of 0x80 or more is negative and would count as below 0x20.
        // As unsigned it passes, so names in UTF-8 are no control bytes; 0x7f is DEL.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte != 0x7f;
    });
}

TEST(Voice, EveryMessageIsOneLineOfTheProgramAndTheFile)
{
    // A terminal would take these bytes as an order to set its window title: ESC opens it and BEL
    // closes it. Printed raw, a file's name could steer the terminal of whoever reads the message.
    const std::string esc = "\x1b]0;PWNED\a";
    // The same name as the messages must show it: each control byte becomes a backslash, an x and
    // two upper-case hex digits, and the printable bytes between them stay as they are.
    const std::string shown = "\\x1B]0;PWNED\\x07";
    // Exit codes differ by program. Each failure of teamsheet-roster here gives 1, as does the run
    // with nobody to pick. teamsheet-check and teamsheet-league give 2 when they cannot start on
    // the work, but teamsheet-league gives 1 when it read the folder and found an error in
    // league.dat.
    const voice_case cases[] = {
        {"roster: not there",
         "teamsheet-roster",
         {"nosuch"},
         1,
         "teamsheet-roster: nosuch.txt: cannot be opened: No such file or directory\n"},
        {"roster: a folder",
         "teamsheet-roster",
         {"folder"},
         1,
         "teamsheet-roster: folder.txt: cannot be read: it is not a regular file\n"},
        {"roster: no players for -o",
         "teamsheet-roster",
         {"-o", "tidy.txt", "empty"},
         1,
         "teamsheet-roster: empty.txt: holds no players; tidy.txt is left as it is\n"},
        {"roster: more players than it writes",
         "teamsheet-roster",
         {"over"},
         1,
         "teamsheet-roster: over.txt: 53 player rows, and a run reads at most 50 players; "
         "teamsheet-roster writes 51 at most, so nothing is written; move the players from line "
         "53 on to another roster\n"},
        {"roster: two names",
         "teamsheet-roster",
         {"riverside", "2"},
         1,
         "teamsheet-roster: one roster name, not also '2'\n" + roster_usage},
        {"roster: an option twice",
         "teamsheet-roster",
         {"--force", "--force", "riverside"},
         1,
         "teamsheet-roster: option --force is given twice\n" + roster_usage},
        {"roster: no name",
         "teamsheet-roster",
         {"--fix"},
         1,
         "teamsheet-roster: no roster name\n" + roster_usage},
        {"roster: an escaped name",
         "teamsheet-roster",
         {esc},
         1,
         "teamsheet-roster: " + shown + ".txt: cannot be opened: No such file or directory\n",
         true},
        {"check: not there",
         "teamsheet-check",
         {"nosuch"},
         2,
         "teamsheet-check: nosuch.txt: cannot be opened: No such file or directory\n"},
        {"check: a folder",
         "teamsheet-check",
         {"folder"},
         2,
         "teamsheet-check: folder.txt: cannot be read: it is not a regular file\n"},
        {"check: no folder",
         "teamsheet-check",
         {"--all", "nosuch"},
         2,
         "teamsheet-check: nosuch: cannot read the folder: No such file or directory\n"},
        {"check: a folder without rosters",
         "teamsheet-check",
         {"--all", "empty"},
         2,
         "teamsheet-check: empty: no roster in the folder\n"},
        {"check: a finding name one edit off",
         "teamsheet-check",
         {"--ignore", "leftout", "x"},
         2,
         "teamsheet-check: no finding is named 'leftout'; did you mean 'left-out'?\n" +
             check_usage},
        {"check: an escaped name",
         "teamsheet-check",
         {esc},
         2,
         "teamsheet-check: " + shown + ".txt: cannot be opened: No such file or directory\n",
         true},
        {"league: no folder",
         "teamsheet-league",
         {"nosuch"},
         2,
         "teamsheet-league: nosuch: cannot enter the folder: No such file or directory\n",
         true},
        {"league: a folder without rosters",
         "teamsheet-league",
         {"--", "empty"},
         2,
         "teamsheet-league: empty: no roster in the folder\n"},
        {"league: league.dat has an error",
         "teamsheet-league",
         {"--colour", "never", "broken"},
         1,
         "teamsheet-league: league.dat: 1 error, so no sheet was written; mend it, or give "
         "--force to make the sheets all the same\n"},
        {"league: a finding name one edit off",
         "teamsheet-league",
         {"--ignore=leftout"},
         2,
         "teamsheet-league: no finding is named 'leftout'; did you mean 'left-out'?\n" +
             league_usage},
        {"league: an option one edit off",
         "teamsheet-league",
         {"--sed=1"},
         2,
         "teamsheet-league: unknown option '--sed=1'; did you mean '--seed'?\n" + league_usage},
        {"league: a value missing",
         "teamsheet-league",
         {"--seed"},
         2,
         "teamsheet-league: option --seed needs a value\n" + league_usage},
        {"league: a value to a switch",
         "teamsheet-league",
         {"--force=yes"},
         2,
         "teamsheet-league: option --force takes no value\n" + league_usage},
        {"league: two folders",
         "teamsheet-league",
         {"empty", "broken"},
         2,
         "teamsheet-league: one folder, not also 'broken'\n" + league_usage},
        {"run: nobody to pick",
         "teamsheet",
         {"empty", "1"},
         1,
         "teamsheet: empty.txt: has no player row under its header; a roster is a header line "
         "of column names and a row for each player, and teamsheet-check empty says what it "
         "read\n"},
    };
    // One folder serves all the cases, so a case must leave its files as they were: a tidy.txt or
    // a sheet written by one run would be there for the next.
    e2e::scratch_dir dir;
    make_league(dir);
    for (const voice_case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.posix_only && e2e::windows_program())
            continue;
        e2e::run_options options;
        options.program = c.program;
        options.args = c.args;
        // The prompt setting is on unless it is set to 0, and these runs have nobody to answer it.
        options.env = {"Prompt_To_Finish=0"};
        const e2e::run_result r = dir.run(options);
        EXPECT_EQ(r.exit_code, c.exit_code);
        // The text is compared whole, so an extra or a lost line fails as well. It is no assertion
        // that ends the test: the remaining cases still run.
        EXPECT_EQ(r.err, e2e::expect_text(c.err));
        // Takes the lines that end in a newline, one by one. A tail without a newline is not
        // looked at here, but the comparison above has already failed on it.
        std::size_t start = 0;
        for (std::size_t end; (end = r.err.find('\n', start)) != std::string::npos;
             start = end + 1) {
            std::string line = r.err.substr(start, end - start);
            // Windows programs end a line with CR LF, and the CR left over would count as a
            // control byte.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Usage lines do not carry the program's name in front, so they are exempt from the
            // message form; the comparison above covers their text.
            if (line.rfind("Usage: ", 0) == 0 || line.rfind("       ", 0) == 0)
                continue;
            EXPECT_TRUE(is_message_line(line, c.program)) << line;
        }
    }
}

} // namespace
