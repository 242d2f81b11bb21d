// The whole team sheet run in this process, under a death test, with the
// clock pinned to a known seed: the sheet it writes, and the settings it takes
// from the environment and league.dat.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/app.h"
#include "base/base.h"
#include "league/league.h"
#include "unit_support.h"
#include "worked_example.h"

namespace {

namespace fs = std::filesystem;

// Fixed clocks for the whole run.
uint32_t clock_at_0()
{
    return 0;
}

uint32_t clock_at_1()
{
    return 1;
}

// `teamsheet riverside 1` with the console going to console.txt and an
// empty standard input, so that a wait for Enter would show and end at once.
[[noreturn]] void run_riverside_option_1(uint32_t (*clock)())
{
    unit::send_stdout_to("console.txt");
    unit::write_file("no-input.txt", "");
    if (std::freopen("no-input.txt", "r", stdin) == nullptr)
        std::_Exit(99);
    char program[] = "teamsheet";
    char name[] = "riverside";
    char option[] = "1";
    char* argv[] = {program, name, option, nullptr};
    run_teamsheet(3, argv, clock);
}

struct pinned_run {
    const char* what;
    uint32_t (*clock)();
    bool with_league;
    const char* tactic_7_env; // nullptr: not set
    char tactic;
    const char* league_before; // lines put in front of the example's league.dat
    const char* league_after;  // lines put after it, in its abbreviation section
};

TEST(RunTeamsheet, PinnedSeedWritesTheWholeSheet)
{
    // Option 1 draws one value: seed 1 gives 41, seed 0 gives 38. The tactic
    // is that value mod 6 (mod 7 with Tactic_7 at 1) in "NPCADLE".
    const pinned_run cases[] = {
        {"seed 1: 41 mod 6 = 5", clock_at_1, true, nullptr, 'L', "", ""},
        {"seed 0: 38 mod 6 = 2", clock_at_0, true, nullptr, 'C', "", ""},
        {"league.dat's Tactic_7 = 0 wins", clock_at_1, true, "1", 'L', "", ""},
        {"seed 1, Tactic_7 1: 41 mod 7 = 6", clock_at_1, false, "1", 'E', "", ""},
        {"seed 0, Tactic_7 1: 38 mod 7 = 3", clock_at_0, false, "1", 'A', "", ""},
        {"Prompt_To_Finish in league.dat is not read", clock_at_1, true, nullptr, 'L',
         "Prompt_To_Finish = 1\n", ""},
        {"Tactic_7 among the abbreviations is not read", clock_at_1, true, nullptr, 'L', "",
         "Tactic_7 = 1\n"},
    };
    const fs::path examples = TEAMSHEET_EXAMPLES;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        unit::scratch_dir dir;
        fs::copy_file(examples / "riverside.txt", "riverside.txt");
        if (c.with_league)
            unit::write_file("league.dat", c.league_before +
                                               unit::read_file(examples / "league.dat") +
                                               c.league_after);
        unit::set_env("Prompt_To_Finish", "0");
        for (const char* name : {"Fit_ZELL", "Tactic_7", "Bench_Size"})
            unit::unset_env(name);
        if (c.tactic_7_env != nullptr)
            unit::set_env("Tactic_7", c.tactic_7_env);

        EXPECT_EXIT(run_riverside_option_1(c.clock), testing::ExitedWithCode(0), "");
        EXPECT_EQ(unit::read_file("console.txt"), "riversidesht.txt created successfully\n");
        EXPECT_EQ(unit::read_file("riversidesht.txt"), fixture::worked_example_sheet(c.tactic));
    }
    for (const char* name : {"Prompt_To_Finish", "Tactic_7", "Fit_ZELL", "Bench_Size"})
        unit::unset_env(name);
}

// Written as the run's process ends, once the run has taken its settings:
// the numbers that is_player_num accepts, as "LOWEST to HIGHEST".
void report_player_numbers()
{
    std::string accepted = "none";
    int32_t lowest = 0;
    bool any = false;
    for (int32_t n = -2; n <= 40; n++) {
        if (!is_player_num(n))
            continue;
        if (!any)
            lowest = n;
        any = true;
        accepted = std::to_string(lowest) + " to " + std::to_string(n);
    }
    std::FILE* out = std::fopen("numbers.txt", "w");
    if (out == nullptr)
        return;
    std::fprintf(out, "%s\n", accepted.c_str());
    std::fclose(out);
}

// Bench_Size moves only the highest player number, 11 + the bench size with
// the bench held to 0..11; before the settings are read it is 16.
TEST(RunTeamsheet, BenchSizeSetsTheHighestPlayerNumber)
{
    struct bench_case {
        const char* what;
        const char* bench_size; // in the environment; nullptr: absent
        const char* league;     // league.dat; nullptr: none
        bool with_roster;
        int exit_code;
        const char* numbers;
    };
    // clang-format off
    const bench_case cases[] = {
        {"absent: a bench of 5", nullptr, nullptr, true, 0, "1 to 16"},
        {"-4 is raised to 0", "-4", nullptr, true, 0, "1 to 11"},
        {"-1 is raised to 0", "-1", nullptr, true, 0, "1 to 11"},
        {"0", "0", nullptr, true, 0, "1 to 11"},
        {"11", "11", nullptr, true, 0, "1 to 22"},
        {"12 is lowered to 11", "12", nullptr, true, 0, "1 to 22"},
        {"25 is lowered to 11", "25", nullptr, true, 0, "1 to 22"},
        {"far above the 32-bit range", "99999999999999", nullptr, true, 0, "1 to 22"},
        {"far below it", "-99999999999999", nullptr, true, 0, "1 to 11"},
        {"no digits: 0, not the default", "many", nullptr, true, 0, "1 to 11"},
        {"league.dat's 0 over the environment's 9", "9", "Bench_Size = 0\n", true, 0, "1 to 11"},
        {"league.dat's 5 over the environment's 25", "25", "Fit_ZELL = 60\nBench_Size = 5\n", true, 0,
         "1 to 16"},
        {"among the abbreviations it is another key", "25", "Abbrevations:\nBench_Size = 0\n", true, 0,
         "1 to 22"},
        {"no roster: the run ends before the settings", "-4", nullptr, false, 1, "none"},
    };
    // clang-format on
    const fs::path examples = TEAMSHEET_EXAMPLES;
    for (const bench_case& c : cases) {
        SCOPED_TRACE(c.what);
        unit::scratch_dir dir;
        if (c.with_roster)
            fs::copy_file(examples / "riverside.txt", "riverside.txt");
        if (c.league != nullptr)
            unit::write_file("league.dat", c.league);
        unit::set_env("Prompt_To_Finish", "0");
        unit::unset_env("Bench_Size");
        if (c.bench_size != nullptr)
            unit::set_env("Bench_Size", c.bench_size);
        reset_program_tables();

        EXPECT_EXIT(
            {
                std::atexit(report_player_numbers);
                run_riverside_option_1(clock_at_1);
            },
            testing::ExitedWithCode(c.exit_code), "");
        EXPECT_EQ(unit::read_file("numbers.txt"), std::string(c.numbers) + "\n");
    }
    unit::unset_env("Prompt_To_Finish");
    unit::unset_env("Bench_Size");
}

} // namespace
