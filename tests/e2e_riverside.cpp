// The standard error that the end-to-end cases expect of teamsheet.
#include <sstream>

#include "e2e_riverside.h"

namespace riverside {

std::string empty_slot_warning(const std::string& sheet, const std::string& rostername,
                               const std::string& first)
{
    static const char* const codes[] = {"GK", "DF", "MF", "FW"};
    int per_code[4] = {0, 0, 0, 0};
    int empty = 0;
    std::istringstream lines(sheet);
    std::string line;
    for (int number = 1; std::getline(lines, line); number++) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        bool slot_line = (number >= 4 && number <= 14) || (number >= 16 && number <= 20);
        for (int c = 0; slot_line && c < 4; c++) {
            if (line == std::string(codes[c]) + " ") {
                per_code[c]++;
                empty++;
            }
        }
    }
    if (empty == 0)
        return "";
    std::string text = first + "teamsheet: warning: " + rostername + "sht.txt has " +
                       std::to_string(empty) + (empty == 1 ? " empty slot (" : " empty slots (");
    std::string between;
    for (int c = 0; c < 4; c++) {
        if (per_code[c] == 0)
            continue;
        text += between + (per_code[c] > 1 ? std::to_string(per_code[c]) + " " : "") + codes[c];
        between = ", ";
    }
    std::string command_name = rostername.find(' ') != std::string::npos ? "\"" + rostername + "\""
                                                                         : rostername;
    return text + "); teamsheet-check " + command_name + " says why\n";
}

std::string no_player_warning(const std::string& roster_file)
{
    return "teamsheet: warning: no player was read from " + roster_file + "\n";
}

::testing::AssertionResult finished(const e2e::run_result& result, int code,
                                    const std::string& sheet, const std::string& rostername)
{
    std::string warning = empty_slot_warning(sheet, rostername);
    std::string with_no_player = empty_slot_warning(sheet, rostername,
                                                    no_player_warning(rostername + ".txt"));
    bool all_empty = warning.find(" has 16 empty slots") != std::string::npos;
    if (all_empty && result.err == e2e::expect_text(with_no_player))
        return e2e::exited(result, code, with_no_player);
    return e2e::exited(result, code, warning);
}

::testing::AssertionResult said_reason(const e2e::run_result& result, int code,
                                       const std::string& file, const std::string& reason)
{
    std::string expected = "teamsheet: " + file + ": " + reason + "\n";
    if (e2e::windows_program()) {
        std::string plain = result.err;
        if (plain.size() >= 2 && plain.compare(plain.size() - 2, 2, "\r\n") == 0)
            plain.erase(plain.size() - 2, 1);
        std::string prefix = "teamsheet: " + file + ": ";
        if (plain.compare(0, prefix.size(), prefix) == 0 && plain.size() > prefix.size() + 1 &&
            plain.find('\n') == plain.size() - 1)
            expected = plain;
    }
    return e2e::exited(result, code, expected);
}

} // namespace riverside
