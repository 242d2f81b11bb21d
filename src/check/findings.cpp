// The one report line of a finding.
#include "check/check.h"

#include <cinttypes>

namespace {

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

void print_finding(std::FILE* out, const char* prefix, const char* file_name, const finding& f)
{
    if (f.line > 0)
        std::fprintf(out, "%s%s:%" PRId64 ": %s: ", prefix, file_name, f.line, level_name(f.level));
    else
        std::fprintf(out, "%s%s: %s: ", prefix, file_name, level_name(f.level));
    put_one_line(out, f.text);
    std::fputc('\n', out);
}
