// End-to-end cases of hostile input: garbage, NUL bytes, huge lines and
// rosters, odd line ends, settings far out of range, and files that are
// directories, links or unreadable. Each run must end with its message and
// exit code, within the timeout and with nothing on standard error (where a
// sanitizer would report), and leave every file but the sheet as it was.
#include "e2e_riverside.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;

using e2e::expect_text;
using e2e::run_result;
using e2e::scratch_dir;

const std::string created = "riversidesht.txt created successfully\n";
const std::string nobody = riverside::nobody_line("riverside.txt");
const std::string press_enter = "\nPress Enter.";
const std::string prompts =
    "Enter the roster name (without the .txt extension) --> "
    "\n1.  442 with a random tactic\n2.  A random formation and tactic\nEnter option --->";
const std::vector<std::string> no_wait = {"Prompt_To_Finish=0"};

// Bytes from a fixed linear congruential sequence: the same garbage each run.
std::string garbage(std::size_t size, uint32_t seed)
{
    std::string bytes;
    for (std::size_t i = 0; i < size; i++) {
        seed = seed * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>((seed >> 16) & 0xFF));
    }
    return bytes;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no \"" << from << "\" to replace";
        return text;
    }
    return text.replace(at, from.size(), to);
}

std::string replaced_all(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string roster()
{
    return riverside::example("riverside.txt");
}

// The example roster, then 31 injured players that fill rows 20 to 50, then
// strong players up to `lines` lines in all: if a row after the 50th were
// read, they would take every slot.
std::string huge_roster(int lines)
{
    std::string text = roster();
    int row = 20;
    char line[256];
    for (; row <= 50; row++) {
        std::snprintf(
            line, sizeof line,
            "Hurt%-9d 25 eng 20 20 20 20 30   0   0   0   0  10   0   0   0   0   0   0   0   1   0 100\n",
            row);
        text += line;
    }
    for (int n = row + 2; n <= lines; n++, row++) {
        std::snprintf(
            line, sizeof line,
            "Star%-9d 25 eng 99 99 99 99 30   0   0   0   0  10   0   0   0   0   0   0   0   0   0 100\n",
            row);
        text += line;
    }
    return text;
}

// Every entry below the working directory, links not followed: a file's
// bytes, a directory, a link's target, or a file this process cannot read.
std::map<std::string, std::string> tree_state(const scratch_dir& dir)
{
    std::map<std::string, std::string> state;
    fs::path root = dir.path();
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        // lexically: fs::relative would follow a link to its target
        std::string name = it->path().lexically_relative(root).string();
        if (it->is_symlink()) {
            state[name] = "link to " + fs::read_symlink(it->path()).string();
            continue;
        }
        if (it->is_directory()) {
            state[name] = "directory";
            continue;
        }
        std::ifstream file(it->path(), std::ios::binary);
        if (!file.is_open()) {
            state[name] = "unreadable file";
            continue;
        }
        state[name] = "file: " + std::string(std::istreambuf_iterator<char>(file),
                                             std::istreambuf_iterator<char>());
    }
    return state;
}

::testing::AssertionResult same_tree(const std::map<std::string, std::string>& expected,
                                     const std::map<std::string, std::string>& actual)
{
    std::string problems;
    for (const auto& [name, what] : expected) {
        auto found = actual.find(name);
        if (found == actual.end())
            problems += "\n  missing: " + name;
        else if (found->second != what)
            problems += "\n  changed: " + name + ": " +
                        e2e::same_bytes(what, found->second).message();
    }
    for (const auto& [name, what] : actual) {
        if (!expected.contains(name))
            problems += "\n  not expected: " + name + " (" + e2e::escaped(what.substr(0, 40)) + ")";
    }
    if (problems.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the directory differs:" << problems;
}

struct bad_input_case {
    const char* what;
    std::function<void(const scratch_dir&)> setup; // after riverside.txt and league.dat
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string input;
    std::string out;
    int code;
    std::string sheet; // the sheet expected, its tactic letter a '?'; empty: no sheet
    int tactic_7 = 0;  // the setting the sheet's tactic letter was drawn under
    std::string sheet_file = "riversidesht.txt";
    // The file that could not be opened or read and the system's reason, as
    // standard error gives them after the run's own line; empty: none.
    std::string reason_file{};
    std::string reason{};
    std::string err{}; // what standard error says after the reason, or alone
};

// Runs one case in a directory of its own, which starts with the example
// roster, the example league.dat and an earlier sheet.
void run_case(const bad_input_case& c)
{
    SCOPED_TRACE(c.what);
    scratch_dir dir;
    dir.write("riverside.txt", roster());
    dir.write("league.dat", riverside::example("league.dat"));
    dir.write("riversidesht.txt", "an earlier sheet\n");
    if (c.setup)
        c.setup(dir);

    auto expected = tree_state(dir);
    e2e::run_options options;
    options.args = c.args;
    options.env = c.env;
    options.input = c.input;
    run_result r = dir.run(options);
    // A roster that is not there: the folder searched follows the reason.
    std::string after = c.err;
    if (c.reason == "No such file or directory") {
        std::size_t folder = c.reason_file.rfind('/');
        after = riverside::searched_lines(folder == std::string::npos
                                              ? dir.path()
                                              : dir.path() + "/" +
                                                    c.reason_file.substr(0, folder)) +
                c.err;
    }
    if (c.out == nobody)
        EXPECT_TRUE(riverside::refused_nobody(r, "riverside.txt"));
    else if (!c.err.empty() && c.reason_file.empty())
        EXPECT_TRUE(e2e::exited(r, c.code, c.err));
    else if (c.reason_file.empty())
        EXPECT_TRUE(riverside::finished(r, c.code, c.sheet,
                                        c.sheet_file.substr(0, c.sheet_file.size() - 7)));
    else
        EXPECT_TRUE(riverside::said_reason(r, c.code, c.reason_file, c.reason, after));
    EXPECT_TRUE(e2e::same_bytes(expect_text(c.out), r.out));

    if (!c.sheet.empty()) {
        std::string sheet = dir.read(c.sheet_file);
        EXPECT_TRUE(riverside::drawn_sheet(c.sheet, sheet, r, c.tactic_7));
        expected[c.sheet_file] = "file: " + sheet;
    }
    EXPECT_TRUE(same_tree(expected, tree_state(dir)));
}

const std::vector<std::string> run_1 = {"riverside", "1"};

TEST(BadInput, RosterContents)
{
    const std::string& fitness = riverside::fitness_sheet;
    std::string nul_roster = replaced(roster(), "Adams ", std::string("Ad\0ms ", 6));
    nul_roster = replaced(nul_roster, "\nBaker", std::string("\n\0\0\0\0 x\nBaker", 13));
    std::string long_line = replaced(roster(), " 90\nBaker",
                                     " 90 " + std::string(100000, 'x') + "\nBaker");
    std::string long_name = replaced(roster(), "Adams        ", "Adams" + std::string(295, 'y'));
    std::string lone_cr = replaced_all(roster(), "\n", "\r");

    // clang-format off
    const bad_input_case cases[] = {
        {"binary garbage", [](const scratch_dir& d) { d.write("riverside.txt", garbage(4096, 7)); },
         run_1, no_wait, "", nobody, 1, ""},
        {"an empty file", [](const scratch_dir& d) { d.write("riverside.txt", ""); }, run_1, no_wait,
         "", nobody, 1, ""},
        // Ad\0ms is the name Ad; a line of NUL bytes and x is a short line.
        {"NUL bytes in a name and a line",
         [&nul_roster](const scratch_dir& d) { d.write("riverside.txt", nul_roster); }, run_1, no_wait,
         "", created, 0, replaced(fitness, "GK Adams\n", "GK Ad\n")},
        {"a line of 100,000 characters is one row",
         [&long_line](const scratch_dir& d) { d.write("riverside.txt", long_line); }, run_1, no_wait,
         "", created, 0, fitness},
        {"a name of 300 characters is cut to 24",
         [&long_name](const scratch_dir& d) { d.write("riverside.txt", long_name); }, run_1, no_wait,
         "", created, 0, replaced(fitness, "GK Adams\n", "GK Adams" + std::string(19, 'y') + "\n")},
        {"a roster of 10,000 lines: only the first 50 players count",
         [](const scratch_dir& d) { d.write("riverside.txt", huge_roster(10000)); }, run_1, no_wait,
         "", created, 0, fitness},
        {"CR LF line ends",
         [](const scratch_dir& d) { d.write("riverside.txt", replaced_all(roster(), "\n", "\r\n")); },
         run_1, no_wait, "", created, 0, fitness},
        // Without a line feed the whole file is the header: no players.
        {"lone CR line ends", [&lone_cr](const scratch_dir& d) { d.write("riverside.txt", lone_cr); },
         run_1, no_wait, "", nobody, 1, ""},
    };
    // clang-format on
    for (const bad_input_case& c : cases)
        run_case(c);
}

TEST(BadInput, LeagueFileContents)
{
    // clang-format off
    const bad_input_case cases[] = {
        {"league.dat is a directory: the real environment alone",
         [](const scratch_dir& d) {
             d.remove("league.dat");
             d.make_dir("league.dat");
         },
         run_1, {"Prompt_To_Finish=0", "Fit_ZELL=96"}, "", created, 0, riverside::ford_only_sheet},
        {"league.dat is a dangling link",
         [](const scratch_dir& d) {
             d.remove("league.dat");
             fs::create_symlink("gone.dat", d.path() + "/league.dat");
         },
         run_1, {"Prompt_To_Finish=0", "Fit_ZELL=96"}, "", created, 0, riverside::ford_only_sheet},
        {"binary garbage", [](const scratch_dir& d) { d.write("league.dat", garbage(4096, 11)); },
         run_1, {"Prompt_To_Finish=0", "Fit_ZELL=96"}, "", created, 0, riverside::ford_only_sheet},
        {"a NUL byte ends the value: Fit_ZELL 9",
         [](const scratch_dir& d) { d.write("league.dat", std::string("Fit_ZELL = 9\0" "6\n", 15)); },
         run_1, no_wait, "", created, 0, riverside::all_fit_sheet},
        {"CR LF line ends",
         [](const scratch_dir& d) { d.write("league.dat", "Tactic_7 = 1\r\nFit_ZELL = 96\r\n"); },
         run_1, no_wait, "", created, 0, riverside::ford_only_sheet, 1},
        // Without a line feed both entries are one line: only the first counts.
        {"lone CR line ends",
         [](const scratch_dir& d) { d.write("league.dat", "Tactic_7 = 1\rFit_ZELL = 96\r"); }, run_1,
         no_wait, "", created, 0, riverside::fitness_sheet, 1},
        {"a line of 100,000 characters adds nothing, the next line counts",
         [](const scratch_dir& d) {
             d.write("league.dat", "Fit_ZELL = 0 " + std::string(100000, 'x') + "\nFit_ZELL = 96\n");
         },
         run_1, no_wait, "", created, 0, riverside::ford_only_sheet},
        {"a line of 499 characters counts",
         [](const scratch_dir& d) { d.write("league.dat", "Fit_ZELL = 96 " + std::string(485, 'x') + "\n"); },
         run_1, no_wait, "", created, 0, riverside::ford_only_sheet},
        {"a line of 500 characters adds nothing",
         [](const scratch_dir& d) { d.write("league.dat", "Fit_ZELL = 96 " + std::string(486, 'x') + "\n"); },
         run_1, no_wait, "", created, 0, riverside::fitness_sheet},
        {"a value of 99 characters counts, held at the 32-bit limit",
         [](const scratch_dir& d) { d.write("league.dat", "Fit_ZELL = 96" + std::string(97, '0') + "\n"); },
         run_1, no_wait, "", nobody, 1, ""},
        {"a value of 100 characters adds nothing",
         [](const scratch_dir& d) { d.write("league.dat", "Fit_ZELL = 96" + std::string(98, '0') + "\n"); },
         run_1, no_wait, "", created, 0, riverside::fitness_sheet},
    };
    // clang-format on
    for (const bad_input_case& c : cases)
        run_case(c);
}

TEST(BadInput, SettingsFarOutOfRange)
{
    auto league = [](const char* text) {
        return [text](const scratch_dir& d) { d.write("league.dat", text); };
    };
    auto no_league = [](const scratch_dir& d) { d.remove("league.dat"); };

    // clang-format off
    const bad_input_case cases[] = {
        {"Fit_ZELL beyond 2^64 is held at the top: nobody is fit",
         league("Fit_ZELL = 99999999999999999999999\n"), run_1, no_wait, "", nobody, 1, ""},
        {"Fit_ZELL far below zero: everybody is fit",
         league("Fit_ZELL = -99999999999999999999999\n"), run_1, no_wait, "", created, 0,
         riverside::all_fit_sheet},
        {"Fit_ZELL one below the 32-bit range, from the environment", no_league, run_1,
         {"Prompt_To_Finish=0", "Fit_ZELL=-2147483649"}, "", created, 0, riverside::all_fit_sheet},
        {"Fit_ZELL one above it", no_league, run_1, {"Prompt_To_Finish=0", "Fit_ZELL=2147483648"}, "",
         nobody, 1, ""},
        // 2^32 + 1 must not wrap round to 1 and let the seventh tactic in.
        {"Tactic_7 of 2^32 + 1 is not 1", league("Tactic_7 = 4294967297\n"), run_1, no_wait, "",
         created, 0, riverside::fitness_sheet, 0},
        {"Tactic_7 with a tail", league("Tactic_7 = 1st\n"), run_1, no_wait, "", created, 0,
         riverside::fitness_sheet, 1},
        {"Prompt_To_Finish huge: the wait, ended by the end of input", nullptr, run_1,
         {"Prompt_To_Finish=99999999999999"}, "", created + press_enter, 0, riverside::fitness_sheet},
        {"Prompt_To_Finish of -2^32: still non-zero", nullptr, run_1, {"Prompt_To_Finish=-4294967296"},
         "", created + press_enter, 0, riverside::fitness_sheet},
        {"Prompt_To_Finish of 2^32 is held at the limit, not wrapped to 0", nullptr, run_1,
         {"Prompt_To_Finish=4294967296"}, "", created + press_enter, 0, riverside::fitness_sheet},
    };
    // clang-format on
    for (const bad_input_case& c : cases)
        run_case(c);
}

TEST(BadInput, FilesThatAreNotWhatTheySeem)
{
    // clang-format off
    const bad_input_case cases[] = {
        {"the roster is a dangling link",
         [](const scratch_dir& d) {
             d.remove("riverside.txt");
             fs::create_symlink("gone.txt", d.path() + "/riverside.txt");
         },
         run_1, no_wait, "", "Failed to open file riverside.txt\n", 1, "", 0, "riversidesht.txt",
         "riverside.txt", "No such file or directory"},
        {"the roster is a directory, named in the dialogue",
         [](const scratch_dir& d) {
             d.remove("riverside.txt");
             d.make_dir("riverside.txt");
         },
         {}, no_wait, "riverside\n1\n", prompts + "Failed to open file riverside.txt\n",
         1, "", 0, "riversidesht.txt", "riverside.txt", "a folder, not a regular file"},
        {"a roster name ending in a slash", [](const scratch_dir& d) { d.make_dir("leagues"); },
         {"leagues/", "1"}, no_wait, "", "Failed to open file leagues/.txt\n", 1, "", 0, "riversidesht.txt",
         "leagues/.txt", "No such file or directory"},
        {"blanks and a directory part in the name",
         [](const scratch_dir& d) {
             d.make_dir("my leagues");
             d.write("my leagues/river side.txt", roster());
         },
         {"my leagues/river side", "1"}, no_wait, "",
         "my leagues/river sidesht.txt created successfully\n", 0,
         riverside::with_roster_name(riverside::fitness_sheet, "my leagues/river side"), 0,
         "my leagues/river sidesht.txt"},
    };
    // clang-format on
    for (const bad_input_case& c : cases)
        run_case(c);
}

TEST(BadInput, ConsoleInput)
{
    // clang-format off
    const bad_input_case cases[] = {
        // The name ends at the NUL byte as far as the file name goes.
        {"a NUL byte in the typed name", nullptr, {}, no_wait, std::string("river\0side\n1\n", 13),
         prompts + "Failed to open file river.txt\n", 1, "", 0, "riversidesht.txt", "river.txt", "No such file or directory"},
        {"binary garbage as the name", nullptr, {}, no_wait, "\xff\xfe\x01\x02 \x03\n1\n",
         prompts + "Failed to open file \\xFF\\xFE\\x01\\x02.txt\n", 1, "", 0, "riversidesht.txt",
         "\\xFF\\xFE\\x01\\x02.txt", "No such file or directory"},
        {"binary garbage as the option", nullptr, {}, no_wait, "riverside\n\xff\x80\x01\n",
         prompts + "Error: Illegal input, please read documentation\n", 1, "", 0, "riversidesht.txt",
         "", "", riverside::option_hint("\\xFF\\x80\\x01")},
        {"an option line of 100,000 digits is held at the limit", nullptr, {}, no_wait,
         "riverside\n" + std::string(100000, '9') + "\n", prompts + "\nERROR!!\nIllegal input!", 1, "",
         0, "riversidesht.txt", "", "", riverside::option_hint(std::string(100000, '9').c_str())},
    };
    // clang-format on
    for (const bad_input_case& c : cases)
        run_case(c);
}

// The owner of a file can read it whatever its mode when that owner is root,
// as in many CI containers; there these cases cannot be made and are skipped.
bool mode_000_keeps_this_process_out(const scratch_dir& dir, const std::string& rel)
{
    chmod((dir.path() + "/" + rel).c_str(), 0);
    std::ifstream probe(dir.path() + "/" + rel);
    return !probe.is_open();
}

TEST(BadInput, UnreadableFiles)
{
    {
        scratch_dir probe;
        probe.write("probe.txt", "x");
        if (!mode_000_keeps_this_process_out(probe, "probe.txt"))
            GTEST_SKIP() << "a file of mode 000 is readable here (running as root), so no file "
                            "can be made unreadable";
    }
    // clang-format off
    const bad_input_case cases[] = {
        {"an unreadable roster",
         [](const scratch_dir& d) { mode_000_keeps_this_process_out(d, "riverside.txt"); }, run_1,
         no_wait, "", "Failed to open file riverside.txt\n", 1, "", 0, "riversidesht.txt", "riverside.txt",
         "Permission denied"},
        {"an unreadable league.dat: the real environment alone",
         [](const scratch_dir& d) {
             d.write("league.dat", "Fit_ZELL = 0\n");
             mode_000_keeps_this_process_out(d, "league.dat");
         },
         run_1, {"Prompt_To_Finish=0", "Fit_ZELL=96"}, "", created, 0, riverside::ford_only_sheet},
    };
    // clang-format on
    for (const bad_input_case& c : cases)
        run_case(c);
}

} // namespace
