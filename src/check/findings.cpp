// The settings as a run takes them, with where each came from, and the one
// report line of a finding. Loads league.dat into this process's environment.
#include "check/check.h"

#include <cinttypes>
#include <cstdlib>

#include "app/run_control.h"
#include "league/league.h"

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

const char* const setting_names[] = {"Fit_ZELL", "Tactic_7", "Bench_Size"};
constexpr int num_settings = 3;

// Loads league.dat with the three settings taken out of the environment, so
// that what it sets is known whatever the environment held; the environment's
// values of the rest are put back, and the run's values stand as a run has them.
void load_league_alone(bool* from_league)
{
    variable_copy before[num_settings];
    for (int i = 0; i < num_settings; i++) {
        before[i] = copy_variable(setting_names[i]);
        remove_environment(setting_names[i]);
    }
    load_league_settings();
    for (int i = 0; i < num_settings; i++) {
        from_league[i] = std::getenv(setting_names[i]) != nullptr;
        if (from_league[i] || !before[i].present)
            continue;
        std::string entry = std::string(setting_names[i]) + "=" + before[i].text;
        put_environment(entry.c_str());
    }
}

setting_source source_of(const char* name, bool from_league)
{
    if (from_league)
        return setting_source::league_file;
    return std::getenv(name) != nullptr ? setting_source::environment : setting_source::built_in;
}

const char* level_name(finding_level level)
{
    switch (level) {
    case finding_level::error: return "error";
    case finding_level::warning: return "warning";
    case finding_level::note: return "note";
    }
    return "note";
}

// A line end inside a text would split the report line in two.
void put_one_line(std::FILE* out, const std::string& text)
{
    for (char c : text) {
        bool breaks_line = c == '\n' || c == '\r' || c == '\v' || c == '\f';
        std::fputc(breaks_line ? ' ' : c, out);
    }
}

} // namespace

check_settings take_run_settings()
{
    bool from_league[num_settings];
    load_league_alone(from_league);
    const run_settings run = read_run_settings();
    check_settings settings{};
    settings.fit_zell = {run.fit_min, source_of(setting_names[0], from_league[0])};
    settings.tactic_7 = {run.tactic_7, source_of(setting_names[1], from_league[1])};
    settings.bench_size = {run.num_bench, source_of(setting_names[2], from_league[2])};
    return settings;
}

void print_finding(std::FILE* out, const char* prefix, const char* file_name, const finding& f)
{
    if (f.line > 0)
        std::fprintf(out, "%s%s:%" PRId64 ": %s: ", prefix, file_name, f.line, level_name(f.level));
    else
        std::fprintf(out, "%s%s: %s: ", prefix, file_name, level_name(f.level));
    put_one_line(out, f.text);
    std::fputc('\n', out);
}
