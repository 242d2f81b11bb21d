// teamsheet-roster run as its own process in a scratch directory: standard
// output, standard error, exit code and the files left, byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct tool_result {
    int exit_code = -1; // -1 when it did not exit by itself
    std::string out;
    std::string err;
};

// A file that is missing or cannot be opened gives an empty string, the same as an empty file, so
// a caller that expects "" does not learn which it was.
std::string file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A fresh working directory, removed with its contents afterwards.
class scratch {
public:
    scratch()
    {
        // mkdtemp replaces the six X in place, so the pattern goes into a writable buffer that
        // needs its own terminating zero.
        std::string pattern = (fs::temp_directory_path() / "roster-tool-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) == nullptr)
            ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
        root = name.data();
        // The tool works one level below root, so the captures of its output, kept in root itself,
        // never show up in files().
        fs::create_directory(root / "work");
    }
    ~scratch() { fs::remove_all(root); }
    // The destructor deletes the directory, so a copy would remove it while the other object still
    // uses it.
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;

    fs::path work() const { return root / "work"; }

    void write(const std::string& rel, const std::string& bytes) const
    {
        // Binary mode keeps the CR LF of a roster as given. The stream closes on return, so the
        // bytes are in the file before run() starts the tool.
        std::ofstream out(work() / rel, std::ios::binary);
        out << bytes;
    }

    // Every file of the working directory with its bytes.
    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> all;
        // Does not descend: a subdirectory is one entry, shown as <dir>. The map sorts by name, so
        // comparisons do not depend on the order the directory is listed in.
        for (const fs::directory_entry& entry : fs::directory_iterator(work()))
            all[entry.path().filename().string()] = entry.is_regular_file()
                                                        ? file_bytes(entry.path())
                                                        : "<dir>";
        return all;
    }

    // Runs the tool here with `args`, standard input from /dev/null, standard
    // output into a file beside the working directory or onto `stdout_path`.
    tool_result run(const std::vector<std::string>& args, const std::string& stdout_path = "") const
    {
        fs::path out_file = stdout_path.empty() ? root / "stdout" : fs::path(stdout_path);
        fs::path err_file = root / "stderr";
        pid_t pid = fork();
        if (pid == 0) {
            // All three are opened before chdir, so a relative stdout_path would count from the
            // test's own directory, not from work().
            int in = open("/dev/null", O_RDONLY);
            int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // _exit skips the exit handlers and stdio buffers inherited from the test process,
            // which would otherwise run or be flushed a second time here.
            if (in < 0 || out < 0 || err < 0 || chdir(work().c_str()) != 0)
                _exit(127);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            std::vector<char*> argv;
            std::string program = TEAMSHEET_ROSTER_PROGRAM;
            argv.push_back(program.data());
            // execve wants pointers to mutable characters, while args is const. The copies must
            // not change after their addresses are taken, and they live until the call.
            std::vector<std::string> copies = args;
            for (std::string& arg : copies)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            // With an empty environment, no locale or other variable of the test run can alter the
            // messages compared.
            char* no_environment[] = {nullptr};
            execve(program.c_str(), argv.data(), no_environment);
            // Reached only when execve fails. 127 is an exit code no test here expects, so a
            // program that cannot start fails the comparison.
            _exit(127);
        }
        tool_result result;
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid) {
            ADD_FAILURE() << "could not run " << TEAMSHEET_ROSTER_PROGRAM;
            return result;
        }
        // Death by a signal leaves -1, which matches no expected code.
        if (WIFEXITED(status))
            result.exit_code = WEXITSTATUS(status);
        // A path given by the caller is not read back: /dev/full, for one, yields zero bytes
        // without end. out then stays empty.
        if (stdout_path.empty())
            result.out = file_bytes(out_file);
        result.err = file_bytes(err_file);
        // Names the capture file itself rather than out_file, so a device passed as stdout_path is
        // never deleted. Removing a file that does not exist is no error.
        fs::remove(root / "stdout");
        fs::remove(err_file);
        return result;
    }

private:
    fs::path root;
};

const std::string usage =
    "Usage: teamsheet-roster NAME\n"
    "       teamsheet-roster --help | --version\n"
    "Reads the roster NAME.txt and writes it to standard output in the canonical\n"
    "column layout, one set of columns for every player.\n";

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

// Mor and the short line are gone, and Cole keeps his Fit of -1 because other rows fill that
// column. The St of 100 takes all three places of its column and gets an extra blank, so the Adams
// row is 96 characters under a header of 95; "eire" does the same to Dale.
const std::string tidied_roster =
    "Name         Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass  DP Inj Sus Fit\n"
    "-----------------------------------------------------------------------------------------------\n"
    "Adams         29 eng 100  1  1  1 30 310   0   0   0  18  52   0   1   0   0   0   2   0   0  90\n"
    "Cole          27 irl  1 20  5  2 45   0 240  30  10  14   0  31   8   4   1   1  18   2   0  -1\n"
    "Dale          24 eire  1 16  6  3 40   0 190  40  12  17   0  27  11   6   0   2  12   0   0  85\n";

const std::string canonical_row =
    "Keeper_A      27 ita 16  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0 100\n";

// The text is already canonical, so it serves both as input and as the output expected for it.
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
    tool_result result = dir.run({"riverside"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, tidied_roster);
    // The roster itself is only read.
    EXPECT_EQ(dir.files(), (std::map<std::string, std::string>{{"riverside.txt", edited_roster}}));

    // Its own output comes back unchanged.
    dir.write("tidy.txt", tidied_roster);
    result = dir.run({"tidy"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, tidied_roster);
}

TEST(RosterTool, RostersWithoutPlayersGiveNoOutput)
{
    // In the last case "A 1 eng" has a value for each of its three columns and still counts as
    // short, so matching the header is not enough to make a player.
    const std::pair<const char*, std::string> cases[] = {
        {"an empty file", ""},
        {"a header alone", "Name Age\n"},
        {"a header and a separator", "Name Age Nat\n----\n"},
        {"only short rows", "Name Age Nat\n----\nA 1 eng\n\n"},
    };
    for (const auto& [what, text] : cases) {
        scratch dir;
        dir.write("empty.txt", text);
        tool_result result = dir.run({"empty"});
        EXPECT_EQ(result.exit_code, 0) << what;
        EXPECT_EQ(result.out, "") << what;
        EXPECT_EQ(result.err, "") << what;
    }
}

TEST(RosterTool, WritesUpTo51PlayersAndRefusesMore)
{
    scratch dir;
    dir.write("full.txt", roster_of(51));
    tool_result result = dir.run({"full"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, roster_of(51));

    // Short rows after the 51st are no players.
    dir.write("tail.txt", roster_of(51) + "\nnot a player\n");
    result = dir.run({"tail"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, roster_of(51));

    // The blank line shows that a short row does not end the count. Standard output must stay
    // empty: the roster is refused whole, not cut off after 51 players.
    dir.write("over.txt", roster_of(51) + "\n" + canonical_row);
    result = dir.run({"over"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "teamsheet-roster: over.txt holds more than 51 players, the most it can write\n");
}

TEST(RosterTool, CommandLineErrors)
{
    struct error_case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::string long_name(198, 'n');
    // The two-argument case names a roster that does not exist, yet expects only the usage text.
    // "--helps" shows that options must match exactly, not by their beginning.
    const error_case cases[] = {
        {{}, usage},
        {{"riverside", "1"}, usage},
        {{"-x"}, "teamsheet-roster: unknown option -x\n" + usage},
        {{"--helps"}, "teamsheet-roster: unknown option --helps\n" + usage},
        {{"missing"}, "teamsheet-roster: cannot open missing.txt: No such file or directory\n"},
        {{"folder"}, "teamsheet-roster: cannot read folder.txt: Is a directory\n"},
        {{long_name}, "teamsheet-roster: the roster name is longer than 197 characters\n"},
    };
    scratch dir;
    // A directory can be opened for reading and fails only at the first read, hence "cannot read"
    // here but "cannot open" for the missing file.
    fs::create_directory(dir.work() / "folder.txt");
    // This file exists, so the error for the 198-character name can only come from the length
    // check, not from a failed open.
    dir.write(long_name + ".txt", roster_of(1));
    for (const error_case& c : cases) {
        tool_result result = dir.run(c.args);
        std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(result.exit_code, 1) << shown;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_EQ(result.err, c.err) << shown;
    }
}

TEST(RosterTool, NameOf197CharactersIsRead)
{
    scratch dir;
    // The longest name accepted, one below the 198 refused in CommandLineErrors.
    const std::string name(197, 'n');
    dir.write(name + ".txt", roster_of(1));
    tool_result result = dir.run({name});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, roster_of(1));
}

TEST(RosterTool, HelpAndVersionGoToStandardOutput)
{
    scratch dir;
    const std::string version =
        std::string("teamsheet-roster ") + TEAMSHEET_VERSION +
        "\n"
        "Copyright (C) 2026 the teamsheet authors\n"
        "License MIT: see the file LICENSE that comes with the programs.\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n";
    const std::pair<const char*, const std::string*> cases[] = {
        {"--help", &usage},
        {"-h", &usage},
        {"--version", &version},
    };
    for (const auto& [option, answer] : cases) {
        // The directory holds no roster, so these answers cannot depend on one.
        tool_result result = dir.run({option});
        EXPECT_EQ(result.exit_code, 0) << option;
        EXPECT_EQ(result.out, *answer) << option;
        EXPECT_EQ(result.err, "") << option;
    }
    // Beside a roster name they are no options but the wrong number of arguments.
    tool_result result = dir.run({"--version", "riverside"});
    // riverside.txt does not exist here either; the usage text instead of an open error shows that
    // the arguments are counted first.
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, usage);
}

TEST(RosterTool, ReportsAFullStandardOutput)
{
    scratch dir;
    dir.write("riverside.txt", edited_roster);
    // Each write to /dev/full fails with ENOSPC. The tool must notice this even if the short
    // output leaves its buffer only at the final flush, and must not exit with 0.
    tool_result result = dir.run({"riverside"}, "/dev/full");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "teamsheet-roster: cannot write standard output: No space left on device\n");
}

} // namespace
