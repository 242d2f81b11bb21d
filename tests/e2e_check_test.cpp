// End-to-end cases of teamsheet-check: the report on standard output, the
// messages on standard error and the exit status for rosters and sheets as
// users make them, several clubs at once, the dialogue, and hostile files.
// No case may change a file.
#include "e2e_riverside.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using e2e::expect_text;
using e2e::run_result;

const std::string usage = "Usage: teamsheet-check [OPTION]... NAME...\n"
                          "       teamsheet-check [OPTION]... --all [DIR]\n"
                          "       teamsheet-check\n"
                          "       teamsheet-check --help | --version\n";
const std::string help =
    usage + "\n"
            "Checks the roster NAME.txt of each club, and its team sheet NAMEsht.txt when\n"
            "there is one, as a teamsheet run in the working directory would see them:\n"
            "with the settings of the environment and of league.dat. A trailing .txt on\n"
            "NAME is dropped. Each finding is one line on standard output,\n"
            "FILE:LINE: error|warning|note: TEXT [KIND], and a summary follows on\n"
            "standard error; no file is written. Without arguments it asks for one\n"
            "roster name and waits for Enter at the end, unless Prompt_To_Finish is 0.\n"
            "\n"
            "  --all [DIR]            every roster of DIR, the working directory if none\n"
            "  --ignore=KIND[,KIND]   leave out the findings of these kinds\n"
            "  -q, --quiet            only the findings that count as errors, no summary\n"
            "  --strict               warnings count as errors for the exit status\n"
            "  --format=text|json     report lines, or one JSON object a finding\n"
            "  --color=auto|always|never  the level words in colour (auto: on a terminal);\n"
            "                         --colour is the same\n"
            "  --formation=F          the empty slots of formation F alone, as teamsheet\n"
            "                         --formation F plays it, in place of options 1 and 2\n"
            "  --tactic=T             taken as teamsheet takes it; no slot depends on it\n"
            "  -h, --help             this text; --version the version\n"
            "An option's value follows '=' or comes as the next word; -- ends the options.\n"
            "\n"
            "Exit status: 0 when no club has an error, 1 when one has, 2 when a check\n"
            "could not be made (2 wins over 1).\n"
            "The manual page teamsheet-check(1) describes the findings; teamsheet(1)\n"
            "the run, teamsheet-roster(1) the tidying and repair of a roster.\n";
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
    return e2e::exited(r, code, err);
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
// The example with Cole's row cut to 18 words: a warning and two notes.
std::string warned_roster()
{
    return edited_example([](int n, const std::string& line) {
        if (n != 5)
            return line + "\n";
        std::istringstream words(line);
        std::string row;
        std::string word;
        for (int i = 0; i < 18 && words >> word; i++)
            row += word + " ";
        return row + "\n";
    });
}

TEST_F(Check, RostersAsUsersMakeThemNameTheCause)
{
    struct story {
        const char* what;
        std::string roster;
        std::string league; // league.dat; the example's when empty
        int code;
        std::string summary; // on standard error
        std::string line_start;
        std::string cause;
    } stories[] = {
        {"a lower-case header", edited_example([](int n, const std::string& line) {
             return (n == 1 ? lower_case(line) : line) + "\n";
         }),
         "", 1, "2 errors and 1 warning in 1 club\n",
         "club.txt:1: warning: 23 header words are known columns in another letter case",
         "'name' as 'Name'"},
        {"an export without the separator line", edited_example([](int n, const std::string& line) {
             return n == 2 ? std::string() : line + "\n";
         }),
         "", 1, "2 errors, 1 warning and 3 notes in 1 club\n",
         "club.txt:2: warning: line 2 is read as the separator line", "'Adams'"},
        {"a CSV file", edited_example([](int, const std::string& line) {
             std::istringstream words(line);
             std::string csv;
             for (std::string word; words >> word;)
                 csv += (csv.empty() ? "" : ",") + word;
             return csv + "\n";
         }),
         "", 1, "3 errors and 2 warnings in 1 club\n",
         "club.txt:1: warning: the line looks comma-separated", "blanks or tabs"},
        {"a UTF-16 file", utf16(riverside::example("riverside.txt")), "", 1, "1 error in 1 club\n",
         "club.txt: error: the file is UTF-16", "plain text"},
        {"Fit_ZELL = 95 in league.dat", riverside::example("riverside.txt"), "Fit_ZELL = 95\n", 1,
         "2 errors and 16 notes in 1 club\n",
         "club.txt: error: option 1 (4-4-2) leaves 13 of the 16 slots empty",
         "Fit_ZELL 95 from league.dat"},
        {"a row of 18 words", warned_roster(), "", 0, "1 warning and 2 notes in 1 club\n",
         "club.txt:5: warning: the line beginning 'Cole' has 18 words", "19"},
    };
    for (const story& s : stories) {
        SCOPED_TRACE(s.what);
        dir.write("club.txt", s.roster);
        dir.write("league.dat", s.league.empty() ? riverside::example("league.dat") : s.league);
        run_result r = check({"club"});
        EXPECT_TRUE(ended(r, s.code, s.summary));
        EXPECT_TRUE(has_line(r.out, s.line_start, s.cause));
    }
}

// Sheets freshly written by teamsheet from the example, both options, with
// the check's report on the roster and the sheet taken together.
TEST_F(Check, TheExampleAndItsFreshSheetsPass)
{
    run_result r = check({"riverside"});
    EXPECT_TRUE(ended(r, 0, "3 notes in 1 club\n"));
    EXPECT_TRUE(only_notes(r.out));
    const std::string roster_report = r.out;
    for (int run = 0; run < 6; run++) {
        const std::string option = run % 2 == 0 ? "1" : "2";
        SCOPED_TRACE("option " + option + ", run " + std::to_string(run));
        ASSERT_TRUE(e2e::exited(Riverside::run({"riverside", option}), 0));
        r = check({"riverside"});
        EXPECT_TRUE(ended(r, 0, "3 notes in 1 club\n"));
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
    EXPECT_TRUE(ended(r, 1, "1 error and 3 notes in 1 club\n"));
    EXPECT_TRUE(has_line(r.out, expect_text("riversidesht.txt:4: error: "), "[not-in-roster]"));
    EXPECT_EQ(r.out.find("riversidesht.txt"), r.out.find("riversidesht.txt:4: error: "))
        << "the sheet's findings follow the roster's";
}

// The league's bench of three: the run's own sheet passes with one warning,
// a line taken out of it is one error, and a code of escape sequences
// reaches the console escaped.
TEST_F(Check, ASheetUnderASmallBenchAndEditedByHand)
{
    std::string league = riverside::example("league.dat");
    league.replace(league.find("Bench_Size = 5"), 14, "Bench_Size = 3");
    dir.write("league.dat", league);
    ASSERT_TRUE(e2e::exited(Riverside::run({"riverside", "1"}), 0));
    run_result r = check({"riverside"});
    EXPECT_TRUE(ended(r, 0, "1 warning and 3 notes in 1 club\n"));
    EXPECT_TRUE(has_line(r.out, expect_text("riversidesht.txt:19: warning: Bench_Size 3 from "),
                         "so the league may refuse th"));
    EXPECT_TRUE(has_line(r.out, expect_text("riversidesht.txt:19: "), "[short-bench]"));

    const std::string sheet = dir.read("riversidesht.txt");
    std::string cut = sheet;
    const std::string moss = expect_text("MF Moss\n");
    ASSERT_NE(cut.find(moss), std::string::npos);
    cut.erase(cut.find(moss), moss.size());
    dir.write("riversidesht.txt", cut);
    r = check({"riverside"});
    EXPECT_TRUE(ended(r, 1, "1 error, 1 warning and 3 notes in 1 club\n"));
    // Of the four midfielders' lines, the first is told as the one missing.
    EXPECT_TRUE(has_line(r.out, expect_text("riversidesht.txt:9: error: line 9 is missing, "),
                         "[missing-line]"));
    EXPECT_TRUE(has_line(r.out, expect_text("riversidesht.txt:18: "), "[short-bench]"));

    std::string hostile = sheet;
    const std::string grant = expect_text("DF Grant\n");
    ASSERT_NE(hostile.find(grant), std::string::npos);
    hostile.replace(hostile.find(grant), grant.size(), expect_text("\x1b]0;x\x07\x1b[2J \n"));
    dir.write("riversidesht.txt", hostile);
    r = check({"riverside"});
    EXPECT_TRUE(ended(r, 1, "2 errors, 1 warning and 3 notes in 1 club\n"));
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << e2e::escaped(r.out);
    EXPECT_EQ(r.out.find('\x07'), std::string::npos) << e2e::escaped(r.out);
    EXPECT_TRUE(has_line(r.out, expect_text("riversidesht.txt:6: error: no player in slot 3; "),
                         "name one after '\\x1B]0;x\\x07\\x1B[2J' [empty-slot]"));
}

TEST_F(Check, SeveralClubsInOneCall)
{
    const std::string broken = header + "Adams 29 eng 15 1 1 1 30 310 0 0 0 18 52 0 1 0 0 0 2 0\n";
    dir.write("broken.txt", broken);
    run_result alone = check({"broken"});
    EXPECT_TRUE(ended(alone, 1, "2 errors and 1 warning in 1 club\n"));
    ASSERT_FALSE(alone.out.empty());
    run_result good = check({"riverside"});
    ASSERT_TRUE(ended(good, 0, "3 notes in 1 club\n"));

    // A club that cannot be checked does not stop those after it, and a
    // check not made outweighs the errors.
    run_result r = check({"riverside", "nosuch", "broken"});
    const std::string summary = "2 errors, 1 warning and 3 notes in 2 clubs\n";
    EXPECT_TRUE(ended(r, 2,
                      "teamsheet-check: nosuch.txt: cannot be opened: No such file or directory\n" +
                          summary));
    EXPECT_TRUE(e2e::same_bytes(good.out + alone.out, r.out));

    r = check({"broken", "riverside"});
    EXPECT_TRUE(ended(r, 1, summary));
    EXPECT_TRUE(e2e::same_bytes(alone.out + good.out, r.out));

    // A trailing .txt is dropped, and names the same report.
    r = check({"riverside.txt", "broken.txt"});
    EXPECT_TRUE(ended(r, 1, summary));
    EXPECT_TRUE(e2e::same_bytes(good.out + alone.out, r.out));
}

TEST_F(Check, CommandLineErrorsAndAnswers)
{
    dir.write("-x.txt", riverside::example("riverside.txt"));
    dir.write(std::string(197, 'n') + ".txt", riverside::example("riverside.txt"));
    // A folder with a roster in it is no club: its name is taken as a
    // roster's name, as a run takes it.
    dir.make_dir("league");
    dir.write("league/riverside.txt", riverside::example("riverside.txt"));
    const std::string no_such_x =
        "teamsheet-check: -y.txt: cannot be opened: No such file or directory\n";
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
        {{"-x"}, 2, "", "teamsheet-check: unknown option '-x'\n" + usage},
        {{"riverside", "--helps"}, 2, "", "teamsheet-check: unknown option '--helps'; did you mean '--help'?\n" + usage},
        {{"--colr=never", "riverside"}, 2, "", "teamsheet-check: unknown option '--colr=never'; did you mean '--color'?\n" + usage},
        {{"--quiet=yes", "riverside"}, 2, "", "teamsheet-check: option --quiet takes no value\n" + usage},
        {{"--"}, 2, "", "teamsheet-check: no roster name\n" + usage},
        {{"--", "-y"}, 2, "", no_such_x},
        {{"--", "--"}, 2, "", "teamsheet-check: --.txt: cannot be opened: No such file or directory\n"},
        {{"-"}, 2, "", "teamsheet-check: -.txt: cannot be opened: No such file or directory\n"},
        {{"league/"}, 2, "", "teamsheet-check: league/.txt: cannot be opened: No such file or directory\n"},
        {{std::string(198, 'n')}, 2, "",
         "teamsheet-check: the roster name is longer than 197 characters\n"},
        {{std::string(198, 'n') + ".txt", "nosuch"}, 2, "",
         "teamsheet-check: the roster name is longer than 197 characters\n"
         "teamsheet-check: nosuch.txt: cannot be opened: No such file or directory\n"},
        {{"--ignore=bogus", "riverside"}, 2, "", "teamsheet-check: no finding is named 'bogus'\n" + usage},
        {{"--ignore=left-out,,cut-value", "riverside"}, 2, "",
         "teamsheet-check: no finding is named ''\n" + usage},
        {{"--ignore=leftout", "riverside"}, 2, "", "teamsheet-check: no finding is named 'leftout'; did you mean 'left-out'?\n" + usage},
        {{"riverside", "--ignore"}, 2, "", "teamsheet-check: option --ignore needs a value\n" + usage},
        {{"--formation", "442", "riverside"}, 2, "",
         "teamsheet-check: --formation takes a formation such as 4-4-2 or 4-3-3, not '442'\n" + usage},
        {{"--format=xml", "riverside"}, 2, "",
         "teamsheet-check: --format takes text or json, not 'xml'\n" + usage},
        {{"--color=blue", "riverside"}, 2, "",
         "teamsheet-check: --color takes auto, always or never, not 'blue'\n" + usage},
        {{"-q"}, 2, "", "teamsheet-check: no roster name\n" + usage},
        {{"--all", "a", "b"}, 2, "", "teamsheet-check: --all takes one folder, not b\n" + usage},
        {{"--all", "nosuch"}, 2, "",
         "teamsheet-check: nosuch: cannot read the folder: No such file or directory\n"},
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
          std::vector<std::string>{".txt"},
          std::vector<std::string>{"--format", "text", "--colour", "never", "--", "-x"}}) {
        run_result r = check(args);
        EXPECT_TRUE(ended(r, 0, "3 notes in 1 club\n"));
        std::string expected = good.out;
        for (std::size_t at = 0; (at = expected.find("riverside.txt", at)) != std::string::npos;)
            expected.replace(at, 9, args.back() == ".txt" ? "" : args.back());
        EXPECT_TRUE(e2e::same_bytes(expected, r.out));
    }
}

TEST_F(Check, TheDialogueAsksForOneNameAndWaits)
{
    const std::string summary = "3 notes in 1 club\n";
    run_result good = check({"riverside"});
    ASSERT_TRUE(ended(good, 0, summary));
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
        EXPECT_TRUE(ended(r, 0, summary));
        EXPECT_TRUE(r.input_fault.empty()) << r.input_fault;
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
        {"no wait", "riverside\n", {"Prompt_To_Finish=0"}, 0, true, false, summary},
        {"the end of input ends the wait",
         "  riverside.txt more words",
         {},
         0,
         true,
         true,
         summary},
        {"a missing roster waits too",
         "nosuch\n",
         {},
         2,
         false,
         true,
         "teamsheet-check: nosuch.txt: cannot be opened: No such file or directory\n"},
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
        ASSERT_EQ(lines_of(r.err).size(), 1u) << e2e::escaped(r.err);
        EXPECT_TRUE(r.err.find(expect_text(" in 1 club\n")) != std::string::npos)
            << e2e::escaped(r.err);
        for (const std::string& line : lines_of(r.out))
            EXPECT_EQ(line.compare(0, 9, "club.txt:"), 0) << e2e::escaped(line);
    }

    // A folder where a file should be: the roster's check is not made; a
    // sheet's leaves the roster's report standing.
    run_result good = check({"riverside"});
    dir.make_dir("riversidesht.txt");
    dir.make_dir("folder.txt");
    run_result r = check({"riverside", "folder"});
    EXPECT_TRUE(
        ended(r, 2,
              "teamsheet-check: riversidesht.txt: cannot be read: it is not a regular file\n"
              "teamsheet-check: folder.txt: cannot be read: it is not a regular file\n"
              "3 notes in 1 club\n"));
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
    EXPECT_TRUE(
        ended(r, 2, "teamsheet-check: piped.txt: cannot be read: it is not a regular file\n"));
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
        std::string summary;
    } cases[] = {
        {"no blanks around =", "Fit_ZELL=70\n", 0,
         "league.dat:1: warning: line 'Fit_ZELL=70' is no entry: = must stand apart, with a "
         "blank on each side; write 'Fit_ZELL = 70' [joined-sign]\n",
         "1 warning and 3 notes in 1 club\n"},
        {"a key one edit away", "Fit_ZEL = 70\n", 0,
         "league.dat:1: warning: key 'Fit_ZEL' is no setting, so this entry changes nothing; did "
         "you mean 'Fit_ZELL'? [misspelt-setting]\n",
         "1 warning and 3 notes in 1 club\n"},
        {"a value in words", "Fit_ZELL = seventy\n", 1,
         "league.dat:1: error: Fit_ZELL 'seventy' does not begin with a number, so a run reads "
         "it as 0; write the value in digits [setting-not-number]\n",
         "1 error and 2 notes in 1 club\n"},
        {"the marker spelt right", "Abbreviations:\nBench_Size = 3\nRIV = Riverside\n", 0,
         "league.dat:1: warning: 'Abbreviations:' does not open the abbreviation section: only "
         "'Abbrevations:', spelt so, does; the 2 entries below it are read as settings [near-marker]\n",
         "1 warning and 3 notes in 1 club\n"},
        {"a key twice", "Fit_ZELL = 60\nTactic_7 = 0\nFit_ZELL = 70\n", 0,
         "league.dat:3: warning: key 'Fit_ZELL' was given on line 1 too; the later entry wins, "
         "so the one on line 1 changes nothing [key-twice]\n",
         "1 warning and 3 notes in 1 club\n"},
        {"Prompt_To_Finish in the file", "Prompt_To_Finish = 0\n", 0,
         "league.dat:1: warning: Prompt_To_Finish is read before league.dat is loaded, so this "
         "entry changes nothing: only the environment sets it [early-setting]\n",
         "1 warning and 3 notes in 1 club\n"},
        {"a bench past 11", "Bench_Size = 20\n", 0,
         "league.dat:1: warning: Bench_Size 20 is brought to 11, as a run takes Bench_Size from "
         "0 to 11 [setting-range]\n",
         "1 warning and 3 notes in 1 club\n"},
        {"words after the value", "Tactic_7 = 1 # E allowed\n", 0,
         "league.dat:1: note: the words after the value are ignored: '# E allowed'; the entry "
         "is Tactic_7 = 1 [ignored-words]\n",
         "4 notes in 1 club\n"},
        {"letter case", "fit_zell = 70\n", 0,
         e2e::windows_program()
             ? "league.dat:1: warning: key 'fit_zell' sets Fit_ZELL here, where letter case does "
               "not count in names, but not where it does; write 'Fit_ZELL' [misspelt-setting]\n"
             : "league.dat:1: warning: key 'fit_zell' is no setting (letter case counts), so "
               "this entry changes nothing; did you mean 'Fit_ZELL'? [misspelt-setting]\n",
         "1 warning and 3 notes in 1 club\n"},
        {"too few words, or a key of two", "Fit_ZELL =\n= 70\nFit ZELL = 70\n", 0,
         "league.dat:1: warning: line 'Fit_ZELL =' is no entry: it has no value after =, so "
         "'Fit_ZELL' is not set [no-value]\n"
         "league.dat:2: warning: line '= 70' is no entry: it begins with =, so it has no key [misplaced-sign]\n"
         "league.dat:3: warning: line 'Fit ZELL = 70' is no entry: its = is word 3, but an "
         "entry is KEY = VALUE, with a key of one word [misplaced-sign]\n",
         "3 warnings and 3 notes in 1 club\n"},
        {"text after the number", "Fit_ZELL = 70%\n", 0,
         "league.dat:1: warning: Fit_ZELL '70%' is read as 70: the text after the number is "
         "ignored [setting-not-whole]\n",
         "1 warning and 3 notes in 1 club\n"},
        {"the example's file", riverside::example("league.dat"), 0, "", "3 notes in 1 club\n"},
    };
    for (const league_case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("league.dat", c.league);
        run_result r = check({"riverside"});
        EXPECT_TRUE(ended(r, c.code, c.summary));
        EXPECT_TRUE(e2e::same_bytes(expect_text(c.lines), league_lines(r.out)));
        // league.dat's lines come first.
        EXPECT_EQ(r.out.compare(0, league_lines(r.out).size(), league_lines(r.out)), 0);
    }

    // Checked once a call, however many clubs.
    dir.write("league.dat", "Fit_ZEL = 70\n");
    dir.write("second.txt", riverside::example("riverside.txt"));
    run_result r = check({"riverside", "second"});
    EXPECT_TRUE(ended(r, 0, "1 warning and 6 notes in 2 clubs\n"));
    EXPECT_TRUE(e2e::same_bytes(
        expect_text("league.dat:1: warning: key 'Fit_ZEL' is no setting, so this entry changes "
                    "nothing; did you mean 'Fit_ZELL'? [misspelt-setting]\n"),
        league_lines(r.out)));

    // The dialogue's wait is the real environment's alone.
    dir.write("league.dat", "Prompt_To_Finish = 0\n");
    e2e::run_options options;
    options.program = "teamsheet-check";
    options.input = "riverside\n";
    r = dir.run(options);
    EXPECT_TRUE(ended(r, 0, "1 warning and 3 notes in 1 club\n"));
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
        "with the roster and an option takes league.dat of the working directory";
    const std::string note_end =
        ", and so does this check; a run with the roster alone (as a drop onto the program gives "
        "it) takes that one, and so does a run or a check in 'league/' [league-beside]\n";
    run_result r = check({"league/ashford"});
    EXPECT_TRUE(ended(r, 0, "4 notes in 1 club\n"));
    EXPECT_TRUE(has_line(r.out, expect_text(note_start + ", where there is none" + note_end)));
    // The settings are the working directory's: Lane's Fit of 59 is below the
    // default 60, not below league/league.dat's 70 alone.
    EXPECT_TRUE(has_line(r.out, "league/ashford.txt:14: note: player 'Lane'", "Fit_ZELL 60"));

    dir.write("league.dat", "Fit_ZELL = 60\n");
    r = check({"league/ashford"});
    EXPECT_TRUE(ended(r, 0, "4 notes in 1 club\n"));
    EXPECT_TRUE(has_line(r.out, expect_text(note_start + note_end)));

    // The working directory's own league.dat, by another name, is no other file.
    r = check({"./riverside"});
    EXPECT_TRUE(ended(r, 0, "3 notes in 1 club\n"));
    EXPECT_EQ(r.out.find("beside the roster"), std::string::npos) << e2e::escaped(r.out);
}

// A league.dat that is a FIFO or a link to a device that never ends (a zero
// device, made in the test's folder when mknod is allowed) would hold the
// check and the run forever: both pass it over at once, the check with an error.
TEST_F(Check, ALeagueFileThatIsNoRegularFileNeverBlocks)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "FIFOs and device nodes are a POSIX matter";
    const std::string league = dir.path() + "/league.dat";
    const std::string zero = dir.path() + "/zero";
    const std::string finding =
        "league.dat: error: league.dat is not a regular file, so a run passes it over as if "
        "there were none: every setting comes from the environment or its default "
        "[league-not-regular]\n";
    dir.remove("league.dat");
    run_result good = check({"riverside"});
    const bool device = e2e::make_device(zero, e2e::device::zero);
    for (const char* kind : {"a FIFO", "a link to a zero device"}) {
        SCOPED_TRACE(kind);
        const bool fifo = std::string(kind) == "a FIFO";
        if (!fifo && !device) {
            std::printf("[ NOTE     ] %s: mknod is not allowed here\n", kind);
            continue;
        }
        ASSERT_EQ(fifo ? mkfifo(league.c_str(), 0600) : symlink("zero", league.c_str()), 0);
        // Run without check(), whose look at the folder would read the FIFO.
        e2e::run_options options;
        options.program = "teamsheet-check";
        options.args = {"riverside"};
        options.timeout_ms = 1000;
        run_result r = dir.run(options);
        EXPECT_TRUE(ended(r, 1, "1 error and 3 notes in 1 club\n"));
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

// A league.dat that opens but cannot be read, as /proc/self/mem at its
// start: the check names the system's reason, and the run goes on with the
// settings of the environment and the defaults.
TEST_F(Check, AnUnreadableLeagueFileNamesTheSystemsReason)
{
    if (e2e::windows_program() || !std::filesystem::exists("/proc/self/mem"))
        GTEST_SKIP() << "/proc/self/mem is Linux's";
    dir.remove("league.dat");
    const run_result good = check({"riverside"});
    std::filesystem::create_symlink("/proc/self/mem", dir.path() + "/league.dat");
    // Run without check(), whose look at the folder would read the link.
    e2e::run_options options;
    options.program = "teamsheet-check";
    options.args = {"riverside"};
    run_result r = dir.run(options);
    EXPECT_TRUE(ended(r, 1, "1 error and 3 notes in 1 club\n"));
    EXPECT_TRUE(e2e::same_bytes(
        "league.dat: error: league.dat cannot be read (Input/output error), so a run passes it "
        "over as if there were none: every setting comes from the environment or its default "
        "[league-unreadable]\n" +
            good.out,
        r.out));

    options.program = "teamsheet";
    options.args = {"riverside", "1"};
    options.env = {"Prompt_To_Finish=0"};
    r = dir.run(options);
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_EQ(r.out, "riversidesht.txt created successfully\n");
}

// A file name holds what its maker put there: no byte of it reaches the
// console raw, in a finding's FILE: or in a message.
TEST_F(Check, FileNamesWithControlBytesAreShownEscaped)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "Windows file names hold no control characters";
    const std::string name = "e\x1b]0;title\x07vil";
    dir.write(name + ".txt", edited_example([](int n, const std::string& line) {
                  return (n == 5 ? line.substr(0, 20) : line) + "\n";
              }));
    run_result r = check({name, name + "x"});
    EXPECT_EQ(r.exit_code, 2);
    for (const std::string* text : {&r.out, &r.err}) {
        for (char c : *text) {
            EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20)
                << "a raw control byte in \"" << e2e::escaped(*text) << "\"";
        }
    }
    EXPECT_TRUE(
        has_line(r.out, "e\\x1B]0;title\\x07vil.txt:5: warning: the line beginning 'Cole'"));
    EXPECT_TRUE(
        has_line(r.err, "teamsheet-check: e\\x1B]0;title\\x07vilx.txt: cannot be opened: "));
}

TEST_F(Check, AReportThatCannotBeWrittenFails)
{
    dir.write("club.txt", header + "a short line\n");
    e2e::run_options options;
    options.program = "teamsheet-check";
    options.args = {"club"};
    options.stdout_file = e2e::full_device(dir);
    if (options.stdout_file.empty())
        GTEST_SKIP() << "mknod is not allowed here, so the test has no full device of its own";
    run_result r = dir.run(options);
    // Windows' C runtime leaves the reason unsaid, which the message tells
    // as an input/output error.
    EXPECT_TRUE(
        ended(r, 2,
              std::string("teamsheet-check: standard output: cannot be written: ") +
                  (e2e::windows_program() ? "Input/output error\n" : "No space left on device\n")));
}

// A roster with two errors and a warning, one with a warning and notes and
// the example with notes alone.
const std::string broken_roster = header +
                                  "Adams 29 eng 15 1 1 1 30 310 0 0 0 18 52 0 1 0 0 0 2 0\n";
const std::string broken_report =
    "broken.txt:3: warning: the row has 21 words for the header's 23 columns, so Sus and Fit "
    "get no value [missing-values]\n"
    "broken.txt: error: option 1 (4-4-2) leaves 15 of the 16 slots empty (1 GK, 6 DF, 5 MF and "
    "3 FW): the one player can be picked for the 16 slots [empty-slots]\n"
    "broken.txt: error: option 2 leaves slots empty in all 9 of its formations, at most 15 in "
    "3-4-3: the one player can be picked for the 16 slots [empty-slots]\n";
const std::string riverside_report =
    "riverside.txt:5: note: player 'Cole' is left out of selection: injured (Inj 2) [left-out]\n"
    "riverside.txt:14: note: player 'Lane' is left out of selection: Fit 59 is below Fit_ZELL 60 "
    "[left-out]\n"
    "riverside.txt:20: note: player 'Reed' is left out of selection: suspended (Sus 1) "
    "[left-out]\n";

const std::string warned_warning =
    "warned.txt:5: warning: the line beginning 'Cole' has 18 words, so it is not read as a "
    "player; a player row needs 19 or more [short-row]\n";
const std::string warned_notes =
    "warned.txt:14: note: player 'Lane' is left out of selection: Fit 59 is below Fit_ZELL 60 "
    "[left-out]\n"
    "warned.txt:20: note: player 'Reed' is left out of selection: suspended (Sus 1) "
    "[left-out]\n";

// What each option leaves of the report, what the summary says and what
// the exit status is.
TEST_F(Check, OptionsShapeTheReportAndTheSummary)
{
    dir.write("broken.txt", broken_roster);
    dir.write("warned.txt", warned_roster());
    const std::string all_three = broken_report + warned_warning + warned_notes + riverside_report;
    struct option_case {
        std::vector<std::string> args;
        int code;
        std::string out;
        std::string err;
    } cases[] = {
        {{"broken", "warned", "riverside"},
         1,
         all_three,
         "2 errors, 2 warnings and 5 notes in 3 clubs\n"},
        {{"riverside"}, 0, riverside_report, "3 notes in 1 club\n"},
        {{"warned"}, 0, warned_warning + warned_notes, "1 warning and 2 notes in 1 club\n"},
        {{"broken"}, 1, broken_report, "2 errors and 1 warning in 1 club\n"},
        {{"--ignore=left-out", "riverside", "warned"}, 0, warned_warning, "1 warning in 2 clubs\n"},
        {{"--ignore=left-out", "riverside"}, 0, "", "no problems found in 1 club\n"},
        {{"--ignore=empty-slots,short-row", "--ignore=missing-values", "broken", "warned"},
         0,
         warned_notes,
         "2 notes in 2 clubs\n"},
        {{"--ignore=empty-slots", "broken"},
         0,
         broken_report.substr(0, broken_report.find('\n') + 1),
         "1 warning in 1 club\n"},
        {{"-q", "broken", "warned", "riverside"},
         1,
         broken_report.substr(broken_report.find('\n') + 1),
         ""},
        {{"--quiet", "warned", "riverside"}, 0, "", ""},
        {{"--strict", "warned"},
         1,
         warned_warning + warned_notes,
         "1 warning and 2 notes in 1 club\n"},
        {{"--strict", "riverside"}, 0, riverside_report, "3 notes in 1 club\n"},
        {{"-q", "--strict", "warned", "riverside"}, 1, warned_warning, ""},
        {{"--strict", "--ignore=short-row", "warned"}, 0, warned_notes, "2 notes in 1 club\n"},
        {{"--format=text", "riverside"}, 0, riverside_report, "3 notes in 1 club\n"},
        {{"--color=never", "riverside"}, 0, riverside_report, "3 notes in 1 club\n"},
        // Nothing checked, no summary.
        {{"nosuch"},
         2,
         "",
         "teamsheet-check: nosuch.txt: cannot be opened: No such file or directory\n"},
    };
    for (const option_case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1 % c.args.size()]);
        run_result r = check(c.args);
        EXPECT_TRUE(ended(r, c.code, c.err));
        EXPECT_TRUE(e2e::same_bytes(expect_text(c.out), r.out));
    }
}

// The report with each level word set in its colour, as --color=always gives it.
std::string coloured(std::string report)
{
    for (const auto& [word, code] : {std::pair<std::string, std::string>{"error", "1;31"},
                                     {"warning", "1;35"},
                                     {"note", "1;36"}}) {
        const std::string plain = ": " + word + ": ";
        std::string set = ": \033[";
        set += code;
        set += "m";
        set += word;
        set += "\033[0m: ";
        for (std::size_t at = 0; (at = report.find(plain, at)) != std::string::npos;
             at += set.size())
            report.replace(at, plain.size(), set);
    }
    return report;
}

// --color=always sets each level word in its colour, and nothing else; the
// output is no terminal here, so auto gives none.
TEST_F(Check, ColourOnlyAroundTheLevelWord)
{
    dir.write("broken.txt", broken_roster);
    const std::string plain = broken_report + riverside_report;
    struct colour_case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string out;
    } cases[] = {
        {{"--color=always"}, {}, coloured(plain)},
        {{"--color=always"}, {"NO_COLOR=1"}, coloured(plain)},
        {{"--color=never"}, {}, plain},
        {{"--color=auto"}, {}, plain},
        {{}, {"NO_COLOR=1"}, plain},
        // Scripts read JSON: never in colour.
        {{"--color=always", "--format=json", "--ignore=empty-slots,missing-values,left-out"},
         {},
         ""},
    };
    for (const colour_case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no option" : c.args[0]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"broken", "riverside"});
        run_result r = check(args, c.env);
        EXPECT_EQ(r.exit_code, c.out.empty() ? 0 : 1);
        EXPECT_TRUE(e2e::same_bytes(expect_text(c.out), r.out));
    }
}

// On a terminal auto colours, unless NO_COLOR is set and not empty.
TEST_F(Check, AutoColourOnATerminalAndNoColor)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "a pseudo-terminal is a POSIX matter";
    struct terminal_case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        bool colour;
    } cases[] = {
        {{"riverside"}, {}, true},
        {{"--color=auto", "riverside"}, {"NO_COLOR="}, true},
        {{"riverside"}, {"NO_COLOR=1"}, false},
        {{"--color=always", "riverside"}, {"NO_COLOR=1"}, true},
        {{"--color=never", "riverside"}, {}, false},
    };
    for (const terminal_case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.env.empty() ? "" : " " + c.env[0]));
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        e2e::run_options options;
        options.program = "teamsheet-check";
        options.args = c.args;
        options.env = c.env;
        options.stdout_file = ptsname(master);
        run_result r = dir.run(options);
        EXPECT_TRUE(ended(r, 0, "3 notes in 1 club\n"));
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        std::string shown;
        char chunk[4096];
        for (ssize_t n; (n = read(master, chunk, sizeof chunk)) > 0;)
            shown.append(chunk, static_cast<std::size_t>(n));
        close(master);
        // The terminal shows each line end as CR LF.
        std::string expected;
        for (char byte : c.colour ? coloured(riverside_report) : riverside_report)
            expected += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
        EXPECT_TRUE(e2e::same_bytes(expected, shown));
    }
}

// A small validating reader of one JSON value, enough to hold each line of
// --format=json to the grammar: it fails on anything JSON does not allow.
struct json_reader {
    const std::string& text;
    std::size_t at = 0;

    bool literal(const char* word)
    {
        std::size_t length = std::strlen(word);
        if (text.compare(at, length, word) != 0)
            return false;
        at += length;
        return true;
    }
    bool number()
    {
        std::size_t start = at;
        if (at < text.size() && text[at] == '-')
            at++;
        if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
            return false;
        if (text[at] == '0' && at + 1 < text.size() &&
            std::isdigit(static_cast<unsigned char>(text[at + 1])))
            return false;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            at++;
        return at > start;
    }
    // A string, decoded into `value` as UTF-8.
    bool string(std::string* value)
    {
        if (!literal("\""))
            return false;
        for (;;) {
            if (at >= text.size())
                return false;
            unsigned char c = static_cast<unsigned char>(text[at++]);
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            if (c != '\\') {
                *value += static_cast<char>(c);
                continue;
            }
            if (at >= text.size())
                return false;
            char e = text[at++];
            const std::string simple = "\"\\/bfnrt";
            const std::string meant = "\"\\/\b\f\n\r\t";
            if (simple.find(e) != std::string::npos) {
                *value += meant[simple.find(e)];
                continue;
            }
            if (e != 'u' || at + 4 > text.size())
                return false;
            unsigned code = 0;
            for (int i = 0; i < 4; i++) {
                char h = text[at++];
                if (!std::isxdigit(static_cast<unsigned char>(h)))
                    return false;
                code = code * 16 + static_cast<unsigned>(std::stoi(std::string(1, h), nullptr, 16));
            }
            if (code >= 0xd800 && code <= 0xdfff)
                return false; // no escape here stands for half a character
            if (code < 0x80) {
                *value += static_cast<char>(code);
            } else if (code < 0x800) {
                *value += static_cast<char>(0xc0 | (code >> 6));
                *value += static_cast<char>(0x80 | (code & 0x3f));
            } else {
                *value += static_cast<char>(0xe0 | (code >> 12));
                *value += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
                *value += static_cast<char>(0x80 | (code & 0x3f));
            }
        }
    }
};

// Every byte sequence of the text is a UTF-8 character.
bool valid_utf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[at]);
        std::size_t length = c < 0x80                 ? 1
                             : c >= 0xc2 && c <= 0xdf ? 2
                             : c >= 0xe0 && c <= 0xef ? 3
                             : c >= 0xf0 && c <= 0xf4 ? 4
                                                      : 0;
        if (length == 0 || at + length > text.size())
            return false;
        unsigned code = length == 1 ? c : c & (0x7fu >> length);
        for (std::size_t i = 1; i < length; i++) {
            unsigned char next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3fu);
        }
        const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        at += length;
    }
    return true;
}

struct json_finding {
    std::string club, file, line, level, name, message;
};

// One line of --format=json: an object of exactly club, file, line, level,
// name and message in that order, the line a number from 1 or null.
::testing::AssertionResult read_json_line(const std::string& line, json_finding* f)
{
    json_reader in{line};
    auto fail = [&](const char* what) {
        return ::testing::AssertionFailure()
               << what << " at offset " << in.at << " of \"" << e2e::escaped(line) << "\"";
    };
    if (!valid_utf8(line))
        return fail("not UTF-8");
    if (!in.literal("{"))
        return fail("no object");
    std::string* texts[] = {&f->club, &f->file, nullptr, &f->level, &f->name, &f->message};
    const char* const members[] = {"club", "file", "line", "level", "name", "message"};
    for (int i = 0; i < 6; i++) {
        std::string member;
        if ((i > 0 && !in.literal(",")) || !in.string(&member) || member != members[i] ||
            !in.literal(":"))
            return fail("not the next member");
        if (texts[i] != nullptr ? !in.string(texts[i]) : !(in.literal("null") || in.number()))
            return fail("not a value of the member");
        if (i == 2)
            f->line = line.substr(line.find("\"line\":") + 7, in.at - line.find("\"line\":") - 7);
    }
    if (!in.literal("}") || in.at != line.size())
        return fail("not the end of the object");
    if (f->line == "0" || f->line[0] == '-')
        return fail("a line number below 1");
    if (f->level != "error" && f->level != "warning" && f->level != "note")
        return fail("no level");
    for (char c : line) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            return fail("a raw control byte");
    }
    // The overrides are put together, so that no literal holds one.
    const std::string overrides[] = {"\xc2\x80", "\xc2\x9b", std::string("\xe2\x80") + "\xae",
                                     std::string("\xe2\x81") + "\xa6"};
    for (const std::string& display : overrides) {
        if (line.find(display) != std::string::npos)
            return fail("a raw C1 or bidirectional control");
    }
    return ::testing::AssertionSuccess();
}

// --format=json gives one valid object a finding, and for files of plain
// text the same findings as the report lines; whatever bytes the files and
// their names hold, no raw control reaches standard output.
TEST_F(Check, JsonLinesForEveryRosterAndHostileInput)
{
    const std::string escape_name = "Ad\033[2J\033]0;pwned\007ams";
    struct json_case {
        const char* what;
        std::string roster;
        std::string sheet; // none when empty
        bool plain;        // the text report holds the same bytes
    } cases[] = {
        {"the example", riverside::example("riverside.txt"), "", true},
        {"a lower-case header", edited_example([](int n, const std::string& line) {
             return (n == 1 ? lower_case(line) : line) + "\n";
         }),
         "", true},
        {"without the separator line", edited_example([](int n, const std::string& line) {
             return n == 2 ? std::string() : line + "\n";
         }),
         "", true},
        {"UTF-16", utf16(riverside::example("riverside.txt")), "", true},
        {"a broken roster", broken_roster, "", true},
        {"a sheet naming nobody", riverside::example("riverside.txt"),
         fixture::worked_example_sheet('A').replace(
             fixture::worked_example_sheet('A').find("GK Adams"), 8, "GK Nobody"),
         true},
        {"a name with escape sequences", edited_example([&](int n, const std::string& line) {
             return (n == 3 ? escape_name + line.substr(5) : line) + "\n";
         }),
         "riverside\nA\n\nGK " + escape_name + "\n", false},
        {"control bytes and invalid UTF-8",
         header + "Ad\x01\x1b\x7f\xc2\x9b\xe2\x80" + "\xae\xff\xfe " +
             "25 eng 10\n\xc0\xaf\xed\xa0\x80 x y\n",
         "\xff\xfe\x01\n", false},
    };
    for (const json_case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("club.txt", c.roster);
        dir.remove("clubsht.txt");
        if (!c.sheet.empty())
            dir.write("clubsht.txt", c.sheet);
        run_result text = check({"club"});
        run_result json = check({"--format=json", "club"});
        EXPECT_EQ(json.exit_code, text.exit_code);
        EXPECT_TRUE(e2e::same_bytes(text.err, json.err)) << "the same summary";
        std::vector<std::string> text_lines = lines_of(text.out);
        std::vector<std::string> json_lines = lines_of(json.out);
        ASSERT_EQ(json_lines.size(), text_lines.size());
        ASSERT_FALSE(json_lines.empty());
        const std::string line_end = expect_text("\n");
        for (std::size_t i = 0; i < json_lines.size(); i++) {
            std::string line = json_lines[i];
            ASSERT_TRUE(line.size() >= line_end.size() &&
                        line.compare(line.size() - line_end.size(), line_end.size(), line_end) ==
                            0);
            line.resize(line.size() - line_end.size());
            json_finding f;
            ASSERT_TRUE(read_json_line(line, &f));
            EXPECT_EQ(f.club, "club");
            EXPECT_TRUE(f.file == "club.txt" || f.file == "clubsht.txt") << f.file;
            if (!c.plain)
                continue;
            std::string where = f.line == "null" ? f.file + ":" : f.file + ":" + f.line + ":";
            where += " " + f.level + ": ";
            where += f.message + " [" + f.name + "]";
            where += line_end;
            EXPECT_TRUE(e2e::same_bytes(text_lines[i], where));
        }
    }
}

// A file name is a text from outside too: the object shows its escape
// sequences escaped.
TEST_F(Check, JsonEscapesAFileName)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "Windows file names hold no control characters";
    const std::string name = "a\033[2Jb\x9b";
    dir.write(name + ".txt", broken_roster);
    run_result r = check({"--format=json", "--ignore=empty-slots", name});
    EXPECT_TRUE(ended(r, 0, "1 warning in 1 club\n"));
    EXPECT_TRUE(e2e::same_bytes(
        "{\"club\":\"a\\u001b[2Jb\xef\xbf\xbd\",\"file\":\"a\\u001b[2Jb\xef\xbf\xbd.txt\","
        "\"line\":3,\"level\":\"warning\",\"name\":\"missing-values\",\"message\":\"the row has 21 "
        "words for the header's 23 columns, so Sus and Fit get no value\"}\n",
        r.out));
}

// --all checks the rosters of a folder in byte order of their names: every
// NAME.txt but the sheets, the documents of the Windows programs and the
// hidden files; a .txt that is no roster is checked as one.
TEST_F(Check, AllChecksEveryRosterOfAFolderInNameOrder)
{
    ASSERT_TRUE(e2e::exited(Riverside::run({"riverside", "1"}), 0)); // writes riversidesht.txt
    dir.write("broken.txt", broken_roster);
    dir.write("Zeta.txt", warned_roster());
    dir.write("notes.txt", "Bring oranges on Saturday.\n");
    for (const char* document : {"README.txt", "NEWS.txt", "LICENSE.txt", ".hidden.txt"})
        dir.write(document, "Not a roster.\n");
    dir.write("riverside.dat", "not .txt\n");
    dir.make_dir("old.txt");
    run_result by_name = check({"Zeta", "broken", "notes", "riverside"});
    ASSERT_EQ(by_name.exit_code, 1);

    run_result r = check({"--all"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(e2e::same_bytes(by_name.err, r.err));
    EXPECT_TRUE(e2e::same_bytes(by_name.out, r.out));
    EXPECT_EQ(by_name.err, expect_text("5 errors, 6 warnings and 5 notes in 4 clubs\n"));

    // A folder of rosters, checked from its parent: DIR/NAME.txt, and the
    // working directory's league.dat, as a run from here takes it.
    dir.make_dir("league");
    dir.write("league/broken.txt", broken_roster);
    dir.write("league/riverside.txt", riverside::example("riverside.txt"));
    dir.write("league/league.dat", "Fit_ZELL = 95\n");
    dir.write("league.dat", "Fit_ZELL = 50\n");
    by_name = check({"league/broken", "league/riverside"});
    for (const char* folder : {"league", "league/"}) {
        SCOPED_TRACE(folder);
        r = check({"--all", folder});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_TRUE(e2e::same_bytes(by_name.err, r.err));
        EXPECT_TRUE(e2e::same_bytes(by_name.out, r.out));
        EXPECT_TRUE(has_line(r.out, "league/broken.txt:3: warning: "));
        EXPECT_TRUE(has_line(r.out, "league/riverside.txt:5: note: player 'Cole'"));
        EXPECT_EQ(r.out.find("Fit_ZELL 95"), std::string::npos) << "not the folder's league.dat";
    }

    dir.make_dir("empty");
    dir.write("empty/clubsht.txt", "a sheet\n");
    r = check({"--all", "empty"});
    EXPECT_TRUE(ended(r, 2, "teamsheet-check: empty: no roster in the folder\n"));
    EXPECT_EQ(r.out, "");

    // A link to no file is no roster; a name too long for a run is named.
    dir.make_dir("odd");
    dir.write("odd/riverside.txt", riverside::example("riverside.txt"));
    if (!e2e::windows_program())
        std::filesystem::create_symlink("gone.txt", dir.path() + "/odd/dangling.txt");
    const std::string long_name = "odd/" + std::string(198, 'n') + ".txt";
    dir.write(long_name, riverside::example("riverside.txt"));
    by_name = check({"odd/riverside"});
    r = check({"--all", "odd"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(e2e::same_bytes(expect_text("teamsheet-check: " + long_name +
                                            ": the roster name is longer than 197 characters\n") +
                                    by_name.err,
                                r.err));
    EXPECT_TRUE(e2e::same_bytes(by_name.out, r.out));
}

// Windows hands a program its wildcards to expand, and the programs do, as
// Windows users expect of a console program.
TEST_F(Check, TheWindowsProgramsExpandWildcards)
{
    if (!e2e::windows_program())
        GTEST_SKIP() << "a POSIX shell expands wildcards before the program starts";
    dir.write("broken.txt", broken_roster);
    run_result r = check({"rivers?de.txt", "b*n.txt"});
    EXPECT_TRUE(ended(r, 1, "2 errors, 1 warning and 3 notes in 2 clubs\n"));
    EXPECT_TRUE(e2e::same_bytes(expect_text(riverside_report + broken_report), r.out));

    e2e::run_options options;
    options.program = "teamsheet-roster";
    options.args = {"rivers*e.txt"};
    r = dir.run(options);
    EXPECT_TRUE(e2e::exited(r, 0));
    options.args = {"riverside"};
    run_result named = dir.run(options);
    EXPECT_TRUE(e2e::same_bytes(named.out, r.out));
}

} // namespace
