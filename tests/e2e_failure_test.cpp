// End-to-end cases of runs that fail, and of the roster names at the edge of
// what the run accepts: exact message, exit code, the Press Enter wait, and
// a directory left as it was.
#include "e2e_riverside.h"

#include <algorithm>

namespace {

using e2e::expect_text;
using e2e::run_result;
using riverside::drawn_sheet;

const char press_enter[] = "\nPress Enter.";
const char illegal_option[] = "\nERROR!!\nIllegal input!";
const char usage[] =
    "Usage: teamsheet [--seed N] [--formation F] [--tactic T] ROSTERNAME [OPTION]\n";
const char name_too_long[] = "Error: the roster name is longer than 197 characters\n";
const char name_line_break[] = "Error: the roster name holds a line break\n";
const std::string option_menu =
    "\n1.  442 with a random tactic\n2.  A random formation and tactic\nEnter option --->";
const std::string dialogue_illegal = "Error: Illegal input, please read documentation\n";
const std::vector<std::string> no_wait = {"Prompt_To_Finish=0"};
const std::vector<std::string> waits = {};

// Every case starts with an earlier sheet, which a failed run must keep.
class Failures : public riverside::Riverside {
protected:
    void SetUp() override
    {
        Riverside::SetUp();
        dir.write("riversidesht.txt", "an earlier sheet\n");
    }

    // Runs and expects exit code 1, exactly `out`, and no file changed; when
    // `reason_file` is given, standard error names it with `reason`.
    void expect_failure(const std::vector<std::string>& args, const std::vector<std::string>& env,
                        const std::string& out, long max_file_bytes = -1,
                        const std::string& reason_file = "", const std::string& reason = "")
    {
        auto before = dir.snapshot();
        e2e::run_options options;
        options.args = args;
        options.env = env;
        options.max_file_bytes = max_file_bytes;
        run_result r = dir.run(options);
        if (reason_file.empty())
            EXPECT_TRUE(e2e::exited(r, 1));
        else
            EXPECT_TRUE(riverside::said_reason(r, 1, reason_file, reason));
        EXPECT_TRUE(e2e::same_bytes(expect_text(out), r.out));
        EXPECT_TRUE(e2e::same_files(before, dir.snapshot()));
    }
};

TEST_F(Failures, CommandLineRunsThatFail)
{
    const std::string missing = "Failed to open file nosuch.txt\n";
    const std::string name_198(198, 'n');
    // Rosters under the refused names, so that only the refusal keeps them unread.
    dir.write(name_198 + ".txt", riverside::example("riverside.txt"));
    dir.write("river\nside.txt", riverside::example("riverside.txt"));
    dir.write("riverside\r.txt", riverside::example("riverside.txt"));
    dir.write(".txt", riverside::example("riverside.txt"));

    // clang-format off
    struct failure_case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string out;
        std::string reason_file{}; // the file that could not be opened
    } cases[] = {
        {"missing roster, with the wait", {"nosuch", "1"}, waits, missing + press_enter,
         "nosuch.txt"},
        {"missing roster, without it", {"nosuch", "1"}, no_wait, missing, "nosuch.txt"},
        {"missing roster before a bad option", {"nosuch", "7"}, waits, missing + press_enter,
         "nosuch.txt"},
        {"missing roster in a directory", {"leagues/nosuch", "2"}, no_wait,
         "Failed to open file leagues/nosuch.txt\n", "leagues/nosuch.txt"},
        {"NAME.txt when neither NAME.txt.txt nor NAME.txt is there", {"nosuch.txt", "1"}, no_wait,
         "Failed to open file nosuch.txt.txt\n", "nosuch.txt.txt"},
        {"the name alone and no input: the dialogue's refusal, no wait", {"riverside"}, waits,
         option_menu + dialogue_illegal},
        {"three arguments: the option is not looked at", {"riverside", "1", "2"}, waits,
         illegal_option + std::string(press_enter)},
        {"option 3", {"riverside", "3"}, no_wait, illegal_option},
        {"option 0", {"riverside", "0"}, no_wait, illegal_option},
        {"option -1", {"riverside", "-1"}, no_wait, illegal_option},
        {"option of letters", {"riverside", "abc"}, no_wait, illegal_option},
        {"empty option", {"riverside", ""}, no_wait, illegal_option},
        {"option 2^32 + 1 is held at the limit", {"riverside", "4294967297"}, no_wait,
         illegal_option},
        {"option -(2^32 - 1) is held at the limit", {"riverside", "-4294967295"}, no_wait,
         illegal_option},
        {"four arguments: usage, no wait", {"riverside", "1", "x", "y"}, waits, usage},
        {"four empty arguments", {"", "", "", ""}, waits, usage},
        {"five arguments", {"riverside", "1", "2", "3", "4"}, waits, usage},
        {"a name of 198 characters", {name_198, "1"}, waits, name_too_long},
        {"a line feed in the name", {"river\nside", "1"}, waits, name_line_break},
        {"a carriage return in the name", {"riverside\r", "1"}, waits, name_line_break},
    };
    // clang-format on
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_failure(c.args, c.env, c.out, -1, c.reason_file, "No such file or directory");
    }
}

TEST_F(Failures, RosterNamesAtTheEdgeAreAccepted)
{
    dir.make_dir("leagues");
    // league.dat is read from the working directory, not beside the roster.
    dir.write("league.dat", "Fit_ZELL = 96\n");
    dir.write("leagues/league.dat", "Fit_ZELL = 90\n");
    const std::string name_197(197, 'n');
    for (const std::string& name :
         {name_197, std::string("river side"), std::string("leagues/riverside")}) {
        SCOPED_TRACE(name);
        dir.write(name + ".txt", riverside::example("riverside.txt"));
        auto expected_files = dir.snapshot();
        run_result r = run({name, "1"});
        EXPECT_TRUE(riverside::finished(r, 0, riverside::ford_only_sheet, name));
        EXPECT_TRUE(e2e::same_bytes(expect_text(name + "sht.txt created successfully\n"), r.out));
        std::string sheet = dir.read(name + "sht.txt");
        EXPECT_TRUE(
            drawn_sheet(riverside::with_roster_name(riverside::ford_only_sheet, name), sheet, r));
        expected_files[name + "sht.txt"] = sheet;
        EXPECT_TRUE(e2e::same_files(expected_files, dir.snapshot()));
    }
}

// UTF-16 little-endian with a byte-order mark, as a spreadsheet saves
// "Unicode text".
std::string utf16(const std::string& text)
{
    std::string wide = "\xFF\xFE";
    for (char c : text) {
        wide.push_back(c);
        wide.push_back('\0');
    }
    return wide;
}

TEST_F(Failures, ARosterThatYieldsNobodyKeepsTheEarlierSheet)
{
    const std::string roster = riverside::example("riverside.txt");
    const std::string header = roster.substr(0, roster.find('\n') + 1);
    const std::string fix = "; teamsheet-roster --fix -o riverside.txt riverside repairs it";
    const std::string layout = "; a roster is a header line of column names and a row for each "
                               "player, and teamsheet-check riverside says what it read";
    const std::string rows = "Name,Age,Nat,St,Tk,Ps,Sh\nAdams,29,eng,15,1,1,1\n";
    std::string semicolons = rows;
    std::replace(semicolons.begin(), semicolons.end(), ',', ';');
    // clang-format off
    struct nobody_case {
        const char* what;
        std::string text;
        std::string reason;
    } cases[] = {
        {"an empty file", "", "riverside.txt is empty" + layout},
        {"a header alone", header, "riverside.txt has no player row under its header" + layout},
        {"UTF-16 text", utf16(roster), "riverside.txt looks like UTF-16 text" + fix},
        {"semicolon-separated", semicolons, "riverside.txt looks semicolon-separated" + fix},
        {"comma-separated", rows, "riverside.txt looks comma-separated" + fix},
        {"no Name column", "name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass\n"
                           "Adams 29 eng 15 1 1 1 0 0 0 0 0 0 0 0 0 0 0 0\n",
         "riverside.txt has no column named Name (letter case counts)" + fix},
        {"every player injured",
         "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass Inj\n-\n"
         "Adams 29 eng 15 1 1 1 0 0 0 0 0 0 0 0 0 0 0 0 1\n",
         "the one player of riverside.txt cannot be picked; teamsheet-check riverside says why"},
    };
    // clang-format on
    for (const nobody_case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("riverside.txt", c.text);
        auto before = dir.snapshot();
        e2e::run_options options;
        options.args = {"riverside", "1"};
        options.env = no_wait;
        run_result r = dir.run(options);
        EXPECT_TRUE(riverside::refused_nobody(r, "riverside.txt", c.reason));
        EXPECT_TRUE(e2e::same_files(before, dir.snapshot()));
    }

    // The usual end: the wait for Enter follows the line.
    dir.write("riverside.txt", "");
    e2e::run_options options;
    options.args = {"riverside", "2"};
    run_result r = dir.run(options);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(
        e2e::same_bytes(expect_text(riverside::nobody_line("riverside.txt") + press_enter), r.out));

    // One player is somebody: his sheet is written, with the warning of its
    // empty slots.
    dir.write("riverside.txt", roster.substr(0, roster.find("Baker")));
    options.env = no_wait;
    options.args = {"riverside", "1"};
    r = dir.run(options);
    EXPECT_TRUE(e2e::exited(r, 0,
                            "teamsheet: warning: riversidesht.txt has 15 empty slots (GK, 6 DF, "
                            "5 MF, 3 FW); teamsheet-check riverside says why\n"));
    EXPECT_TRUE(e2e::same_bytes(expect_text("riversidesht.txt created successfully\n"), r.out));
    EXPECT_EQ(dir.read("riversidesht.txt").find(expect_text("GK Adams\n")),
              expect_text("riverside\nX\n\n").size());
}

TEST_F(Failures, SheetThatCannotBeCreated)
{
    dir.remove("riversidesht.txt");
    dir.make_dir("riversidesht.txt");
    const std::string failed = "Failed to write file riversidesht.txt\n";
    const std::string why = "it is not a regular file";
    expect_failure({"riverside", "1"}, no_wait, failed, -1, "riversidesht.txt", why);
    expect_failure({"riverside", "2"}, waits, failed + press_enter, -1, "riversidesht.txt", why);
}

TEST_F(Failures, SheetThatCannotBeWrittenWhole)
{
    // A file size limit makes a write fail part way or at once.
    const std::string failed = "Failed to write file riversidesht.txt\n";
    const std::string sheet = "riversidesht.txt";
    const std::string why = "File too large";
    expect_failure({"riverside", "1"}, no_wait, failed, 100, sheet, why);
    expect_failure({"riverside", "1"}, waits, failed + press_enter, 0, sheet, why);
    dir.remove("riversidesht.txt");
    expect_failure({"riverside", "1"}, no_wait, failed, 208, sheet, why);
}

TEST_F(Failures, RosterThatCannotBeRead)
{
    dir.remove("riverside.txt");
    dir.make_dir("riverside.txt");
    // On Windows a directory cannot even be opened as a file.
    const std::string failed = e2e::windows_program() ? "Failed to open file riverside.txt\n"
                                                      : "Failed to read file riverside.txt\n";
    const std::string roster = "riverside.txt";
    expect_failure({"riverside", "1"}, waits, failed + press_enter, -1, roster, "Is a directory");
    expect_failure({"riverside", "7"}, no_wait, failed, -1, roster, "Is a directory");
}

} // namespace
