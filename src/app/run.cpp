// The team sheet run: takes the roster name and option from the command line
// or the console dialogue, reads the settings, league.dat and the roster,
// draws and selects the team and writes the sheet.
#include "app/app.h"
#include "base/base.h"

#include <cstring>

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
constexpr char usage[] =
    "Usage: teamsheet ROSTERNAME OPTION (1: 442 with a random tactic, 2: a random formation "
    "and tactic), or teamsheet alone for the dialogue\n";
constexpr char no_name[] = "Error: no roster name was entered\n";
constexpr char name_too_long[] = "Error: the roster name is longer than 197 characters\n";
constexpr char name_line_break[] = "Error: the roster name holds a line break\n";

constexpr char help_text[] =
    "Usage: teamsheet ROSTERNAME OPTION\n"
    "       teamsheet\n"
    "       teamsheet -h | --help | --version\n"
    "\n"
    "Makes the team sheet ROSTERNAMEsht.txt from the roster ROSTERNAME.txt, both in\n"
    "the working directory. OPTION 1 plays 4-4-2 with a random tactic, 2 draws the\n"
    "formation and the tactic. Without arguments, a dialogue asks for the roster\n"
    "name and then for the option.\n"
    "\n"
    "Settings, whole numbers from the environment:\n"
    "  Prompt_To_Finish  1   non-zero: wait for Enter when the run ends\n"
    "  Fit_ZELL          60  the fitness a player needs when the roster has Fit\n"
    "  Tactic_7          0   1 lets the draw pick the seventh tactic, E\n"
    "  Bench_Size        5   the league's bench size, 0 to 11\n"
    "\n"
    "league.dat in the working directory, when it is there, sets the last three\n"
    "for the whole league, one KEY = VALUE a line, over the environment.\n"
    "\n"
    "Reads ROSTERNAME.txt and league.dat, writes ROSTERNAMEsht.txt.\n"
    "Exit status: 0 when the sheet was written, 1 after any error.\n"
    "The manual page teamsheet(1) describes the roster and the sheet.\n";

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

[[noreturn]] void fail_with_file(const char* format, const char* file_name)
{
    std::printf(format, file_name);
    finish_run(1);
}

// Takes a roster name from the command line, refusing one that the file
// names cannot hold or that would break the sheet's first line.
void take_name(const char* name)
{
    if (std::strlen(name) > static_cast<std::size_t>(max_roster_name))
        fail(name_too_long);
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
        fail(name_too_long);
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

int32_t run_dialogue()
{
    std::fputs(name_prompt, stdout);
    std::fflush(stdout);
    int ended_by = read_name_word();
    std::fputs(option_menu, stdout);
    std::fflush(stdout);
    drop_rest_of_line(ended_by);
    read_option_line();
    int32_t option = to_int32(buf);
    if (option == 0)
        fail(dialogue_illegal);
    return option;
}

bool asks_for_help(const char* argument)
{
#ifdef _WIN32
    if (std::strcmp(argument, "/?") == 0) // what Windows users type for help
        return true;
#endif
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

// -h, --help and --version, each alone after the program name, answer and
// end the program without a run and without the wait: a run with one
// argument could never make a sheet. Any other argument is a roster name.
void answer_query(const char* argument)
{
    int written = 0;
    if (asks_for_help(argument))
        written = std::fputs(help_text, stdout) >= 0 && std::fflush(stdout) == 0 ? 1 : 0;
    else if (std::strcmp(argument, "--version") == 0)
        written = write_version(stdout, "teamsheet");
    else
        return;
    prompt_to_finish = 0;
    finish_run(written == 1 && !std::ferror(stdout) ? 0 : 1);
}

} // namespace

void run_teamsheet(int argc, char** argv, uint32_t (*read_clock)())
{
    ignore_file_size_signal();
    max_player_num = 16;
    int args = argc - 1;
    if (args == 1)
        answer_query(argv[1]);
    if (args >= 4)
        fail(usage);

    int32_t option = 0; // 0 stands for an absent option, which is illegal too
    if (args == 0) {
        option = run_dialogue();
    } else {
        take_name(argv[1]);
        if (args == 2)
            option = to_int32(argv[2]);
    }
    std::snprintf(filename, sizeof filename, "%s.txt", rostername);

    // Read before league.dat is loaded: only the real environment sets it.
    prompt_to_finish = read_run_setting(setting_id::prompt);

    roster_file = std::fopen(filename, "r");
    if (roster_file == nullptr)
        fail_with_file(open_failed, filename);

    load_league_settings();
    extended_positions = 0;
    const run_settings settings = read_run_settings();
    int32_t fit_min = settings.fit_min;
    tactic_7 = settings.tactic_7;
    max_player_num = 11 + settings.num_bench;

    int num_players = read_roster(roster_file, players, max_run_players);
    if (std::ferror(roster_file))
        fail_with_file(read_failed, filename);

    random_seed(read_clock());
    if (option != 1 && option != 2)
        fail(option_illegal);

    draw_tactic();
    draw_formation(option);
    plan_slots();
    select_squad(num_players, fit_min);

    if (!write_team_sheet(rostername, filename, sizeof filename))
        fail_with_file(write_failed, filename);
    std::printf(created, filename);
    std::fclose(roster_file);
    finish_run(0);
}
