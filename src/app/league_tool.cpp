// The teamsheet-league command: in a league's folder, checks league.dat and
// stops on its errors; then makes every club's sheet in this process, each
// with a seed of its own, with the run's own code, and checks each club as
// teamsheet-check does. One report line a club on standard output, the
// findings of the clubs with errors under theirs, a last line that names
// them, and on request a page of the whole league.
#include "app/app.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "base/base.h"
#include "check/check.h"
#include "selection/selection.h"
#include "sheet/sheet.h"

namespace {

// Names the program in the version text, in front of messages on standard error and in the
// progress line.
constexpr char program[] = "teamsheet-league";

// Printed in two places: at the head of --help on standard output, and after the message of a
// wrong command line on standard error.
constexpr char usage[] = "Usage: teamsheet-league [OPTION]... [DIR]\n"
                         "       teamsheet-league --help | --version\n";
constexpr char help_details[] =
    "\n"
    "Runs a whole league in its folder DIR (the working directory if none):\n"
    "checks league.dat first and stops, writing nothing, when it has an error;\n"
    "then makes the team sheet of every roster NAME.txt, in byte order of the\n"
    "names, as teamsheet --seed SEED NAME OPTION makes it there, and checks each\n"
    "club as teamsheet-check does. One line a club on standard output, the\n"
    "findings of the clubs with errors under theirs, and a last line that names\n"
    "those clubs.\n"
    "\n"
    "  --option=1|2           1 plays 4-4-2, 2 (the default) draws the formation\n"
    "  --seed=FIRST           the first club's seed, one more for each next club\n"
    "                         (default: the clock's second), 0 to 4294967295\n"
    "  --formation=F, --tactic=T  every club plays them, as teamsheet's options\n"
    "  --report=FILE.html     also a page of the league, to publish or mail\n"
    "  --force                make the sheets even when league.dat has an error\n"
    "  --ignore=KIND[,KIND]   leave out the findings of these kinds\n"
    "  -q, --quiet            only the findings that count as errors\n"
    "  --strict               warnings count as errors\n"
    "  --format=text|json     report lines, or one JSON object a line\n"
    "  --color=auto|always|never  the level words in colour (auto: on a terminal);\n"
    "                         --colour is the same\n"
    "  -h, --help             this text; --version the version\n"
    "An option's value follows '=' or comes as the next word; -- ends the options.\n"
    "\n"
    "Exit status: 0 when no club has an error, 1 when one has or league.dat\n"
    "has one, 2 when the league could not be run or a club not checked.\n"
    "The manual page teamsheet-league(1) describes the report; teamsheet(1) the\n"
    "run, teamsheet-check(1) the findings, teamsheet-roster(1) the tidying and\n"
    "repair of a roster.\n";

// The exit codes rise with how bad the outcome is. worse() compares them as plain numbers, so a
// new code has to fit this order.
constexpr int status_clean = 0;
constexpr int status_errors = 1;
constexpr int status_unchecked = 2;

// Clubs named in the last line; past these, how many more.
constexpr std::size_t named_clubs = 10;
// Leagues of at least this many clubs show their progress on a terminal.
constexpr std::size_t progress_clubs = 100;

// Keeps a status from going down again: a league at 2 because a roster could not be read stays at
// 2 when a later club has errors, since worse(2, 1) is 2.
int worse(int a, int b)
{
    return a > b ? a : b;
}

// What the command line asks of the run. The pointers are not copies: they point at the program's
// arguments or at a literal, and both last until the program ends.
struct league_options {
    int32_t option = 2;
    // Kept apart from first_seed because 0 is a seed a user may give, so the number alone could
    // not tell "not given" from "given as 0".
    bool seeded = false;
    uint32_t first_seed = 0;
    const char* report = nullptr; // the page's file, as given
    bool force = false;
    // Null means that the league is run in the working directory, without a change of folder.
    const char* folder = nullptr;
    bool wait = false; // the Windows double-click: wait for Enter at the end
    team_choice choice;
};

// Shared by the functions below: the options fill both before the league runs, and the run then
// reads them.
report_options the_report;
league_options the_league;

// Gives the exit code as well, so that a caller can print and leave in one statement. Standard
// output is flushed first: where both streams go to one place, report lines still in the buffer
// would otherwise come out after this message.
int fail_usage(const std::string& text)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program, text.c_str());
    std::fputs(usage, stderr);
    return status_unchecked;
}

void say(const std::string& text)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program, text.c_str());
}

// With an error number of 0 strerror would describe a success, so a failure that left no number is
// given as an input/output error.
std::string reason(int error)
{
    return std::strerror(error != 0 ? error : EIO);
}

// The options, in the order of league_option.
enum league_option {
    // Each value is the index of its row in league_options: the scan gives the row's index and
    // take_option switches on it. opt_quiet is 7, and row 7, counted from 0, is "quiet". A row
    // added, removed or moved in one list has to change in the other at the same place, or options
    // are taken for their neighbours.
    opt_option,
    opt_seed,
    opt_formation,
    opt_tactic,
    opt_report,
    opt_force,
    opt_ignore,
    opt_quiet,
    opt_strict,
    opt_format,
    opt_color,
    opt_colour,
    opt_help,
    opt_version,
};
constexpr option_def league_options[] = {
    {"option", '\0', true}, {"seed", '\0', true},     {"formation", '\0', true},
    {"tactic", '\0', true}, {"report", '\0', true},   {"force", '\0', false},
    {"ignore", '\0', true}, {"quiet", 'q', false},    {"strict", '\0', false},
    {"format", '\0', true}, {"color", '\0', true},    {"colour", '\0', true},
    {"help", 'h', false},   {"version", '\0', false},
};
constexpr int num_league_options = static_cast<int>(std::size(league_options));

// For a value that an option cannot take, as in "--option takes 1 or 2, not '3'". The value goes
// through shown_name, since it can hold bytes as odd as those of a file name.
int fail_value(const char* option, const char* takes, const char* value)
{
    return fail_usage(std::string(option) + " takes " + takes + ", not '" + shown_name(value) +
                      "'");
}

// Takes one option of league_options; gives -1 when the command goes on, or
// its exit code.
int take_option(int code, const char* value, colour_choice* colour)
{
    // Going on is -1 because 0 is already an exit code here: --help that was written ends the
    // command with 0.
    switch (code) {
    case opt_help: return write_help(stdout, usage, help_details) ? status_clean : status_unchecked;
    case opt_version: return write_version(stdout, program) ? status_clean : status_unchecked;
    case opt_option:
        // The whole word is compared, so "12" is refused and the one character left to convert is
        // the entire value: '2' - '0' is 2.
        if (std::strcmp(value, "1") != 0 && std::strcmp(value, "2") != 0)
            return fail_value("--option", "1 or 2", value);
        the_league.option = value[0] - '0';
        return -1;
    case opt_seed:
        if (!take_seed(value, &the_league.first_seed))
            return fail_value("--seed", "a whole number from 0 to 4294967295", value);
        the_league.seeded = true;
        return -1;
    case opt_report:
        // An empty name is refused here because run_league reads an empty report name as "no page
        // wanted"; the option would otherwise be dropped without a word.
        if (value[0] == '\0')
            return fail_value("--report", "the name of the page's file", value);
        the_league.report = value;
        return -1;
    case opt_formation:
        // The choice holds an index, and a negative one stands for no formation; check_choice
        // later reads 0 and above as "chosen". A name not found ends the command before the
        // negative index could pass for no choice.
        the_league.choice.formation = formation_named(value);
        if (the_league.choice.formation < 0)
            return fail_value("--formation", "a formation such as 4-4-2", value);
        return -1;
    // A first, wide test, made as if Tactic_7 were 1. check_choice asks again with the league's
    // own value, so a letter taken here can still be refused there.
    case opt_tactic:
        // Whether E is a tactic is known once league.dat is read.
        if (is_tactic_under(value, 1) == 0)
            return fail_value("--tactic", "a tactic letter", value);
        the_league.choice.tactic = value[0];
        return -1;
    case opt_force: the_league.force = true; return -1;
    case opt_quiet: the_report.quiet = true; return -1;
    case opt_strict: the_report.strict = true; return -1;
    case opt_ignore: {
        std::string unknown;
        if (take_ignored_kinds(value, &the_report, &unknown))
            return -1;
        return fail_usage("no finding is named '" + shown_name(unknown.c_str()) + "'" +
                          kind_suggestion(unknown));
    }
    case opt_format:
        if (std::strcmp(value, "text") != 0 && std::strcmp(value, "json") != 0)
            return fail_value("--format", "text or json", value);
        the_report.json = std::strcmp(value, "json") == 0;
        return -1;
    case opt_color:
    case opt_colour:
        if (!take_colour_choice(value, colour))
            return fail_value("--color", "auto, always or never", value);
        return -1;
    default: return fail_usage("cannot take that option");
    }
}

// Gives -1 when the run goes on, or an exit code. Options take effect in the order given and the
// first wrong one ends the scan, so "--help" ahead of a mistake still prints the help, while
// behind it only the mistake is told.
int take_options(int argc, char** argv)
{
    colour_choice colour = colour_choice::automatic;
    option_scan scan{argc, argv, league_options, num_league_options, false, true, 1, false};
    std::vector<const char*> operands;
    for (;;) {
        const option_step step = next_option(&scan);
        // Inside this switch, continue goes on to the next word, while break leaves the switch
        // alone and meets the break below it, which ends the loop. A new event that should go on
        // scanning therefore needs continue.
        switch (step.event) {
        case option_event::done: break;
        case option_event::operand: operands.push_back(step.value); continue;
        case option_event::unknown:
            return fail_usage("unknown option '" + shown_name(step.word) + "'" +
                              option_suggestion(step.word, league_options, num_league_options));
        case option_event::needs_value:
            return fail_usage(std::string("option --") + league_options[step.def].name +
                              " needs a value");
        case option_event::takes_no_value:
            return fail_usage(std::string("option --") + league_options[step.def].name +
                              " takes no value");
        case option_event::option: {
            const int ended = take_option(step.def, step.value, &colour);
            if (ended >= 0)
                return ended;
            continue;
        }
        }
        break;
    }
    // Counted after the scan, so a wrong option anywhere on the line is told before a second
    // folder is.
    if (operands.size() > 1)
        return fail_usage(std::string("one folder, not also '") + shown_name(operands[1]) + "'");
    if (!operands.empty())
        the_league.folder = operands[0];
    // Settled after the last option, because the answer also depends on the_report, and a --format
    // behind --color can still change that.
    the_report.colour = colour_wanted(the_report, colour);
    return -1;
}

// The page's file named from the working directory of the start, before
// the league's folder becomes the working directory.
bool absolute_report_name(std::string* name)
{
    // The form with an error code gives a failure back as false here, where the other form would
    // throw. With a start in /home/a, "--report=out.html leagues" names /home/a/out.html and not a
    // file inside leagues.
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(the_league.report, error);
    if (error)
        return false;
    *name = path.string();
    return true;
}

// Gives -1 when the run goes on, also when no folder was named. The change holds for the whole
// process: league.dat, the rosters and the sheets are all named without a folder afterwards, so
// this has to come before any of them is opened.
int enter_league_folder()
{
    if (the_league.folder == nullptr)
        return -1;
    std::error_code error;
    std::filesystem::current_path(the_league.folder, error);
    if (!error)
        return -1;
    say(shown_name(the_league.folder) + ": cannot enter the folder: " + reason(error.value()));
    return status_unchecked;
}

// "2 errors, 1 warning", the counts a club's line and league.dat's part of
// the last line give; notes only where there are some.
std::string counts_of(const report_tally& tally)
{
    // Errors and warnings are given even at zero, so a club with nothing found reads "0 errors, 0
    // warnings".
    std::string text = count_of(tally.errors, "error") + ", " + count_of(tally.warnings, "warning");
    if (tally.notes > 0)
        text += ", " + count_of(tally.notes, "note");
    return text;
}

// The goalkeeper is not counted: 4 defenders, 4 midfielders and 2 forwards give "4-4-2", which
// adds up to ten.
std::string formation_name(const formation& f)
{
    return std::to_string(f.df) + "-" + std::to_string(f.mf) + "-" + std::to_string(f.fw);
}

// What the line says of the club's sheet.
std::string sheet_state(const club_sheet& made, const drawn_team& team, const char* roster_file)
{
    // The text goes into the club's report line, its page and, when there is no sheet, its JSON
    // object. The team is read for a written sheet alone; for the other outcomes the caller passes
    // one with nothing in it.
    switch (made.outcome) {
    case club_outcome::written:
        return "sheet written, " + formation_name(team.shape) + " " + std::string(1, team.tactic);
    case club_outcome::nobody: return "no sheet, no player could be picked";
    case club_outcome::cannot_open:
        return "no sheet, cannot open " + shown_name(roster_file) + ": " + reason(made.error);
    case club_outcome::not_regular:
        return "no sheet, " + shown_name(roster_file) + " is not a regular file";
    case club_outcome::cannot_read:
        return "no sheet, cannot read " + shown_name(roster_file) + ": " + reason(made.error);
    case club_outcome::cannot_write:
        return "no sheet, cannot write " + shown_name(made.sheet_name) + ": " + made.why;
    }
    return "";
}

// A sheet the league has just written with the empty slots that the roster's
// check already names: its lines of those slots say nothing new.
bool restates_roster(const finding& f, bool roster_has_empty_slots)
{
    // Without the roster's own finding nothing is held back, so an empty slot that only the sheet
    // shows is still reported.
    return roster_has_empty_slots &&
           (f.kind == finding_kind::empty_slot || f.kind == finding_kind::no_penalty_taker);
}

// One club's findings, by the file they are about.
struct club_findings {
    // The two lists stay apart because each is reported under the name of its own file. The page's
    // findings point into these lists and names, so this has to outlive the call that writes the
    // club's part of the page.
    std::string roster_file;
    std::string sheet_file;
    finding_list roster;
    finding_list sheet;
    bool checked = false; // the roster could be read
};

// Checks the club's roster and the sheet just written, as teamsheet-check
// does; league.dat lies beside the rosters, so no note of another applies.
void check_club(const char* rostername, const club_sheet& made, const run_settings& settings,
                club_findings* found)
{
    // Fills what it can and returns early otherwise. When the roster cannot be opened or read,
    // checked stays false, and run_club turns that into exit status 2.
    bool not_regular = false;
    std::FILE* roster = open_regular_file(found->roster_file.c_str(), &not_regular);
    if (roster == nullptr)
        return;
    // Filled by the roster's check and then handed to the sheet's, which is why the roster has to
    // be checked first.
    roster_facts facts{};
    errno = 0;
    // Each club's check asks of every formation its sheet may be drawn in.
    int read = check_roster(roster, settings, team_choice{},
                            fix_command(found->roster_file.c_str(), rostername), &facts,
                            &found->roster);
    std::fclose(roster);
    if (!read)
        return;
    found->checked = true;
    // With any other outcome, a file of that name could be left from an earlier run, and its
    // findings would be put down to this one.
    if (made.outcome != club_outcome::written)
        return;
    std::FILE* sheet = open_regular_file(found->sheet_file.c_str(), &not_regular);
    if (sheet == nullptr)
        return;
    finding_list sheet_findings;
    if (check_sheet(sheet, rostername, facts, settings, &sheet_findings)) {
        // Looked up once before the filter. If the roster's check reported empty slots, the
        // sheet's findings on empty slots and on a missing penalty taker are dropped; all its
        // others are moved over.
        bool empty_slots = false;
        for (const finding& f : found->roster)
            empty_slots = empty_slots || f.kind == finding_kind::empty_slots;
        for (finding& f : sheet_findings) {
            if (!restates_roster(f, empty_slots))
                found->sheet.push_back(std::move(f));
        }
    }
    std::fclose(sheet);
}

// One object on one line. A written sheet gives its file name, formation and tactic; otherwise
// "sheet" is null and "state" says why, so a reader can branch on the null. The casts fit the
// numbers to %lu and %lld, as the types behind uint32_t and int64_t differ between platforms.
void print_club_json(const char* rostername, uint32_t seed, const club_sheet& made,
                     const drawn_team& team, const std::string& state, const report_tally& tally)
{
    std::fputs("{\"club\":", stdout);
    print_json_string(stdout, rostername);
    std::fputs(",\"sheet\":", stdout);
    if (made.outcome == club_outcome::written) {
        print_json_string(stdout, made.sheet_name);
        std::fprintf(stdout, ",\"formation\":\"%s\",\"tactic\":\"%c\"",
                     formation_name(team.shape).c_str(), team.tactic);
    } else {
        std::fputs("null,\"state\":", stdout);
        print_json_string(stdout, state.c_str());
    }
    std::fprintf(stdout, ",\"seed\":%lu,\"errors\":%lld,\"warnings\":%lld,\"notes\":%lld}\n",
                 static_cast<unsigned long>(seed), static_cast<long long>(tally.errors),
                 static_cast<long long>(tally.warnings), static_cast<long long>(tally.notes));
}

// What the league has come to so far, for the last line.
struct league_tally {
    int64_t sheets = 0;
    int64_t clubs_with_errors = 0;
    // May hold fewer names than clubs_with_errors counts; the difference becomes the "and N more"
    // of the last line.
    std::vector<std::string> first_with_errors; // up to named_clubs of them
    report_tally league_file;
    bool league_file_errors = false;
    int status = status_clean;
};

// Filled by the check of league.dat and then club by club, and read when the last line and the
// exit code are made.
league_tally the_tally;

void count_club_with_errors(const char* rostername)
{
    the_tally.clubs_with_errors++;
    if (the_tally.first_with_errors.size() < named_clubs)
        the_tally.first_with_errors.push_back(shown_name(rostername));
}

// Makes, checks and reports one club, and leaves its outcome in the_tally. No failure here stops
// the league: the next club is run all the same.
void run_club(const std::string& roster_file, uint32_t seed, const run_settings& settings,
              league_page* page)
{
    char rostername[rostername_size];
    // A file whose name does not fit is told and skipped: no report line, no place on the page,
    // not counted among the clubs with errors, but exit status 2. Its seed is used up in
    // run_league nonetheless, so the clubs after it keep theirs.
    if (!take_roster_name(roster_file.c_str(), rostername)) {
        say(shown_name(roster_file.c_str()) + ": " + roster_name_too_long());
        the_tally.status = status_unchecked;
        return;
    }
    club_sheet made = make_club_sheet(rostername, the_league.option, the_league.choice, seed,
                                      settings);
    drawn_team team{};
    // The team is read from the run's global variables, which the next club's run fills anew, so
    // it is copied now, and only when this club's run wrote a sheet.
    if (made.outcome == club_outcome::written) {
        team = take_drawn_team();
        the_tally.sheets++;
    }

    club_findings found;
    found.roster_file = roster_file;
    found.sheet_file = std::string(rostername) + "sht.txt";
    check_club(rostername, made, settings, &found);

    // A first pass over the findings, for the counts: the club's line gives them and has to stand
    // above the findings themselves.
    report_tally tally;
    bool errors = report_findings(the_report, &tally, rostername, found.roster_file.c_str(),
                                  found.roster, false) != 0;
    // The call stands to the left of ||. The other way round, a roster with errors would skip it,
    // and the sheet's findings would be missing from the tally.
    errors = report_findings(the_report, &tally, rostername, found.sheet_file.c_str(), found.sheet,
                             false) != 0 ||
             errors;
    // A club without its sheet has an error whatever the check says.
    errors = errors || made.outcome != club_outcome::written;
    const std::string state = sheet_state(made, team, found.roster_file.c_str());
    if (the_report.json)
        print_club_json(rostername, seed, made, team, state, tally);
    else
        std::printf("%s: %s, seed %lu; %s\n", shown_name(rostername).c_str(), state.c_str(),
                    static_cast<unsigned long>(seed), counts_of(tally).c_str());
    if (errors) {
        // The second pass prints the findings under the line. It counts into a tally that is
        // thrown away, because adding to the first would double the club's numbers on the page.
        report_tally shown;
        report_findings(the_report, &shown, rostername, found.roster_file.c_str(), found.roster);
        report_findings(the_report, &shown, rostername, found.sheet_file.c_str(), found.sheet);
        count_club_with_errors(rostername);
        the_tally.status = worse(the_tally.status, status_errors);
    }
    // Set without worse(), as 2 is already the highest status.
    if (!found.checked)
        the_tally.status = status_unchecked;

    if (page == nullptr)
        return;
    // The team's pointer is null unless a sheet was written, and the page then leaves out the
    // pitch and the lists.
    page_club club{rostername,
                   seed,
                   made.outcome,
                   state,
                   made.outcome == club_outcome::written ? &team : nullptr,
                   tally,
                   errors,
                   {}};
    // The page gives the findings of every club it holds, also of clubs without errors, whose
    // findings the report leaves out. The same report options choose them in both places.
    for (const finding& f : found.roster) {
        if (is_reported(the_report, f))
            club.findings.push_back({found.roster_file.c_str(), &f});
    }
    for (const finding& f : found.sheet) {
        if (is_reported(the_report, f))
            club.findings.push_back({found.sheet_file.c_str(), &f});
    }
    // The club is written to the page's scratch files within this call, so the pointers to the
    // team and the findings need not last any longer.
    add_page_club(page, club);
}

// For three sheets, one club with errors and a warning in league.dat: "league: 3 sheets written; 1
// club with errors: Ayr; league.dat: 1 warning". The page takes the same line as its summary.
std::string last_line()
{
    std::string line = "league: " + count_of(the_tally.sheets, "sheet") + " written; " +
                       count_of(the_tally.clubs_with_errors, "club") + " with errors";
    if (the_tally.clubs_with_errors > 0) {
        line += ": " + listed(the_tally.first_with_errors, ", ", ", ");
        // With 13 clubs with errors, 10 are named and 13 - 10 = 3 gives " and 3 more". The size is
        // cast to a signed type so that the subtraction stays signed.
        const auto more = the_tally.clubs_with_errors -
                          static_cast<int64_t>(the_tally.first_with_errors.size());
        if (more > 0)
            line += " and " + std::to_string(more) + " more";
    }
    const report_tally& league = the_tally.league_file;
    // Counts of zero are left out here, and with all three at zero league.dat is not mentioned.
    std::vector<std::string> parts;
    if (league.errors > 0)
        parts.push_back(count_of(league.errors, "error"));
    if (league.warnings > 0)
        parts.push_back(count_of(league.warnings, "warning"));
    if (league.notes > 0)
        parts.push_back(count_of(league.notes, "note"));
    if (!parts.empty())
        line += "; league.dat: " + listed(parts, ", ");
    return line;
}

// As JSON the sentence becomes the "league" value, with the two counts beside it as numbers, so
// that a program need not take them out of the text.
void print_last_line(const std::string& line)
{
    if (!the_report.json) {
        std::printf("%s\n", line.c_str());
        return;
    }
    std::fputs("{\"league\":", stdout);
    print_json_string(stdout, line.c_str());
    std::fprintf(stdout, ",\"sheets\":%lld,\"clubs_with_errors\":%lld}\n",
                 static_cast<long long>(the_tally.sheets),
                 static_cast<long long>(the_tally.clubs_with_errors));
}

// A line on a terminal that the next one overwrites, and that goes before
// the report's next line.
void show_progress(std::size_t done, std::size_t clubs, bool shown)
{
    if (!shown)
        return;
    // Lines already reported go out first, so the progress line comes after them. It goes to
    // standard error itself, which leaves a redirected report without it.
    std::fflush(stdout);
    if (done < clubs)
        std::fprintf(stderr, "\r%s: %zu of %zu clubs", program, done, clubs);
    else
        std::fprintf(stderr, "\r%*s\r", 60, "");
    std::fflush(stderr);
}

// The settings and league.dat's findings; gives -1 when the league goes on,
// or its exit code when league.dat has an error and --force is not given.
int check_league_file_first(run_settings* settings)
{
    // Both steps below add to these notes, the load first and then the reading of the settings,
    // and the check turns them into findings. It has to come after both.
    league_notes notes;
    load_league_settings(&notes);
    *settings = read_run_settings(&notes);
    finding_list findings;
    check_league_file(notes, &findings);
    // Unlike a club's findings, these are printed at once, so they stand above the first club's
    // line.
    the_tally.league_file_errors = report_findings(the_report, &the_tally.league_file, nullptr,
                                                   "league.dat", findings) != 0;
    if (!the_tally.league_file_errors)
        return -1;
    // Set before --force is looked at: a forced league makes its sheets but still ends with at
    // least 1, even when no club has an error.
    the_tally.status = status_errors;
    if (the_league.force)
        return -1;
    // Under --strict, warnings alone can stop the league. Two of them read "0 errors and 2
    // warnings", where the errors alone would leave the stop unexplained.
    say("league.dat: " + count_of(the_tally.league_file.errors, "error") +
        (the_report.strict && the_tally.league_file.warnings > 0
             ? " and " + count_of(the_tally.league_file.warnings, "warning")
             : std::string()) +
        ", so no sheet was written; mend it, or give --force to make the sheets all the same");
    return status_errors;
}

// A choice no run can play, once league.dat has said whether E is a tactic:
// option 1 plays 4-4-2 alone.
int check_choice()
{
    // Needs tactic_7 to be set from the league's settings first. A negative formation and a tactic
    // of '\0' mean that nothing was chosen, and both pass.
    const team_choice& choice = the_league.choice;
    if (the_league.option == 1 && choice.formation >= 0 && choice.formation != option_1_formation)
        return fail_usage("option 1 plays 4-4-2; --formation takes another with --option=2");
    const char letter[] = {choice.tactic, '\0'};
    if (choice.tactic != '\0' && is_tactic(letter) == 0)
        return fail_usage(std::string("--tactic ") + letter + " is no tactic while Tactic_7 is " +
                          std::to_string(tactic_7));
    return -1;
}

// The steps that can refuse the run come before the first sheet: league.dat, the choice, the list
// of rosters and the page's scratch files. A page that cannot be started thus stops the league
// before any sheet is made.
int run_league(const std::string& report_name)
{
    run_settings settings{};
    int stopped = check_league_file_first(&settings);
    if (stopped >= 0)
        return stopped;
    // The check of a chosen tactic in the next step depends on this global variable, so the two
    // lines cannot change places.
    tactic_7 = settings.tactic_7.value;
    stopped = check_choice();
    if (stopped >= 0)
        return stopped;
    std::vector<std::string> rosters;
    if (!list_league_rosters(nullptr, &rosters)) {
        say((the_league.folder != nullptr ? shown_name(the_league.folder) : std::string(".")) +
            ": cannot read the folder: " + reason(errno));
        return status_unchecked;
    }
    if (rosters.empty()) {
        say(no_roster_in(the_league.folder));
        return status_unchecked;
    }

    league_page* page = nullptr;
    if (!report_name.empty()) {
        page = open_league_page(report_name.c_str());
        if (page == nullptr) {
            say(shown_name(report_name.c_str()) + ": cannot be written: " + reason(errno));
            return status_unchecked;
        }
    }
    const bool progress = rosters.size() >= progress_clubs && is_colour_terminal(stderr) != 0;
    // With --seed=7 and three clubs the seeds are 7, 8 and 9 in the order of the list. The report
    // gives each club's seed, so one sheet can be made again by itself.
    uint32_t seed = the_league.seeded ? the_league.first_seed : clock_seconds();
    for (std::size_t i = 0; i < rosters.size(); i++) {
        show_progress(i, rosters.size(), progress);
        run_club(rosters[i], seed, settings, page);
        seed++; // past 4294967295 the seeds go on from 0
    }
    show_progress(rosters.size(), rosters.size(), progress);
    // Made once, after the last club, for both the report and the page. It is printed before the
    // page is finished, so the report is complete even if the page then fails.
    const std::string line = last_line();
    print_last_line(line);
    if (page != nullptr) {
        // This call also frees the page, whether it succeeds or not, so the pointer must not be
        // used afterwards. A reason given back makes the exit status 2, whatever the clubs came
        // to.
        const std::string why = finish_league_page(page, line);
        if (!why.empty()) {
            say(shown_name(report_name.c_str()) + ": cannot be written: " + why);
            return status_unchecked;
        }
    }
    return the_tally.status;
}

} // namespace

// Copies the team of the latest run out of the global variables. It has to be called after a run
// that wrote a sheet and before the next one starts.
drawn_team take_drawn_team()
{
    drawn_team team{};
    team.tactic = tact[0];
    team.shape = formation{num_df, num_mf, num_fw};
    // Slots count from 1, as on the sheet; slot 0 stays empty.
    for (int s = 1; s <= num_team_slots; s++)
        team.slots[s] = team_slots[s];
    order_substitutions(&team.orders[0], &team.orders[1]);
    return team;
}

int run_league_tool(int argc, char** argv)
{
    ignore_file_size_signal();
    // Has to come before the options are taken, since it replaces the whole of the_report and
    // would undo them.
    the_report = default_report_options();
#ifdef _WIN32
    // Double-clicked in the league's folder: the whole league and its page
    // beside the rosters.
    if (argc <= 1)
        the_league.report = "league.html";
#endif
    // A console that Windows opened for this program alone closes with it:
    // the window stays until Enter, unless Prompt_To_Finish says otherwise.
    // Started from a shell, nothing waits.
    if (started_alone_on_console())
        the_league.wait = read_run_setting(setting_id::prompt) != 0;
    int ended = take_options(argc, argv);
    if (ended >= 0)
        return ended;
    std::string report_name;
    // Done while the working directory is still that of the start; after the next step a relative
    // name would land in the league's folder.
    if (the_league.report != nullptr && !absolute_report_name(&report_name)) {
        say(shown_name(the_league.report) + ": cannot be named from the working directory");
        return status_unchecked;
    }
    // -1 means that the folder was entered or none was named. An exit code skips the league but
    // still passes through the flush and the wait below.
    int status = enter_league_folder();
    if (status < 0)
        status = run_league(report_name);
    // ferror can tell of a write that failed long ago, with errno since changed by something else.
    // Cleared here, errno holds either the flush's own error or 0, which reason() gives as an
    // input/output error.
    errno = 0;
    // A report that did not reach its reader counts as a league not run: on a full disk, a status
    // of 0 becomes 2.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        say("standard output: cannot be written: " + reason(errno));
        status = status_unchecked;
    }
    // Comes after the flush and its message, so that everything is on the screen while the window
    // waits.
    if (the_league.wait)
        wait_for_enter();
    return status;
}
