// The teamsheet-check command: checks each club's roster and, when there is
// one, its team sheet as a run in the working directory would see them, and
// prints the findings on standard output, as text or JSON Lines, with a
// summary on standard error. It writes no file.
#include "app/app.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/base.h"
#include "check/check.h"
#include "league/league.h"
#include "selection/selection.h"

namespace {

constexpr char program[] = "teamsheet-check";

constexpr char usage[] = "Usage: teamsheet-check [OPTION]... NAME...\n"
                         "       teamsheet-check [OPTION]... --all [DIR]\n"
                         "       teamsheet-check\n"
                         "       teamsheet-check --help | --version\n";
constexpr char help_details[] =
    "\n"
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
    std::fprintf(stderr, "%s: %s: %s: %s\n", program, shown_name(file_name).c_str(), what,
                 std::strerror(error != 0 ? error : EIO));
    return status_unchecked;
}

// A FIFO or a device would hold the check or feed it without end, and the
// check reads a roster more than once, which a pipe cannot give; a folder
// holds no text. None of them is read.
int not_a_file(const char* file_name)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s: cannot be read: it is not a regular file\n", program,
                 shown_name(file_name).c_str());
    return status_unchecked;
}

int fail_usage(const char* text, const char* argument)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s%s\n", program, text, shown_name(argument).c_str());
    std::fputs(usage, stderr);
    return status_unchecked;
}

// Whether a file name of snprintf's result `length` fitted its buffer.
bool fits(int length)
{
    return length >= 0 && static_cast<std::size_t>(length) < filename_size;
}

// What the command was asked beyond the report's options.
struct command_options {
    const char* folder = nullptr; // --all: the folder of the rosters
    bool all = false;             // --all given
    int formation = -1;           // --formation, by its index into formations
};

report_options the_options;
command_options the_command;
report_tally the_tally;
int the_clubs = 0; // clubs whose roster was checked

int report(const char* club, const char* file_name, const finding_list& findings)
{
    return report_findings(the_options, &the_tally, club, file_name, findings) != 0 ? status_errors
                                                                                    : status_clean;
}

// "2 errors, 3 warnings and 4 notes in 3 clubs", or "no problems found in
// 1 club", once a club was checked.
void print_summary()
{
    if (the_options.quiet || the_clubs == 0)
        return;
    std::vector<std::string> parts;
    if (the_tally.errors > 0)
        parts.push_back(count_of(the_tally.errors, "error"));
    if (the_tally.warnings > 0)
        parts.push_back(count_of(the_tally.warnings, "warning"));
    if (the_tally.notes > 0)
        parts.push_back(count_of(the_tally.notes, "note"));
    std::string said = parts.empty() ? "no problems found" : listed(parts, ", ");
    std::fflush(stdout);
    std::fprintf(stderr, "%s in %s\n", said.c_str(), count_of(the_clubs, "club").c_str());
}

// The sheet is checked only when it is there: a club may not have run
// teamsheet yet. One that is there and cannot be read is a check not made.
int check_club_sheet(const char* sheet_name, const char* rostername, const roster_facts& facts,
                     const run_settings& settings)
{
    bool not_regular = false;
    std::FILE* sheet = open_regular_file(sheet_name, &not_regular);
    if (sheet == nullptr && not_regular)
        return not_a_file(sheet_name);
    if (sheet == nullptr)
        return errno == ENOENT ? status_clean : cannot("cannot be opened", sheet_name, errno);
    finding_list findings;
    errno = 0;
    int read = check_sheet(sheet, rostername, facts, settings, &findings);
    int error = errno;
    std::fclose(sheet);
    if (!read)
        return cannot("cannot be read", sheet_name, error);
    return report(rostername, sheet_name, findings);
}

// The facts stay with their club: the sheet check of one club reads the
// roster of that club alone.
int check_club(const char* name, const run_settings& settings)
{
    char rostername[rostername_size];
    char roster_name[filename_size];
    char sheet_name[filename_size];
    const int taken = take_roster_file(name, rostername, roster_name);
    if (taken == 0 ||
        !fits(std::snprintf(sheet_name, sizeof sheet_name, "%ssht.txt", rostername))) {
        // A name from the folder's listing is the user's to find: it is shown.
        if (the_command.all)
            say((shown_name(name) + ": " + roster_name_too_long()).c_str());
        else
            say(roster_name_too_long().c_str());
        return status_unchecked;
    }

    bool not_regular = false;
    std::FILE* roster = open_regular_file(roster_name, &not_regular);
    if (roster == nullptr && not_regular)
        return not_a_file(roster_name);
    if (roster == nullptr)
        return cannot("cannot be opened", roster_name, errno);
    roster_facts facts; // check_roster starts it afresh
    finding_list findings;
    errno = 0; // a league.dat that was not there is no reason for a failed read
    team_choice choice;
    choice.formation = the_command.formation;
    int read = check_roster(roster, settings, choice, fix_command(roster_name, rostername), &facts,
                            &findings);
    int error = errno;
    std::fclose(roster);
    // What was found before a read failed would pass for a whole report.
    if (!read)
        return cannot("cannot be read", roster_name, error);
    the_clubs++;
    check_league_beside(rostername, &findings);
    int status = report(rostername, roster_name, findings);
    // A file taken as named, such as a spreadsheet's hawks.csv, is no run's
    // roster, so no sheet was made from it.
    if (taken == 2) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s: a run reads %s.txt, not this file; %s writes it\n", program,
                     shown_name(roster_name).c_str(), shown_name(rostername).c_str(),
                     fix_command(roster_name, rostername).c_str());
        return status;
    }
    return worse(status, check_club_sheet(sheet_name, rostername, facts, settings));
}

// The settings as a run takes them, and league.dat's findings of that load,
// once a call, before any club's. Gives status_errors when one is an error.
int take_checked_settings(run_settings* settings)
{
    league_notes notes;
    load_league_settings(&notes);
    *settings = read_run_settings(&notes);
    finding_list findings;
    check_league_file(notes, &findings);
    return report(nullptr, "league.dat", findings);
}

// Started without arguments, from a double-click as often as not: one name
// from the console, and the window stays until Enter so the report is read.
int run_dialogue()
{
    // Read before league.dat is loaded, as teamsheet reads it.
    int32_t wait = read_run_setting(setting_id::prompt);
    char word[filename_size];
    bool too_long = false;
    if (!ask_roster_name(word, sizeof word, &too_long)) {
        say("no roster name was entered");
        return status_unchecked;
    }

    int status = status_unchecked;
    if (too_long) {
        say(roster_name_too_long().c_str());
    } else {
        run_settings settings{};
        status = take_checked_settings(&settings);
        status = worse(status, check_club(word, settings));
    }
    print_summary();
    if (wait != 0)
        wait_for_enter();
    return status;
}

// The options of the command, in the order of its --help.
enum check_option {
    all_option,
    ignore_option,
    quiet_option,
    strict_option,
    format_option,
    color_option,
    colour_option,
    formation_option,
    tactic_option,
    help_option,
    version_option,
};
constexpr option_def check_options[] = {
    {"all", '\0', false},    {"ignore", '\0', true},    {"quiet", 'q', false},
    {"strict", '\0', false}, {"format", '\0', true},    {"color", '\0', true},
    {"colour", '\0', true},  {"formation", '\0', true}, {"tactic", '\0', true},
    {"help", 'h', false},    {"version", '\0', false},
};
constexpr int num_check_options = 11;

int fail_value(const char* option, const char* takes, const char* value)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s takes %s, not '%s'\n", program, option, takes,
                 shown_name(value).c_str());
    std::fputs(usage, stderr);
    return status_unchecked;
}

// Marks each kind of the comma-separated `list` as ignored; gives -1, or
// the exit code after a usage error that names what is no kind.
int take_ignored(const char* list)
{
    std::string unknown;
    if (take_ignored_kinds(list, &the_options, &unknown))
        return -1;
    std::fflush(stdout);
    std::fprintf(stderr, "%s: no finding is named '%s'%s\n", program,
                 shown_name(unknown.c_str()).c_str(), kind_suggestion(unknown).c_str());
    std::fputs(usage, stderr);
    return status_unchecked;
}

int take_colour(const char* when, colour_choice* colour)
{
    if (!take_colour_choice(when, colour))
        return fail_value("--color", "auto, always or never", when);
    return -1;
}

// --formation and --tactic as teamsheet takes them: a formation is checked
// alone, and a tactic is taken when the league knows it, which leaves the
// slots as they are.
int take_choice(int option, const char* value)
{
    if (option == formation_option) {
        the_command.formation = formation_named(value);
        if (the_command.formation < 0)
            return fail_value("--formation", "a formation such as 4-4-2 or 4-3-3", value);
        return -1;
    }
    if (is_tactic_under(value, 1) == 0)
        return fail_value("--tactic", "a tactic letter", value);
    return -1;
}

// Takes one option into the_options (or `colour`); gives -1 when the
// command goes on, or its exit code: --help and --version end it, and so
// does a usage error.
int take_option(int option, const char* value, colour_choice* colour)
{
    switch (option) {
    case help_option:
        return write_help(stdout, usage, help_details) ? status_clean : status_unchecked;
    case version_option: return write_version(stdout, program) ? status_clean : status_unchecked;
    case quiet_option: the_options.quiet = true; return -1;
    case strict_option: the_options.strict = true; return -1;
    case all_option: the_command.all = true; return -1;
    case ignore_option: return take_ignored(value);
    case format_option:
        if (std::strcmp(value, "text") != 0 && std::strcmp(value, "json") != 0)
            return fail_value("--format", "text or json", value);
        the_options.json = std::strcmp(value, "json") == 0;
        return -1;
    case color_option:
    case colour_option: return take_colour(value, colour);
    default: return take_choice(option, value);
    }
}

// A word like an option that is none, or an option without what it takes.
int fail_option_step(const option_step& step)
{
    if (step.event == option_event::unknown) {
        const std::string text = std::string("unknown option '") + shown_name(step.word) + "'" +
                                 option_suggestion(step.word, check_options, num_check_options);
        return fail_usage(text.c_str(), "");
    }
    const std::string name = std::string("--") + check_options[step.def].name;
    const std::string text = step.event == option_event::needs_value
                                 ? "option " + name + " needs a value"
                                 : "option " + name + " takes no value";
    return fail_usage(text.c_str(), "");
}

// Takes the options into the_options and the other arguments into `names`:
// the roster names to check in their order, or with --all the folder.
// Gives -1 when the command goes on, or its exit code.
int take_options(int argc, char** argv, std::vector<const char*>* names)
{
    colour_choice colour = colour_choice::automatic;
    option_scan scan{argc, argv, check_options, num_check_options, false, true, 1, false};
    for (;;) {
        const option_step step = next_option(&scan);
        if (step.event == option_event::done)
            break;
        if (step.event == option_event::operand) {
            names->push_back(step.value);
            continue;
        }
        if (step.event != option_event::option)
            return fail_option_step(step);
        int ended = take_option(step.def, step.value, &colour);
        if (ended >= 0)
            return ended;
    }
    the_options.colour = colour_wanted(the_options, colour);
    if (the_command.all && names->size() > 1)
        return fail_usage("--all takes one folder, not ", (*names)[1]);
    if (!the_command.all && names->empty())
        return fail_usage("no roster name", "");
    return -1;
}

// The rosters of `folder` (the working directory when nullptr) in byte
// order of their names, with the folder in front; gives -1, or the exit
// code when there are none to check.
int list_rosters(const char* folder, std::vector<std::string>* rosters)
{
    if (!list_league_rosters(folder, rosters))
        return cannot("cannot read the folder", folder != nullptr ? folder : ".", errno);
    if (!rosters->empty())
        return -1;
    say(no_roster_in(folder).c_str());
    return status_unchecked;
}

std::string without_txt(const std::string& name)
{
    return name_ends_with(name, ".txt") ? name.substr(0, name.size() - 4) : name;
}

// A sheet NAMEsht.txt given in place of its roster stands for its club when
// NAME.txt is there; each club is checked once, where it first comes.
std::vector<std::string> clubs_of(const std::vector<const char*>& names)
{
    constexpr char sheet_end[] = "sht.txt";
    constexpr std::size_t end_length = sizeof sheet_end - 1;
    std::vector<std::string> clubs;
    for (const char* name : names) {
        std::string club = name;
        if (club.size() > end_length && name_ends_with(club, sheet_end)) {
            std::string roster = club.substr(0, club.size() - end_length) + ".txt";
            std::error_code error;
            if (std::filesystem::is_regular_file(roster, error))
                club = roster;
        }
        const bool seen = std::any_of(clubs.begin(), clubs.end(), [&](const std::string& other) {
            return same_file_name(without_txt(other).c_str(), without_txt(club).c_str());
        });
        if (!seen)
            clubs.push_back(club);
    }
    return clubs;
}

int check_named_clubs(const std::vector<const char*>& names)
{
    run_settings settings{};
    int status = take_checked_settings(&settings);
    for (const std::string& club : clubs_of(names))
        status = worse(status, check_club(club.c_str(), settings));
    return status;
}

int check_league_folder(const char* folder)
{
    std::vector<std::string> rosters;
    int ended = list_rosters(folder, &rosters);
    if (ended >= 0)
        return ended;
    std::vector<const char*> names;
    names.reserve(rosters.size());
    for (const std::string& roster : rosters)
        names.push_back(roster.c_str());
    return check_named_clubs(names);
}

} // namespace

int run_check_tool(int argc, char** argv)
{
    ignore_file_size_signal();
    the_options = default_report_options();
    int status = status_clean;
    if (argc <= 1) {
        the_options.colour = colour_wanted(the_options, colour_choice::automatic);
        status = run_dialogue();
    } else {
        std::vector<const char*> names;
        int ended = take_options(argc, argv, &names);
        if (ended >= 0)
            return ended;
        if (the_command.all)
            status = check_league_folder(names.empty() ? nullptr : names[0]);
        else
            status = check_named_clubs(names);
    }
    // errno may still tell of a sheet that was not there; only a fresh one
    // says why the report was not written.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return cannot("cannot be written", "standard output", errno);
    // The dialogue has given its summary before the wait; a summary of a
    // report that was not written whole would mislead.
    if (argc > 1)
        print_summary();
    return status;
}
