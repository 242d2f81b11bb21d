// What the end-to-end cases share: the example roster and league file, the
// sheets that known settings give for them, and the check of a sheet whose
// tactic (and formation) the clock decides.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_harness.h"
#include "worked_example.h"

#ifndef TEAMSHEET_EXAMPLES
#error "TEAMSHEET_EXAMPLES must name the examples folder"
#endif

namespace riverside {

inline std::string example(const std::string& name)
{
    std::ifstream file(std::string(TEAMSHEET_EXAMPLES) + "/" + name, std::ios::binary);
    if (!file.is_open())
        ADD_FAILURE() << "no example file " << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Sheets of `teamsheet riverside 1` on the example roster. The '?' of line 2
// stands for the tactic letter, which the clock decides.

// Fit_ZELL 60: ranked by skill x Fit. The worked example's sheet.
inline const std::string fitness_sheet = fixture::worked_example_sheet('?');

// The roster without its Fit column: ranked by skill alone.
inline const std::string skill_sheet = R"(riverside
?

GK Adams
DF Dale
DF Ellis
DF Grant
DF Hale
MF Lane
MF Jones
MF Kerr
MF Moss
FW Price
FW Quinn

GK Baker
DF Ford
DF Irwin
MF Nash
FW Shaw

PK: Price
SUB 9 15 MF IF MIN = 55
SUB 5 13 DF IF MIN = 55
)";

// Fit_ZELL 0 (every player fit enough, Lane's 59 included).
inline const std::string all_fit_sheet = R"(riverside
?

GK Adams
DF Dale
DF Grant
DF Ellis
DF Ford
MF Lane
MF Jones
MF Kerr
MF Moss
FW Price
FW Quinn

GK Baker
DF Hale
DF Irwin
MF Nash
FW Shaw

PK: Price
SUB 5 13 DF IF MIN = 50
SUB 9 15 MF IF MIN = 60
)";

// Fit_ZELL 90: Fit 90 is enough, 88 and below keep six players out, and the
// eleven leave nobody for the bench.
inline const std::string fit_90_sheet = R"(riverside
?

GK Adams
DF Grant
DF Ford
DF Irwin
DF Jones
MF Kerr
MF Moss
MF Nash
MF Price
FW Shaw
FW Baker

GK 
DF 
DF 
MF 
FW 

PK: Shaw
SUB 11 16 FW IF MIN = 50
SUB 9 15 MF IF MIN = 65
)";

// Fit_ZELL 96: Ford (Fit 100) alone qualifies.
inline const std::string ford_only_sheet = R"(riverside
?

GK Ford
DF 
DF 
DF 
DF 
MF 
MF 
MF 
MF 
FW 
FW 

GK 
DF 
DF 
MF 
FW 

PK: 
SUB 11 16 FW IF MIN = 45
SUB 9 15 MF IF MIN = 45
)";

// `sheet` with its first line, the roster name, replaced by `name`.
inline std::string with_roster_name(const std::string& sheet, const std::string& name)
{
    return name + sheet.substr(sheet.find('\n'));
}

// The tactic and formation of one possible seed.
struct draw {
    char letter;
    int num_df, num_mf, num_fw;
};

// The draws a run can have made: it seeds its generator with the clock
// second it reads, some second between the run's start and its end, steps it
// once for the tactic and, for option 2, once more for the formation.
inline std::vector<draw> possible_draws(const e2e::run_result& result, int tactic_7, int option)
{
    static const char letters[] = "NPCADLE";
    static const int formations[9][3] = {{3, 4, 3}, {3, 5, 2}, {4, 5, 1}, {4, 4, 2}, {4, 3, 3},
                                         {4, 2, 4}, {5, 4, 1}, {5, 3, 2}, {5, 2, 3}};
    std::vector<draw> draws;
    for (std::time_t t = result.started; t <= result.ended; t++) {
        uint32_t state = static_cast<uint32_t>(static_cast<int64_t>(t) & 0xFFFFFFFF);
        auto next = [&state] {
            state = state * 214013u + 2531011u;
            return static_cast<int>((state >> 16) & 32767u);
        };
        int tactic = next();
        const int* f = option == 2 ? formations[next() % 9] : formations[3];
        draws.push_back({letters[tactic_7 == 1 ? tactic % 7 : tactic % 6], f[0], f[1], f[2]});
    }
    return draws;
}

// The sheet is `expected` (line 2 a '?') with the tactic letter of one of the
// seeds that the run can have used.
inline ::testing::AssertionResult drawn_sheet(const std::string& expected,
                                              const std::string& actual,
                                              const e2e::run_result& result, int tactic_7 = 0)
{
    std::size_t letter_at = expected.find('\n') + 1;
    std::size_t actual_at = e2e::expect_text(expected.substr(0, letter_at)).size();
    if (actual.size() <= actual_at)
        return ::testing::AssertionFailure()
               << "the sheet is cut short: \"" << e2e::escaped(actual) << "\"";
    char letter = actual[actual_at];
    std::string allowed;
    for (const draw& d : possible_draws(result, tactic_7, 1))
        allowed += d.letter;
    if (allowed.find(letter) == std::string::npos)
        return ::testing::AssertionFailure()
               << "tactic letter '" << e2e::escaped(std::string(1, letter))
               << "' where the clock gives \"" << allowed << "\"";
    std::string filled = expected;
    filled[letter_at] = letter;
    return e2e::same_bytes(e2e::expect_text(filled), actual);
}

// What teamsheet says on standard error after writing `sheet` (line 2 may
// be anything) for `rostername`: nothing for a full sheet, else the line of
// its empty slots by position code, with a count where a code has more than
// one.
std::string empty_slot_warning(const std::string& sheet, const std::string& rostername);

// The run ended with `code` and said on standard error what a run that wrote
// `sheet` for `rostername` says: its empty slots.
::testing::AssertionResult finished(const e2e::run_result& result, int code,
                                    const std::string& sheet,
                                    const std::string& rostername = "riverside");

// The run's line when nobody could be picked from `roster_file`.
inline std::string nobody_line(const std::string& roster_file)
{
    return "No player could be picked from " + roster_file + "\n";
}

// The run picked nobody from `roster_file` and wrote no sheet: exit code 1,
// its line alone on standard output and one line on standard error, which is
// "teamsheet: " + `reason` when a reason is given, and otherwise names the
// file and the command that says more.
::testing::AssertionResult refused_nobody(const e2e::run_result& result,
                                          const std::string& roster_file,
                                          const std::string& reason = "");

// What follows the run's own line when a file could not be opened, read or
// written: the file's name and the system's reason, then `after` (lines
// with their "\n"). The Windows runtime words its reasons its own way, so
// there only the form of the first line is compared.
::testing::AssertionResult said_reason(const e2e::run_result& result, int code,
                                       const std::string& file, const std::string& reason,
                                       const std::string& after = "");

// The line on standard error after the run's own for an option other than 1
// or 2: what was given, "" when nothing was, nullptr when more than one
// argument followed the roster name.
std::string option_hint(const char* given);

// What follows the reason of a roster that is not there: the folder searched,
// `folder` (a scratch folder) in full as the program's system names it, and
// then each of `hints` as a line of the run.
std::string searched_lines(const std::string& folder, const std::vector<std::string>& hints = {});

// Every case starts in a directory holding the example roster and league.dat.
class Riverside : public ::testing::Test {
protected:
    e2e::scratch_dir dir;

    void SetUp() override
    {
        dir.write("riverside.txt", example("riverside.txt"));
        dir.write("league.dat", example("league.dat"));
    }

    // A command line run without the Press Enter wait unless `env` says otherwise.
    e2e::run_result run(std::vector<std::string> args,
                        std::vector<std::string> env = {"Prompt_To_Finish=0"},
                        std::string input = "")
    {
        e2e::run_options options;
        options.args = std::move(args);
        options.env = std::move(env);
        options.input = std::move(input);
        return dir.run(options);
    }
};

} // namespace riverside
