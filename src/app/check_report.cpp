// The report of the checker's findings as teamsheet-check and
// teamsheet-league give it (what is left out, what counts as an error, text
// lines or JSON, colour), and the rosters of a league's folder.
#include "app/app.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/base.h"
#include "check/check.h"

report_options default_report_options()
{
    report_options options;
    options.ignored.assign(static_cast<std::size_t>(num_finding_kinds), false);
    return options;
}

bool counts_as_error(const report_options& options, finding_level level)
{
    return level == finding_level::error || (options.strict && level == finding_level::warning);
}

bool is_reported(const report_options& options, const finding& f)
{
    if (options.ignored[static_cast<std::size_t>(f.kind)])
        return false;
    return !options.quiet || counts_as_error(options, level_of(f));
}

namespace {

void count(report_tally* tally, finding_level level)
{
    switch (level) {
    case finding_level::error: tally->errors++; return;
    case finding_level::warning: tally->warnings++; return;
    case finding_level::note: tally->notes++; return;
    }
}

} // namespace

int report_findings(const report_options& options, report_tally* tally, const char* club,
                    const char* file_name, const finding_list& findings, bool print)
{
    int status = 0;
    for (const finding& f : findings) {
        if (!is_reported(options, f))
            continue;
        finding_level level = level_of(f);
        count(tally, level);
        if (print && options.json)
            print_finding_json(stdout, club, file_name, f);
        else if (print)
            print_finding(stdout, "", file_name, f, level, options.colour);
        if (counts_as_error(options, level))
            status = 1;
    }
    return status;
}

int take_ignored_kinds(const char* list, report_options* options, std::string* unknown)
{
    for (const char* item = list;; item++) {
        const char* comma = std::strchr(item, ',');
        std::size_t length = comma != nullptr ? static_cast<std::size_t>(comma - item)
                                              : std::strlen(item);
        finding_kind kind{};
        if (!kind_named(item, length, &kind)) {
            *unknown = std::string(item, length);
            return 0;
        }
        options->ignored[static_cast<std::size_t>(kind)] = true;
        if (comma == nullptr)
            return 1;
        item = comma;
    }
}

int take_colour_choice(const char* when, colour_choice* colour)
{
    if (std::strcmp(when, "auto") == 0)
        *colour = colour_choice::automatic;
    else if (std::strcmp(when, "always") == 0)
        *colour = colour_choice::always;
    else if (std::strcmp(when, "never") == 0)
        *colour = colour_choice::never;
    else
        return 0;
    return 1;
}

bool colour_wanted(const report_options& options, colour_choice colour)
{
    if (options.json || colour == colour_choice::never)
        return false;
    if (colour == colour_choice::always)
        return true;
    const char* no_colour = std::getenv("NO_COLOR");
    if (no_colour != nullptr && no_colour[0] != '\0')
        return false;
    return is_colour_terminal(stdout) != 0;
}

bool same_file_name(const char* a, const char* b)
{
    return file_names_ignore_case() != 0 ? same_ignoring_case(a, b) != 0 : std::strcmp(a, b) == 0;
}

bool name_ends_with(const std::string& text, const char* end)
{
    std::size_t length = std::strlen(end);
    return text.size() >= length && same_file_name(text.c_str() + text.size() - length, end);
}

namespace {

// The documents that come with the Windows programs, which may be unpacked
// into the league's folder; no roster has their names.
constexpr const char* league_documents[] = {"README.txt", "NEWS.txt", "LICENSE.txt"};

// A roster of a league's folder: NAME.txt, but no sheet NAMEsht.txt, none
// of the documents and, as a shell's *.txt leaves them out, no hidden file.
bool is_roster_file(const std::string& name)
{
    if (name.empty() || name[0] == '.' || !name_ends_with(name, ".txt") ||
        name_ends_with(name, "sht.txt"))
        return false;
    return std::none_of(
        std::begin(league_documents), std::end(league_documents),
        [&](const char* document) { return same_file_name(name.c_str(), document); });
}

} // namespace

int list_league_rosters(const char* folder, std::vector<std::string>* rosters)
{
    std::vector<std::string> files;
    errno = 0;
    if (!list_regular_files(folder != nullptr ? folder : ".", &files))
        return 0;
    // std::string compares as unsigned bytes, so the order is the same on
    // every system, whatever order the system lists the files in.
    std::sort(files.begin(), files.end());
    std::string in_folder = folder != nullptr ? folder : "";
    if (!in_folder.empty() && !name_ends_with(in_folder, "/") && !name_ends_with(in_folder, "\\"))
        in_folder += '/';
    for (const std::string& file : files) {
        if (is_roster_file(file))
            rosters->push_back(in_folder + file);
    }
    return 1;
}

// "; did you mean 'left-out'?" for a finding name one edit from a kind's.
std::string kind_suggestion(const std::string& name)
{
    std::vector<const char*> names;
    names.reserve(static_cast<std::size_t>(num_finding_kinds));
    for (int i = 0; i < num_finding_kinds; i++)
        names.push_back(finding_catalogue[i].name);
    std::string text;
    const std::vector<int> near = nearest_names(name.c_str(), names.data(), num_finding_kinds);
    for (std::size_t i = 0; i < near.size(); i++) {
        text += i == 0 ? "; did you mean '" : i + 1 == near.size() ? " or '" : ", '";
        text += names[static_cast<std::size_t>(near[i])];
        text += '\'';
    }
    return text.empty() ? text : text + "?";
}

std::string no_roster_in(const char* folder)
{
    if (folder == nullptr)
        return "no roster in the working directory";
    return shown_name(folder) + ": no roster in the folder";
}
