// How the checks word what they find: values in quotes, lists, counts, a
// setting with where it came from, and the column a header word may mean.
#include "check/check.h"

#include <algorithm>

namespace {

// A byte of a file as a report shows it: control bytes as \xNN, so that a
// finding stays one line of plain text.
void append_shown(std::string& out, unsigned char c)
{
    if (c >= 0x20 && c != 0x7f) {
        out.push_back(static_cast<char>(c));
        return;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
    out += escaped;
}

} // namespace

std::string quoted_text(const char* text, int64_t length, int64_t most)
{
    std::string out = "'";
    int64_t shown = std::min(length, most);
    for (int64_t i = 0; i < shown; i++)
        append_shown(out, static_cast<unsigned char>(text[i]));
    if (length > most)
        out += "...";
    out += "'";
    return out;
}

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

std::string count_of(int64_t n, const char* thing)
{
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

std::string origin(const char* name, const run_setting& setting)
{
    std::string text = std::string(name) + " " + std::to_string(setting.value);
    switch (setting.source) {
    case setting_source::league_file: return text + " from league.dat";
    case setting_source::environment: return text + " from the environment";
    case setting_source::built_in: break;
    }
    return text + ", the default";
}

std::string column_suggestion(const char* word)
{
    int columns[num_known_columns];
    int count = close_known_columns(word, columns);
    std::vector<std::string> names;
    for (int i = 0; i < count; i++) {
        const char* name = known_column_name(columns[i]);
        names.push_back(quoted_text(
            name, static_cast<int64_t>(std::char_traits<char>::length(name)), max_row_word));
    }
    if (names.empty())
        return std::string();
    return "; did you mean " + listed(names, ", ", " or ", " or ", num_known_columns) + "?";
}
