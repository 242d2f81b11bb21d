// Fuzz target of the league file loader: any bytes as league.dat in a
// private working directory, loaded into an emptied environment. The whole
// environment afterwards must hold exactly the entries that the file's rules
// give, worked out here on their own, and the four settings must read them;
// loaded again with notes, it must hold the same, with every note on a line
// of the file, and the checker's findings of the notes on such lines too.
#include "fuzz_targets.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "check/check.h"
#include "league/league.h"

// POSIX has the program declare it, though glibc declares it too.
extern char** environ; // NOLINT(readability-redundant-declaration)

namespace {

constexpr char target[] = "league";

// Limits of the league.dat format.
constexpr std::size_t max_line_chars = 499;
constexpr std::size_t max_token_chars = 99;
constexpr std::size_t max_entry_chars = 199;

std::string work_dir;

void remove_work_dir()
{
    std::error_code ignored;
    std::filesystem::remove_all(work_dir, ignored);
}

// A fresh directory of this process's own, made once, so that league.dat
// never lands beside anybody's files.
bool make_work_dir()
{
    if (!work_dir.empty())
        return true;
    std::string pattern = (std::filesystem::temp_directory_path() / "league-fuzz-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        return false;
    work_dir = name.data();
    std::atexit(remove_work_dir);
    return true;
}

bool write_league_file(const uint8_t* data, std::size_t size)
{
    // A new file each time: emptying the old one in place makes some file
    // systems flush it to disk, which slows every input down tenfold.
    std::remove("league.dat");
    std::FILE* file = std::fopen("league.dat", "wb");
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

// Writes the input as league.dat in the private directory and loads it from
// there, coming back to the caller's directory afterwards: libFuzzer reads
// its corpus by relative names.
bool load_in_work_dir(const uint8_t* data, std::size_t size, league_notes* notes)
{
    int home = open(".", O_RDONLY | O_DIRECTORY);
    if (home < 0)
        return false;
    bool ok = chdir(work_dir.c_str()) == 0 && write_league_file(data, size);
    if (ok)
        load_league_settings(notes);
    ok = fchdir(home) == 0 && ok;
    close(home);
    return ok;
}

bool is_white(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A token as the C text that the loader sees: it ends at a NUL byte.
std::string as_text(const std::string& token)
{
    return token.substr(0, token.find('\0'));
}

std::vector<std::string> split_tokens(const std::string& line)
{
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (is_white(line[i])) {
            i++;
            continue;
        }
        std::size_t start = i;
        while (i < line.size() && !is_white(line[i]))
            i++;
        tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

std::vector<std::string> split_lines(const uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3); // a byte-order mark in front of the first line
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The entries that league.dat puts into an empty environment, by name.
std::map<std::string, std::string> expected_entries(const uint8_t* data, std::size_t size)
{
    std::map<std::string, std::string> entries;
    bool abbreviations = false;
    for (std::string line : split_lines(data, size)) {
        std::vector<std::string> tokens = split_tokens(line);
        if (!tokens.empty() && tokens[0].size() <= max_token_chars &&
            as_text(tokens[0]) == "Abbrevations:")
            abbreviations = true;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (tokens.size() < 3 || line.size() > max_line_chars)
            continue;
        if (tokens[0].size() > max_token_chars || tokens[1].size() > max_token_chars ||
            tokens[2].size() > max_token_chars)
            continue;
        std::string key = as_text(tokens[0]);
        if (as_text(tokens[1]) != "=" || key.find('=') != std::string::npos)
            continue;
        std::string name = (abbreviations ? "abbr_" : "") + key;
        std::string value = as_text(tokens[2]);
        if (name.empty() || name.size() + 1 + value.size() > max_entry_chars)
            continue;
        entries[name] = value;
    }
    return entries;
}

std::map<std::string, std::string> current_environment()
{
    std::map<std::string, std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; entry++) {
        std::string text = *entry;
        std::size_t sign = text.find('=');
        if (sign == std::string::npos)
            continue;
        entries[text.substr(0, sign)] = text.substr(sign + 1);
    }
    return entries;
}

bool check_setting(const std::map<std::string, std::string>& entries, const char* name,
                   int32_t fallback)
{
    auto found = entries.find(name);
    int32_t want = found == entries.end() ? fallback : to_int32(found->second.c_str());
    if (read_setting(name, fallback) == want)
        return true;
    std::fprintf(stderr, "league: setting %s reads %ld, the file gives %ld\n", name,
                 static_cast<long>(read_setting(name, fallback)), static_cast<long>(want));
    return false;
}

// The load with notes puts what the load without them put, notes only lines
// the file has, and the checker words them as findings on those lines.
bool check_noted_load(const uint8_t* data, std::size_t size,
                      const std::map<std::string, std::string>& want)
{
    clearenv();
    league_notes notes;
    if (!load_in_work_dir(data, size, &notes))
        return broken(target, "could not write and load league.dat with notes");
    if (current_environment() != want)
        return broken(target, "the load with notes put other entries");
    if (notes.state != league_file_state::loaded)
        return broken(target, "the load with notes did not load the file");
    for (const league_note& note : notes.list) {
        if (note.line < 1 || note.line > notes.lines)
            return broken(target, "a note on a line the file does not have");
    }
    finding_list findings;
    check_league_file(notes, &findings);
    for (const finding& f : findings) {
        if (f.line < 0 || f.line > notes.lines || f.text.empty())
            return broken(target, "a finding off the file's lines, or without a text");
    }
    return true;
}

} // namespace

bool check_league_input(const uint8_t* data, std::size_t size)
{
    if (!make_work_dir())
        return broken(target, "could not make a private working directory");
    // Each input starts from an empty environment, so nothing piles up
    // from one input to the next.
    clearenv();
    if (!load_in_work_dir(data, size, nullptr))
        return broken(target, "could not write and load league.dat");

    std::map<std::string, std::string> want = expected_entries(data, size);
    std::map<std::string, std::string> got = current_environment();
    if (got != want) {
        for (const auto& [name, value] : want) {
            if (!got.contains(name) || got[name] != value)
                std::fprintf(stderr, "league: missing or wrong entry %s=%s\n", name.c_str(),
                             value.c_str());
        }
        for (const auto& [name, value] : got) {
            if (!want.contains(name))
                std::fprintf(stderr, "league: unexpected entry %s=%s\n", name.c_str(),
                             value.c_str());
        }
        return broken(target, "the environment does not hold the file's entries");
    }
    if (!(check_setting(want, "Prompt_To_Finish", 1) && check_setting(want, "Fit_ZELL", 60) &&
          check_setting(want, "Tactic_7", 0) && check_setting(want, "Bench_Size", 5)))
        return false;
    return check_noted_load(data, size, want);
}

#ifndef TEAMSHEET_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (!check_league_input(data, size))
        std::abort();
    return 0;
}
#endif
