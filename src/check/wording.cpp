// How the checks word what they find: values in quotes, lists, counts, a
// setting with where it came from, and the column a header word may mean.
#include "check/check.h"

#include <algorithm>
#include <cstring>

namespace {

// What a report calls a character that a console would not show as it is,
// or nullptr for one it shows: Unicode spaces look like blanks, controls are
// obeyed, and some characters show nothing at all.
const char* special_name(uint32_t code)
{
    if (code == 0xA0)
        return "no-break space";
    if (code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x202F || code == 0x205F ||
        code == 0x3000)
        return "Unicode space";
    if (code >= 0x80 && code <= 0x9F)
        return "control character";
    if ((code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069))
        return "bidirectional control";
    if (code == 0x200B || code == 0xFEFF)
        return "invisible character";
    return nullptr;
}

// The character of a file at `text[0]` as a report shows it; gives the
// bytes it took. Control bytes and bytes that are no UTF-8 come as \xNN, a
// NUL byte and the characters of special_name by name, so that a finding
// stays one line of plain text that shows what the file holds.
int append_shown(std::string& out, const unsigned char* text, int64_t left)
{
    const unsigned char c = text[0];
    if (c == 0) {
        out += "<NUL byte>";
        return 1;
    }
    if (c >= 0x20 && c < 0x7f) {
        out.push_back(static_cast<char>(c));
        return 1;
    }
    uint32_t code = 0;
    int length = c >= 0x80 ? utf8_character(text, static_cast<std::size_t>(left), &code) : 0;
    if (length == 0) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
        out += escaped;
        return 1;
    }
    const char* name = special_name(code);
    if (name == nullptr) {
        out.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
        return length;
    }
    char named[48];
    std::snprintf(named, sizeof named, "<%s U+%04X>", name, static_cast<unsigned>(code));
    out += named;
    return length;
}

} // namespace

std::string quoted_text(const char* text, int64_t length, int64_t most)
{
    std::string out = "'";
    const int64_t shown = std::min(length, most);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (int64_t i = 0; i < shown;)
        i += append_shown(out, bytes + i, shown - i);
    if (length > most)
        out += "...";
    out += "'";
    return out;
}

std::string shown_name(const char* name)
{
    std::string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    const auto length = static_cast<int64_t>(std::strlen(name));
    for (int64_t i = 0; i < length;)
        i += append_shown(out, bytes + i, length - i);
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
