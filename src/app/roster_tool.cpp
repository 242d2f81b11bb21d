// The teamsheet-roster command: reads the roster NAME.txt into the players
// table and writes it to standard output in the canonical column layout.
#include "app/app.h"
#include "app/run_control.h"

#include <cerrno>
#include <cstring>

#include "league/league.h"
#include "roster/roster.h"

namespace {

constexpr char usage[] =
    "Usage: teamsheet-roster NAME\n"
    "       teamsheet-roster --help | --version\n"
    "Reads the roster NAME.txt and writes it to standard output in the canonical\n"
    "column layout, one set of columns for every player.\n";

constexpr char program[] = "teamsheet-roster";

// Players the table holds beside the empty record 0: one more than a run
// reads, so that a roster the run would cut short is told apart.
constexpr int most_players = last_player_index;
static_assert(most_players > max_run_players, "the command sees past a run's players");

int fail_usage()
{
    std::fputs(usage, stderr);
    return 1;
}

int fail_errno(const char* what, const char* file_name, int error)
{
    std::fprintf(stderr, "%s: %s %s: %s\n", program, what, file_name, std::strerror(error));
    return 1;
}

// Whether a player row follows on the stream after the ones read. A tidied
// copy without them would lose players silently, so such a roster is refused.
bool more_players_follow(std::FILE* stream)
{
    char scratch[max_line_tokens][2]; // only the count of tokens matters
    token_line line;
    while (read_token_line(stream, &scratch[0][0], max_line_tokens, 2, &line, false)) {
        if (line.count >= min_row_tokens)
            return true;
    }
    return false;
}

} // namespace

int run_roster_tool(int argc, char** argv)
{
    ignore_file_size_signal();
    if (argc != 2)
        return fail_usage();
    const char* name = argv[1];
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
        std::fputs(usage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (std::strcmp(name, "--version") == 0)
        return write_version(stdout, program) == 1 ? 0 : 1;
    if (name[0] == '-' && name[1] != '\0') {
        std::fprintf(stderr, "%s: unknown option %s\n", program, name);
        return fail_usage();
    }
    if (std::strlen(name) > static_cast<std::size_t>(max_roster_name)) {
        std::fprintf(stderr, "%s: the roster name is longer than %d characters\n", program,
                     max_roster_name);
        return 1;
    }

    char filename[filename_size];
    std::snprintf(filename, sizeof filename, "%s.txt", name);
    std::FILE* roster = std::fopen(filename, "r");
    if (roster == nullptr)
        return fail_errno("cannot open", filename, errno);

    int num_players = read_roster(roster, players, most_players);
    bool too_many = num_players == most_players && !std::ferror(roster) &&
                    more_players_follow(roster);
    if (std::ferror(roster)) {
        int error = errno;
        std::fclose(roster);
        return fail_errno("cannot read", filename, error);
    }
    std::fclose(roster);
    if (too_many) {
        std::fprintf(stderr, "%s: %s holds more than %d players, the most it can write\n", program,
                     filename, most_players);
        return 1;
    }

    write_roster(stdout, players, num_players);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return fail_errno("cannot write", "standard output", errno);
    return 0;
}
