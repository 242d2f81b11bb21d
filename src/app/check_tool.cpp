// The teamsheet-check command: checks each club's roster and, when there is
// one, its team sheet as a run in the working directory would see them, and
// prints every finding on standard output. It writes no file.
#include "app/app.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/base.h"
#include "check/check.h"

namespace {

constexpr char program[] = "teamsheet-check";

constexpr char usage[] = "Usage: teamsheet-check NAME...\n"
                         "       teamsheet-check\n"
                         "       teamsheet-check --help | --version\n";
constexpr char help_details[] =
    "\n"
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

constexpr char name_prompt[] = "Enter the roster name (without the .txt extension) --> ";

constexpr int status_clean = 0;
constexpr int status_errors = 1;
constexpr int status_unchecked = 2;

// A check that could not be made outweighs errors found elsewhere, as with
// grep and diff: a script must not take a partial report for a whole one.
int worse(int a, int b)
{
    return a > b ? a : b;
}

// Standard output goes first, so that a message lands after the report lines
// before it when both streams share a console.
void say(const char* text)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program, text);
}

// Some C runtimes fail a write without setting errno; 0 then stands for an
// input/output error rather than for "no error".
int cannot(const char* what, const char* file_name, int error)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s %s: %s\n", program, what, file_name,
                 std::strerror(error != 0 ? error : EIO));
    return status_unchecked;
}

int fail_usage(const char* text, const char* argument)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s%s\n", program, text, argument);
    std::fputs(usage, stderr);
    return status_unchecked;
}

bool is_option(const char* argument)
{
    return argument[0] == '-' && argument[1] != '\0';
}

// Whether a file name of snprintf's result `length` fitted its buffer.
bool fits(int length)
{
    return length >= 0 && static_cast<std::size_t>(length) < filename_size;
}

// Prints the findings about one file; gives status_errors when one of them
// is an error.
int report(const char* file_name, const finding_list& findings)
{
    int status = status_clean;
    for (const finding& f : findings) {
        print_finding(stdout, "", file_name, f);
        if (level_of(f) == finding_level::error)
            status = status_errors;
    }
    return status;
}

// The sheet is checked only when it is there: a club may not have run
// teamsheet yet. One that is there and cannot be read is a check not made.
int check_club_sheet(const char* sheet_name, const char* rostername, const roster_facts& facts,
                     const check_settings& settings)
{
    std::FILE* sheet = std::fopen(sheet_name, "r");
    if (sheet == nullptr)
        return errno == ENOENT ? status_clean : cannot("cannot open", sheet_name, errno);
    finding_list findings;
    errno = 0;
    int read = check_sheet(sheet, rostername, facts, settings, &findings);
    int error = errno;
    std::fclose(sheet);
    if (!read)
        return cannot("cannot read", sheet_name, error);
    return report(sheet_name, findings);
}

// The facts stay with their club: the sheet check of one club reads the
// roster of that club alone.
int check_club(const char* name, const check_settings& settings)
{
    char rostername[rostername_size];
    char roster_name[filename_size];
    char sheet_name[filename_size];
    if (!take_roster_name(name, rostername) ||
        !fits(std::snprintf(roster_name, sizeof roster_name, "%s.txt", rostername)) ||
        !fits(std::snprintf(sheet_name, sizeof sheet_name, "%ssht.txt", rostername))) {
        say("the roster name is longer than 197 characters");
        return status_unchecked;
    }

    std::FILE* roster = std::fopen(roster_name, "r");
    if (roster == nullptr)
        return cannot("cannot open", roster_name, errno);
    // The check reads the roster more than once: a pipe would pass for an
    // empty file the second time.
    if (std::fseek(roster, 0, SEEK_END) != 0 || std::fseek(roster, 0, SEEK_SET) != 0) {
        std::fclose(roster);
        std::fflush(stdout);
        std::fprintf(stderr, "%s: cannot read %s: it is not a regular file\n", program,
                     roster_name);
        return status_unchecked;
    }
    roster_facts facts{};
    finding_list findings;
    errno = 0; // a league.dat that was not there is no reason for a failed read
    int read = check_roster(roster, settings, &facts, &findings);
    int error = errno;
    std::fclose(roster);
    // What was found before a read failed would pass for a whole report.
    if (!read)
        return cannot("cannot read", roster_name, error);
    check_league_beside(rostername, &findings);
    int status = report(roster_name, findings);
    return worse(status, check_club_sheet(sheet_name, rostername, facts, settings));
}

// The settings as a run takes them, and league.dat's findings of that load,
// once a call, before any club's. Gives status_errors when one is an error.
int take_checked_settings(check_settings* settings)
{
    league_notes notes;
    *settings = take_run_settings(&notes);
    finding_list findings;
    check_league_file(notes, &findings);
    return report("league.dat", findings);
}

// Started without arguments, from a double-click as often as not: one name
// from the console, and the window stays until Enter so the report is read.
int run_dialogue()
{
    // Read before league.dat is loaded, as teamsheet reads it.
    int32_t wait = read_run_setting(setting_id::prompt);
    std::fputs(name_prompt, stdout);
    std::fflush(stdout);
    char word[filename_size];
    bool too_long = false;
    bool found = false;
    int c = read_word(word, sizeof word, &too_long, &found);
    if (!found) {
        say("no roster name was entered");
        return status_unchecked;
    }
    // The wait below is for a key pressed after the report, not for the
    // rest of the line that held the name.
    while (c != EOF && c != '\n')
        c = std::getchar();

    int status = status_unchecked;
    if (too_long) {
        say("the roster name is longer than 197 characters");
    } else {
        check_settings settings{};
        status = take_checked_settings(&settings);
        status = worse(status, check_club(word, settings));
    }
    if (wait != 0)
        wait_for_enter();
    return status;
}

// Answers --help and --version and refuses an unknown option or a command
// line without names: gives the exit code when the command ends there, -1
// when `names` holds the roster names to check, in their order.
int take_options(int argc, char** argv, std::vector<const char*>* names)
{
    bool options_ended = false;
    for (int i = 1; i < argc; i++) {
        const char* argument = argv[i];
        if (!options_ended && std::strcmp(argument, "--") == 0) {
            options_ended = true;
            continue;
        }
        if (options_ended || !is_option(argument)) {
            names->push_back(argument);
            continue;
        }
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            std::fputs(usage, stdout);
            std::fputs(help_details, stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? status_clean
                                                                    : status_unchecked;
        }
        if (std::strcmp(argument, "--version") == 0)
            return write_version(stdout, program) ? status_clean : status_unchecked;
        return fail_usage("unknown option ", argument);
    }
    if (names->empty())
        return fail_usage("no roster name", "");
    return -1;
}

int check_named_clubs(const std::vector<const char*>& names)
{
    check_settings settings{};
    int status = take_checked_settings(&settings);
    for (const char* name : names)
        status = worse(status, check_club(name, settings));
    return status;
}

} // namespace

int run_check_tool(int argc, char** argv)
{
    ignore_file_size_signal();
    int status = status_clean;
    if (argc <= 1) {
        status = run_dialogue();
    } else {
        std::vector<const char*> names;
        int ended = take_options(argc, argv, &names);
        if (ended >= 0)
            return ended;
        status = check_named_clubs(names);
    }
    // errno may still tell of a sheet that was not there; only a fresh one
    // says why the report was not written.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return cannot("cannot write", "standard output", errno);
    return status;
}
