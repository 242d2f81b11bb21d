// The settings a run reads from the environment: their names, their values
// when absent and the ranges the run brings them into. The run, its dialogue
// and the checker all read them here.
#include "league/league.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/base.h"

// clang-format off
const setting_info setting_table[] = {
    // Read before league.dat is loaded, so that only the real environment
    // decides whether a run waits for Enter.
    {"Prompt_To_Finish", 1, INT32_MIN, INT32_MAX, false,
     "non-zero: wait for Enter when the run ends"},
    {"Fit_ZELL",        60, INT32_MIN, INT32_MAX, true,
     "the fitness a player needs when the roster has Fit"},
    {"Tactic_7",         0, INT32_MIN, INT32_MAX, true,
     "1 lets the draw pick the seventh tactic, E"},
    // The league's bench, of 0 to 11 players.
    {"Bench_Size",       5, 0,         11,        true,
     "the league's bench size"},
};
// clang-format on

static_assert(sizeof setting_table / sizeof setting_table[0] == num_settings,
              "a row for every setting");

const setting_info& setting_of(setting_id id)
{
    return setting_table[static_cast<int>(id)];
}

int32_t bring_into_range(setting_id id, int32_t value)
{
    const setting_info& info = setting_of(id);
    if (value < info.lowest)
        return info.lowest;
    return value > info.highest ? info.highest : value;
}

int32_t read_run_setting(setting_id id, bool* present)
{
    const setting_info& info = setting_of(id);
    return bring_into_range(id, read_setting(info.name, info.fallback, present));
}

int names_variable(const char* key, const char* name)
{
    if (environment_ignores_case())
        return same_ignoring_case(key, name);
    return std::strcmp(key, name) == 0 ? 1 : 0;
}

namespace {

// 1 when an entry of league.dat, outside the abbreviation section, put the
// variable `name`.
bool league_put(const league_notes& notes, const char* name)
{
    return std::ranges::any_of(notes.list, [name](const league_note& note) {
        return note.kind == league_note_kind::entry && !note.abbreviation && !note.text.empty() &&
               names_variable(note.text[0].c_str(), name) != 0;
    });
}

run_setting taken(setting_id id, const league_notes* notes)
{
    const char* name = setting_of(id).name;
    bool present = false;
    const int32_t value = read_run_setting(id, &present);
    setting_source source = present ? setting_source::environment : setting_source::built_in;
    if (notes != nullptr && league_put(*notes, name))
        source = setting_source::league_file;
    return {value, source};
}

} // namespace

run_settings read_run_settings(const league_notes* notes)
{
    run_settings settings{};
    settings.fit_zell = taken(setting_id::fit_zell, notes);
    settings.tactic_7 = taken(setting_id::tactic_seven, notes);
    settings.bench_size = taken(setting_id::bench_size, notes);
    return settings;
}
