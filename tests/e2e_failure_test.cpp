// End-to-end cases of runs that fail, and of the roster names at the edge of
// what the run accepts: exact message, exit code, the Press Enter wait, and
// a directory left as it was.
#include "e2e_riverside.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

using e2e::expect_text;
using e2e::run_result;
using riverside::drawn_sheet;
using riverside::Riverside;

// Follows the expected output of runs that end with the wait. Usage errors and refused names are
// tried with the wait left on, and their expected text lacks it.
const char press_enter[] = "\nPress Enter.";
const char illegal_option[] = "\nERROR!!\nIllegal input!";
const char usage[] =
    "Usage: teamsheet [--seed N] [--formation F] [--tactic T] ROSTERNAME [OPTION]\n";
const char name_too_long[] = "Error: the roster name is longer than 197 characters\n";
const char name_line_break[] = "Error: the roster name holds a line break\n";
// A std::string, as are option_menu and dialogue_illegal, because the cases join these texts with
// +, which two plain character arrays do not support.
const std::string name_prompt = "Enter the roster name (without the .txt extension) --> ";
const std::string option_menu =
    "\n1.  442 with a random tactic\n2.  A random formation and tactic\nEnter option --->";
const std::string dialogue_illegal = "Error: Illegal input, please read documentation\n";
// Passed as the environment of a run to turn the Press Enter wait off. The empty list below leaves
// the wait on.
const std::vector<std::string> no_wait = {"Prompt_To_Finish=0"};
const std::vector<std::string> waits = {};

// Every case starts with an earlier sheet, which a failed run must keep.
class Failures : public riverside::Riverside {
protected:
    void SetUp() override
    {
        Riverside::SetUp();
        // The name is that of the sheet a run of riverside writes, so the sheet is in the snapshot
        // taken before the run, and a run that emptied or replaced it would show up in the
        // comparison.
        dir.write("riversidesht.txt", "an earlier sheet\n");
    }

    // Runs and expects exit code 1, exactly `out`, and no file changed; when
    // `reason_file` is given, standard error names it with `reason`; `err`
    // follows on standard error.
    void expect_failure(const std::vector<std::string>& args, const std::vector<std::string>& env,
                        const std::string& out, long max_file_bytes = -1,
                        const std::string& reason_file = "", const std::string& reason = "",
                        const std::string& err = "")
    {
        // Taken after the case has laid out its files and before the run. Comparing it with a
        // second snapshot also catches a file left behind, such as a half-written sheet, not just
        // a changed one.
        auto before = dir.snapshot();
        e2e::run_options options;
        options.args = args;
        options.env = env;
        options.max_file_bytes = max_file_bytes;
        run_result r = dir.run(options);
        // Without a reason_file, `err` is the whole of standard error and `reason` is ignored.
        // That lets the command-line cases pass one and the same reason for rows that never reach
        // the opening of a file.
        if (reason_file.empty())
            EXPECT_TRUE(e2e::exited(r, 1, err));
        else
            EXPECT_TRUE(riverside::said_reason(r, 1, reason_file, reason, err));
        EXPECT_TRUE(e2e::same_bytes(expect_text(out), r.out));
        EXPECT_TRUE(e2e::same_files(before, dir.snapshot()));
    }
};

TEST_F(Failures, CommandLineRunsThatFail)
{
    const std::string missing = "Failed to open file nosuch.txt\n";
    const std::string searched = riverside::searched_lines(dir.path());
    const std::string name_198(198, 'n');
    // Rosters under the refused names, so that only the refusal keeps them unread.
    dir.write(name_198 + ".txt", riverside::example("riverside.txt"));
    // A name with a line feed inside, and below it one with a carriage return at its end. Both
    // files are valid rosters, so a run that dropped the check of the name would succeed and fail
    // the case.
    dir.write("river\nside.txt", riverside::example("riverside.txt"));
    dir.write("riverside\r.txt", riverside::example("riverside.txt"));
    // The roster that an empty name would lead to, since the extension is added to the name. The
    // case of four empty arguments must still end with the usage text.
    dir.write(".txt", riverside::example("riverside.txt"));

    // clang-format off
    struct failure_case {
        const char* what;
        // The two huge options are chosen for what they become when cut to 32 bits: 4294967297 -
        // 4294967296 = 1 and -4294967295 + 4294967296 = 1. Both would then pass as the valid
        // option 1, so their refusal shows that the number does not wrap.
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string out;
        // The empty default here and on `err` lets a row end early, as the usage rows do after
        // `out`.
        std::string reason_file{}; // the file that could not be opened
        std::string err{};         // what standard error says after the reason
    } cases[] = {
        {"missing roster, with the wait", {"nosuch", "1"}, waits, missing + press_enter,
         "nosuch.txt", searched},
        {"missing roster, without it", {"nosuch", "1"}, no_wait, missing, "nosuch.txt", searched},
        {"missing roster before a bad option", {"nosuch", "7"}, waits, missing + press_enter,
         "nosuch.txt", searched},
        {"missing roster in a directory", {"leagues/nosuch", "2"}, no_wait,
         "Failed to open file leagues/nosuch.txt\n", "leagues/nosuch.txt",
         riverside::searched_lines(dir.path() + "/leagues")},
        {"NAME.txt when neither NAME.txt.txt nor NAME.txt is there", {"nosuch.txt", "1"}, no_wait,
         "Failed to open file nosuch.txt.txt\n", "nosuch.txt.txt", searched},
        {"the name alone and no input: the dialogue's refusal, no wait", {"riverside"}, waits,
         option_menu + dialogue_illegal, "", riverside::option_hint("")},
        {"three arguments: the option is not looked at", {"riverside", "1", "2"}, waits,
         illegal_option + std::string(press_enter), "", riverside::option_hint(nullptr)},
        {"option 3", {"riverside", "3"}, no_wait, illegal_option, "", riverside::option_hint("3")},
        {"option 0", {"riverside", "0"}, no_wait, illegal_option, "", riverside::option_hint("0")},
        {"option -1", {"riverside", "-1"}, no_wait, illegal_option, "",
         riverside::option_hint("-1")},
        {"option of letters", {"riverside", "abc"}, no_wait, illegal_option, "",
         riverside::option_hint("abc")},
        {"empty option", {"riverside", ""}, no_wait, illegal_option, "", riverside::option_hint("")},
        {"option 2^32 + 1 is held at the limit", {"riverside", "4294967297"}, no_wait,
         illegal_option, "", riverside::option_hint("4294967297")},
        {"option -(2^32 - 1) is held at the limit", {"riverside", "-4294967295"}, no_wait,
         illegal_option, "", riverside::option_hint("-4294967295")},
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
        // The -1 is the default of max_file_bytes, spelled out only to reach the parameters after
        // it.
        expect_failure(c.args, c.env, c.out, -1, c.reason_file, "No such file or directory", c.err);
    }
}

TEST_F(Failures, RosterNamesAtTheEdgeAreAccepted)
{
    // Needed before the files below leagues/ are written, and for the third name, whose roster and
    // sheet both lie in that folder.
    dir.make_dir("leagues");
    // league.dat is read from the working directory, not beside the roster.
    dir.write("league.dat", "Fit_ZELL = 96\n");
    // The value differs from the 96 above, so that the two files can be told apart. The sheet
    // expected below belongs to the file in the working directory.
    dir.write("leagues/league.dat", "Fit_ZELL = 90\n");
    // The longest name accepted; the failing cases above use 198 characters, one more. With
    // sht.txt added, the sheet's file name has 197 + 7 = 204 characters.
    const std::string name_197(197, 'n');
    for (const std::string& name :
         {name_197, std::string("river side"), std::string("leagues/riverside")}) {
        SCOPED_TRACE(name);
        dir.write(name + ".txt", riverside::example("riverside.txt"));
        // Taken anew for each name, because the three cases share one folder and the rosters and
        // sheets of the earlier ones are still in it.
        auto expected_files = dir.snapshot();
        run_result r = run({name, "1"});
        EXPECT_TRUE(riverside::finished(r, 0, riverside::ford_only_sheet, name));
        EXPECT_TRUE(e2e::same_bytes(expect_text(name + "sht.txt created successfully\n"), r.out));
        std::string sheet = dir.read(name + "sht.txt");
        EXPECT_TRUE(
            drawn_sheet(riverside::with_roster_name(riverside::ford_only_sheet, name), sheet, r));
        // The sheet as read from the disk goes into the expected files, so the comparison below
        // asks whether anything besides this one file was added or changed. What the sheet says is
        // checked by drawn_sheet above.
        expected_files[name + "sht.txt"] = sheet;
        EXPECT_TRUE(e2e::same_files(expected_files, dir.snapshot()));
    }
}

// UTF-16 little-endian with a byte-order mark, as a spreadsheet saves
// "Unicode text".
std::string utf16(const std::string& text)
{
    // The byte-order mark U+FEFF with its low byte first, which is what marks the text as
    // little-endian.
    std::string wide = "\xFF\xFE";
    for (char c : text) {
        wide.push_back(c);
        // The high byte of the character, zero for ASCII: N becomes 4E 00. It is pushed as a
        // character because appending the literal "\0" as a C string would add nothing.
        wide.push_back('\0');
    }
    return wide;
}

TEST_F(Failures, ARosterThatYieldsNobodyKeepsTheEarlierSheet)
{
    const std::string roster = riverside::example("riverside.txt");
    // The + 1 keeps the line break in the header. Were there no line break, find would give npos,
    // npos + 1 would wrap to 0, and the header would be empty, making its case the same as that of
    // the empty file.
    const std::string header = roster.substr(0, roster.find('\n') + 1);
    const std::string fix = "; teamsheet-roster --fix -o riverside.txt riverside repairs it";
    const std::string layout = "; a roster is a header line of column names and a row for each "
                               "player, and teamsheet-check riverside says what it read";
    const std::string rows = "Name,Age,Nat,St,Tk,Ps,Sh\nAdams,29,eng,15,1,1,1\n";
    // The same rows with another separator, so that the separator alone accounts for the different
    // reason in the two cases.
    std::string semicolons = rows;
    std::replace(semicolons.begin(), semicolons.end(), ',', ';');
    // clang-format off
    struct nobody_case {
        const char* what;
        // Has to be a std::string: the UTF-16 case holds zero bytes, and a C string would end at
        // the first of them, after the byte-order mark and one letter.
        std::string text;
        std::string reason;
    } cases[] = {
        {"an empty file", "", "riverside.txt: is empty" + layout},
        {"a header alone", header, "riverside.txt: has no player row under its header" + layout},
        {"UTF-16 text", utf16(roster), "riverside.txt: looks like UTF-16 text" + fix},
        {"semicolon-separated", semicolons, "riverside.txt: looks semicolon-separated" + fix},
        {"comma-separated", rows, "riverside.txt: looks comma-separated" + fix},
        {"no Name column", "name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass\n"
                           "Adams 29 eng 15 1 1 1 0 0 0 0 0 0 0 0 0 0 0 0\n",
         "riverside.txt: has no column named Name (letter case counts)" + fix},
        {"every player injured",
         "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass Inj\n-\n"
         "Adams 29 eng 15 1 1 1 0 0 0 0 0 0 0 0 0 0 0 0 1\n",
         "riverside.txt: its one player cannot be picked; teamsheet-check riverside says why"},
    };
    // clang-format on
    for (const nobody_case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("riverside.txt", c.text);
        // Taken once the case's roster is in place, so it holds that roster and the earlier sheet,
        // and the run may alter neither.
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
    // These options serve the remaining runs of the test, each of which changes just what differs.
    // No environment is set yet, so this first run has the wait.
    e2e::run_options options;
    options.args = {"riverside", "2"};
    run_result r = dir.run(options);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(
        e2e::same_bytes(expect_text(riverside::nobody_line("riverside.txt") + press_enter), r.out));

    // One player is somebody: his sheet is written, with the warning of its
    // empty slots.
    dir.write("riverside.txt", roster.substr(0, roster.find("Baker")));
    // Stays in force for the runs that follow, as do the arguments set below.
    options.env = no_wait;
    options.args = {"riverside", "1"};
    r = dir.run(options);
    // The counts add up to 1 + 6 + 5 + 3 = 15, and Adams in goal fills the sixteenth slot. The GK
    // still listed is a second goalkeeper's slot.
    EXPECT_TRUE(e2e::exited(r, 0,
                            "teamsheet: riversidesht.txt: warning: 15 empty slots (GK, 6 DF, "
                            "5 MF, 3 FW); teamsheet-check riverside says why\n"));
    EXPECT_TRUE(e2e::same_bytes(expect_text("riversidesht.txt created successfully\n"), r.out));
    // The first match must lie right behind the heading, which is 10 + 2 + 1 = 13 bytes with
    // single-byte line ends. A sheet without the line gives npos and fails too. Both texts go
    // through expect_text, so that the offset is counted with the line ends it gives.
    EXPECT_EQ(dir.read("riversidesht.txt").find(expect_text("GK Adams\n")),
              expect_text("riverside\nX\n\n").size());

    // The first seventeen players leave one forward's slot empty, said so.
    std::size_t end = 0;
    // Nineteen lines are the two above the players and seventeen player rows. After each pass
    // `end` is the start of the next line, so the cut below falls between two rows. The roster
    // must have at least that many lines: a failed find would wrap `end` to 0 and start again at
    // the top.
    for (int line = 0; line < 19; line++)
        end = roster.find('\n', end) + 1;
    dir.write("riverside.txt", roster.substr(0, end));
    r = dir.run(options);
    // One slot reads differently from several: "slot" is singular and the position stands without
    // a count.
    const std::string one_empty = "teamsheet: riversidesht.txt: warning: 1 empty slot (FW); "
                                  "teamsheet-check riverside says why\n";
    EXPECT_TRUE(e2e::exited(r, 0, one_empty));
    // Both streams into one, as 2>&1 puts them: the warning follows the
    // line of the sheet it is about.
    options.merged_output = true;
    r = dir.run(options);
    // With the streams merged, the warning is expected in r.out and nothing is left for standard
    // error, unlike in the run before.
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(
        e2e::same_bytes(expect_text("riversidesht.txt created successfully\n" + one_empty), r.out));
}

// A roster that is not there: the folder searched, and the files there that
// the name most likely meant, never one that is not there.
TEST_F(Failures, AMissingRosterNamesTheFilesNearIt)
{
    const std::string roster = riverside::example("riverside.txt");
    const bool ignore_case = e2e::windows_program(); // Riverside.txt opens riverside.txt there
    struct hint_case {
        const char* what;
        std::vector<std::string> files; // put beside league.dat for the case
        std::string name;
        // In the order they are printed. Where five files are near hawks, Hawks.txt, hawks.csv and
        // hawks.tsv take the three places, so hawk.txt and hawkz.txt, each one letter off, must
        // not be named.
        std::vector<std::string> hints;
        bool opens_ignoring_case = false; // where names ignore case, the name opens the file
    } cases[] = {
        {"another letter case",
         {"riverside.txt"},
         "Riverside",
         {"did you mean riverside (riverside.txt)?"},
         true},
        {"one letter off",
         {"riverside.txt"},
         "riversid",
         {"did you mean riverside (riverside.txt)?"}},
        {"one letter too many", {"hawks.txt"}, "hawkss", {"did you mean hawks (hawks.txt)?"}},
        {"a spreadsheet's file",
         {"hawks.csv"},
         "hawks",
         {"hawks.csv is there; teamsheet-roster --fix -o hawks.txt hawks.csv makes hawks.txt"}},
        {"a name with a blank, saved by a spreadsheet",
         {"my hawks.csv"},
         "my hawks",
         {"my hawks.csv is there; teamsheet-roster --fix -o \"my hawks.txt\" \"my hawks.csv\" "
          "makes my hawks.txt"}},
        {"the extension in capitals",
         {"hawks.TXT"},
         "hawks",
         {"hawks.TXT is there; rename it hawks.txt"},
         true},
        {"case and extension before one letter off, at most three",
         {"hawk.txt", "hawks.csv", "hawks.tsv", "hawkz.txt", "Hawks.txt"},
         "hawks",
         std::vector<std::string>{"did you mean Hawks (Hawks.txt)?",
                                  "hawks.csv is there; teamsheet-roster --fix -o hawks.txt "
                                  "hawks.csv makes hawks.txt",
                                  "hawks.tsv is there; teamsheet-roster --fix -o hawks.txt "
                                  "hawks.tsv makes hawks.txt"},
         true},
        {"nothing near", {"rovers.txt", "hawks.bak", "hawkssht.txt"}, "hawks", {}},
    };
    for (const hint_case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own for each case. In the shared one, rosters of the fixture or of
        // earlier cases could be near the name as well and add hints.
        e2e::scratch_dir here;
        here.write("league.dat", riverside::example("league.dat"));
        for (const std::string& file : c.files)
            here.write(file, roster);
        // Here the name would open the file and the run would succeed, so there is no failure to
        // look at.
        if (ignore_case && c.opens_ignoring_case)
            continue;
        e2e::run_options options;
        options.args = {c.name, "1"};
        options.env = no_wait;
        auto before = here.snapshot();
        run_result r = here.run(options);
        // The message names the file that was asked for, in the case and spelling given, even when
        // a hint names another.
        const std::string file = c.name + ".txt";
        EXPECT_TRUE(riverside::said_reason(r, 1, file, "No such file or directory",
                                           riverside::searched_lines(here.path(), c.hints)));
        EXPECT_TRUE(e2e::same_bytes(expect_text("Failed to open file " + file + "\n"), r.out));
        EXPECT_TRUE(e2e::same_files(before, here.snapshot()));
    }
}

// A roster that is no regular file is refused at once, never read: a FIFO
// without a writer would hold the run for ever, a device feed it without end.
TEST_F(Failures, ARosterThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "FIFOs and links to devices are a POSIX matter";
    // The devices are nodes made in the test's own folder, reached through
    // a link as a roster beside its device would be.
    const auto link_to = [](e2e::device kind) {
        // `kind` is captured by value because the returned function is called long after link_to
        // has returned and its parameter is gone.
        return [kind](const std::string& folder, const std::string& path) {
            const std::string node = folder + "/node";
            if (!e2e::make_device(node, kind))
                return false;
            // The target is relative to the folder of the link, which is also the folder of the
            // node. Unlike the failure to make a device, a failure here throws instead of giving
            // false.
            std::filesystem::create_symlink("node", path);
            return true;
        };
    };
    struct special_case {
        const char* what;
        // Makes the roster `path` in `folder`; false where it cannot be made here.
        std::function<bool(const std::string& folder, const std::string& path)> make;
        // Serves twice: it begins the expected reason, and it tells whether the case may be
        // skipped when its file cannot be made.
        const char* kind;
    } cases[] = {
        {"a FIFO",
         [](const std::string&, const std::string& path) {
             // Nothing opens the other end, so a plain blocking open for reading would wait for a
             // writer that never comes.
             return mkfifo(path.c_str(), 0600) == 0;
         },
         "a FIFO"},
        {"a link to a zero device", link_to(e2e::device::zero), "a device"},
        {"a link to a null device", link_to(e2e::device::null), "a device"},
        {"a folder",
         [](const std::string&, const std::string& path) {
             return std::filesystem::create_directory(path);
         },
         "a folder"},
    };
    for (const special_case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::scratch_dir here;
        if (!c.make(here.path(), here.path() + "/c.txt")) {
            // Making a device usually takes privileges, so that alone may fail. For a FIFO or a
            // folder the assertion ends the test, lest the case be skipped unnoticed.
            ASSERT_STREQ(c.kind, "a device") << "only a device node may be refused here";
            std::printf("[ NOTE     ] %s: mknod is not allowed here\n", c.what);
            continue;
        }
        // The sheet that roster c would get, its name being c followed by sht.txt.
        here.write("csht.txt", "an earlier sheet\n");
        const std::string refused = "Failed to open file c.txt\n";
        const std::string reason = std::string(c.kind) + ", not a regular file";
        // The roster is named once on the command line and once in the dialogue, since both ways
        // must refuse it.
        for (bool dialogue : {false, true}) {
            e2e::run_options options;
            options.args = dialogue ? std::vector<std::string>{}
                                    : std::vector<std::string>{"c", "1"};
            // The answers to the two questions of the dialogue, one to a line: the name c, then
            // option 1.
            options.input = dialogue ? "c\n1\n" : "";
            options.env = no_wait;
            // Turns a run that hangs on the FIFO, or reads the zero device without end, into a
            // failed case after five seconds.
            options.timeout_ms = 5000;
            run_result r = here.run(options);
            EXPECT_TRUE(riverside::said_reason(r, 1, "c.txt", reason));
            // In the dialogue both questions come before the refusal, so the roster's kind is
            // reported only once the option has been given.
            std::string prompts = dialogue ? name_prompt + option_menu : "";
            EXPECT_TRUE(e2e::same_bytes(expect_text(prompts + refused), r.out));
            EXPECT_EQ(here.read("csht.txt"), "an earlier sheet\n");
        }
    }
}

TEST_F(Failures, SheetThatCannotBeCreated)
{
    dir.remove("riversidesht.txt");
    // A folder under the sheet's name blocks the sheet whatever rights the user has, where a
    // read-only file would not stop root. The earlier sheet has to go first to free the name.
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
    // With a limit of 100 bytes the write stops part way, with 0 below it fails at the first byte.
    // The earlier sheet must survive both.
    expect_failure({"riverside", "1"}, no_wait, failed, 100, sheet, why);
    expect_failure({"riverside", "1"}, waits, failed + press_enter, 0, sheet, why);
    // With no earlier sheet, the snapshot before the run holds none, so the last run must also
    // leave no part of a new one behind.
    dir.remove("riversidesht.txt");
    expect_failure({"riverside", "1"}, no_wait, failed, 208, sheet, why);
}

TEST_F(Failures, RosterThatCannotBeRead)
{
    dir.remove("riverside.txt");
    dir.make_dir("riverside.txt");
    const std::string failed = "Failed to open file riverside.txt\n";
    const std::string roster = "riverside.txt";
    const std::string why = "a folder, not a regular file";
    expect_failure({"riverside", "1"}, waits, failed + press_enter, -1, roster, why);
    // Option 7 is no valid option either, but the roster is refused first and is the only thing
    // reported.
    expect_failure({"riverside", "7"}, no_wait, failed, -1, roster, why);
}

} // namespace

namespace {

// No byte of a file name reaches the console raw that a terminal would take
// as a command or that reorders the text: control bytes, C1 and
// bidirectional controls, and bytes that are no UTF-8.
bool holds_raw_controls(const std::string& text)
{
    for (char byte : text) {
        // Where char is signed, the bytes from 0x80 up are negative and would count as less than
        // 0x20, so ordinary UTF-8 letters would be taken for control bytes.
        const auto c = static_cast<unsigned char>(byte);
        // Line ends pass, since the program's own messages have them; a tab or an escape does not.
        // The byte 0xFF occurs nowhere in valid UTF-8.
        if ((c < 0x20 && c != '\n' && c != '\r') || c == 0x7F || c == 0xFF)
            return true;
    }
    const std::string override_mark{'\xE2', '\x80', '\xAE'}; // U+202E
    // U+009B is searched for as the pair C2 9B, because either byte can be part of a harmless
    // character. This and the mark above are the two multi-byte controls that the names below
    // hold.
    return text.find("\xC2\x9B") != std::string::npos ||
           text.find(override_mark) != std::string::npos;
}

TEST_F(Riverside, FileNamesReachTheConsoleEscaped)
{
    // One name for each kind: control bytes, a C1 control, a bidirectional control and a byte that
    // is no UTF-8. A hex escape in a literal runs on for as long as hex digits follow; here a
    // bracket, a dot, an s or the closing quote ends it.
    const std::string names[] = {"\x1B]0;PWNED\x07", "club\xC2\x9B",
                                 std::string("club") + std::string{'\xE2', '\x80', '\xAE'},
                                 "club\xFF"};
    for (const std::string& name : names) {
        run_result r = run({name, "1"});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_FALSE(holds_raw_controls(r.out)) << r.out;
        EXPECT_FALSE(holds_raw_controls(r.err)) << r.err;
        // Shows that the message was printed at all; empty output would pass the two checks for
        // raw bytes.
        EXPECT_NE(r.out.find("Failed to open file "), std::string::npos) << r.out;
    }
    run_result r = run({"\x1B]0;PWNED\x07", "1"});
    // Each control byte becomes four visible characters, a backslash, an x and two hex digits,
    // while the printable text between them stays as it is.
    EXPECT_EQ(r.out, expect_text("Failed to open file \\x1B]0;PWNED\\x07.txt\n"));
    if (e2e::windows_program())
        return; // no Windows file name holds these bytes
    dir.write("\x1B]0;PWNED\x07.txt", riverside::example("riverside.txt"));
    // Now the roster exists, so the same name goes through the message of success, which must
    // escape it as well.
    r = run({"\x1B]0;PWNED\x07", "1"});
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_EQ(r.out, expect_text("\\x1B]0;PWNED\\x07sht.txt created successfully\n"));
    // The escaping is for the console alone: on the disk the sheet bears the raw bytes of the
    // name.
    EXPECT_TRUE(dir.exists("\x1B]0;PWNED\x07sht.txt"));
}

} // namespace
