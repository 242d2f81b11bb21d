// How the checks word what they find: a text in quotes, lists, counts, a
// setting with where it came from, and the column a header word may mean.
#include "check/check.h"

#include <algorithm>
#include <cstring>

// Findings collect in the caller's list in the order they are added, and a later stable sort puts
// the tail of that list in line order. The other functions build wording and keep no state: quoted
// and listed are the base that player_named and column_suggestion join into longer phrases. Each
// returns a new string for the caller to place in a finding.
void add_finding(finding_list* findings, finding_kind kind, int64_t line, std::string text)
{
    findings->push_back({kind, line, std::move(text)});
}

// Sorts from index `from` on, which must not pass the list's size; earlier findings stay put.
// Lines of 0 or below go last and equal lines keep their order: 0, 7, 3 becomes 3, 7, 0.
void put_in_file_order(finding_list* findings, std::size_t from)
{
    auto order = [](const finding& f) { return f.line > 0 ? f.line : INT64_MAX; };
    std::stable_sort(findings->begin() + static_cast<std::ptrdiff_t>(from), findings->end(),
                     [&](const finding& a, const finding& b) { return order(a) < order(b); });
}

std::string number(int64_t n)
{
    return std::to_string(n);
}

// A negative `length` stands for the size of `text`; otherwise it is the length of the whole that
// `text` begins.
std::string quoted(std::string_view text, int64_t most, int64_t length)
{
    // Never more than the bytes at hand: a longer whole only adds "...".
    const auto at_hand = static_cast<int64_t>(text.size());
    return quoted_text(text.data(), length >= 0 ? length : at_hand, std::min(most, at_hand));
}

// `last` joins the final item only when nothing is cut. With ", ", " or ", " or " and most 2, a
// and b give "a or b", while a, b and c give "a, b or 1 more".
std::string listed(const std::vector<std::string>& items, const char* separator, const char* last,
                   const char* more, int most)
{
    std::string out;
    std::size_t shown = std::min(items.size(), static_cast<std::size_t>(most));
    for (std::size_t i = 0; i < shown; i++) {
        if (i > 0)
            out += i + 1 == shown && shown == items.size() ? last : separator;
        out += items[i];
    }
    if (shown < items.size())
        out += more + std::to_string(items.size() - shown) + " more";
    return out;
}

std::string player_named(const char* name)
{
    return "player " + quoted(name);
}

std::string count_of(int64_t n, const char* thing)
{
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

std::string run_player_limit()
{
    return "a run reads at most " + std::to_string(max_run_players) + " players";
}

// The value is the one already brought into range, so a Bench_Size of 20 set in the environment
// reads "Bench_Size 11 from the environment".
std::string origin(setting_id id, const run_setting& setting)
{
    std::string text = std::string(setting_of(id).name) + " " + std::to_string(setting.value);
    switch (setting.source) {
    case setting_source::league_file: return text + " from league.dat";
    case setting_source::environment: return text + " from the environment";
    case setting_source::built_in: break;
    }
    return text + ", the default";
}

// Gives an empty text when no column is close, so the result can be appended unconditionally.
std::string column_suggestion(const char* word)
{
    int columns[num_known_columns];
    int count = close_known_columns(word, columns);
    std::vector<std::string> names;
    for (int i = 0; i < count; i++) {
        const char* name = known_column_name(columns[i]);
        names.push_back(quoted(name));
    }
    if (names.empty())
        return std::string();
    return "; did you mean " + listed(names, ", ", " or ", " or ", num_known_columns) + "?";
}

std::string fix_command(const char* file_name, const char* rostername)
{
    const std::string roster = std::string(rostername) + ".txt";
    // The roster a run reads is named as a run names it.
    const char* source = roster == file_name ? rostername : file_name;
    return "teamsheet-roster --fix -o " + command_name(roster.c_str()) + " " + command_name(source);
}
