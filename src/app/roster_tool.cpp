// The teamsheet-roster command: reads the roster NAME.txt into the players
// table and writes it in the canonical column layout, to standard output or
// through a temporary file onto the file of -o; says on standard error what
// the reader does not carry as written.
#include "app/app.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "base/base.h"
#include "check/check.h"
#include "league/league.h"
#include "roster/roster.h"

namespace {

constexpr char usage[] = "Usage: teamsheet-roster [--fix] [--force] [-o FILE] NAME\n"
                         "       teamsheet-roster\n"
                         "       teamsheet-roster --help | --version\n";
constexpr char help_details[] =
    "\n"
    "Reads the roster NAME.txt (a trailing .txt on NAME is dropped) and writes it\n"
    "in the canonical column layout, one set of columns for every player, to\n"
    "standard output or to FILE. FILE is replaced only once the new roster is\n"
    "complete, so -o NAME.txt tidies the roster in place. Rows and values that\n"
    "the reader does not carry as written are named on standard error, and -o\n"
    "refuses to replace FILE when it would lose any, unless --force is given.\n"
    "Without arguments it asks for NAME and repairs and tidies NAME.txt in\n"
    "place, keeping the old file as a backup.\n"
    "\n"
    "  --fix             read the roster as spreadsheets save it (UTF-16, CSV,\n"
    "                    quotes, other letter case) and name each repair\n"
    "  --force           with -o, write FILE even when values would be lost\n"
    "  -o FILE, --output=FILE  write the roster to FILE in place of standard output\n"
    "  -h, --help        this text; --version the version\n"
    "An option's value follows '=' or comes as the next word (-oFILE too);\n"
    "-- ends the options.\n"
    "\n"
    "Exit status: 0 when the roster was written, 1 after any error.\n"
    "The manual page teamsheet-roster(1) describes the layout and the repairs;\n"
    "teamsheet(1) the run, teamsheet-check(1) what a run makes of a roster.\n";

constexpr char program[] = "teamsheet-roster";
constexpr char prefix[] = "teamsheet-roster: ";

// Players the command reads and writes: one more than a run reads, so that
// a roster the run would cut short is told apart, and written with it.
constexpr int most_players = max_run_players + 1;
static_assert(most_players <= last_player_index, "the players table holds them");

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
    std::fprintf(stderr, "%s: %s: %s: %s\n", program, shown_name(file_name).c_str(), what,
                 std::strerror(error != 0 ? error : EIO));
    return 1;
}

enum roster_option { fix_option, force_option, output_option, help_option, version_option };
constexpr option_def roster_options[] = {
    {"fix", '\0', false}, {"force", '\0', false},   {"output", 'o', true},
    {"help", 'h', false}, {"version", '\0', false},
};
constexpr int num_roster_options = 5;

// What a usage error says before the usage lines: an option given twice,
// or a second roster name.
int fail_twice(const char* option)
{
    std::fprintf(stderr, "%s: option %s is given twice\n", program, option);
    return 0;
}

// What a usage error of the option parser says before the usage lines.
int fail_option_step(const option_step& step)
{
    if (step.event == option_event::unknown)
        std::fprintf(stderr, "%s: unknown option '%s'%s\n", program, shown_name(step.word).c_str(),
                     option_suggestion(step.word, roster_options, num_roster_options).c_str());
    else if (step.event == option_event::needs_value)
        std::fprintf(stderr, "%s: option -o needs a file name\n", program);
    else
        std::fprintf(stderr, "%s: option --%s takes no value\n", program,
                     roster_options[step.def].name);
    return 0;
}

// Takes the roster name and the file of -o into `command`; -h, --help and
// --version set `answer`. Gives 1 when the command line is fit to run, 0
// when the usage is to follow: an option given twice is as wrong as a
// second roster name.
int take_command_line(int argc, char** argv, command_line* command, int* answer)
{
    option_scan scan{argc, argv, roster_options, num_roster_options, false, true, 1, false};
    for (;;) {
        const option_step step = next_option(&scan);
        if (step.event == option_event::done) {
            if (command->name != nullptr || *answer >= 0)
                return 1;
            std::fprintf(stderr, "%s: no roster name\n", program);
            return 0;
        }
        if (step.event == option_event::operand) {
            if (command->name != nullptr) {
                std::fprintf(stderr, "%s: one roster name, not also '%s'\n", program,
                             shown_name(step.value).c_str());
                return 0;
            }
            command->name = step.value;
            continue;
        }
        if (step.event != option_event::option)
            return fail_option_step(step);
        switch (step.def) {
        case fix_option:
            if (command->fix)
                return fail_twice("--fix");
            command->fix = true;
            break;
        case force_option:
            if (command->force)
                return fail_twice("--force");
            command->force = true;
            break;
        case output_option:
            if (command->output != nullptr)
                return fail_twice("-o");
            command->output = step.value;
            break;
        default: *answer = step.def; return 1;
        }
    }
}

// The file's line of `line` of the text checked: `file_line`, when the check
// read the lenient reader's text, gives the file's line of each line checked.
int64_t line_of_file(int64_t line, const lenient_reader* file_line)
{
    if (file_line != nullptr && line > 0)
        return lenient_file_line(file_line, line);
    return line;
}

// The finding of the tool on the file's line.
finding on_file_line(const finding& f, const lenient_reader* file_line)
{
    finding shown = f;
    shown.line = line_of_file(f.line, file_line);
    return shown;
}

// A line of the text read as the file's line.
std::string on_file_line_number(int64_t line, const lenient_reader* file_line)
{
    return std::to_string(line_of_file(line, file_line));
}

// Every finding that means a row or a value does not reach the tidied
// roster is a warning here, whatever its weight for a run: the roster is
// still written, and the user learns what it lost. Gives the number of losses, and sets `whole` when no value of the file
// reaches the output as written: a file in a wide encoding, a blank header.
int warn_of_losses(const char* file_name, const finding_list& findings,
                   const lenient_reader* file_line, bool* whole)
{
    int losses = 0;
    for (const finding& f : findings) {
        if (!drops_data(f))
            continue;
        if (f.kind == finding_kind::wide_encoding || f.kind == finding_kind::blank_header)
            *whole = true;
        print_finding(stderr, prefix, file_name, on_file_line(f, file_line),
                      finding_level::warning);
        losses++;
    }
    return losses;
}

// What the canonical layout leaves out of the players read, one warning a
// column on the header's line, and the note that IBn is written as Ibn;
// gives the number of warnings, the values lost.
int warn_of_layout_losses(const char* file_name, int num_players)
{
    finding_list findings;
    check_layout_losses(players, num_players, &findings);
    int values = 0;
    for (const finding& f : findings) {
        print_finding(stderr, prefix, file_name, f);
        values += drops_data(f) ? 1 : 0; // one warning a column
    }
    return values;
}

// What the command keeps as it is but a run would not take as meant:
// warnings that lose nothing, so they never refuse. Plain tidying says only
// which rows a run does not read; --fix also which names a sheet cannot
// tell apart.
void warn_of_kept_rows(const char* file_name, int num_players, const roster_notes& notes,
                       const lenient_reader* file_line, bool fix)
{
    // The players on the file's lines, so that a finding that names another
    // player's line names it in the file too, not in the repaired text.
    roster_notes on_file{};
    on_file.rows_past_limit = notes.rows_past_limit;
    for (int i = 1; i <= num_players; i++)
        on_file.player_line[i] = line_of_file(notes.player_line[i], file_line);
    finding_list findings;
    check_kept_rows(players, num_players, on_file, &findings);
    for (const finding& f : findings) {
        if (fix || f.kind == finding_kind::past_50_players)
            print_finding(stderr, prefix, file_name, f, finding_level::warning);
    }
}

// The lenient reader's notes as --fix says them, kept in bounded room
// however long the file: each line's repairs, then what it left as it was;
// the same words on more lines than a roster has rows said once, with the
// count of the rest; past the room, only counted.
struct repair_report {
    struct occurrence {
        int64_t line;
        int64_t order; // among all the notes, as they were made
    };
    struct said {
        finding worded;
        bool fixed;
        int64_t count;                 // lines it is said on
        int64_t last_line;             // the last of them
        std::vector<occurrence> first; // the first max_repeated_notes + 1 of them
    };
    std::unordered_map<std::string, said> by_words; // the kind's name and the words
    std::size_t kept_bytes = 0;
    int64_t made = 0;
    int64_t losses = 0; // notes of values that do not reach the roster as meant, said or not
    int64_t unsaid = 0; // notes past the room
    int64_t unsaid_last_line = 0;
};

// Room for the notes of a broken file; a sound roster's take a few kB.
constexpr std::size_t most_said_notes = 1000;
constexpr std::size_t most_said_bytes = 1 << 20;

void take_repair_note(void* context, bool fixed, repair_note&& note)
{
    auto& report = *static_cast<repair_report*>(context);
    const int64_t order = report.made++;
    finding_list worded;
    word_repair(note, &worded);
    finding& f = worded.front();
    report.losses += drops_data(f) ? 1 : 0;
    std::string words = std::string(info_of(f.kind).name) + ": " + f.text;
    auto found = report.by_words.find(words);
    if (found == report.by_words.end()) {
        if (report.by_words.size() >= most_said_notes ||
            report.kept_bytes + 2 * words.size() > most_said_bytes) {
            report.unsaid++;
            report.unsaid_last_line = std::max(report.unsaid_last_line, note.line);
            return;
        }
        report.kept_bytes += 2 * words.size();
        found = report.by_words
                    .emplace(std::move(words), repair_report::said{std::move(f), fixed, 0, 0, {}})
                    .first;
    }
    repair_report::said& said = found->second;
    said.count++;
    said.last_line = std::max(said.last_line, note.line);
    if (said.first.size() <= static_cast<std::size_t>(max_repeated_notes))
        said.first.push_back({note.line, order});
}

// The repairs and what the reader left as it was, in line order, each
// line's repairs first; then the count of those there was no room for.
void print_repairs(const char* file_name, const repair_report& report)
{
    struct line_said {
        bool fixed;
        int64_t order;
        finding f;
    };
    std::vector<line_said> lines;
    for (const auto& entry : report.by_words) {
        const repair_report::said& said = entry.second;
        if (said.count > max_repeated_notes) {
            finding once = said.worded;
            once.line = said.first.front().line;
            once.text = said_on_more_lines(once.text, said.count - 1, said.last_line);
            lines.push_back({said.fixed, said.first.front().order, std::move(once)});
            continue;
        }
        for (const repair_report::occurrence& o : said.first) {
            finding each = said.worded;
            each.line = o.line;
            lines.push_back({said.fixed, o.order, std::move(each)});
        }
    }
    std::sort(lines.begin(), lines.end(), [](const line_said& a, const line_said& b) {
        if (a.f.line != b.f.line)
            return a.f.line < b.f.line;
        if (a.fixed != b.fixed)
            return a.fixed;
        return a.order < b.order;
    });
    for (const line_said& l : lines)
        print_finding(stderr, prefix, file_name, l.f);
    if (report.unsaid > 0)
        std::fprintf(stderr, "%s%s: %s\n", prefix, shown_name(file_name).c_str(),
                     unsaid_notes(report.unsaid, report.unsaid_last_line).c_str());
}

// Reads the roster into the players table and names on standard error what
// it loses: what the reader does not carry as written and what the
// canonical layout leaves out; with `repaired` it reads the lenient
// reader's text of the file, whose notes `repairs` gathers as it goes, and
// says them first. Adds the losses to `losses`. Gives the number of
// players, or -1 after a message.
int read_checked_roster(std::FILE* roster, const char* filename, lenient_reader* repaired,
                        const repair_report* repairs, int* losses, bool* whole)
{
    roster_notes notes;
    finding_list findings;
    errno = 0;
    // The file as named, which the tool takes when NAME.txt is not there.
    const std::string repair = "teamsheet-roster --fix -o " + command_name(filename) + " " +
                               command_name(filename);
    int num_players = repaired != nullptr
                          ? read_repaired_roster_findings(repaired, roster, players, most_players,
                                                          repair, &notes, &findings)
                          : read_roster_findings(roster, players, most_players, repair, &notes,
                                                 &findings);
    if (num_players < 0) {
        fail_errno("cannot be read", filename, errno);
        return -1;
    }
    if (repairs != nullptr) {
        print_repairs(filename, *repairs);
        // What the lenient reader could not repair is not carried as meant.
        *losses += static_cast<int>(std::min<int64_t>(repairs->losses, INT_MAX / 2));
    }
    const lenient_reader* file_line = repaired;
    *losses += warn_of_losses(filename, findings, file_line, whole);
    // A tidied copy without them would lose players silently.
    if (notes.rows_past_limit > 0) {
        const int64_t first_cut = notes.player_line[max_run_players + 1];
        std::fprintf(stderr,
                     "%s: %s: %s, and %s; %s writes %d at most, so nothing is written; move "
                     "the players from line %s on to another roster\n",
                     program, shown_name(filename).c_str(),
                     count_of(most_players + notes.rows_past_limit, "player row").c_str(),
                     run_player_limit().c_str(), program, most_players,
                     on_file_line_number(first_cut, file_line).c_str());
        return -1;
    }
    warn_of_kept_rows(filename, num_players, notes, file_line, file_line != nullptr);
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

// The roster as it was read and as it is to be written.
struct tidied_roster {
    std::string bytes;        // the file's first bytes, when --fix read it
    bool bytes_whole = false; // `bytes` is the whole file
    int num_players = 0;      // in players
    int losses = 0;           // values and rows the output would not carry
    bool whole = false;       // not one value of the file is carried as written
};

// More of the file than the canonical layout of the most players it writes
// can take (52 lines of at most 31 values): such a file is never tidy already.
constexpr std::size_t most_compared_bytes = 1 << 20;

// The roster file as the lenient reader takes it, its first bytes kept.
struct fix_input {
    std::FILE* file;
    tidied_roster* tidied;
};

std::size_t read_fix_input(void* context, unsigned char* bytes, std::size_t size)
{
    auto* in = static_cast<fix_input*>(context);
    const std::size_t n = std::fread(bytes, 1, size, in->file);
    std::string& kept = in->tidied->bytes;
    if (in->tidied->bytes_whole) {
        const std::size_t room = most_compared_bytes - std::min(most_compared_bytes, kept.size());
        kept.append(reinterpret_cast<const char*>(bytes), std::min(n, room));
        in->tidied->bytes_whole = n <= room;
    }
    return n;
}

void restart_fix_input(void* context)
{
    auto* in = static_cast<fix_input*>(context);
    std::rewind(in->file);
    in->tidied->bytes.clear();
    in->tidied->bytes_whole = true;
}

// Reads the open roster, leniently with --fix, into players. Gives 0 after
// a message.
int read_for_tidying(std::FILE* roster, const char* filename, bool fix, tidied_roster* tidied)
{
    if (!fix) {
        tidied->num_players = read_checked_roster(roster, filename, nullptr, nullptr,
                                                  &tidied->losses, &tidied->whole);
        return tidied->num_players >= 0;
    }
    tidied->bytes_whole = true;
    fix_input in{roster, tidied};
    repair_report repairs;
    lenient_reader* repaired = start_lenient_reader({read_fix_input, restart_fix_input, &in},
                                                    {take_repair_note, &repairs});
    tidied->num_players = read_checked_roster(roster, filename, repaired, &repairs, &tidied->losses,
                                              &tidied->whole);
    end_lenient_reader(repaired);
    return tidied->num_players >= 0;
}

// -o replaces a file: it must not lose what the roster holds unless told to.
int refuse_losses(const command_line& command, const char* filename, const tidied_roster& tidied)
{
    std::error_code error;
    const bool there = std::filesystem::exists(command.output, error);
    const std::string lost = tidied.whole ? std::string("every value of ") + shown_name(filename)
                             : tidied.losses == 1 ? "what the warning above names"
                                                  : "what the " + std::to_string(tidied.losses) +
                                                        " warnings above name";
    std::fprintf(
        stderr, "%s: %s: %s: writing it would lose %s; %s\n", program,
        shown_name(command.output).c_str(), there ? "left as it is" : "not written", lost.c_str(),
        command.fix ? "--force writes anyway" : "--fix may repair them, or --force writes anyway");
    return 1;
}

// A roster or a target that is not a regular file is never read, written
// or replaced: a FIFO would hold the command, and a file put in the place
// of a device or a folder would destroy it.
int fail_not_regular(const char* what, const char* file_name)
{
    std::fprintf(stderr, "%s: %s: %s: it is not a regular file\n", program,
                 shown_name(file_name).c_str(), what);
    return 1;
}

// The players of a roster to be written and how many there are.
struct roster_to_write {
    int num_players;
};

void write_players(std::FILE* out, const void* roster)
{
    write_roster(out, players, static_cast<const roster_to_write*>(roster)->num_players);
}

// The file appears only once it is complete: a failed write leaves the old
// file whole and removes the temporary one. Through a symbolic link the
// file it ends at is replaced, and the link stays; what the new file could
// not keep of the old one refuses the write, unless `force`; `way_on` says
// how the user writes it anyway.
int write_roster_file(const char* output, int num_players, bool force,
                      const std::string& way_on = "--force writes anyway")
{
    const roster_to_write roster{num_players};
    replace_report report;
    const std::string shown = shown_name(output);
    if (!replace_file(output, force, write_players, &roster, &report)) {
        if (report.properties_unkept) {
            std::fprintf(stderr, "%s: %s: left as it is: %s; %s\n", program, shown.c_str(),
                         replace_failure_text(report).c_str(), way_on.c_str());
            return 1;
        }
        std::fprintf(stderr, "%s: %s: cannot be written: %s\n", program, shown.c_str(),
                     replace_failure_text(report).c_str());
        return 1;
    }
    if (!report.unkept.empty())
        std::fprintf(stderr, "%s: %s: warning: written without %s\n", program, shown.c_str(),
                     report.unkept.c_str());
    if (report.was_read_only)
        std::fprintf(stderr, "%s: %s: was read-only and is replaced; it stays read-only\n", program,
                     shown.c_str());
    return 0;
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

// Keeps the roster's old file under the first free name of NAME.txt.bak,
// NAME.txt.bak2, ...: as a second link to it where the system can, so that
// the backup is the old file itself, with its owner, permissions and
// attributes, once the tidied roster has taken the name; else as a copy
// with its permissions. Puts the name into `backup`; gives 0 after a
// message.
int keep_backup(const char* filename, char* backup, std::size_t size)
{
    char original[path_size];
    if (resolve_target(filename, original, sizeof original) == target_state::failed) {
        fail_errno("no backup of it can be kept", filename, errno);
        return 0;
    }
    for (int n = 1; n < 100; n++) {
        int length = n == 1 ? std::snprintf(backup, size, "%s.bak", filename)
                            : std::snprintf(backup, size, "%s.bak%d", filename, n);
        if (length < 0 || static_cast<std::size_t>(length) >= size)
            break;
        // A name taken, by an earlier backup or by a dialogue at the same
        // time, is passed over; a failed copy leaves no file behind.
        int error = keep_under_new_name(original, backup);
        if (error == 0)
            return 1;
        if (error == EEXIST)
            continue;
        fail_errno("cannot be written", backup, error);
        return 0;
    }
    std::fprintf(
        stderr,
        "%s: %s: no free name for a backup, %s.bak to %s.bak99 are taken; remove some of them\n",
        program, shown_name(filename).c_str(), shown_name(filename).c_str(),
        shown_name(filename).c_str());
    return 0;
}

// Opens and reads the roster of `command` into players; gives the exit code
// when the command ends there, -1 when `tidied` holds the roster.
int open_and_read(const command_line& command, char* filename, tidied_roster* tidied)
{
    char rostername[rostername_size];
    if (!take_roster_file(command.name, rostername, filename)) {
        std::fprintf(stderr, "%s: %s\n", program, roster_name_too_long().c_str());
        return 1;
    }
    bool not_regular = false;
    std::FILE* roster = open_regular_file(filename, &not_regular);
    if (roster == nullptr && not_regular)
        return fail_not_regular("cannot be read", filename);
    if (roster == nullptr)
        return fail_errno("cannot be opened", filename, errno);
    // --fix reads the bytes as they are: a wide encoding has no text lines.
    if (command.fix)
        read_as_bytes(roster);
    // `teamsheet-roster riverside > riverside.txt` has lost the roster before
    // the command starts; saying so is all that is left to do.
    // With >> or <> the roster is still whole, and the message says only
    // what to do.
    if (command.output == nullptr && same_file(stdout, roster)) {
        bool emptied = std::fgetc(roster) == EOF;
        std::fclose(roster);
        std::fprintf(stderr,
                     "%s: %s: standard output is this file itself%s; to tidy a roster in place "
                     "use: %s -o %s %s\n",
                     program, shown_name(filename).c_str(),
                     emptied ? ", which the shell has already emptied" : "", program,
                     command_name(filename).c_str(), command_name(rostername).c_str());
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
            return refuse_losses(command, filename, tidied);
        // An empty roster written over a file would only destroy it.
        if (tidied.num_players == 0) {
            std::fprintf(stderr, "%s: %s: holds no players; %s is left as it is\n", program,
                         shown_name(filename).c_str(), shown_name(command.output).c_str());
            return 1;
        }
        return write_roster_file(command.output, tidied.num_players, command.force);
    }
    errno = 0;
    write_roster(stdout, players, tidied.num_players);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return fail_errno("cannot be written", "standard output", errno);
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
        return refuse_losses(command, filename, tidied);
    if (tidied.num_players == 0) {
        std::fprintf(stderr, "%s: %s: holds no players; it is left as it is\n", program,
                     shown_name(filename).c_str());
        return 1;
    }
    if (tidied.bytes_whole &&
        canonical_text(tidied.num_players) == without_carriage_returns(tidied.bytes)) {
        std::printf("%s is tidy already; nothing is changed\n", shown_name(filename).c_str());
        return 0;
    }
    char backup[temp_name_size];
    if (!keep_backup(filename, backup, sizeof backup))
        return 1;
    // The dialogue has no options: the command that writes anyway is named.
    const std::string way_on = "teamsheet-roster --fix --force -o " + shown_name(filename) + " " +
                               shown_name(name) + " writes it anyway";
    if (write_roster_file(filename, tidied.num_players, false, way_on) != 0) {
        // The roster stands as it was: its backup would be a stray name.
        std::remove(backup);
        return 1;
    }
    std::printf("%s is repaired and tidied; the old file is kept as %s\n",
                shown_name(filename).c_str(), shown_name(backup).c_str());
    return 0;
}

// Started without arguments, from a double-click as often as not: one name
// from the console, and the window stays until Enter so the report is read.
int run_dialogue()
{
    // Read before league.dat is loaded, as teamsheet reads it.
    int32_t wait = read_run_setting(setting_id::prompt);
    char word[filename_size];
    bool too_long = false;
    int status = 1;
    if (!ask_roster_name(word, sizeof word, &too_long)) {
        std::fprintf(stderr, "%s: no roster name was entered\n", program);
    } else {
        if (too_long)
            std::fprintf(stderr, "%s: %s\n", program, roster_name_too_long().c_str());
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
    command_line command;
    int answer = -1;
    if (!take_command_line(argc, argv, &command, &answer))
        return fail_usage();
    if (answer == version_option)
        return write_version(stdout, program) ? 0 : 1;
    if (answer == help_option)
        return write_help(stdout, usage, help_details) ? 0 : 1;
    return run_command(command);
}
