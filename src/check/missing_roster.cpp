// What a user most likely meant when the roster file is not there: a file of
// the folder whose name differs in letter case or by one character, or the
// same name saved with a spreadsheet's extension.
#include "check/check.h"

#include <algorithm>
#include <cstring>

namespace {

// The extensions a spreadsheet gives a file it saves as text.
constexpr const char* spreadsheet_extensions[] = {".csv", ".tsv", ".tab", ".prn"};

// The name up to its last '.', and the rest from there ("" when none).
std::string stem_of(const std::string& name)
{
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string extension_of(const std::string& name)
{
    return name.substr(stem_of(name).size());
}

bool is_spreadsheet_extension(const std::string& extension)
{
    return std::any_of(
        std::begin(spreadsheet_extensions), std::end(spreadsheet_extensions),
        [&](const char* known) { return same_ignoring_case(extension.c_str(), known) != 0; });
}

// A name for a command line: in double quotes when it holds a blank.
std::string in_command(const std::string& name)
{
    std::string shown = shown_name(name.c_str());
    return name.find_first_of(" \t") != std::string::npos ? "\"" + shown + "\"" : shown;
}

// The hint for one file of the folder, or "" when it is not near; `tier` 0
// takes the names that differ in letter case or extension alone, 1 those one
// character away.
std::string hint_for(const std::string& file, const std::string& wanted, const std::string& folder,
                     int tier)
{
    const bool ignore_case = file_names_ignore_case() != 0;
    const std::string stem = stem_of(wanted);
    const std::string file_stem = stem_of(file);
    const std::string extension = extension_of(file);
    const bool same_stem = ignore_case ? same_ignoring_case(file_stem.c_str(), stem.c_str()) != 0
                                       : file_stem == stem;
    const std::string shown = shown_name((folder + file).c_str());
    if (extension == ".txt") {
        bool near = tier == 0 ? same_ignoring_case(file.c_str(), wanted.c_str()) != 0
                              : one_edit_apart(file_stem.c_str(), stem.c_str(), ignore_case) != 0 &&
                                    same_ignoring_case(file.c_str(), wanted.c_str()) == 0;
        if (near && !same_stem)
            return "did you mean " + shown_name((folder + file_stem).c_str()) + " (" + shown + ")?";
        return "";
    }
    if (tier != 0 || (!same_stem && same_ignoring_case(file_stem.c_str(), stem.c_str()) == 0))
        return "";
    if (same_ignoring_case(extension.c_str(), ".txt") != 0)
        return shown + " is there; rename it " + shown_name((folder + file_stem + ".txt").c_str());
    if (!is_spreadsheet_extension(extension))
        return "";
    const std::string made = folder + file_stem + ".txt";
    return shown + " is there; teamsheet-roster --fix -o " + in_command(made) + " " +
           in_command(folder + file) + " makes " + shown_name(made.c_str());
}

} // namespace

std::vector<std::string> missing_roster_hints(const std::string& wanted, const std::string& folder,
                                              std::vector<std::string> files)
{
    std::sort(files.begin(), files.end());
    std::vector<std::string> hints;
    for (int tier = 0; tier < 2; tier++) {
        for (const std::string& file : files) {
            std::string hint = hint_for(file, wanted, folder, tier);
            if (!hint.empty() && hints.size() < max_roster_hints)
                hints.push_back(hint);
        }
    }
    return hints;
}
