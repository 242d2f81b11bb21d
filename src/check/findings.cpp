// The catalogue of findings and the one report line of a finding.
#include "check/check.h"

#include <cinttypes>

// clang-format off
const finding_info finding_catalogue[] = {
#define CHECK_FINDING_ROW(id, name, level, effect, summary) \
    {name, finding_level::level, data_effect::effect, summary},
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

finding_level level_of(const finding& f)
{
    return info_of(f.kind).level;
}

bool drops_data(const finding& f)
{
    return info_of(f.kind).effect == data_effect::drops;
}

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

void print_finding(std::FILE* out, const char* prefix, const char* file_name, const finding& f,
                   finding_level level)
{
    if (f.line > 0)
        std::fprintf(out, "%s%s:%" PRId64 ": %s: ", prefix, file_name, f.line, level_name(level));
    else
        std::fprintf(out, "%s%s: %s: ", prefix, file_name, level_name(level));
    put_one_line(out, f.text);
    std::fputc('\n', out);
}

void print_finding(std::FILE* out, const char* prefix, const char* file_name, const finding& f)
{
    print_finding(out, prefix, file_name, f, level_of(f));
}
