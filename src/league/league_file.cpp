// Loads league.dat into the process environment; from the "Abbrevations:"
// line on, keys are stored with the prefix "abbr_".
#include "league/league.h"

#include <cstring>

#include "base/base.h"

namespace {

// Limits of the league.dat format.
constexpr long max_line_chars = 499; // characters of a line before its line end
constexpr int token_size = 100;      // key, sign and value: 99 characters each
constexpr int entry_size = 200;      // the stored NAME=VALUE text: 199 characters

constexpr char abbreviation_marker[] = "Abbrevations:";
constexpr char abbreviation_prefix[] = "abbr_";
constexpr char league_file_name[] = "league.dat";
constexpr char league_open_failed[] = "\nError. Failed to open league.dat\n";

// A line adds an entry only when it lies within every limit of the format,
// so no cut text is ever stored.
bool within_limits(const token_line& line)
{
    if (line.length > max_line_chars)
        return false;
    for (int i = 0; i < line.count; i++) {
        if (line.full_length[i] > token_size - 1)
            return false;
    }
    return true;
}

// Builds the entry text of one line into `entry`; gives 0 when the line is
// no entry or its entry does not fit.
int build_entry(const char tokens[][token_size], const token_line& line, bool abbreviations,
                char* entry, std::size_t entry_length)
{
    const char* key = tokens[0];
    const char* sign = tokens[1];
    const char* value = tokens[2];
    if (line.count < 3 || !within_limits(line))
        return 0;
    if (std::strcmp(sign, "=") != 0)
        return 0;
    // A key holding "=" would put another name than the one written.
    if (std::strchr(key, '=') != nullptr)
        return 0;
    int n = std::snprintf(entry, entry_length, "%s%s=%s", abbreviations ? abbreviation_prefix : "",
                          key, value);
    return n > 0 && static_cast<std::size_t>(n) < entry_length;
}

// Opens league.dat and loads it; gives 0 when the file could not be opened
// or could not be read at all, 1 otherwise.
int load_league()
{
    std::FILE* file = std::fopen(league_file_name, "r");
    if (file == nullptr)
        return 0;
    int loaded = load_league_entries(file);
    std::fclose(file);
    return loaded;
}

} // namespace

int load_league_entries(std::FILE* stream)
{
    char tokens[3][token_size];
    char entry[entry_size];
    token_line line;
    bool abbreviations = false;
    bool first = true;
    while (read_token_line(stream, &tokens[0][0], 3, token_size, &line, first)) {
        first = false;
        if (line.count >= 1 && line.full_length[0] < token_size &&
            std::strcmp(tokens[0], abbreviation_marker) == 0)
            abbreviations = true;
        if (build_entry(tokens, line, abbreviations, entry, sizeof entry))
            put_environment(entry);
    }
    // A directory opens on POSIX systems and fails at its first read: that
    // is a file that cannot be read at all. A read error after a line ends
    // the loop like the end of the file, and the entries put so far stay.
    return first && std::ferror(stream) != 0 ? 0 : 1;
}

void load_league_settings()
{
    load_league();
}

void load_league_file()
{
    if (load_league())
        return;
    std::fputs(league_open_failed, stdout);
    finish_run(1);
}
