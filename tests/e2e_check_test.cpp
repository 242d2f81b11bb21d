// End-to-end cases of teamsheet-check: the report on standard output, the
// messages on standard error and the exit status for rosters and sheets as
// users make them, several clubs at once, the dialogue, and hostile files.
// No case may change a file.
#include "e2e_riverside.h"

#include <cctype>

#include <fcntl.h>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using e2e::expect_text;
using e2e::run_result;

const std::string usage = "Usage: teamsheet-check NAME...\n"
                          "       teamsheet-check\n"
                          "       teamsheet-check --help | --version\n";
const std::string help =
    usage + "\n"
            "Checks the roster NAME.txt of each club, and its team sheet NAMEsht.txt when\n"
            "there is one, as a teamsheet run in the working directory would see them:\n"
            "with the settings of the environment and of league.dat. A trailing .txt on\n"
            "NAME is dropped. Each finding is one line on standard output,\n"
            "FILE:LINE: error|warning|note: TEXT; no file is written. Without arguments\n"
            "it asks for one roster name and waits for Enter at the end, unless\n"
            "Prompt_To_Finish is 0.\n"
            "\n"
            "Exit status: 0 when no club has an error, 1 when one has, 2 when a check\n"
            "could not be made (2 wins over 1).\n"
            "The manual page teamsheet-check(1) describes the findings.\n";
const std::string version = std::string("teamsheet-check ") + TEAMSHEET_VERSION +
                            "\n"
                            "Copyright (C) 2026 the teamsheet authors\n"
                            "License MIT: see the file LICENSE that comes with the programs.\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n";
const std::string name_prompt = "Enter the roster name (without the .txt extension) --> ";
const std::string press_enter = "\nPress Enter.";

const std::string header =
    "Name         Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass  DP Inj Sus Fit\n"
    "-----------------------------------------------------------------------------------------------\n";

// The example roster with its lines changed by `edit`, one line at a time.
std::string edited_example(const std::function<std::string(int, const std::string&)>& edit)
{
    const std::string text = riverside::example("riverside.txt");
    std::string result;
    int number = 1;
    for (std::size_t at = 0; at < text.size(); number++) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        result += edit(number, line);
        at = end + 1;
    }
    return result;
}

std::string lower_case(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The text in UTF-16, little-endian with its byte-order mark, as a
// spreadsheet saves "Unicode text".
std::string utf16(const std::string& text)
{
    std::string bytes = "\xff\xfe";
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

std::vector<std::string> lines_of(const std::string& text)
{
    const std::string line_end = expect_text("\n");
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(line_end, at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at)); // a last line without its end shows as such
            break;
        }
        lines.push_back(text.substr(at, end - at + line_end.size()));
        at = end + line_end.size();
    }
    return lines;
}

// The report holds a line that starts with `start` and holds `cause`.
::testing::AssertionResult has_line(const std::string& report, const std::string& start,
                                    const std::string& cause = "")
{
    for (const std::string& line : lines_of(report)) {
        if (line.compare(0, start.size(), start) == 0 && line.find(cause) != std::string::npos)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no line starts \"" << start << "\" and holds \""
                                         << cause << "\" in \"" << e2e::escaped(report) << "\"";
}

// Every line of the report is a note of the file: no error, no warning.
::testing::AssertionResult only_notes(const std::string& report)
{
    for (const std::string& line : lines_of(report)) {
        if (line.find(": note: ") == std::string::npos)
            return ::testing::AssertionFailure()
                   << "\"" << e2e::escaped(line) << "\" is more than a note";
    }
    return ::testing::AssertionSuccess();
}

// The run ended by itself with `code`, standard error holding exactly `err`.
::testing::AssertionResult ended(const run_result& r, int code, const std::string& err)
{
    if (r.hung || r.signal != 0)
        return ::testing::AssertionFailure()
               << (r.hung ? "hung" : "ended by signal " + std::to_string(r.signal));
    if (r.exit_code != code)
        return ::testing::AssertionFailure()
               << "exit code " << r.exit_code << ", expected " << code << "; standard error \""
               << e2e::escaped(r.err) << "\"";
    return e2e::same_bytes(expect_text(err), r.err);
}

class Check : public riverside::Riverside {
protected:
    run_result check(std::vector<std::string> args, std::vector<std::string> env = {})
    {
        e2e::run_options options;
        options.program = "teamsheet-check";
        options.args = std::move(args);
        options.env = std::move(env);
        auto before = dir.snapshot();
        run_result r = dir.run(options);
        EXPECT_TRUE(e2e::same_files(before, dir.snapshot())) << "the check changed a file";
        return r;
    }
};

// What users made of their rosters: each gets a line in the report that
// names the cause. Only the start of the line is compared, and a word of
// the cause where the start does not show it: the rest is the roster
// check's wording.
TEST_F(Check, RostersAsUsersMakeThemNameTheCause)
{
    struct story {
        const char* what;
        std::string roster;
        std::string league; // league.dat; the example's when empty
        int code;
        std::string line_start;
        std::string cause;
    } stories[] = {
        {"a lower-case header", edited_example([](int n, const std::string& line) {
             return (n == 1 ? lower_case(line) : line) + "\n";
         }),
         "", 1, "club.txt:1: warning: column 'name' is not a known column", "'Name'"},
        {"an export without the separator line", edited_example([](int n, const std::string& line) {
             return n == 2 ? std::string() : line + "\n";
         }),
         "", 1, "club.txt:2: warning: line 2 is read as the separator line", "'Adams'"},
        {"a CSV file", edited_example([](int, const std::string& line) {
             std::istringstream words(line);
             std::string csv;
             for (std::string word; words >> word;)
                 csv += (csv.empty() ? "" : ",") + word;
             return csv + "\n";
         }),
         "", 1, "club.txt:1: warning: the line looks comma-separated", "blanks or tabs"},
        {"a UTF-16 file", utf16(riverside::example("riverside.txt")), "", 1,
         "club.txt: error: the file is UTF-16", "plain text"},
        {"Fit_ZELL = 95 in league.dat", riverside::example("riverside.txt"), "Fit_ZELL = 95\n", 1,
         "club.txt: error: option 1 (4-4-2) leaves 13 of the 16 slots empty",
         "Fit_ZELL 95 from league.dat"},
        {"a row of 18 words", edited_example([](int n, const std::string& line) {
             if (n != 5)
                 return line + "\n";
             std::istringstream words(line);
             std::string row;
             std::string word;
             for (int i = 0; i < 18 && words >> word; i++)
                 row += word + " ";
             return row + "\n";
         }),
         "", 0, "club.txt:5: warning: the line beginning 'Cole' has 18 words", "19"},
    };
    for (const story& s : stories) {
        SCOPED_TRACE(s.what);
        dir.write("club.txt", s.roster);
        dir.write("league.dat", s.league.empty() ? riverside::example("league.dat") : s.league);
        run_result r = check({"club"});
        EXPECT_TRUE(ended(r, s.code, ""));
        EXPECT_TRUE(has_line(r.out, s.line_start, s.cause));
    }
}

// Sheets freshly written by teamsheet from the example, both options, with
// the check's report on the roster and the sheet taken together.
TEST_F(Check, TheExampleAndItsFreshSheetsPass)
{
    run_result r = check({"riverside"});
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(only_notes(r.out));
    const std::string roster_report = r.out;
    for (int run = 0; run < 6; run++) {
        const std::string option = run % 2 == 0 ? "1" : "2";
        SCOPED_TRACE("option " + option + ", run " + std::to_string(run));
        ASSERT_TRUE(e2e::exited(Riverside::run({"riverside", option}), 0));
        r = check({"riverside"});
        EXPECT_TRUE(e2e::exited(r, 0));
        // Nothing about the sheet, and the same about the roster.
        EXPECT_TRUE(e2e::same_bytes(roster_report, r.out));
    }
}

TEST_F(Check, AnEditedSheetGivesItsError)
{
    ASSERT_TRUE(e2e::exited(Riverside::run({"riverside", "1"}), 0));
    std::string sheet = dir.read("riversidesht.txt");
    const std::string keeper = expect_text("GK Adams\n");
    std::size_t at = sheet.find(keeper);
    ASSERT_NE(at, std::string::npos);
    sheet.replace(at, keeper.size(), expect_text("GK Nobody\n"));
    dir.write("riversidesht.txt", sheet);
    run_result r = check({"riverside"});
    EXPECT_TRUE(e2e::exited(r, 1));
    EXPECT_TRUE(has_line(r.out, expect_text("riversidesht.txt:4: error: ")));
    EXPECT_EQ(r.out.find("riversidesht.txt"), r.out.find("riversidesht.txt:4: error: "))
        << "the sheet's findings follow the roster's";
}

TEST_F(Check, SeveralClubsInOneCall)
{
    const std::string broken = header + "Adams 29 eng 15 1 1 1 30 310 0 0 0 18 52 0 1 0 0 0 2 0\n";
    dir.write("broken.txt", broken);
    run_result alone = check({"broken"});
    EXPECT_TRUE(e2e::exited(alone, 1));
    ASSERT_FALSE(alone.out.empty());
    run_result good = check({"riverside"});
    ASSERT_TRUE(e2e::exited(good, 0));

    // A club that cannot be checked does not stop those after it, and a
    // check not made outweighs the errors.
    run_result r = check({"riverside", "nosuch", "broken"});
    EXPECT_TRUE(
        ended(r, 2, "teamsheet-check: cannot open nosuch.txt: No such file or directory\n"));
    EXPECT_TRUE(e2e::same_bytes(good.out + alone.out, r.out));

    r = check({"broken", "riverside"});
    EXPECT_TRUE(e2e::exited(r, 1));
    EXPECT_TRUE(e2e::same_bytes(alone.out + good.out, r.out));

    // A trailing .txt is dropped, and names the same report.
    r = check({"riverside.txt", "broken.txt"});
    EXPECT_TRUE(e2e::exited(r, 1));
    EXPECT_TRUE(e2e::same_bytes(good.out + alone.out, r.out));
}

TEST_F(Check, CommandLineErrorsAndAnswers)
{
    dir.write("-x.txt", riverside::example("riverside.txt"));
    dir.write(std::string(197, 'n') + ".txt", riverside::example("riverside.txt"));
    const std::string no_such_x =
        "teamsheet-check: cannot open -y.txt: No such file or directory\n";
    // clang-format off
    struct command_case {
        std::vector<std::string> args;
        int code;
        std::string out;
        std::string err;
    } cases[] = {
        {{"--help"}, 0, help, ""},
        {{"-h"}, 0, help, ""},
        {{"riverside", "--help"}, 0, help, ""},
        {{"--version"}, 0, version, ""},
        {{"-x"}, 2, "", "teamsheet-check: unknown option -x\n" + usage},
        {{"riverside", "--helps"}, 2, "", "teamsheet-check: unknown option --helps\n" + usage},
        {{"--"}, 2, "", "teamsheet-check: no roster name\n" + usage},
        {{"--", "-y"}, 2, "", no_such_x},
        {{"--", "--"}, 2, "", "teamsheet-check: cannot open --.txt: No such file or directory\n"},
        {{"-"}, 2, "", "teamsheet-check: cannot open -.txt: No such file or directory\n"},
        {{std::string(198, 'n')}, 2, "",
         "teamsheet-check: the roster name is longer than 197 characters\n"},
        {{std::string(198, 'n') + ".txt", "nosuch"}, 2, "",
         "teamsheet-check: the roster name is longer than 197 characters\n"
         "teamsheet-check: cannot open nosuch.txt: No such file or directory\n"},
    };
    // clang-format on
    for (const command_case& c : cases) {
        SCOPED_TRACE(c.args[0].substr(0, 20));
        run_result r = check(c.args);
        EXPECT_TRUE(ended(r, c.code, c.err));
        EXPECT_TRUE(e2e::same_bytes(expect_text(c.out), r.out));
    }

    // After "--" a name may start with '-'; a name of 197 characters is read,
    // and so is a roster named .txt, given as that.
    dir.write(".txt", riverside::example("riverside.txt"));
    run_result good = check({"riverside"});
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--", "-x"}, std::vector<std::string>{std::string(197, 'n')},
          std::vector<std::string>{".txt"}}) {
        run_result r = check(args);
        EXPECT_TRUE(e2e::exited(r, 0));
        std::string expected = good.out;
        for (std::size_t at = 0; (at = expected.find("riverside.txt", at)) != std::string::npos;)
            expected.replace(at, 9, args.back() == ".txt" ? "" : args.back());
        EXPECT_TRUE(e2e::same_bytes(expected, r.out));
    }
}

TEST_F(Check, TheDialogueAsksForOneNameAndWaits)
{
    run_result good = check({"riverside"});
    ASSERT_TRUE(e2e::exited(good, 0));
    for (const char* typed : {"riverside\n", "riverside and more words\n"}) {
        // The program must still be waiting after "Press Enter." until a key
        // comes, also after the rest of the name's line.
        SCOPED_TRACE(typed);
        e2e::run_options options;
        options.program = "teamsheet-check";
        options.conversation = {
            {name_prompt, typed},
            {press_enter, "\n", 200},
        };
        run_result r = dir.run(options);
        EXPECT_TRUE(e2e::exited(r, 0));
        EXPECT_TRUE(
            e2e::same_bytes(expect_text(name_prompt) + good.out + expect_text(press_enter), r.out));
    }
    struct dialogue_case {
        const char* what;
        std::string input;
        std::vector<std::string> env;
        int code;
        bool report; // the example's report after the prompt
        bool waits;
        std::string err;
    } cases[] = {
        {"no wait", "riverside\n", {"Prompt_To_Finish=0"}, 0, true, false, ""},
        {"the end of input ends the wait", "  riverside.txt more words", {}, 0, true, true, ""},
        {"a missing roster waits too",
         "nosuch\n",
         {},
         2,
         false,
         true,
         "teamsheet-check: cannot open nosuch.txt: No such file or directory\n"},
        {"the end of input before a name",
         " \n\t",
         {},
         2,
         false,
         false,
         "teamsheet-check: no roster name was entered\n"},
        {"a name too long",
         std::string(300, 'n') + "\n",
         {"Prompt_To_Finish=0"},
         2,
         false,
         false,
         "teamsheet-check: the roster name is longer than 197 characters\n"},
    };
    for (const dialogue_case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::run_options options;
        options.program = "teamsheet-check";
        options.input = c.input;
        options.env = c.env;
        run_result r = dir.run(options);
        EXPECT_TRUE(ended(r, c.code, c.err));
        const std::string expected = expect_text(name_prompt) + (c.report ? good.out : "") +
                                     (c.waits ? expect_text(press_enter) : "");
        EXPECT_TRUE(e2e::same_bytes(expected, r.out));
    }
}

TEST_F(Check, HostileFilesGiveAReportOrAClearError)
{
    // NUL bytes in a header word and in Dale's row.
    const std::string with_nuls = edited_example([](int n, const std::string& line) {
        return n == 1 || n == 6 ? line.substr(0, 20) + '\0' + line.substr(21) + "\n" : line + "\n";
    });
    const std::string long_line = header + std::string(1 << 20, 'x') + "\n";
    const std::string binary = std::string("\x7f"
                                           "ELF\x02\x01\x01\0\0\0",
                                           10) +
                               std::string(5000, '\xff');
    for (const std::string* roster : {&with_nuls, &long_line, &binary}) {
        dir.write("club.txt", *roster);
        run_result r = check({"club"});
        EXPECT_FALSE(r.hung);
        EXPECT_EQ(r.signal, 0);
        EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 1) << r.exit_code;
        EXPECT_EQ(r.err, "");
        for (const std::string& line : lines_of(r.out))
            EXPECT_EQ(line.compare(0, 9, "club.txt:"), 0) << e2e::escaped(line);
    }

    // A folder where a file should be: the roster's check is not made; a
    // sheet's leaves the roster's report standing.
    run_result good = check({"riverside"});
    dir.make_dir("riversidesht.txt");
    dir.make_dir("folder.txt");
    const bool windows = e2e::windows_program(); // a folder cannot be opened there
    run_result r = check({"riverside", "folder"});
    EXPECT_TRUE(ended(r, 2,
                      windows ? "teamsheet-check: cannot open riversidesht.txt: Permission denied\n"
                                "teamsheet-check: cannot open folder.txt: Permission denied\n"
                              : "teamsheet-check: cannot read riversidesht.txt: Is a directory\n"
                                "teamsheet-check: cannot read folder.txt: Is a directory\n"));
    EXPECT_TRUE(e2e::same_bytes(good.out, r.out));
}

// A roster that is a pipe, such as one fed by a script: the check reads a
// roster twice, so it refuses one it cannot go back in.
TEST_F(Check, ARosterThatIsAPipeIsNoCheck)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "named pipes are a POSIX matter";
    const std::string fifo = dir.path() + "/piped.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Held open for reading and writing here, the pipe has a writer, so
    // the program's open does not wait for one.
    int held = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(held, 0);
    // Run without check(), whose look at the folder would read the pipe.
    e2e::run_options options;
    options.program = "teamsheet-check";
    options.args = {"piped"};
    run_result r = dir.run(options);
    close(held);
    EXPECT_TRUE(ended(r, 2, "teamsheet-check: cannot read piped.txt: it is not a regular file\n"));
    EXPECT_EQ(r.out, "");
    dir.remove("piped.txt"); // the look at what the check left would wait on it
}

// The lines of the report about league.dat, which come before any club's.
std::string league_lines(const std::string& report)
{
    std::string lines;
    for (const std::string& line : lines_of(report)) {
        if (line.compare(0, 10, "league.dat") == 0)
            lines += line;
    }
    return lines;
}

// league.dat as users write it: each mistake gets its line, and the run's
// reading of the file stays as it is.
TEST_F(Check, LeagueFilesAsUsersWriteThem)
{
    struct league_case {
        const char* what;
        std::string league;
        int code;
        std::string lines;
    } cases[] = {
        {"no blanks around =", "Fit_ZELL=70\n", 0,
         "league.dat:1: warning: line 'Fit_ZELL=70' is no entry: = must stand apart, with a "
         "blank on each side; write 'Fit_ZELL = 70'\n"},
        {"a key one edit away", "Fit_ZEL = 70\n", 0,
         "league.dat:1: warning: key 'Fit_ZEL' is no setting, so this entry changes nothing; did "
         "you mean 'Fit_ZELL'?\n"},
        {"a value in words", "Fit_ZELL = seventy\n", 1,
         "league.dat:1: error: Fit_ZELL 'seventy' does not begin with a number, so a run reads "
         "it as 0; write the value in digits\n"},
        {"the marker spelt right", "Abbreviations:\nBench_Size = 3\nRIV = Riverside\n", 0,
         "league.dat:1: warning: 'Abbreviations:' does not open the abbreviation section: only "
         "'Abbrevations:', spelt so, does; the 2 entries below it are read as settings\n"},
        {"a key twice", "Fit_ZELL = 60\nTactic_7 = 0\nFit_ZELL = 70\n", 0,
         "league.dat:3: warning: key 'Fit_ZELL' was given on line 1 too; the later entry wins, "
         "so the one on line 1 changes nothing\n"},
        {"Prompt_To_Finish in the file", "Prompt_To_Finish = 0\n", 0,
         "league.dat:1: warning: Prompt_To_Finish is read before league.dat is loaded, so this "
         "entry changes nothing: only the environment sets it\n"},
        {"a bench past 11", "Bench_Size = 20\n", 0,
         "league.dat:1: warning: Bench_Size 20 is brought to 11, as a run takes Bench_Size from "
         "0 to 11\n"},
        {"words after the value", "Tactic_7 = 1 # E allowed\n", 0,
         "league.dat:1: note: the words after the value are ignored: '# E allowed'; the entry "
         "is Tactic_7 = 1\n"},
        {"letter case", "fit_zell = 70\n", 0,
         e2e::windows_program()
             ? "league.dat:1: warning: key 'fit_zell' sets Fit_ZELL here, where letter case does "
               "not count in names, but not where it does; write 'Fit_ZELL'\n"
             : "league.dat:1: warning: key 'fit_zell' is no setting (letter case counts), so "
               "this entry changes nothing; did you mean 'Fit_ZELL'?\n"},
        {"too few words, or a key of two", "Fit_ZELL =\n= 70\nFit ZELL = 70\n", 0,
         "league.dat:1: warning: line 'Fit_ZELL =' is no entry: it has no value after =, so "
         "'Fit_ZELL' is not set\n"
         "league.dat:2: warning: line '= 70' is no entry: it begins with =, so it has no key\n"
         "league.dat:3: warning: line 'Fit ZELL = 70' is no entry: its = is word 3, but an "
         "entry is KEY = VALUE, with a key of one word\n"},
        {"text after the number", "Fit_ZELL = 70%\n", 0,
         "league.dat:1: warning: Fit_ZELL '70%' is read as 70: the text after the number is "
         "ignored\n"},
        {"the example's file", riverside::example("league.dat"), 0, ""},
    };
    for (const league_case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("league.dat", c.league);
        run_result r = check({"riverside"});
        EXPECT_TRUE(ended(r, c.code, ""));
        EXPECT_TRUE(e2e::same_bytes(expect_text(c.lines), league_lines(r.out)));
        // league.dat's lines come first.
        EXPECT_EQ(r.out.compare(0, league_lines(r.out).size(), league_lines(r.out)), 0);
    }

    // Checked once a call, however many clubs.
    dir.write("league.dat", "Fit_ZEL = 70\n");
    dir.write("second.txt", riverside::example("riverside.txt"));
    run_result r = check({"riverside", "second"});
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(e2e::same_bytes(
        expect_text("league.dat:1: warning: key 'Fit_ZEL' is no setting, so this entry changes "
                    "nothing; did you mean 'Fit_ZELL'?\n"),
        league_lines(r.out)));

    // The dialogue's wait is the real environment's alone.
    dir.write("league.dat", "Prompt_To_Finish = 0\n");
    e2e::run_options options;
    options.program = "teamsheet-check";
    options.input = "riverside\n";
    r = dir.run(options);
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(has_line(r.out, expect_text(name_prompt) + "league.dat:1: warning: "
                                                           "Prompt_To_Finish is read before"));
    EXPECT_EQ(r.out.substr(r.out.size() - expect_text(press_enter).size()),
              expect_text(press_enter));
}

// A roster checked from the folder above its own, which holds a league.dat
// the run does not read: the note says which file the run takes.
TEST_F(Check, ALeagueFileBesideARosterOfAnotherFolder)
{
    dir.make_dir("league");
    dir.write("league/ashford.txt", riverside::example("riverside.txt"));
    dir.write("league/league.dat", "Fit_ZELL = 70\n");
    dir.remove("league.dat");
    const std::string note_start =
        "league/ashford.txt: note: 'league/league.dat' beside the roster is not read: a run "
        "takes league.dat of the working directory";
    const std::string note_end = ", and so does this check; run in 'league/' to take that one\n";
    run_result r = check({"league/ashford"});
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(has_line(r.out, expect_text(note_start + ", where there is none" + note_end)));
    // The settings are the working directory's: Lane's Fit of 59 is below the
    // default 60, not below league/league.dat's 70 alone.
    EXPECT_TRUE(has_line(r.out, "league/ashford.txt:14: note: player 'Lane'", "Fit_ZELL 60"));

    dir.write("league.dat", "Fit_ZELL = 60\n");
    r = check({"league/ashford"});
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(has_line(r.out, expect_text(note_start + note_end)));

    // The working directory's own league.dat, by another name, is no other file.
    r = check({"./riverside"});
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_EQ(r.out.find("beside the roster"), std::string::npos) << e2e::escaped(r.out);
}

// A league.dat that is a FIFO or a link to /dev/zero would hold the check
// and the run forever: both pass it over at once, the check with an error.
TEST_F(Check, ALeagueFileThatIsNoRegularFileNeverBlocks)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "FIFOs and /dev/zero are a POSIX matter";
    const std::string league = dir.path() + "/league.dat";
    const std::string finding =
        "league.dat: error: league.dat is not a regular file, so a run passes it over as if "
        "there were none: every setting comes from the environment or its default\n";
    dir.remove("league.dat");
    run_result good = check({"riverside"});
    for (const char* kind : {"a FIFO", "a link to /dev/zero"}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(std::string(kind) == "a FIFO" ? mkfifo(league.c_str(), 0600)
                                                : symlink("/dev/zero", league.c_str()),
                  0);
        // Run without check(), whose look at the folder would read the FIFO.
        e2e::run_options options;
        options.program = "teamsheet-check";
        options.args = {"riverside"};
        options.timeout_ms = 1000;
        run_result r = dir.run(options);
        EXPECT_TRUE(ended(r, 1, ""));
        EXPECT_TRUE(e2e::same_bytes(finding + good.out, r.out));

        options.program = "teamsheet";
        options.args = {"riverside", "1"};
        options.env = {"Prompt_To_Finish=0"};
        r = dir.run(options);
        EXPECT_TRUE(e2e::exited(r, 0));
        EXPECT_EQ(r.out, "riversidesht.txt created successfully\n");
        dir.remove("league.dat");
        dir.remove("riversidesht.txt");
    }
}

TEST_F(Check, AReportThatCannotBeWrittenFails)
{
    dir.write("club.txt", header + "a short line\n");
    e2e::run_options options;
    options.program = "teamsheet-check";
    options.args = {"club"};
    options.stdout_file = "/dev/full";
    run_result r = dir.run(options);
    // Windows' C runtime leaves the reason unsaid, which the message tells
    // as an input/output error.
    EXPECT_TRUE(
        ended(r, 2,
              std::string("teamsheet-check: cannot write standard output: ") +
                  (e2e::windows_program() ? "Input/output error\n" : "No space left on device\n")));
}

} // namespace
