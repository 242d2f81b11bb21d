// The team sheet run: takes the roster name and option from the command line
// or the console dialogue, reads the settings, league.dat and the roster,
// draws and selects the team and writes the sheet.
#include "app/app.h"
#include "base/base.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "check/check.h"
#include "league/league.h"
#include "roster/roster.h"
#include "selection/selection.h"
#include "sheet/sheet.h"

namespace {

// The run's fixed messages, exactly as they appear on the console.
constexpr char name_prompt[] = "Enter the roster name (without the .txt extension) --> ";
constexpr char option_menu[] =
    "\n1.  442 with a random tactic\n2.  A random formation and tactic\nEnter option --->";
constexpr char dialogue_illegal[] = "Error: Illegal input, please read documentation\n";
constexpr char open_failed[] = "Failed to open file %s\n";
constexpr char read_failed[] = "Failed to read file %s\n";
constexpr char write_failed[] = "Failed to write file %s\n";
constexpr char option_illegal[] = "\nERROR!!\nIllegal input!";
constexpr char created[] = "%s created successfully\n";
constexpr char nobody_picked[] = "No player could be picked from %s\n";
constexpr char usage[] =
    "Usage: teamsheet [--seed N] [--formation F] [--tactic T] ROSTERNAME [OPTION]\n";
constexpr char no_name[] = "Error: no roster name was entered\n";
constexpr char name_line_break[] = "Error: the roster name holds a line break\n";
constexpr char bad_seed[] = "--seed needs a whole number from 0 to 4294967295";
constexpr char highest_seed[] = "4294967295";
constexpr int64_t shown_option_chars = 40; // of an option refused, the rest is "..."
constexpr char option_choice[] =
    "the option is 1 (4-4-2 with a random tactic) or 2 (a random formation and tactic)";

constexpr char help_text[] =
    "Usage: teamsheet [--seed N] [--formation F] [--tactic T] ROSTERNAME [OPTION]\n"
    "       teamsheet\n"
    "       teamsheet -h | --help | --version\n"
    "\n"
    "Makes the team sheet ROSTERNAMEsht.txt from the roster ROSTERNAME.txt, both in\n"
    "the working directory. OPTION 1 plays 4-4-2 with a random tactic, 2 draws the\n"
    "formation and the tactic. Without arguments, a dialogue asks for the roster\n"
    "name and then for the option; with ROSTERNAME alone (a roster dropped on the\n"
    "program), only for the option.\n"
    "\n"
    "  --seed N        draw as a run at clock second N does (0 to 4294967295), so\n"
    "                  that a sheet can be made again\n"
    "  --formation F   play F (3-4-3, 3-5-2, 4-5-1, 4-4-2, 4-3-3, 4-2-4, 5-4-1,\n"
    "                  5-3-2 or 5-2-3) in place of option 2's draw; option 1\n"
    "                  plays 4-4-2 alone\n"
    "  --tactic T      play the tactic letter T (A, D, C, N, L, P, T, and E when\n"
    "                  Tactic_7 is set) in place of the draw\n"
    "  -h, --help      this text; --version the version\n"
    "Each option takes its value after '=' or as the next word. Only these are\n"
    "options: any other word is a roster name or the option, and so is every\n"
    "word after -- when the roster name and the option follow it.\n"
    "\n"
    "Settings, whole numbers from the environment:\n";

// After the settings' lines, which the settings table gives.
constexpr char help_after_settings[] =
    "\n"
    "league.dat in the working directory, when it is there, sets the last three\n"
    "for the whole league, one KEY = VALUE a line, over the environment.\n"
    "\n"
    "Reads ROSTERNAME.txt and league.dat, writes ROSTERNAMEsht.txt.\n"
    "Exit status: 0 when the sheet was written, 1 after any error.\n"
    "The manual page teamsheet(1) describes the roster and the sheet;\n"
    "teamsheet-check(1) says what a run makes of a roster, teamsheet-roster(1)\n"
    "tidies and repairs one.\n";

char rostername[rostername_size];
char filename[filename_size];
constexpr int option_line_chars = 254; // of a dialogue option line, the rest is dropped
char buf[option_line_chars + 2];       // the line, its line end and the terminator
std::FILE* roster_file;

[[noreturn]] void fail(const char* message)
{
    std::fputs(message, stdout);
    finish_run(1);
}

// Says on standard error, after the run's own line, why the file could not
// be opened, read or written: scripts read standard output, people see both.
void say_reason(const char* file_name, int error_number)
{
    std::fflush(stdout);
    if (error_number != 0)
        std::fprintf(stderr, "teamsheet: %s: %s\n", shown_name(file_name).c_str(),
                     std::strerror(error_number));
}

[[noreturn]] void fail_with_file(const char* format, const char* file_name, int error_number)
{
    std::printf(format, shown_name(file_name).c_str());
    say_reason(file_name, error_number);
    finish_run(1);
}

// Takes a roster name from the command line, refusing one that the file
// names cannot hold or that would break the sheet's first line.
void take_name(const char* name)
{
    if (std::strlen(name) > static_cast<std::size_t>(max_roster_name))
        fail(("Error: " + roster_name_too_long() + "\n").c_str());
    if (std::strpbrk(name, "\r\n") != nullptr)
        fail(name_line_break);
    copy_text(rostername, sizeof rostername, name);
}

// Reads one white-space-delimited word into rostername and gives the
// character that ended it (EOF at the end of input).
int read_name_word()
{
    bool too_long = false;
    bool found = false;
    int c = read_word(rostername, max_roster_name + 1, &too_long, &found);
    if (!found)
        fail(no_name);
    if (too_long)
        fail(("Error: " + roster_name_too_long() + "\n").c_str());
    return c;
}

// Drops the rest of the current input line after character `c`.
void drop_rest_of_line(int c)
{
    while (c != EOF && c != '\n')
        c = std::getchar();
}

// Reads the next input line into buf, at most option_line_chars of it; the
// end of input counts as an empty line.
void read_option_line()
{
    std::size_t length = 0;
    int c = std::getchar();
    for (; c != EOF && c != '\n'; c = std::getchar()) {
        if (length < static_cast<std::size_t>(option_line_chars))
            buf[length++] = static_cast<char>(c);
    }
    buf[length] = '\0';
}

// After the run's own line for an option other than 1 or 2, standard error
// says which are wanted and what was given.
[[noreturn]] void fail_with_option_choice(const char* message, const char* given)
{
    std::fputs(message, stdout);
    std::fflush(stdout);
    if (given != nullptr && given[0] == '\0')
        std::fprintf(stderr, "teamsheet: %s; none was given\n", option_choice);
    else if (given != nullptr)
        std::fprintf(
            stderr, "teamsheet: %s, not %s\n", option_choice,
            quoted_text(given, static_cast<int64_t>(std::strlen(given)), shown_option_chars)
                .c_str());
    else
        std::fprintf(stderr, "teamsheet: %s, given alone after the roster name\n", option_choice);
    finish_run(1);
}

// The dialogue's menu and option line; an option of 0 ends the run at once.
int32_t ask_for_option()
{
    read_option_line();
    int32_t option = to_int32(buf);
    if (option == 0)
        fail_with_option_choice(dialogue_illegal, buf);
    return option;
}

int32_t run_dialogue()
{
    std::fputs(name_prompt, stdout);
    std::fflush(stdout);
    int ended_by = read_name_word();
    std::fputs(option_menu, stdout);
    std::fflush(stdout);
    drop_rest_of_line(ended_by);
    return ask_for_option();
}

// A roster name given alone, as when a roster is dropped onto the program:
// the dialogue asks for the option.
int32_t ask_for_option_alone()
{
    std::fputs(option_menu, stdout);
    std::fflush(stdout);
    return ask_for_option();
}

// What a file that is no regular file is, for the reason of a refusal.
const char* kind_of_file(const char* name)
{
    std::error_code error;
    switch (std::filesystem::status(name, error).type()) {
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::fifo: return "a FIFO";
    case std::filesystem::file_type::socket: return "a socket";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block: return "a device";
    default: return "no regular file";
    }
}

// The folder a roster name without a folder part is looked for in, in full,
// and the files there that the user most likely meant, on standard error
// after the run's own line.
void say_where_searched(const char* file_name)
{
    const std::size_t folder_length = folder_part_length(file_name);
    const std::string folder(file_name, folder_length);
    std::error_code error;
    std::filesystem::path searched = std::filesystem::current_path(error);
    if (!error && !folder.empty())
        searched /= std::filesystem::path(folder);
    std::string shown = searched.lexically_normal().string();
    while (shown.size() > 1 && folder_part_length(shown.c_str()) == shown.size() &&
           shown[shown.size() - 2] != ':') // a separator at the end, but a drive's root
        shown.pop_back();
    if (!error)
        std::fprintf(stderr, "teamsheet: the folder searched is %s\n",
                     shown_name(shown.c_str()).c_str());
    std::vector<std::string> files;
    if (!list_regular_files(folder.empty() ? "." : folder.c_str(), &files))
        return;
    for (const std::string& hint : missing_roster_hints(file_name + folder_length, folder, files))
        std::fprintf(stderr, "teamsheet: %s\n", hint.c_str());
}

// The run's line for a roster that cannot be opened, and on standard error
// why: what it is when it is no regular file, else the system's reason and,
// when it is not there, the folder searched and what was likely meant.
[[noreturn]] void fail_to_open(bool not_regular, int error_number)
{
    std::printf(open_failed, shown_name(filename).c_str());
    std::fflush(stdout);
    if (not_regular) {
        std::fprintf(stderr, "teamsheet: %s: %s, not a regular file\n",
                     shown_name(filename).c_str(), kind_of_file(filename));
    } else {
        say_reason(filename, error_number);
        // Windows says EINVAL of a name that no file there can have.
        if (error_number == ENOENT || error_number == EINVAL)
            say_where_searched(filename);
    }
    finish_run(1);
}

// Opens the roster file of rostername, and only when it is a regular file:
// a FIFO would hold the run for ever and a device feed it without end. A
// name given with its ".txt", whose file is there while NAME.txt.txt is not,
// is taken without it, so the sheet's name and first line come out as for
// the name without ".txt".
std::FILE* open_roster()
{
    bool not_regular = false;
    std::FILE* file = open_regular_file(filename, &not_regular);
    if (not_regular)
        fail_to_open(true, 0);
    if (file != nullptr)
        return file;
    int open_error = errno;
    std::size_t length = std::strlen(rostername);
    constexpr std::size_t extension = sizeof ".txt" - 1;
    if (length > extension && std::strcmp(rostername + length - extension, ".txt") == 0) {
        file = open_regular_file(rostername, &not_regular);
        if (file != nullptr || not_regular) {
            rostername[length - extension] = '\0';
            join_text(filename, sizeof filename, {rostername, ".txt"});
            if (not_regular)
                fail_to_open(true, 0);
            return file;
        }
    }
    fail_to_open(false, open_error);
}

// A roster given alone, as a drop onto the program gives its whole path,
// runs as if started in the roster's folder: league.dat beside it is the one
// read, and the sheet's first line is the roster's own name.
void enter_roster_folder()
{
    const std::size_t folder_length = folder_part_length(rostername);
    if (folder_length == 0)
        return;
    const std::string folder(rostername, folder_length);
    std::error_code error;
    std::filesystem::current_path(std::filesystem::path(folder), error);
    if (error) {
        std::printf(open_failed, shown_name(filename).c_str());
        std::fflush(stdout);
        std::fprintf(stderr, "teamsheet: %s: %s\n", shown_name(folder.c_str()).c_str(),
                     error.message().c_str());
        finish_run(1);
    }
    std::memmove(rostername, rostername + folder_length,
                 std::strlen(rostername + folder_length) + 1);
    join_text(filename, sizeof filename, {rostername, ".txt"});
}

// Windows refuses to replace a file that another program holds open, which
// the runtime reports as EBUSY there.
bool sheet_held_open(int error_number)
{
#ifdef _WIN32
    return error_number == EBUSY;
#else
    (void)error_number;
    return false;
#endif
}

// A name for the suggested command line, in double quotes when it holds a
// blank, which both a POSIX shell and cmd then take whole.
void print_command_name(const char* name)
{
    std::fputs(command_name(name).c_str(), stderr);
}

// A sheet that would name nobody is not written, so that last week's sheet
// stays: the run fails, and standard error says why and what to do.
void refuse_empty_sheet(const char* roster_file_name)
{
    std::printf(nobody_picked, shown_name(roster_file_name).c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "teamsheet: %s\n",
                 why_nobody_was_picked(roster_file, roster_file_name, rostername).c_str());
    std::fclose(roster_file);
    finish_run(1);
}

// Warns on standard error when the sheet just written has empty slots: the
// run itself succeeded, so standard output and the exit code stay those of
// a written sheet.
void warn_of_empty_slots()
{
    const empty_slots slots = count_empty_slots();
    const int empty = slots.total;
    if (empty == 0)
        return;
    std::fflush(stdout);
    std::fprintf(stderr, "teamsheet: %s: warning: %d empty slot%s (", shown_name(filename).c_str(),
                 empty, empty == 1 ? "" : "s");
    const char* between = "";
    for (int k = 0; k < num_skills; k++) {
        const int n = slots.by_skill[k];
        const char* code = position_for_skill(static_cast<skill>(k));
        if (n == 0)
            continue;
        if (n == 1)
            std::fprintf(stderr, "%s%s", between, code);
        else
            std::fprintf(stderr, "%s%d %s", between, n, code);
        between = ", ";
    }
    std::fputs("); teamsheet-check ", stderr);
    print_command_name(rostername);
    std::fputs(" says why\n", stderr);
}

bool asks_for_help(const char* argument)
{
#ifdef _WIN32
    if (std::strcmp(argument, "/?") == 0) // what Windows users type for help
        return true;
#endif
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

// One line a setting: its name, its value when absent, what it does and,
// where the run brings it into a range, the range.
std::string settings_help()
{
    std::string lines;
    char line[160];
    for (int i = 0; i < num_settings; i++) {
        const setting_info& setting = setting_table[i];
        std::string meaning = setting.meaning;
        if (setting.lowest != INT32_MIN || setting.highest != INT32_MAX)
            meaning += ", " + std::to_string(setting.lowest) + " to " +
                       std::to_string(setting.highest);
        std::snprintf(line, sizeof line, "  %-17s %-3d %s\n", setting.name,
                      static_cast<int>(setting.fallback), meaning.c_str());
        lines += line;
    }
    return lines;
}

int write_help()
{
    const std::string text = help_text + settings_help() + help_after_settings;
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 1 : 0;
}

// -h, --help and --version, each alone after the program name, answer and
// end the program without a run and without the wait: a run with one
// argument could never make a sheet. Any other argument is a roster name.
void answer_query(const char* argument)
{
    int written = 0;
    if (asks_for_help(argument))
        written = write_help();
    else if (std::strcmp(argument, "--version") == 0)
        written = write_version(stdout, "teamsheet");
    else
        return;
    prompt_to_finish = 0;
    finish_run(written == 1 && !std::ferror(stdout) ? 0 : 1);
}

// The options of a run. -h, --help and --version count only alone (see
// answer_query): any word that is none of these is a roster name or the option.
enum run_option { seed_option, formation_option, tactic_option };
constexpr option_def run_options[] = {
    {"seed", '\0', true},
    {"formation", '\0', true},
    {"tactic", '\0', true},
};
constexpr int num_run_options = 3;

// The command line of a run: its options and the other words in their order.
struct run_line {
    bool seeded = false;
    uint32_t seed = 0;
    team_choice choice;
    char* operands[4] = {}; // the roster name and the option; a fourth is a usage error
    int num_operands = 0;
};

// A usage error of an option: the usage line, then what was wrong.
[[noreturn]] void fail_option(const std::string& why)
{
    std::fputs(usage, stdout);
    std::fflush(stdout);
    std::fprintf(stderr, "teamsheet: %s\n", why.c_str());
    finish_run(1);
}

std::string formation_list()
{
    std::string names;
    for (int i = 0; i < num_formations; i++) {
        char name[formation_name_size];
        formation_name(i, name);
        names += i == 0 ? "" : i + 1 == num_formations ? " or " : ", ";
        names += name;
    }
    return names;
}

// The letters the league takes as tactics, E among them when Tactic_7 allows.
std::string tactic_list(int32_t tactic_setting)
{
    const char* codes[max_listed_codes];
    int count = list_tactics(tactic_setting, codes, max_listed_codes);
    std::string letters;
    for (int i = 0; i < count; i++) {
        letters += i == 0 ? "" : i + 1 == count ? " or " : ", ";
        letters += codes[i];
    }
    return letters;
}

std::string given(const char* value)
{
    std::string quoted(1, '\'');
    quoted += shown_name(value);
    quoted += '\'';
    return quoted;
}

void take_option_value(int option, const char* value, run_line* line)
{
    switch (option) {
    case seed_option:
        if (take_seed(value, &line->seed) == 0)
            fail_option(bad_seed);
        line->seeded = true;
        return;
    case formation_option:
        line->choice.formation = formation_named(value);
        if (line->choice.formation < 0)
            fail_option("--formation takes " + formation_list() + ", not " + given(value));
        return;
    case tactic_option:
        // Whether E is a tactic is known once league.dat is read.
        if (is_tactic_under(value, 1) == 0)
            fail_option("--tactic takes a tactic letter, " + tactic_list(1) + ", not " +
                        given(value));
        line->choice.tactic = value[0];
        return;
    default: return;
    }
}

// Takes the options and the operands of the command line. "--" before the
// roster name and the option ends the options; "--" with one word or none
// after it is a roster name or the option, as it has always been.
void take_run_line(int argc, char** argv, run_line* line)
{
    option_scan scan{argc, argv, run_options, num_run_options, true, false, 1, false};
    for (;;) {
        option_step step = next_option(&scan);
        if (step.event == option_event::done)
            return;
        if (step.event == option_event::needs_value) {
            if (step.def == seed_option)
                fail_option(bad_seed);
            fail_option(std::string("--") + run_options[step.def].name + " needs its value");
        }
        if (step.event == option_event::option) {
            take_option_value(step.def, step.value, line);
            continue;
        }
        const bool ends_options = line->num_operands == 0 && !scan.ended &&
                                  std::strcmp(step.word, "--") == 0 && argc - scan.next >= 2;
        if (ends_options) {
            scan.ended = true;
            continue;
        }
        if (line->num_operands < 4)
            line->operands[line->num_operands++] = argv[scan.next - 1];
    }
}

// A choice the run cannot play: option 1 plays 4-4-2 alone, and E is a
// tactic only while Tactic_7 is set.
void check_choice(int32_t option, const team_choice& choice)
{
    if (option == 1 && choice.formation >= 0 && choice.formation != option_1_formation)
        fail_option("option 1 plays 4-4-2; --formation takes another with option 2");
    const char letter[] = {choice.tactic, '\0'};
    if (choice.tactic != '\0' && is_tactic(letter) == 0)
        fail_option("--tactic takes " + tactic_list(tactic_7) + " while Tactic_7 is " +
                    std::to_string(tactic_7) + ", not " + given(letter));
}

} // namespace

int take_seed(const char* text, uint32_t* seed)
{
    std::size_t length = std::strlen(text);
    if (length == 0 || length > sizeof highest_seed - 1 ||
        std::strspn(text, "0123456789") != length)
        return 0;
    // Ten digits compare as numbers when they compare as texts.
    if (length == sizeof highest_seed - 1 && std::strcmp(text, highest_seed) > 0)
        return 0;
    uint32_t value = 0;
    for (const char* digit = text; *digit != '\0'; digit++)
        value = value * 10 + static_cast<uint32_t>(*digit - '0');
    *seed = value;
    return 1;
}

void run_teamsheet(int argc, char** argv, uint32_t (*read_clock)())
{
    ignore_file_size_signal();
    if (argc == 2)
        answer_query(argv[1]);

    // A console that Windows opened for this run alone closes with it, so
    // every end waits for Enter, the usage errors too, unless
    // Prompt_To_Finish says otherwise; started from a shell, only the
    // ends after the roster's opening wait, as ever.
    if (started_alone_on_console())
        prompt_to_finish = read_run_setting(setting_id::prompt);

    run_line line;
    take_run_line(argc, argv, &line);
    int args = line.num_operands;
    char** arg = line.operands;
    if (args >= 4)
        fail(usage);

    const bool name_alone = args == 1;
    int32_t option = 0;            // 0 stands for an absent option, which is illegal too
    const char* option_text = buf; // the dialogue's line, or the argument
    if (args == 0) {
        option = run_dialogue();
    } else {
        take_name(arg[0]);
        if (args == 1)
            option = ask_for_option_alone();
        if (args == 2) {
            option = to_int32(arg[1]);
            option_text = arg[1];
        }
    }
    join_text(filename, sizeof filename, {rostername, ".txt"});

    // Read before league.dat is loaded: only the real environment sets it.
    prompt_to_finish = read_run_setting(setting_id::prompt);

    if (name_alone)
        enter_roster_folder();
    roster_file = open_roster();
    char roster_file_name[filename_size];
    copy_text(roster_file_name, sizeof roster_file_name, filename);

    load_league_settings();
    extended_positions = run_extended_positions;
    const run_settings settings = read_run_settings(nullptr);
    int32_t fit_min = settings.fit_zell.value;
    tactic_7 = settings.tactic_7.value;
    max_player_num = highest_player_number(settings.bench_size.value);

    errno = 0;
    int num_players = read_roster(roster_file, players, max_run_players);
    if (std::ferror(roster_file))
        fail_with_file(read_failed, filename, errno);

    random_seed(line.seeded ? line.seed : read_clock());
    if (option != 1 && option != 2)
        fail_with_option_choice(option_illegal, args == 3 ? nullptr : option_text);
    check_choice(option, line.choice);

    pick_team(option, line.choice, num_players, fit_min);
    if (picked_nobody())
        refuse_empty_sheet(roster_file_name);

    std::string why;
    if (!write_team_sheet(rostername, filename, sizeof filename, &why)) {
        const bool held_open = sheet_held_open(errno);
        std::printf(write_failed, shown_name(filename).c_str());
        std::fflush(stdout);
        if (held_open)
            std::fprintf(stderr, "teamsheet: %s: open in another program; close it and run again\n",
                         shown_name(filename).c_str());
        else
            std::fprintf(stderr, "teamsheet: %s: %s\n", shown_name(filename).c_str(), why.c_str());
        finish_run(1);
    }
    std::printf(created, shown_name(filename).c_str());
    warn_of_empty_slots();
    std::fclose(roster_file);
    finish_run(0);
}

club_sheet make_club_sheet(const char* name, int32_t option, const team_choice& choice,
                           uint32_t seed, const run_settings& settings)
{
    club_sheet made{};
    // The reader keeps the plain fields of a row it does not fill, so that a
    // club after another would inherit that club's values.
    std::fill(std::begin(players), std::end(players), player{});
    copy_text(rostername, sizeof rostername, name);
    join_text(filename, sizeof filename, {rostername, ".txt"});
    bool not_regular = false;
    std::FILE* file = open_regular_file(filename, &not_regular);
    if (file == nullptr) {
        made.outcome = not_regular ? club_outcome::not_regular : club_outcome::cannot_open;
        made.error = not_regular ? 0 : errno;
        return made;
    }
    extended_positions = run_extended_positions;
    tactic_7 = settings.tactic_7.value;
    max_player_num = highest_player_number(settings.bench_size.value);
    errno = 0;
    made.num_players = read_roster(file, players, max_run_players);
    const bool read_whole = !std::ferror(file);
    made.error = errno;
    std::fclose(file);
    if (!read_whole) {
        made.outcome = club_outcome::cannot_read;
        return made;
    }
    made.error = 0;

    random_seed(seed);
    pick_team(option, choice, made.num_players, settings.fit_zell.value);
    if (picked_nobody()) {
        made.outcome = club_outcome::nobody;
        return made;
    }
    if (!write_team_sheet(rostername, filename, sizeof filename, &made.why)) {
        made.outcome = club_outcome::cannot_write;
        made.error = errno;
    }
    copy_text(made.sheet_name, sizeof made.sheet_name, filename);
    return made;
}
