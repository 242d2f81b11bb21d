// The teamsheet-roster command: reads the roster NAME.txt into the players
// table and writes it in the canonical column layout, to standard output or
// through a temporary file onto the file of -o; says on standard error what
// the reader does not carry as written.
#include "app/app.h"
#include "base/base.h"

#include <cerrno>
#include <cstring>

#include "check/check.h"
#include "league/league.h"
#include "roster/roster.h"

namespace {

constexpr char usage[] =
    "Usage: teamsheet-roster [-o FILE] NAME\n"
    "       teamsheet-roster --help | --version\n"
    "Reads the roster NAME.txt (a trailing .txt on NAME is dropped) and writes it\n"
    "in the canonical column layout, one set of columns for every player, to\n"
    "standard output or to FILE. FILE is replaced only once the new roster is\n"
    "complete, so -o NAME.txt tidies the roster in place. Rows and values that\n"
    "the reader does not carry as written are named on standard error.\n";

constexpr char program[] = "teamsheet-roster";
constexpr char prefix[] = "teamsheet-roster: ";

// Players the table holds beside the empty record 0: one more than a run
// reads, so that a roster the run would cut short is told apart.
constexpr int most_players = last_player_index;
static_assert(most_players > max_run_players, "the command sees past a run's players");

struct command_line {
    const char* name = nullptr;   // the roster name as given
    const char* output = nullptr; // the file of -o; nullptr for standard output
};

int fail_usage()
{
    std::fputs(usage, stderr);
    return 1;
}

// Some C runtimes fail a write without setting errno; 0 then stands for an
// input/output error rather than for "no error".
int fail_errno(const char* what, const char* file_name, int error)
{
    std::fprintf(stderr, "%s: %s %s: %s\n", program, what, file_name,
                 std::strerror(error != 0 ? error : EIO));
    return 1;
}

// Takes the roster name and the file of -o into `command`. --help and
// --version answer only alone; beside other arguments they are as wrong as
// a second roster name. Gives 1 when the command line is fit to run, 0 when
// the usage is to follow.
int take_command_line(int argc, char** argv, command_line* command)
{
    for (int i = 1; i < argc; i++) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "-o") == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s: option -o needs a file name\n", program);
                return 0;
            }
            if (command->output != nullptr)
                return 0;
            command->output = argv[++i];
            continue;
        }
        if (argument[0] == '-' && argument[1] != '\0') {
            if (std::strcmp(argument, "--help") != 0 && std::strcmp(argument, "-h") != 0 &&
                std::strcmp(argument, "--version") != 0)
                std::fprintf(stderr, "%s: unknown option %s\n", program, argument);
            return 0;
        }
        if (command->name != nullptr)
            return 0;
        command->name = argument;
    }
    return command->name != nullptr ? 1 : 0;
}

// Every finding that means a row or a value does not reach the tidied
// roster is a warning here, whatever its weight for a run: the roster is
// still written, and the user learns what it lost.
void warn_of_losses(const char* file_name, const finding_list& findings)
{
    for (const finding& f : findings) {
        if (drops_data(f))
            print_finding(stderr, prefix, file_name, f, finding_level::warning);
    }
}

// Reads the roster into the players table and names on standard error what
// the reader does not carry as written. Gives the number of players, or -1
// after a message.
int read_checked_roster(std::FILE* roster, const char* filename)
{
    roster_notes notes;
    finding_list findings;
    errno = 0;
    int num_players = read_roster_findings(roster, players, most_players, &notes, &findings);
    if (num_players < 0) {
        fail_errno("cannot read", filename, errno);
        return -1;
    }
    warn_of_losses(filename, findings);
    // A tidied copy without them would lose players silently.
    if (notes.rows_past_limit > 0) {
        std::fprintf(stderr, "%s: %s holds more than %d players, the most it can write\n", program,
                     filename, most_players);
        return -1;
    }
    return num_players;
}

// A roster or a target that is not a regular file is never read, written
// or replaced: a FIFO would hold the command, and a file put in the place
// of a device or a folder would destroy it.
int fail_not_regular(const char* what, const char* file_name)
{
    std::fprintf(stderr, "%s: %s %s: it is not a regular file\n", program, what, file_name);
    return 1;
}

// The file appears only once it is complete: a failed write leaves the old
// file whole and removes the temporary one. Through a symbolic link the
// file it points at is replaced, and the link stays.
int write_roster_file(const char* output, int num_players)
{
    char target[path_size];
    if (!follow_links(output, target, sizeof target))
        return fail_errno("cannot write", output, errno);
    if (!is_regular_or_absent(target))
        return fail_not_regular("cannot write", output);
    char temp_name[temp_name_size];
    std::FILE* out = create_temp_beside(target, temp_name, sizeof temp_name);
    if (out == nullptr)
        return fail_errno("cannot write", output, errno);
    errno = 0;
    write_roster(out, players, num_players);
    int error = publish_temp_file(out, temp_name, target);
    return error == 0 ? 0 : fail_errno("cannot write", output, error);
}

} // namespace

int run_roster_tool(int argc, char** argv)
{
    ignore_file_size_signal();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return write_version(stdout, program) ? 0 : 1;
    command_line command;
    if (!take_command_line(argc, argv, &command))
        return fail_usage();
    char rostername[rostername_size];
    if (!take_roster_name(command.name, rostername)) {
        std::fprintf(stderr, "%s: the roster name is longer than %d characters\n", program,
                     max_roster_name);
        return 1;
    }

    char filename[filename_size];
    std::snprintf(filename, sizeof filename, "%s.txt", rostername);
    bool not_regular = false;
    std::FILE* roster = open_regular_file(filename, &not_regular);
    if (roster == nullptr && not_regular)
        return fail_not_regular("cannot read", filename);
    if (roster == nullptr)
        return fail_errno("cannot open", filename, errno);
    // `teamsheet-roster riverside > riverside.txt` has lost the roster before
    // the command starts; saying so is all that is left to do.
    // With >> or <> the roster is still whole, and the message says only
    // what to do.
    if (command.output == nullptr && same_file(stdout, roster)) {
        bool emptied = std::fgetc(roster) == EOF;
        std::fclose(roster);
        std::fprintf(stderr,
                     "%s: standard output is %s itself%s; to tidy a roster in place use: "
                     "%s -o %s %s\n",
                     program, filename, emptied ? ", which the shell has already emptied" : "",
                     program, filename, rostername);
        return 1;
    }

    int num_players = read_checked_roster(roster, filename);
    std::fclose(roster);
    if (num_players < 0)
        return 1;

    if (command.output != nullptr) {
        // An empty roster written over a file would only destroy it.
        if (num_players == 0) {
            std::fprintf(stderr, "%s: %s holds no players; %s is left as it is\n", program,
                         filename, command.output);
            return 1;
        }
        return write_roster_file(command.output, num_players);
    }
    // errno may still tell of a league.dat that was not there.
    errno = 0;
    write_roster(stdout, players, num_players);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return fail_errno("cannot write", "standard output", errno);
    return 0;
}
