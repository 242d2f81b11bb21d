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

// A value that league.dat sets to what the environment already held is
// taken as the environment's: the run sees the same value either way, and
// nothing after the load tells the two apart.
setting_source source_of(const char* name, const variable_copy& before)
{
    const char* after = std::getenv(name);
    if (after == nullptr)
        return before.present ? setting_source::environment : setting_source::built_in;
    if (!before.present || before.text != after)
        return setting_source::league_file;
    return setting_source::environment;
}

int32_t clamp_bench(int32_t size)
{
    if (size < 0)
        return 0;
    return size > 11 ? 11 : size;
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
    variable_copy fit_zell = copy_variable("Fit_ZELL");
    variable_copy tactic = copy_variable("Tactic_7");
    variable_copy bench = copy_variable("Bench_Size");
    load_league_settings();

    check_settings settings{};
    settings.fit_zell = {read_setting("Fit_ZELL", 60), source_of("Fit_ZELL", fit_zell)};
    settings.tactic_7 = {read_setting("Tactic_7", 0), source_of("Tactic_7", tactic)};
    settings.bench_size = {clamp_bench(read_setting("Bench_Size", 5)),
                           source_of("Bench_Size", bench)};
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
