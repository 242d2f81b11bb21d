// The standard error that the end-to-end cases expect of teamsheet.
#include <algorithm>
#include <sstream>

#include "e2e_riverside.h"

namespace riverside {

// Walks the sheet by line number and counts the slot lines that hold a position code and no name,
// per code and in total. The codes are then listed in the fixed order GK, DF, MF, FW, with a count
// in front of a code found more than once. For fit_90_sheet, whose bench is empty, the result
// reads "5 empty slots (GK, 2 DF, MF, FW)".
std::string empty_slot_warning(const std::string& sheet, const std::string& rostername)
{
    static const char* const codes[] = {"GK", "DF", "MF", "FW"};
    int per_code[4] = {0, 0, 0, 0};
    int empty = 0;
    std::istringstream lines(sheet);
    std::string line;
    for (int number = 1; std::getline(lines, line); number++) {
        // A sheet with CR LF line ends leaves the '\r' on the line, and "GK \r" would not compare
        // equal to "GK ".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        bool slot_line = (number >= 4 && number <= 14) || (number >= 16 && number <= 20);
        for (int c = 0; slot_line && c < 4; c++) {
            // The whole line must match, trailing blank included, so "GK Adams" is not counted.
            if (line == std::string(codes[c]) + " ") {
                per_code[c]++;
                empty++;
            }
        }
    }
    if (empty == 0)
        return "";
    std::string text = "teamsheet: " + rostername + "sht.txt: warning: " + std::to_string(empty) +
                       (empty == 1 ? " empty slot (" : " empty slots (");
    // Empty for the first code listed and ", " from then on, so no comma leads the list.
    std::string between;
    for (int c = 0; c < 4; c++) {
        if (per_code[c] == 0)
            continue;
        text += between + (per_code[c] > 1 ? std::to_string(per_code[c]) + " " : "") + codes[c];
        between = ", ";
    }
    // A name with a blank needs quotes to reach teamsheet-check as one argument.
    std::string command_name = rostername.find(' ') != std::string::npos ? "\"" + rostername + "\""
                                                                         : rostername;
    return text + "); teamsheet-check " + command_name + " says why\n";
}

::testing::AssertionResult finished(const e2e::run_result& result, int code,
                                    const std::string& sheet, const std::string& rostername)
{
    return e2e::exited(result, code, empty_slot_warning(sheet, rostername));
}

::testing::AssertionResult refused_nobody(const e2e::run_result& result,
                                          const std::string& roster_file, const std::string& reason)
{
    std::string err = "teamsheet: " + reason + "\n";
    // Without a given reason the text is checked for its form and then becomes the expected text
    // itself, so the call to exited below still judges the exit code.
    if (reason.empty()) {
        // One line that names the file and what to run next.
        const std::string& got = result.err;
        std::string line_end = e2e::expect_text("\n");
        // The first '\n' must be the last character, which rules out a second line, and the size
        // test rules out a line with nothing on it.
        bool one_line = got.size() > line_end.size() && got.find('\n') == got.size() - 1 &&
                        got.ends_with(line_end);
        bool names_both = got.starts_with("teamsheet: ") &&
                          got.find(roster_file) != std::string::npos &&
                          (got.find("teamsheet-check ") != std::string::npos ||
                           got.find("teamsheet-roster --fix ") != std::string::npos);
        if (!one_line || !names_both)
            return ::testing::AssertionFailure()
                   << "standard error \"" << e2e::escaped(got) << "\" is not one line naming "
                   << roster_file << " and a command";
        // The system's own line end is replaced by a plain "\n", the form that the given reason
        // has above.
        err = got.substr(0, got.size() - line_end.size()) + "\n";
    }
    ::testing::AssertionResult ended = e2e::exited(result, 1, err);
    if (!ended)
        return ended;
    return e2e::same_bytes(e2e::expect_text(nobody_line(roster_file)), result.out);
}

::testing::AssertionResult said_reason(const e2e::run_result& result, int code,
                                       const std::string& file, const std::string& reason,
                                       const std::string& after)
{
    std::string expected = "teamsheet: " + file + ": " + reason + "\n";
    if (e2e::windows_program()) {
        // Without a '\n' in the text, find gives npos and npos + 1 wraps to 0, so first is empty,
        // the prefix test fails and the strict expectation stays.
        std::string first = result.err.substr(0, result.err.find('\n') + 1);
        if (first.size() >= 2 && first.compare(first.size() - 2, 2, "\r\n") == 0)
            first.erase(first.size() - 2, 1);
        std::string prefix = "teamsheet: " + file + ": ";
        // The + 1 is the newline: at least one character of a reason must stand between the prefix
        // and the line end. The lines in after are still compared word for word.
        if (first.compare(0, prefix.size(), prefix) == 0 && first.size() > prefix.size() + 1 &&
            first.find('\n') == first.size() - 1)
            expected = first;
    }
    return e2e::exited(result, code, expected + after);
}

std::string option_hint(const char* given)
{
    std::string choice =
        "teamsheet: the option is 1 (4-4-2 with a random tactic) or 2 (a random formation and "
        "tactic)";
    if (given == nullptr)
        return choice + ", given alone after the roster name\n";
    if (given[0] == '\0')
        return choice + "; none was given\n";
    std::string shown = given;
    // An option of 40 characters is shown whole; one of 41 is cut to its first 40 with "..."
    // behind them.
    if (shown.size() > 40) // the run shows 40 characters of an option
        shown = shown.substr(0, 40) + "...";
    return choice + ", not '" + shown + "'\n";
}

std::string searched_lines(const std::string& folder, const std::vector<std::string>& hints)
{
    std::string shown = folder;
    if (e2e::windows_program()) { // Wine's drive Z: is the root of the file system
        // A folder /tmp/x is expected as Z:\tmp\x.
        std::replace(shown.begin(), shown.end(), '/', '\\');
        shown = "Z:" + shown;
    }
    std::string lines = "teamsheet: the folder searched is " + shown + "\n";
    for (const std::string& hint : hints)
        lines += "teamsheet: " + hint + "\n";
    return lines;
}

} // namespace riverside
