// What only the programs use: the companions' roster names, and the settings
// as a run takes them, for the run itself and, with where each came from, for
// the checker. Loads league.dat into this process's environment.
#include "app/app.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/base.h"
#include "check/check.h"
#include "league/league.h"

int take_roster_name(const char* name, char* rostername)
{
    std::size_t length = std::strlen(name);
    constexpr std::size_t suffix_length = sizeof ".txt" - 1;
    if (length >= suffix_length && std::strcmp(name + length - suffix_length, ".txt") == 0)
        length -= suffix_length;
    if (length > static_cast<std::size_t>(max_roster_name))
        return 0;
    std::memcpy(rostername, name, length);
    rostername[length] = '\0';
    return 1;
}

int take_roster_file(const char* name, char* rostername, char* filename)
{
    if (!take_roster_name(name, rostername))
        return 0;
    const int length = std::snprintf(filename, filename_size, "%s.txt", rostername);
    if (length < 0 || static_cast<std::size_t>(length) >= filename_size)
        return 0;
    std::error_code error;
    if (std::filesystem::exists(filename, error) || !std::filesystem::is_regular_file(name, error))
        return 1;
    // The club is the file's name without its extension: hawks for hawks.csv.
    const std::size_t folder = folder_part_length(name);
    const char* dot = std::strrchr(name + folder, '.');
    const std::size_t club = dot != nullptr && dot != name + folder
                                 ? static_cast<std::size_t>(dot - name)
                                 : std::strlen(name);
    if (club > static_cast<std::size_t>(max_roster_name))
        return 0;
    std::memcpy(rostername, name, club);
    rostername[club] = '\0';
    return copy_text(filename, filename_size, name) != 0 ? 2 : 0;
}

int ask_roster_name(char* word, std::size_t size, bool* too_long)
{
    std::fputs("Enter the roster name (without the .txt extension) --> ", stdout);
    std::fflush(stdout);
    bool found = false;
    int c = read_word(word, size, too_long, &found);
    while (c != EOF && c != '\n')
        c = std::getchar();
    return found ? 1 : 0;
}

run_settings read_run_settings()
{
    run_settings settings{};
    settings.fit_min = read_run_setting(setting_id::fit_zell);
    settings.tactic_7 = read_run_setting(setting_id::tactic_seven);
    settings.num_bench = read_run_setting(setting_id::bench_size);
    return settings;
}

namespace {

// A variable's text before the load; `present` tells an empty value from none.
struct variable_copy {
    bool present;
    std::string text;
};

variable_copy copy_variable(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
        return {false, std::string()};
    return {true, std::string(value)};
}

// The settings a run reads after league.dat, in the order of check_settings.
constexpr setting_id league_set[] = {setting_id::fit_zell, setting_id::tactic_seven,
                                     setting_id::bench_size};
constexpr int num_league_set = 3;

const char* name_of(int i)
{
    return setting_of(league_set[i]).name;
}

// Loads league.dat with the three settings taken out of the environment, so
// that what it sets is known whatever the environment held; the environment's
// values of the rest are put back, and the run's values stand as a run has them.
void load_league_alone(bool* from_league, league_notes* notes)
{
    variable_copy before[num_league_set];
    for (int i = 0; i < num_league_set; i++) {
        before[i] = copy_variable(name_of(i));
        remove_environment(name_of(i));
    }
    load_league_settings(notes);
    for (int i = 0; i < num_league_set; i++) {
        from_league[i] = std::getenv(name_of(i)) != nullptr;
        if (from_league[i] || !before[i].present)
            continue;
        std::string entry = std::string(name_of(i)) + "=" + before[i].text;
        put_environment(entry.c_str());
    }
}

setting_source source_of(const char* name, bool from_league)
{
    if (from_league)
        return setting_source::league_file;
    return std::getenv(name) != nullptr ? setting_source::environment : setting_source::built_in;
}

} // namespace

check_settings take_run_settings(league_notes* notes)
{
    bool from_league[num_league_set];
    load_league_alone(from_league, notes);
    const run_settings run = read_run_settings();
    check_settings settings{};
    settings.fit_zell = {run.fit_min, source_of(name_of(0), from_league[0])};
    settings.tactic_7 = {run.tactic_7, source_of(name_of(1), from_league[1])};
    settings.bench_size = {run.num_bench, source_of(name_of(2), from_league[2])};
    return settings;
}
