// The catalogue of findings and the one report line of a finding.
#include "check/check.h"

#include <cinttypes>
#include <cstring>
#include <string>

#include "check/sheet_check.h"

// clang-format off
const finding_info finding_catalogue[] = {
#define CHECK_FINDING_ROW(id, name, level, effect, summary, ...) \
    {name, finding_level::level, data_effect::effect, summary, {__VA_ARGS__}},
    CHECK_FINDINGS(CHECK_FINDING_ROW)
#undef CHECK_FINDING_ROW
};
// clang-format on

const int num_finding_kinds = static_cast<int>(sizeof finding_catalogue /
                                               sizeof finding_catalogue[0]);

const finding_info& info_of(finding_kind kind)
{
    return finding_catalogue[static_cast<int>(kind)];
}

std::string summary_of(finding_kind kind)
{
    const finding_info& info = info_of(kind);
    std::string text;
    int next = 0;
    for (const char* at = info.summary; *at != '\0'; at++) {
        if (at[0] == '{' && at[1] == '}' && next < 3) {
            text += std::to_string(info.numbers[next++]);
            at++;
            continue;
        }
        text.push_back(*at);
    }
    return text;
}

finding_level level_of(const finding& f)
{
    return info_of(f.kind).level;
}

bool drops_data(const finding& f)
{
    return info_of(f.kind).effect == data_effect::drops;
}

int kind_named(const char* name, std::size_t length, finding_kind* kind)
{
    for (int i = 0; i < num_finding_kinds; i++) {
        const char* known = finding_catalogue[i].name;
        if (std::strlen(known) == length && std::memcmp(known, name, length) == 0) {
            *kind = static_cast<finding_kind>(i);
            return 1;
        }
    }
    return 0;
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

namespace {

// The colours compilers give the level words: bold red, magenta and cyan.
const char* colour_of(finding_level level)
{
    switch (level) {
    case finding_level::error: return "\033[1;31m";
    case finding_level::warning: return "\033[1;35m";
    case finding_level::note: return "\033[1;36m";
    }
    return "";
}

constexpr char colour_end[] = "\033[0m";

// A line end inside a text would split the report line in two.
void add_one_line(std::string& line, const std::string& text)
{
    const std::size_t from = line.size();
    line += text;
    for (std::size_t i = from; i < line.size(); i++) {
        const char c = line[i];
        if (c == '\n' || c == '\r' || c == '\v' || c == '\f')
            line[i] = ' ';
    }
}

// Characters a terminal or a viewer may act on rather than show: C0 and C1
// controls, DEL, the line and paragraph separators and the bidirectional
// embeddings, overrides and isolates.
bool acts_on_display(uint32_t code)
{
    return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x2028 || code == 0x2029 ||
           (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

// `text` as a JSON string, quotes included.
void put_json_string(std::FILE* out, const char* text, std::size_t length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::fputc('"', out);
    for (std::size_t at = 0; at < length;) {
        uint32_t code = 0;
        int size = utf8_character(bytes + at, length - at, &code);
        if (size == 0) {
            std::fputs("\xef\xbf\xbd", out); // U+FFFD for the one byte
            at++;
            continue;
        }
        if (code == '"' || code == '\\')
            std::fprintf(out, "\\%c", static_cast<char>(code));
        else if (code == '\n')
            std::fputs("\\n", out);
        else if (code == '\t')
            std::fputs("\\t", out);
        else if (acts_on_display(code))
            std::fprintf(out, "\\u%04x", static_cast<unsigned>(code));
        else
            std::fwrite(bytes + at, 1, static_cast<std::size_t>(size), out);
        at += static_cast<std::size_t>(size);
    }
    std::fputc('"', out);
}

void put_json_string(std::FILE* out, const char* text)
{
    put_json_string(out, text, std::strlen(text));
}

} // namespace

void print_finding(std::FILE* out, const char* prefix, const char* file_name, const finding& f,
                   finding_level level, bool colour)
{
    // The line is made whole and written at once. A file name holds what
    // its maker put there, control bytes too.
    std::string line;
    line.reserve(std::strlen(prefix) + std::strlen(file_name) + f.text.size() + 64);
    line += prefix;
    line += shown_name(file_name);
    line += ':';
    if (f.line > 0) {
        line += std::to_string(f.line);
        line += ':';
    }
    line += ' ';
    if (colour) {
        line += colour_of(level);
        line += level_name(level);
        line += colour_end;
    } else {
        line += level_name(level);
    }
    line += ": ";
    add_one_line(line, f.text);
    line += " [";
    line += info_of(f.kind).name;
    line += "]\n";
    std::fwrite(line.data(), 1, line.size(), out);
}

void print_finding(std::FILE* out, const char* prefix, const char* file_name, const finding& f)
{
    print_finding(out, prefix, file_name, f, level_of(f));
}

void print_finding_json(std::FILE* out, const char* club, const char* file_name, const finding& f)
{
    std::fputs("{\"club\":", out);
    if (club != nullptr)
        put_json_string(out, club);
    else
        std::fputs("null", out); // league.dat belongs to no club
    std::fputs(",\"file\":", out);
    put_json_string(out, file_name);
    if (f.line > 0)
        std::fprintf(out, ",\"line\":%" PRId64, f.line);
    else
        std::fputs(",\"line\":null", out);
    std::fprintf(out, ",\"level\":\"%s\",\"name\":\"%s\",\"message\":", level_name(level_of(f)),
                 info_of(f.kind).name);
    put_json_string(out, f.text.data(), f.text.size());
    std::fputs("}\n", out);
}

void print_json_string(std::FILE* out, const char* text)
{
    put_json_string(out, text);
}
