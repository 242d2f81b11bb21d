// The team sheet of the worked example, riversidesht.txt in the fixtures
// folder: the sheet that the example roster gives in fitness mode with the
// tactic letter D. Unit and end-to-end tests compare against this one file.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#ifndef TEAMSHEET_FIXTURES
#error "TEAMSHEET_FIXTURES must name the folder of the test fixtures"
#endif

namespace fixture {

// The fixture's bytes. A missing fixture is a broken checkout, not a failing
// case, so the test program stops at once and says which file it lacks.
inline const std::string& worked_example_file()
{
    static const std::string bytes = [] {
        const std::string path = std::string(TEAMSHEET_FIXTURES) + "/riversidesht.txt";
        std::ifstream file(path, std::ios::binary);
        if (!file.is_open()) {
            std::fprintf(stderr, "cannot read the fixture %s\n", path.c_str());
            std::exit(2);
        }
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// The sheet with `tactic` in place of the letter of its second line.
inline std::string worked_example_sheet(char tactic)
{
    std::string text = worked_example_file();
    text[text.find('\n') + 1] = tactic;
    return text;
}

} // namespace fixture
