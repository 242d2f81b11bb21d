// End-to-end harness: runs the built teamsheet as a user would, as its own
// process in a fresh scratch directory with real files, real standard input
// and an environment of the case's own making, and compares what comes out
// byte for byte.
//
// The same cases can run against another build of the programs. The test
// process reads these variables of its own environment:
//   TEAMSHEET_TEST_BIN_DIR  the folder that holds the programs to run, in
//                           place of the build folder beside the tests.
//   TEAMSHEET_TEST_EXE_SUFFIX  put after each program's name, such as ".exe".
//   TEAMSHEET_TEST_WRAPPER  a command put in front of the program, such as the
//                           path of wine64; blanks separate its words, and a
//                           first word without a '/' is looked up in PATH.
//                           With a wrapper, HOME, PATH, WINEPREFIX, WINEDEBUG,
//                           WINEDLLOVERRIDES and DISPLAY are passed through
//                           from the test's own environment.
//   TEAMSHEET_TEST_CRLF=1   the program ends its lines with CR LF: expect_text
//                           then turns each "\n" of an expected text into
//                           "\r\n". Write every expected console text and file
//                           through expect_text, so one case serves both.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// One step of a conversation on standard input: once standard output holds
// `after_output` (searched after the place where the previous step's text
// was found), the program must stay running for `hold_ms` more, still waiting
// for input; then `text` is written to its standard input.
struct input_step {
    std::string after_output;
    std::string text;
    int hold_ms = 0;
};

struct run_options {
    std::string program = "teamsheet";    // which of the programs: teamsheet,
                                          // teamsheet-roster or teamsheet-check
    std::vector<std::string> args;        // after the program name
    std::vector<std::string> env;         // NAME=VALUE: the whole environment
    std::string input;                    // standard input: a file holding this text
    std::vector<input_step> conversation; // if not empty, standard input is a pipe
                                          // fed by these steps and closed after them
    int timeout_ms = 10000;               // then the program is killed: a hang
    long max_file_bytes = -1;             // the program's file size limit; -1: none.
                                          // SIGXFSZ is left at its default, as a
                                          // user's shell leaves it
    std::string stdout_file;              // if not empty, standard output goes to this
                                          // file (a full_device node), not into `out`
    bool merged_output = false;           // standard error goes where standard output
                                          // goes, as 2>&1 sends it; `err` stays empty
    std::string executable;               // if not empty, this file is run in place
                                          // of `program` (a shell, cmd); a name without
                                          // a '/' is looked up in PATH
};

struct run_result {
    int exit_code = -1;      // -1 when the program did not exit normally
    int signal = 0;          // the signal that ended it, 0 if none
    bool hung = false;       // killed at the timeout
    std::string out;         // standard output, every byte
    std::string err;         // standard error, every byte
    std::string input_fault; // conversation: what went wrong, empty if nothing
    std::time_t started = 0; // clock seconds just before the start
    std::time_t ended = 0;   // and just after the end
};

// A fresh directory that is the program's working directory, removed with
// everything in it when the object goes. Paths are relative to it.
class scratch_dir {
public:
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    const std::string& path() const { return work_; }
    // Creates or replaces the file with exactly these bytes; creates no directory.
    void write(const std::string& rel, std::string_view bytes) const;
    void make_dir(const std::string& rel) const;
    // Removes the file or directory with everything in it.
    void remove(const std::string& rel) const;
    bool exists(const std::string& rel) const;
    // The file's bytes; a missing or unreadable file fails the test and gives "".
    std::string read(const std::string& rel) const;
    // Every entry below the directory, sorted; directories end in '/'.
    std::vector<std::string> list() const;
    // Every entry with its bytes (directories with none), to compare a whole
    // directory before and after a run.
    std::map<std::string, std::string> snapshot() const;
    // Runs the program here.
    run_result run(const run_options& options) const;

private:
    std::string root_; // holds work_ and the standard input file, beside each other
    std::string work_;
};

// Where the program of that name is: in TEAMSHEET_TEST_BIN_DIR, or the one
// built here.
std::string program_path(const std::string& name = "teamsheet");

// True when the program's line ends are CR LF (TEAMSHEET_TEST_CRLF=1).
bool crlf_line_ends();

// True when the program is a Windows build (its file name ends in ".exe"),
// where a directory cannot be opened as a file and environment names match
// regardless of letter case.
bool windows_program();

// `text` with the program's line ends: each "\n" becomes "\r\n" under CR LF.
std::string expect_text(std::string_view text);

// Equal bytes, or a failure naming the first differing offset, both lengths
// and a few escaped bytes of each side from there.
::testing::AssertionResult same_bytes(std::string_view expected, std::string_view actual);

// Equal directory snapshots, or a failure naming the first entry that is
// missing, extra or different (with same_bytes' detail).
::testing::AssertionResult same_files(const std::map<std::string, std::string>& expected,
                                      const std::map<std::string, std::string>& actual);

// The run ended by itself with `code`, nothing on standard error, and every
// step of its conversation fed; otherwise a failure that says what happened.
::testing::AssertionResult exited(const run_result& result, int code);
// The same, with exactly `err` (its "\n" as expect_text has them) on standard
// error.
::testing::AssertionResult exited(const run_result& result, int code, std::string_view err);

// A text with unprintable bytes escaped, for messages.
std::string escaped(std::string_view bytes);

// The devices a test may make in its own folder, where a program that wrongly
// writes to one replaces only that node, never the machine's own.
enum class device { null, zero, full };
// Makes the device node `path`; false where mknod is not allowed.
bool make_device(const std::string& path, device kind);

// A full device (every write fails for want of space) for a program's
// standard output, made beside the scratch folder's working directory, so
// that no listing or snapshot of it reads the device. Gives its path, or ""
// where mknod is not allowed.
std::string full_device(const scratch_dir& dir);

} // namespace e2e
