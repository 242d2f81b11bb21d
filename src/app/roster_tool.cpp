// The teamsheet-roster command: reads the roster NAME.txt into the players
// table and writes it in the canonical column layout, to standard output or
// through a temporary file onto the file of -o; says on standard error what
// the reader does not carry as written.
#include "app/app.h"
#include "base/base.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "check/check.h"
#include "league/league.h"
#include "roster/roster.h"

namespace {

constexpr char usage[] =
    "Usage: teamsheet-roster [--fix] [--force] [-o FILE] NAME\n"
    "       teamsheet-roster\n"
    "       teamsheet-roster --help | --version\n"
    "Reads the roster NAME.txt (a trailing .txt on NAME is dropped) and writes it\n"
    "in the canonical column layout, one set of columns for every player, to\n"
    "standard output or to FILE. FILE is replaced only once the new roster is\n"
    "complete, so -o NAME.txt tidies the roster in place. Rows and values that\n"
    "the reader does not carry as written are named on standard error, and -o\n"
    "refuses to replace FILE when it would lose any, unless --force is given.\n"
    "--fix reads the roster as spreadsheets save it (UTF-16, CSV, quotes, other\n"
    "letter case) and names each repair. Without arguments it asks for NAME and\n"
    "repairs and tidies NAME.txt in place, keeping the old file as a backup.\n";

constexpr char program[] = "teamsheet-roster";
constexpr char name_prompt[] = "Enter the roster name (without the .txt extension) --> ";
constexpr char prefix[] = "teamsheet-roster: ";

// Players the table holds beside the empty record 0: one more than a run
// reads, so that a roster the run would cut short is told apart.
constexpr int most_players = last_player_index;
static_assert(most_players > max_run_players, "the command sees past a run's players");

struct command_line {
    const char* name = nullptr;   // the roster name as given
    const char* output = nullptr; // the file of -o; nullptr for standard output
    bool fix = false;             // --fix: read leniently and repair
    bool force = false;           // --force: write over FILE whatever is lost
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

// The switch that `argument` names, or nullptr when it names none.
bool* flag_of(const char* argument, command_line* command)
{
    if (std::strcmp(argument, "--fix") == 0)
        return &command->fix;
    if (std::strcmp(argument, "--force") == 0)
        return &command->force;
    return nullptr;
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
        bool* flag = flag_of(argument, command);
        if (flag != nullptr) {
            if (*flag)
                return 0; // given twice
            *flag = true;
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

// Every finding that means a row or a value does not reach the tidied
// roster is a warning here, whatever its weight for a run: the roster is
// still written, and the user learns what it lost. `file_line` gives the
// file's line of each line checked when the check read a repaired text.
// Gives the number of losses.
int warn_of_losses(const char* file_name, const finding_list& findings,
                   const std::vector<int64_t>* file_line)
{
    int losses = 0;
    for (const finding& f : findings) {
        if (!f.drops_data)
            continue;
        finding warning = f;
        warning.level = finding_level::warning;
        if (file_line != nullptr && f.line > 0 &&
            static_cast<std::size_t>(f.line) <= file_line->size())
            warning.line = (*file_line)[static_cast<std::size_t>(f.line - 1)];
        print_finding(stderr, prefix, file_name, warning);
        losses++;
    }
    return losses;
}

// What the canonical layout leaves out of the players read, one warning a
// column on the header's line; gives the number of values lost.
int warn_of_layout_losses(const char* file_name, int num_players)
{
    layout_loss losses[num_known_columns];
    int count = find_layout_losses(players, num_players, losses);
    int values = 0;
    for (int i = 0; i < count; i++) {
        const layout_loss& loss = losses[i];
        const std::string column = known_column_name(loss.column);
        std::string why;
        if (column == "Mor")
            why = "the canonical layout has no Mor column";
        else if (column == "IBn")
            why = "the canonical layout labels IBn 'Ibn', which the reader does not know "
                  "(--fix reads it as 'IBn')";
        else if (column == "Abl")
            why = "the first player has no Abl, so the canonical layout carries KAb, TAb, PAb "
                  "and SAb in its place";
        else
            why = "the first player has an Abl, so the canonical layout carries it in place of "
                  "KAb, TAb, PAb and SAb";
        std::string text = why;
        text += ", so the ";
        text += column;
        if (loss.records == 1) {
            text += " value of player '";
            text += players[loss.first_record].Name;
            text += "' is lost";
        } else {
            text += " values of ";
            text += std::to_string(loss.records);
            text += " players are lost";
        }
        print_finding(stderr, prefix, file_name, {finding_level::warning, 1, true, text});
        values += loss.records;
    }
    return values;
}

// Names on standard error what the roster loses, then reads it for the
// output. The check runs selections in the players table, so the roster is
// read again into a table as fresh as at the start of the program. Adds
// the losses to `losses`. Gives the number of players, or -1 after a message.
int read_checked_roster(std::FILE* roster, const char* filename,
                        const std::vector<int64_t>* file_line, int* losses)
{
    roster_facts facts{};
    finding_list findings;
    const check_settings settings = take_run_settings();
    errno = 0; // a league.dat that was not there is no reason for a failed read
    if (!check_roster(roster, filename, settings, &facts, &findings)) {
        fail_errno("cannot read", filename, errno);
        return -1;
    }
    *losses += warn_of_losses(filename, findings, file_line);
    std::rewind(roster);
    for (player& record : players)
        record = player{};

    int num_players = read_roster(roster, players, most_players);
    bool too_many = num_players == most_players && !std::ferror(roster) &&
                    more_players_follow(roster);
    if (std::ferror(roster)) {
        fail_errno("cannot read", filename, errno);
        return -1;
    }
    if (too_many) {
        std::fprintf(stderr, "%s: %s holds more than %d players, the most it can write\n", program,
                     filename, most_players);
        return -1;
    }
    *losses += warn_of_layout_losses(filename, num_players);
    return num_players;
}

// The whole file; gives 0 after a read error.
int read_all(std::FILE* stream, std::string* bytes)
{
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
        bytes->append(chunk, n);
    return std::ferror(stream) ? 0 : 1;
}

void print_notes(const char* file_name, const lenient_roster& lenient)
{
    std::vector<finding> notes;
    for (const roster_note& n : lenient.fixed)
        notes.push_back({finding_level::note, n.line, false, "fixed: " + n.text});
    for (const roster_note& n : lenient.unfixed)
        notes.push_back({finding_level::warning, n.line, false, n.text});
    std::stable_sort(notes.begin(), notes.end(),
                     [](const finding& a, const finding& b) { return a.line < b.line; });
    for (const finding& f : notes)
        print_finding(stderr, prefix, file_name, f);
}

// The roster as it was read and as it is to be written.
struct tidied_roster {
    std::string bytes;   // the file as it was, when --fix read it whole
    int num_players = 0; // in players
    int losses = 0;      // values and rows the output would not carry
};

// Reads the open roster, leniently with --fix, into players. Gives 0 after
// a message.
int read_for_tidying(std::FILE* roster, const char* filename, bool fix, tidied_roster* tidied)
{
    if (!fix) {
        tidied->num_players = read_checked_roster(roster, filename, nullptr, &tidied->losses);
        return tidied->num_players >= 0;
    }
    if (!read_all(roster, &tidied->bytes)) {
        fail_errno("cannot read", filename, errno);
        return 0;
    }
    lenient_roster lenient;
    read_roster_leniently(tidied->bytes.data(), tidied->bytes.size(), &lenient);
    print_notes(filename, lenient);
    errno = 0;
    std::FILE* repaired = open_byte_stream(lenient.text.data(), lenient.text.size());
    if (repaired == nullptr) {
        fail_errno("cannot read", filename, errno);
        return 0;
    }
    tidied->num_players = read_checked_roster(repaired, filename, &lenient.file_line,
                                              &tidied->losses);
    std::fclose(repaired);
    return tidied->num_players >= 0;
}

// -o replaces a file: it must not lose what the roster holds unless told to.
int refuse_losses(const command_line& command, const char* filename, int losses)
{
    std::fprintf(
        stderr, "%s: %s is left as it is: writing it would lose %d %s of %s, named above; %s\n",
        program, command.output, losses, losses == 1 ? "value or row" : "values or rows", filename,
        command.fix ? "--force writes anyway" : "--fix may repair them, or --force writes anyway");
    return 1;
}

// The file appears only once it is complete: a failed write leaves the old
// file whole and removes the temporary one.
int write_roster_file(const char* target, int num_players)
{
    char temp_name[temp_name_size];
    errno = 0;
    std::FILE* out = create_temp_beside(target, temp_name, sizeof temp_name);
    if (out == nullptr)
        return fail_errno("cannot write", target, errno != 0 ? errno : ENAMETOOLONG);
    errno = 0;
    write_roster(out, players, num_players);
    bool written = std::fflush(out) == 0 && !std::ferror(out);
    int error = errno;
    if (std::fclose(out) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && replace_file(temp_name, target))
        return 0;
    if (written)
        error = errno;
    std::remove(temp_name);
    return fail_errno("cannot write", target, error);
}

// The canonical roster of the players read, as write_roster writes it.
std::string canonical_text(int num_players)
{
    std::string text;
    std::FILE* out = open_byte_stream(nullptr, 0);
    if (out == nullptr)
        return text;
    write_roster(out, players, num_players);
    std::rewind(out);
    read_all(out, &text);
    std::fclose(out);
    return text;
}

// The text with each CR LF as LF: a Windows program writes its lines so, and
// a roster that differs only there is tidy already.
std::string without_carriage_returns(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out.push_back(text[i]);
    }
    return out;
}

// Keeps the roster's old bytes in the first free name of NAME.txt.bak,
// NAME.txt.bak2, ...; puts the name into `backup` and gives 0 after a
// message.
int keep_backup(const char* filename, const std::string& bytes, char* backup, std::size_t size)
{
    for (int n = 1; n < 100; n++) {
        int length = n == 1 ? std::snprintf(backup, size, "%s.bak", filename)
                            : std::snprintf(backup, size, "%s.bak%d", filename, n);
        if (length < 0 || static_cast<std::size_t>(length) >= size)
            break;
        std::FILE* there = std::fopen(backup, "rb");
        if (there != nullptr) {
            std::fclose(there);
            continue;
        }
        std::FILE* out = std::fopen(backup, "wb");
        if (out == nullptr) {
            fail_errno("cannot write", backup, errno);
            return 0;
        }
        bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        int error = errno;
        if (std::fclose(out) != 0 || !written) {
            std::remove(backup);
            fail_errno("cannot write", backup, error);
            return 0;
        }
        return 1;
    }
    std::fprintf(stderr, "%s: no free name for a backup of %s\n", program, filename);
    return 0;
}

// Opens and reads the roster of `command` into players; gives the exit code
// when the command ends there, -1 when `tidied` holds the roster.
int open_and_read(const command_line& command, char* filename, tidied_roster* tidied)
{
    char rostername[rostername_size];
    if (!take_roster_name(command.name, rostername)) {
        std::fprintf(stderr, "%s: the roster name is longer than %d characters\n", program,
                     max_roster_name);
        return 1;
    }
    std::snprintf(filename, filename_size, "%s.txt", rostername);
    // --fix reads the bytes as they are: a wide encoding has no text lines.
    std::FILE* roster = std::fopen(filename, command.fix ? "rb" : "r");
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
    int read = read_for_tidying(roster, filename, command.fix, tidied);
    std::fclose(roster);
    return read ? -1 : 1;
}

int run_command(const command_line& command)
{
    char filename[filename_size];
    tidied_roster tidied;
    int ended = open_and_read(command, filename, &tidied);
    if (ended >= 0)
        return ended;
    if (command.output != nullptr) {
        if (tidied.losses > 0 && !command.force)
            return refuse_losses(command, filename, tidied.losses);
        // An empty roster written over a file would only destroy it.
        if (tidied.num_players == 0) {
            std::fprintf(stderr, "%s: %s holds no players; %s is left as it is\n", program,
                         filename, command.output);
            return 1;
        }
        return write_roster_file(command.output, tidied.num_players);
    }
    // errno may still tell of a league.dat that was not there.
    errno = 0;
    write_roster(stdout, players, tidied.num_players);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return fail_errno("cannot write", "standard output", errno);
    return 0;
}

// Repairs and tidies the roster `name` in place, the old file kept beside it.
int tidy_in_place(const char* name)
{
    command_line command;
    command.name = name;
    command.fix = true;
    char filename[filename_size];
    tidied_roster tidied;
    int ended = open_and_read(command, filename, &tidied);
    if (ended >= 0)
        return ended;
    command.output = filename;
    if (tidied.losses > 0)
        return refuse_losses(command, filename, tidied.losses);
    if (tidied.num_players == 0) {
        std::fprintf(stderr, "%s: %s holds no players; %s is left as it is\n", program, filename,
                     filename);
        return 1;
    }
    if (canonical_text(tidied.num_players) == without_carriage_returns(tidied.bytes)) {
        std::printf("%s is tidy already; nothing is changed\n", filename);
        return 0;
    }
    char backup[temp_name_size];
    if (!keep_backup(filename, tidied.bytes, backup, sizeof backup))
        return 1;
    if (write_roster_file(filename, tidied.num_players) != 0)
        return 1;
    std::printf("%s is repaired and tidied; the old file is kept as %s\n", filename, backup);
    return 0;
}

// Started without arguments, from a double-click as often as not: one name
// from the console, and the window stays until Enter so the report is read.
int run_dialogue()
{
    // Read before league.dat is loaded, as teamsheet reads it.
    int32_t wait = read_setting("Prompt_To_Finish", 1);
    std::fputs(name_prompt, stdout);
    std::fflush(stdout);
    char word[filename_size];
    bool too_long = false;
    bool found = false;
    int c = read_word(word, sizeof word, &too_long, &found);
    int status = 1;
    if (!found) {
        std::fprintf(stderr, "%s: no roster name was entered\n", program);
    } else {
        // The wait below is for a key pressed after the report, not for
        // the rest of the line that held the name.
        while (c != EOF && c != '\n')
            c = std::getchar();
        if (too_long)
            std::fprintf(stderr, "%s: the roster name is longer than %d characters\n", program,
                         max_roster_name);
        else
            status = tidy_in_place(word);
    }
    std::fflush(stdout);
    if (wait != 0)
        wait_for_enter();
    return status;
}

} // namespace

int run_roster_tool(int argc, char** argv)
{
    ignore_file_size_signal();
    if (argc <= 1) {
        int status = run_dialogue();
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? status : 1;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return write_version(stdout, program) ? 0 : 1;
    command_line command;
    if (!take_command_line(argc, argv, &command))
        return fail_usage();
    return run_command(command);
}
