// The sheet check against the example roster: sheets the run's own code
// writes pass clean, and each rule broken on its own is found on its line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/base.h"
#include "check/check.h"
#include "check_support.h"
#include "league/league.h"
#include "roster/roster.h"
#include "selection/selection.h"
#include "sheet/sheet.h"
#include "unit_support.h"
#include "worked_example.h"

namespace {

constexpr run_settings defaults = {
    {60, setting_source::built_in}, {0, setting_source::built_in}, {5, setting_source::built_in}};

// The example roster as the roster check leaves its facts.
const roster_facts& riverside_facts()
{
    static roster_facts facts = [] {
        roster_facts f{};
        std::FILE* roster = std::fopen(TEAMSHEET_EXAMPLES "/riverside.txt", "r");
        if (roster == nullptr)
            return f;
        finding_list findings;
        check_roster(roster, defaults, team_choice{}, fix_command("riverside.txt", "riverside"), &f,
                     &findings);
        std::fclose(roster);
        return f;
    }();
    return facts;
}

finding_list check_text(const std::string& sheet, const run_settings& settings = defaults,
                        const roster_facts& facts = riverside_facts())
{
    finding_list findings;
    std::FILE* stream = unit::stream_of(sheet);
    if (stream == nullptr) {
        ADD_FAILURE() << "no temporary stream";
        return findings;
    }
    EXPECT_EQ(check_sheet(stream, "riverside", facts, settings, &findings), 1);
    std::fclose(stream);
    return findings;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The sheet with line `n` (from 1) replaced, or added after the last one
// when `n` is one past it; the worked example's sheet unless `base` is given.
std::string edited(int n, const std::string& replacement,
                   const std::string& base = fixture::worked_example_sheet('D'))
{
    std::vector<std::string> lines = lines_of(base);
    auto index = static_cast<std::size_t>(n - 1);
    if (index == lines.size())
        lines.push_back(replacement);
    else
        lines.at(index) = replacement;
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A sheet from the run's own code for the roster's facts, a pinned seed.
std::string run_sheet_for(const roster_facts& facts, uint32_t seed, int32_t option,
                          int32_t tactic_setting)
{
    reset_program_tables();
    for (int i = 0; i <= facts.num_players; i++)
        copy_player(&facts.table[i], &players[i]);
    tactic_7 = tactic_setting;
    random_seed(seed);
    draw_tactic();
    select_formation(draw_formation(option), facts.num_players, defaults.fit_zell.value);
    std::FILE* out = open_byte_stream(nullptr, 0);
    if (out == nullptr)
        return "";
    write_sheet_lines(out, "riverside");
    std::string text = unit::stream_text(out);
    std::fclose(out);
    return text;
}

std::string run_sheet(uint32_t seed, int32_t option, int32_t tactic_setting)
{
    return run_sheet_for(riverside_facts(), seed, option, tactic_setting);
}

// Random players as the roster reader leaves them: names drawn from a short
// list, so that some are shared (the tidier's '-' for no name among them),
// some players out through Inj or Sus, and a Fit in every row or in none.
roster_facts random_facts(uint32_t seed, int num_players)
{
    static const char* const names[] = {
        "Adams", "Baker", "Carter", "Dale", "Evans", "Ford", "Grant", "Hale",    "Irwin",
        "Jones", "Kelly", "Lane",   "Moss", "Nash",  "Owen", "Price", "Quinn",   "Reed",
        "Shaw",  "Todd",  "Usher",  "Webb", "Young", "-",    "-",     "Van_Dijk"};
    std::mt19937 draw(seed);
    auto below = [&draw](uint32_t n) { return static_cast<int32_t>(draw() % n); };
    roster_facts f{};
    f.num_players = num_players;
    const bool with_fit = below(2) == 0;
    for (int i = 1; i <= num_players; i++) {
        player& p = f.table[i];
        std::snprintf(p.Name, sizeof p.Name, "%s", names[below(std::size(names))]);
        p.St = below(21);
        p.Tk = below(21);
        p.Ps = below(21);
        p.Sh = below(21);
        p.Inj = below(8) == 0 ? 1 + below(3) : 0;
        p.Sus = below(10) == 0 ? 1 : 0;
        p.Fit = with_fit ? 40 + below(61) : -1;
        f.notes.player_line[i] = i + 2;
    }
    f.fitness_mode = fitness_mode_of(f.table);
    return f;
}

run_settings with_bench(int32_t bench_size, int32_t tactic_setting)
{
    run_settings settings = defaults;
    settings.tactic_7 = {tactic_setting, setting_source::environment};
    settings.bench_size = {bench_size, setting_source::league_file};
    return settings;
}

// Findings as "LINE name" each, in order, for comparing what was found.
std::vector<std::string> kinds_of(const finding_list& findings)
{
    std::vector<std::string> kinds;
    for (const finding& f : findings)
        kinds.push_back(std::to_string(f.line) + " " + info_of(f.kind).name);
    return kinds;
}

// What a fresh sheet is told: each slot that the run left empty, the penalty
// taker's line when his slot is one of them, and below a bench of five the
// one warning, on the line of the first substitute past the bench.
std::vector<std::string> fresh_sheet_kinds(const std::string& sheet, int32_t bench_size)
{
    std::vector<std::string> kinds;
    std::vector<std::string> lines = lines_of(sheet);
    for (int n = 1; n <= static_cast<int>(lines.size()); n++) {
        const std::string& line = lines[static_cast<std::size_t>(n - 1)];
        const sheet_part part = sheet_layout[n - 1].part;
        if (part == sheet_part::slot && line.back() == ' ')
            kinds.push_back(std::to_string(n) + " empty-slot");
        if (part == sheet_part::penalty_taker && line == "PK: ")
            kinds.push_back(std::to_string(n) + " no-penalty-taker");
        if (bench_size < 5 && n == line_of_slot(num_starters + 1 + bench_size))
            kinds.push_back(std::to_string(n) + " short-bench");
    }
    return kinds;
}

TEST(CheckSheet, SheetsTheRunWritesPassClean)
{
    ASSERT_EQ(riverside_facts().num_players, 19);
    run_settings settings = defaults;
    for (int32_t tactic_setting : {0, 1}) {
        settings.tactic_7 = {tactic_setting, setting_source::environment};
        for (int32_t option : {1, 2}) {
            for (uint32_t seed = 0; seed < 100; seed++) {
                std::string sheet = run_sheet(seed, option, tactic_setting);
                ASSERT_EQ(lines_of(sheet).size(), 24u);
                EXPECT_EQ(listed(check_text(sheet, settings)), "")
                    << "seed " << seed << ", option " << option << ", Tactic_7 " << tactic_setting
                    << "\n"
                    << sheet;
            }
        }
    }
}

// Rosters of every size up to 50, shared names among them, both options,
// Tactic_7 off and on, and every bench the league may set.
TEST(CheckSheet, FreshSheetsOfRandomRostersPassUnderEveryBench)
{
    int with_empty_slots = 0;
    for (uint32_t seed = 0; seed < 120; seed++) {
        const int num_players = seed % 6 == 0 ? static_cast<int>(seed % 17)
                                              : 16 + static_cast<int>(seed % 35);
        const roster_facts facts = seed % 10 == 0 ? riverside_facts()
                                                  : random_facts(seed, num_players);
        const int32_t option = 1 + static_cast<int32_t>(seed % 2);
        const int32_t tactic_setting = static_cast<int32_t>(seed / 2 % 2);
        const std::string sheet = run_sheet_for(facts, seed, option, tactic_setting);
        ASSERT_EQ(lines_of(sheet).size(), 24u);
        with_empty_slots += sheet.find(" \n") != std::string::npos ? 1 : 0;
        // Three benches a sheet, each of 0 to 11 for thirty sheets.
        for (uint32_t step : {0u, 5u, 9u}) {
            const auto bench_size = static_cast<int32_t>((seed + step) % 12);
            finding_list findings = check_text(sheet, with_bench(bench_size, tactic_setting),
                                               facts);
            EXPECT_EQ(kinds_of(findings), fresh_sheet_kinds(sheet, bench_size))
                << "seed " << seed << ", Bench_Size " << bench_size << "\n"
                << listed(findings) << sheet;
        }
    }
    // Both kinds of sheet were among them.
    EXPECT_GT(with_empty_slots, 5);
    EXPECT_LT(with_empty_slots, 100);
}

// One edit of a fresh sheet, and where its one error must stand.
struct sheet_edit {
    std::string sheet;
    std::string what;
    int line;     // the edited line, as the edited sheet numbers it
    bool removed; // the edited sheet lacks the original's line `line`
    bool added;   // the edited sheet's line `line` is new
};

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Every line removed, an empty line and a wrong one added before every
// line, every name and code changed to one that is wrong there, the tactic
// and the empty lines filled, and the orders' numbers and minutes put out of
// their range (OUT only where the order stays within the player numbers).
std::vector<sheet_edit> single_edits(const std::string& sheet, bool out_of_the_run_order)
{
    const std::vector<std::string> lines = lines_of(sheet);
    std::vector<sheet_edit> edits;
    auto replaced = [&](int n, const std::string& text) {
        std::vector<std::string> copy = lines;
        copy[static_cast<std::size_t>(n - 1)] = text;
        edits.push_back(
            {joined(copy), "line " + std::to_string(n) + " made " + text, n, false, false});
    };
    for (int n = 1; n <= sheet_line_count; n++) {
        std::vector<std::string> copy = lines;
        copy.erase(copy.begin() + (n - 1));
        edits.push_back({joined(copy), "line " + std::to_string(n) + " removed", n, true, false});
        for (const char* text : {"", n % 2 == 0 ? "x" : "DF Zed"}) {
            copy = lines;
            copy.insert(copy.begin() + (n - 1), text);
            edits.push_back({joined(copy),
                             "'" + std::string(text) + "' added before line " + std::to_string(n),
                             n, false, true});
        }
        const std::string& line = lines[static_cast<std::size_t>(n - 1)];
        const layout_line& holds = sheet_layout[n - 1];
        const std::string name = line.substr(line.find(' ') + 1);
        switch (holds.part) {
        case sheet_part::roster_name: break;
        case sheet_part::tactic: replaced(n, "X"); break;
        case sheet_part::empty: replaced(n, "x"); break;
        case sheet_part::slot:
            replaced(n, line.substr(0, 3) + "Zed");
            replaced(n, "XX " + name);
            replaced(n, (holds.number == 1 || holds.number == 12 ? "DF " : "GK ") + name);
            break;
        case sheet_part::penalty_taker: replaced(n, "PK: Zed"); break;
        case sheet_part::order: {
            std::vector<std::string> words;
            for (std::size_t at = 0, end = 0; end != std::string::npos; at = end + 1) {
                end = line.find(' ', at);
                words.push_back(line.substr(at, end - at));
            }
            auto with_word = [&](std::size_t i, const char* word) {
                std::vector<std::string> changed = words;
                changed[i] = word;
                std::string text = changed[0];
                for (std::size_t w = 1; w < changed.size(); w++)
                    text += " " + changed[w];
                replaced(n, text);
            };
            with_word(2, "14");
            with_word(7, "91");
            if (out_of_the_run_order)
                with_word(1, "12");
            break;
        }
        }
    }
    return edits;
}

// Each edit gives one error, on its line: a line removed is missing where
// the removed text would go back, a line added is too many where taking it
// out again gives the fresh sheet.
TEST(CheckSheet, EachSingleEditOfAFreshSheetIsOneErrorOnItsLine)
{
    int sheets = 0;
    for (uint32_t seed = 0; sheets < 5; seed++) {
        ASSERT_LT(seed, 100u) << "too few fresh sheets without empty slots";
        const roster_facts facts = seed % 4 == 0 ? riverside_facts() : random_facts(seed, 40);
        const int32_t option = 1 + static_cast<int32_t>(seed % 2);
        const int32_t tactic_setting = static_cast<int32_t>(seed / 2 % 2);
        const std::string sheet = run_sheet_for(facts, seed, option, tactic_setting);
        if (sheet.find(" \n") != std::string::npos)
            continue;
        sheets++;
        const int32_t bench_size = std::vector<int32_t>{5, 0, 3, 11, 4, 1, 7, 2}[seed % 8];
        const run_settings settings = with_bench(bench_size, tactic_setting);
        const std::vector<std::string> fresh = fresh_sheet_kinds(sheet, bench_size);
        for (const sheet_edit& edit : single_edits(sheet, bench_size >= 5)) {
            SCOPED_TRACE(edit.what + ", seed " + std::to_string(seed) + ", Bench_Size " +
                         std::to_string(bench_size));
            finding_list findings = check_text(edit.sheet, settings, facts);
            finding_list errors;
            int warnings = 0;
            for (const finding& f : findings) {
                if (level_of(f) == finding_level::error)
                    errors.push_back(f);
                else
                    warnings += f.kind == finding_kind::short_bench ? 1 : 100;
            }
            ASSERT_EQ(errors.size(), 1u) << listed(findings) << edit.sheet;
            EXPECT_EQ(warnings, bench_size < 5 ? 1 : 0) << listed(findings);
            const finding& error = errors[0];
            const auto edited_lines = static_cast<int64_t>(lines_of(edit.sheet).size());
            if (edit.removed) {
                // The last line removed: the sheet ends a line early.
                ASSERT_LE(error.line, std::min<int64_t>(edit.line, edited_lines))
                    << listed(findings);
                const int64_t at = error.line == edited_lines && edit.line > edited_lines
                                       ? error.line
                                       : error.line - 1;
                // Which line of a formation is missing cannot always be told
                // (a midfielder's from a 4-4-2 or a defender's from a 5-3-2):
                // the removed player, under some code, makes the sheet whole.
                const std::string removed = lines_of(
                    sheet)[static_cast<std::size_t>(edit.line - 1)];
                std::vector<std::string> mends = {removed};
                if (sheet_layout[edit.line - 1].part == sheet_part::slot) {
                    for (const char* code : {"GK ", "DF ", "MF ", "FW "})
                        mends.push_back(code + removed.substr(3));
                }
                bool mended = false;
                for (std::size_t i = 0; i < mends.size() && !mended; i++) {
                    std::vector<std::string> back = lines_of(edit.sheet);
                    back.insert(back.begin() + at, mends[i]);
                    mended = kinds_of(check_text(joined(back), settings, facts)) == fresh;
                }
                EXPECT_TRUE(mended) << listed(findings);
            } else if (edit.added) {
                std::vector<std::string> back = lines_of(edit.sheet);
                back.erase(back.begin() + (error.line - 1));
                EXPECT_EQ(kinds_of(check_text(joined(back), settings, facts)), fresh)
                    << listed(findings);
            } else {
                EXPECT_EQ(error.line, edit.line) << listed(findings);
            }
        }
    }
}

struct edit_case {
    int line;
    const char* replacement;
    const char* expected; // the findings, "LINE: LEVEL: TEXT" each; empty when it passes
};

TEST(CheckSheet, EachRuleBrokenAloneIsFoundOnItsLine)
{
    ASSERT_EQ(listed(check_text(fixture::worked_example_sheet('D'))), "");
    const edit_case cases[] = {
        {1, "leeds",
         "1: warning: line 1 reads 'leeds', not the roster name 'riverside' [roster-name]\n"},
        // The roster name as a run given a folder part writes it.
        {1, "league/riverside", ""},
        {1, "riversidf",
         "1: warning: line 1 reads 'riversidf', not the roster name 'riverside' [roster-name]\n"},
        {1, "league/",
         "1: warning: line 1 reads 'league/', not the roster name 'riverside' [roster-name]\n"},
        {1, "\xEF\xBB\xBFriverside",
         "1: warning: line 1 begins with a UTF-8 byte-order mark, which a run never writes; save "
         "the sheet without it [byte-order-mark]\n"},
        {2, "X",
         "2: error: tactic letter 'X' is unknown: use A, C, D, L, N, P or T [unknown-tactic]\n"},
        {2, "E",
         "2: error: tactic E is allowed only while Tactic_7 is on: Tactic_7 0, the default [tactic-e]\n"},
        {3, "x", "3: error: 'x' where the layout has an empty line [not-empty]\n"},
        {4, "DM Adams",
         "4: error: position code 'DM' is unknown: slot 1 takes GK [unknown-position]\n"},
        {5, "FW Dale",
         "5: error: FW in slot 2 fits no formation: slot 2 takes DF [no-formation]\n"},
        {17, "MF Hale",
         "17: error: MF in slot 13: the bench's slot 13 takes DF [bench-position]\n"},
        {5, "DF  Dale",
         "5: error: 'DF  Dale' is not the form; the line holds slot 2: a position code, one "
         "blank and a player's name [not-the-form]\n"},
        {6, "DF ", "6: error: no player in slot 3; name one after 'DF' [empty-slot]\n"},
        {6, "DF Smith", "6: error: 'Smith' is not in the roster 'riverside.txt' [not-in-roster]\n"},
        {7, "DF Dale", "7: error: player 'Dale' is named twice, on lines 5 and 7 [named-twice]\n"},
        {6, "DF Cole", "6: error: player 'Cole' cannot play: injured (Inj 2) [cannot-play]\n"},
        {14, "FW Reed", "14: error: player 'Reed' cannot play: suspended (Sus 1) [cannot-play]\n"},
        {9, "MF Lane",
         "9: warning: player 'Lane' has Fit 59, below Fit_ZELL 60, the default [below-fit]\n"},
        {22, "PK: Shaw",
         "22: error: penalty taker 'Shaw' is not in the starting eleven (lines 4 to 14) [penalty-taker-off]\n"},
        {23, "SUB 5 13 DF IF MIN 50",
         "23: error: 'SUB 5 13 DF IF MIN 50' is not the form; the line holds the first "
         "substitution order: SUB OUT IN POS IF MIN = MM [not-the-form]\n"},
        {23, "SUB 12 13 DF IF MIN = 50",
         "23: error: OUT 12 is not a starter: the player who goes off is in slot 1 to 11 [out-not-starter]\n"},
        {23, "SUB 5 10 DF IF MIN = 50",
         "23: error: IN 10 is not on the bench: the player who comes on is in slot 12 to 16 [in-not-bench]\n"},
        {23, "SUB 5 17 DF IF MIN = 50",
         "23: error: IN 17 is no player number: numbers run from 1 to 16 with Bench_Size 5, the "
         "default [not-player-number]\n"},
        {24, "SUB 9 15 XF IF MIN = 60",
         "24: error: position code 'XF' is unknown: use GK, DF, MF or FW [unknown-position]\n"},
        {24, "SUB 9 15 MF IF MIN = 95",
         "24: error: minute '95' is not a whole number from 1 to 90 [bad-minute]\n"},
        {24, "SUB 10 16 FW IF MIN = 60",
         "24: error: SUB 10 16 FW is none of the orders this line takes: SUB N 13 DF, SUB N 15 "
         "MF or SUB 11 16 FW [unknown-order]\n"},
        {25, "Play the offside trap",
         "25: warning: 'Play the offside trap' after the orders is no order the run writes; the "
         "league's rules decide whether it counts [late-line]\n"},
        // The last slot of the eleven and the first defender of the bench
        // are told by their own lines.
        {14, "FW  Quinn",
         "14: error: 'FW  Quinn' is not the form; the line holds slot 11: a position code, one "
         "blank and a player's name [not-the-form]\n"},
        {17, "DF  Hale",
         "17: error: 'DF  Hale' is not the form; the line holds slot 13: DF, one blank and a "
         "player's name [not-the-form]\n"},
        {5, "DF Da\tle",
         "5: error: 'DF Da\\x09le' is not the form; the line holds slot 2: a position code, one "
         "blank and a player's name [not-the-form]\n"},
        // A blank where the code goes is no code, not an unknown one.
        {4, " Adams",
         "4: error: ' Adams' is not the form; the line holds slot 1: GK, one blank and the "
         "goalkeeper's name [not-the-form]\n"},
        {8, "GK Ford",
         "8: error: GK in slot 5 fits no formation: slot 5 takes DF or MF [no-formation]\n"},
        {22, "PK: Adams", ""},
        {22, "PK:",
         "22: error: no penalty taker; name one of the starting eleven after PK: "
         "[no-penalty-taker]\n"},
        {23, "SUB -5 13 DF IF MIN = 50",
         "23: error: OUT -5 is no player number: numbers run from 1 to 16 [not-player-number]\n"},
        {23, "SUB 5 13 DF IF MIN = 50 extra",
         "23: error: 'SUB 5 13 DF IF MIN = 50 extra' is not the form; the line holds the first "
         "substitution order: SUB OUT IN POS IF MIN = MM [not-the-form]\n"},
        {23, "SUB 5 13 DF IF MAX = 50",
         "23: error: 'SUB 5 13 DF IF MAX = 50' is not the form; the line holds the first "
         "substitution order: SUB OUT IN POS IF MIN = MM [not-the-form]\n"},
        {23, "SUB 5 11 DF IF MIN = 50",
         "23: error: IN 11 is not on the bench: the player who comes on is in slot 12 to 16 [in-not-bench]\n"},
        // The player going off is the last of his line, in an order and after the orders.
        {24, "SUB 10 15 MF IF MIN = 60",
         "24: error: SUB 10 15 MF takes off slot 10, but this form takes off the last MF of the "
         "sheet's formation, slot 9 [unknown-order]\n"},
        {24, "SUB 3 15 MF IF MIN = 60",
         "24: error: SUB 3 15 MF takes off slot 3, but this form takes off the last MF of the "
         "sheet's formation, slot 9 [unknown-order]\n"},
        {25, "SUB 4 13 DF IF MIN = 70",
         "25: error: SUB 4 13 DF brings on slot 13, whom the order on line 23 brings on "
         "already [order-twice]\n"},
        // Nobody goes off or comes on twice.
        {24, "SUB 5 13 DF IF MIN = 50",
         "24: error: SUB 5 13 DF repeats the order on line 23 [order-twice]\n"},
        {25, "SUB 9 15 MF IF MIN = 60",
         "25: error: SUB 9 15 MF repeats the order on line 24 [order-twice]\n"},
        {25, "SUB 9 16 FW IF MIN = 60",
         "25: error: SUB 9 16 FW takes off slot 9, whom the order on line 24 takes off already [order-twice]\n"},
        // A line separator would break the report's line.
        {10, "MF X\u2028Y",
         "10: error: 'X<line separator U+2028>Y' is not in the roster 'riverside.txt' [not-in-roster]\n"},
    };
    for (const edit_case& c : cases) {
        EXPECT_EQ(listed(check_text(edited(c.line, c.replacement))), c.expected)
            << "line " << c.line << ": " << c.replacement;
    }
}

// The sheet with line `n` removed, or `text` added before it.
std::string without_line(int n, const std::string& base = fixture::worked_example_sheet('D'))
{
    std::vector<std::string> lines = lines_of(base);
    lines.erase(lines.begin() + (n - 1));
    return joined(lines);
}

std::string with_line(int n, const std::string& text,
                      const std::string& base = fixture::worked_example_sheet('D'))
{
    std::vector<std::string> lines = lines_of(base);
    lines.insert(lines.begin() + (n - 1), text);
    return joined(lines);
}

// The sheet with line `n` + 1 joined to line `n` by `between`.
std::string joined_to_next(int n, const std::string& between = " ",
                           const std::string& base = fixture::worked_example_sheet('D'))
{
    std::vector<std::string> lines = lines_of(base);
    auto index = static_cast<std::size_t>(n - 1);
    lines[index] += between + lines[index + 1];
    lines.erase(lines.begin() + n);
    return joined(lines);
}

std::string swapped(int n, const std::string& base = fixture::worked_example_sheet('D'))
{
    std::vector<std::string> lines = lines_of(base);
    std::swap(lines[static_cast<std::size_t>(n - 1)], lines[static_cast<std::size_t>(n)]);
    return joined(lines);
}

// A line missing, added or swapped is one error where it happens, and the
// lines after it are checked as the lines they are.
TEST(CheckSheet, ALineMissingAddedOrSwappedIsOneError)
{
    struct shifted_case {
        const char* what;
        std::string sheet;
        const char* expected;
    };
    const shifted_case cases[] = {
        {"a midfielder's line removed", without_line(9),
         "9: error: line 9 is missing, slot 6: a position code, one blank and a player's name; "
         "this line is read as line 10, and each line after it as the next one of the layout [missing-line]\n"},
        {"the empty line before the bench removed", without_line(15),
         "15: error: line 15 is missing, an empty line; this line is read as line 16, and each "
         "line after it as the next one of the layout [missing-line]\n"},
        {"the roster name removed", without_line(1),
         "1: error: line 1 is missing, the roster name, 'riverside'; this line is read as line "
         "2, and each line after it as the next one of the layout [missing-line]\n"},
        {"the penalty taker removed", without_line(22),
         "22: error: line 22 is missing, the penalty taker: PK:, one blank and a starter's name; "
         "this line is read as line 23, and each line after it as the next one of the layout [missing-line]\n"},
        {"a line added among the starters", with_line(9, "MF Wilson"),
         "9: error: line 9 is one line too many: 'MF Wilson' before slot 6: a position code, "
         "one blank and a player's name, which the next line holds [extra-line]\n"},
        {"the empty line before the bench doubled", with_line(15, ""),
         "15: error: line 15 is one line too many: an empty line before an empty line, which "
         "the next line holds [extra-line]\n"},
        // Of two empty lines, the first is the one too many.
        {"a line of blanks added before the penalty taker", with_line(22, "  "),
         "21: error: line 21 is one line too many: an empty line before an empty line, which "
         "the next line holds [extra-line]\n"},
        // Before the last order, a line that reads as that order leaves the
        // last one after the orders: as it stands, it is one line wrong.
        {"a line of blanks added before the orders", with_line(23, "  "),
         "23: error: '' and 2 blanks is not the form; the line holds the first substitution "
         "order: SUB OUT IN POS IF MIN = MM [not-the-form]\n"},
        {"the bench's goalkeeper before the empty line", swapped(15),
         "15: error: lines 15 and 16 are in each other's place: this line holds slot 12: GK, "
         "one blank and a player's name, the next one an empty line [swapped-lines]\n"},
        {"the tactic before the roster name", swapped(1),
         "1: error: lines 1 and 2 are in each other's place: this line holds the tactic letter, "
         "the next one the roster name, 'riverside' [swapped-lines]\n"},
        // The lines after a missing one are checked as what they are.
        {"a line removed and a later one wrong", edited(19, "FW Zed", without_line(9)),
         "9: error: line 9 is missing, slot 6: a position code, one blank and a player's name; "
         "this line is read as line 10, and each line after it as the next one of the layout [missing-line]\n"
         "19: error: 'Zed' is not in the roster 'riverside.txt' [not-in-roster]\n"},
        // A line joined to the one before it: both slots are checked as themselves.
        {"two bench slots on one line", joined_to_next(17),
         "17: error: line 17 holds two slots, 'DF Hale' and 'DF Irwin' [two-slots]\n"},
        {"two starters on one line", joined_to_next(8),
         "8: error: line 8 holds two slots, 'DF Ford' and 'MF Jones' [two-slots]\n"},
        {"two slots three blanks apart", joined_to_next(8, "   "),
         "8: error: line 8 holds two slots, 'DF Ford' and 'MF Jones' [two-slots]\n"},
        // Two slots on a line whatever either of them holds: the reading
        // that takes the line for one slot not of the form checks neither.
        {"the second slot of the two in the wrong position",
         edited(17, "DF Hale MF Kerr", without_line(18)),
         "17: error: line 17 holds two slots, 'DF Hale' and 'MF Kerr' [two-slots]\n"
         "17: error: MF in slot 14: the bench's slot 14 takes DF [bench-position]\n"},
        {"the first slot of the two naming nobody of the roster",
         edited(17, "DF Hael DF Irwin", without_line(18)),
         "17: error: line 17 holds two slots, 'DF Hael' and 'DF Irwin' [two-slots]\n"
         "17: error: 'Hael' is not in the roster 'riverside.txt' [not-in-roster]\n"},
        // The second naming is found on the next line, beyond the two slots.
        {"the second slot of the two naming a starter again",
         edited(8, "DF Ford MF Kerr", without_line(9)),
         "8: error: line 8 holds two slots, 'DF Ford' and 'MF Kerr' [two-slots]\n"
         "9: error: player 'Kerr' is named twice, on lines 8 and 9 [named-twice]\n"},
        // A name of two words is no second slot.
        {"a name of two words before a missing line", edited(8, "DF Ford Jones", without_line(9)),
         "5: error: line 5 is missing, slot 2: a position code, one blank and a player's name; "
         "this line is read as line 6, and each line after it as the next one of the layout [missing-line]\n"
         "8: error: 'DF Ford Jones' is not the form; the line holds slot 6: a position code, "
         "one blank and a player's name [not-the-form]\n"},
        // A missing starter may be the penalty taker.
        {"the penalty taker's own line removed", without_line(13),
         "13: error: line 13 is missing, slot 10: a position code, one blank and a player's "
         "name; this line is read as line 14, and each line after it as the next one of the "
         "layout [missing-line]\n"},
    };
    for (const shifted_case& c : cases)
        EXPECT_EQ(listed(check_text(c.sheet)), c.expected) << c.what;
}

// A Name that several players share is judged by all of them; names near
// one of the roster's are suggested; blanks at the end of a line are shown
// and every text of the file is quoted.
TEST(CheckSheet, NamesAsTheRosterHasThem)
{
    // Cole (injured) and Reed (suspended) renamed Dale, Grant renamed Kelly.
    roster_facts shared = riverside_facts();
    std::snprintf(shared.table[3].Name, sizeof shared.table[3].Name, "Dale");
    std::snprintf(shared.table[18].Name, sizeof shared.table[18].Name, "Dale");
    std::snprintf(shared.table[7].Name, sizeof shared.table[7].Name, "Kelly");
    const std::string sheet = edited(6, "DF Kelly");
    const std::string three_dales = edited(9, "MF Dale", edited(7, "DF Dale", sheet));
    const int64_t cole_line = shared.notes.player_line[3];
    const int64_t dale_line = shared.notes.player_line[4];
    const int64_t reed_line = shared.notes.player_line[18];
    const std::string see = "; 'Dale' is ambiguous, the Name of 3 players of the roster (see the "
                            "roster's duplicate-name warning on line " +
                            std::to_string(dale_line) + ")";
    struct name_case {
        std::string sheet;
        std::string expected;
    };
    const name_case cases[] = {
        // Dale the fit one plays; three lines of the name are three players.
        {sheet, ""},
        {three_dales, ""},
        {edited(10, "MF Dale", three_dales),
         "10: error: player 'Dale' is named on lines 5, 7, 9 and 10, more than the roster has "
         "players of that "
         "Name" +
             see + " [named-twice]\n"},
        {edited(6, "DF kelly", sheet),
         "6: error: 'kelly' is not in the roster 'riverside.txt'; did you mean 'Kelly'? [not-in-roster]\n"},
        {edited(6, "DF Kely", sheet),
         "6: error: 'Kely' is not in the roster 'riverside.txt'; did you mean 'Kelly'? [not-in-roster]\n"},
        {edited(8, "DF ale", sheet),
         "8: error: 'ale' is not in the roster 'riverside.txt'; did you mean 'Dale' or "
         "'Hale'? [not-in-roster]\n"},
        {edited(22, "PK: price", sheet),
         "22: error: penalty taker 'price' is not in the starting eleven (lines 4 to 14); did "
         "you mean 'Price'? [penalty-taker-off]\n"},
        // A line right but for blanks at its end says so, in the singular for one.
        {edited(9, "MF Jones  ", sheet),
         "9: error: remove the 2 blanks at the end of line 9 [end-blanks]\n"},
        {edited(22, "PK: Price ", sheet),
         "22: error: remove the 1 blank at the end of line 22 [end-blanks]\n"},
        {edited(2, "D ", sheet),
         "2: error: remove the 1 blank at the end of line 2 [end-blanks]\n"},
        {edited(23, "SUB 5 13 DF IF MIN = 50   ", sheet),
         "23: error: remove the 3 blanks at the end of line 23 [end-blanks]\n"},
        // Blanks at the end of a line wrong for more than them are shown with it.
        {edited(9, "MF Jnes  ", sheet),
         "9: error: 'MF Jnes' and 2 blanks is not the form; the line holds slot 6: a position "
         "code, one blank and a player's name [not-the-form]\n"},
        {edited(3, " ", sheet), ""},
        {edited(3, "x ", sheet),
         "3: error: 'x' and 1 blank where the layout has an empty line [not-empty]\n"},
        {edited(6, "D\x1B[2J ", sheet),
         "6: error: position code 'D\\x1B[2J' is unknown: slot 3 takes DF [unknown-position]\n"
         "6: error: no player in slot 3; name one after 'D\\x1B[2J' [empty-slot]\n"},
    };
    for (const name_case& c : cases)
        EXPECT_EQ(listed(check_text(c.sheet, defaults, shared)), c.expected) << c.sheet;

    // None of the three can play: each says why.
    shared.table[4].Inj = 1;
    EXPECT_EQ(listed(check_text(sheet, defaults, shared)),
              "5: error: player 'Dale' cannot play: on roster line " + std::to_string(cole_line) +
                  " injured (Inj 2), on roster line " + std::to_string(dale_line) +
                  " injured (Inj 1) and on roster line " + std::to_string(reed_line) +
                  " suspended (Sus 1)" + see + " [cannot-play]\n");
}

// Findings of two edited lines come in line order, each line with its own.
TEST(CheckSheet, TwoEditedLines)
{
    struct two_edits_case {
        int first_line;
        const char* first;
        int second_line;
        const char* second;
        const char* expected;
    };
    const two_edits_case cases[] = {
        // Each code fits some formation on its own; slot 5 as a midfielder
        // leaves three at the back, and slot 7 cannot then be a defender.
        {8, "MF Ford", 10, "DF Kerr",
         "10: error: DF in slot 7 fits no formation: slot 7 takes MF [no-formation]\n"},
        // The two codes in each other's place read as the two lines swapped.
        {8, "MF Ford", 9, "DF Jones",
         "8: error: lines 8 and 9 are in each other's place: this line holds slot 6: a position "
         "code, one blank and a player's name, the next one slot 5: a position code, one blank "
         "and a player's name [swapped-lines]\n"},
        {13, "FW", 14, "FW",
         "13: error: no player in slot 10; name one after 'FW' [empty-slot]\n"
         "14: error: no player in slot 11; name one after 'FW' [empty-slot]\n"
         "22: error: penalty taker 'Price' is not in the starting eleven (lines 4 to 14) [penalty-taker-off]\n"},
        // A line that is not the form leaves the codes after it to be held
        // to the formations, and a starter's name to the penalty taker.
        {5, "XX Dale", 6, "FW Grant",
         "5: error: position code 'XX' is unknown: slot 2 takes DF [unknown-position]\n"},
        {5, "DF Da\tle", 6, "FW Grant",
         "5: error: 'DF Da\\x09le' is not the form; the line holds slot 2: a position code, one "
         "blank and a player's name [not-the-form]\n"},
        {5, "DF  Dale", 22, "PK: Dale",
         "5: error: 'DF  Dale' is not the form; the line holds slot 2: a position code, one "
         "blank and a player's name [not-the-form]\n"},
        {6, "DF Cole", 7, "DF Cole",
         "6: error: player 'Cole' cannot play: injured (Inj 2) [cannot-play]\n"
         "7: error: player 'Cole' is named twice, on lines 6 and 7 [named-twice]\n"},
    };
    for (const two_edits_case& c : cases) {
        std::string sheet = edited(c.second_line, c.second, edited(c.first_line, c.first));
        EXPECT_EQ(listed(check_text(sheet)), c.expected) << c.first << " and " << c.second;
    }
}

TEST(CheckSheet, ASheetThatEndsEarlyNamesTheFirstMissingLine)
{
    std::string whole = fixture::worked_example_sheet('D');
    std::string through_22 = whole.substr(0, whole.find("SUB 5"));
    EXPECT_EQ(
        listed(check_text("")),
        "0: error: the sheet is empty; line 1 is missing, the roster name, 'riverside' [missing-line]\n");
    EXPECT_EQ(listed(check_text(through_22)),
              "22: error: the sheet ends after line 22; line 23 is missing, the first "
              "substitution order: SUB OUT IN POS IF MIN = MM [missing-line]\n");
    // Line 10 without its line end is still line 10, and still checked.
    EXPECT_EQ(listed(check_text(whole.substr(0, whole.find("Kerr\n")) + "Smith")),
              "10: error: 'Smith' is not in the roster 'riverside.txt' [not-in-roster]\n"
              "10: error: the sheet ends after line 10; line 11 is missing, slot 8: a position "
              "code, one blank and a player's name [missing-line]\n");
}

TEST(CheckSheet, LineEndsOfWindowsAndAMissingLastOnePass)
{
    std::string whole = fixture::worked_example_sheet('D');
    std::string crlf;
    for (char c : whole)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(listed(check_text(crlf)), "");
    EXPECT_EQ(listed(check_text(whole.substr(0, whole.size() - 1))), "");
    EXPECT_EQ(listed(check_text(crlf.substr(0, crlf.size() - 2))), "");
    // A CR inside a line is no line end.
    EXPECT_EQ(listed(check_text(edited(6, "DF Gr\rant"))),
              "6: error: 'DF Gr\\x0Dant' is not the form; the line holds slot 3: a position code, "
              "one blank and a player's name [not-the-form]\n");
}

// A sheet saved again as "Unicode" text: one finding says why, not one a line.
TEST(CheckSheet, AWideEncodingIsOneFinding)
{
    std::string wide("\xFF\xFE", 2);
    for (char c : fixture::worked_example_sheet('D')) {
        wide += c;
        wide += '\0';
    }
    EXPECT_EQ(listed(check_text(wide)),
              "0: error: the file is UTF-16 text (little-endian, with a byte-order mark), which a "
              "run never writes; save the sheet as plain text (ASCII or UTF-8) [sheet-encoding]\n");
}

TEST(CheckSheet, SettingsOfTheRunDecide)
{
    run_settings settings = defaults;
    settings.tactic_7 = {1, setting_source::environment};
    settings.bench_size = {3, setting_source::league_file};
    settings.fit_zell = {81, setting_source::environment};
    std::string sheet = fixture::worked_example_sheet('E');
    // The run's own orders pass a bench of three, with the one warning; an
    // order of the manager's own is held to the player numbers.
    const std::string short_bench =
        "19: warning: Bench_Size 3 from league.dat allows player numbers up to 14, while the "
        "sheet lists five substitutes (slots 12 to 16), as a run writes it, and its orders bring "
        "in 15, so the league may refuse that order [short-bench]\n";
    EXPECT_EQ(
        listed(check_text(sheet, settings)),
        "7: warning: player 'Ellis' has Fit 80, below Fit_ZELL 81 from the environment [below-fit]\n" +
            short_bench);
    EXPECT_EQ(
        listed(check_text(edited(24, "SUB 8 15 MF IF MIN = 60", sheet), settings)),
        "7: warning: player 'Ellis' has Fit 80, below Fit_ZELL 81 from the environment [below-fit]\n"
        "19: warning: Bench_Size 3 from league.dat allows player numbers up to 14, while the "
        "sheet lists five substitutes (slots 12 to 16), as a run writes it, so the league "
        "may refuse slots 15 and 16 [short-bench]\n"
        "24: error: IN 15 is no player number: numbers run from 1 to 14 with Bench_Size 3 "
        "from league.dat [not-player-number]\n");

    // One bad number of an order is that line's, not a line missing.
    EXPECT_EQ(
        listed(check_text(edited(24, "SUB 19 15 MF IF MIN = 60", sheet), settings)),
        "7: warning: player 'Ellis' has Fit 80, below Fit_ZELL 81 from the environment [below-fit]\n"
        "19: warning: Bench_Size 3 from league.dat allows player numbers up to 14, while the "
        "sheet lists five substitutes (slots 12 to 16), as a run writes it, so the league "
        "may refuse slots 15 and 16 [short-bench]\n"
        "24: error: OUT 19 is no player number: numbers run from 1 to 14 with Bench_Size 3 "
        "from league.dat [not-player-number]\n"
        "24: error: IN 15 is no player number: numbers run from 1 to 14 with Bench_Size 3 "
        "from league.dat [not-player-number]\n");

    // A run never writes one form twice: the second is the manager's.
    EXPECT_EQ(
        listed(check_text(edited(23, "SUB 9 15 MF IF MIN = 50", sheet), settings)),
        "7: warning: player 'Ellis' has Fit 80, below Fit_ZELL 81 from the environment [below-fit]\n" +
            short_bench +
            "24: error: IN 15 is no player number: numbers run from 1 to 14 with "
            "Bench_Size 3 from league.dat [not-player-number]\n");

    // Dale, at Fit 85 exactly, reaches Fit_ZELL 85; Ellis, at 80, does not.
    settings.fit_zell = {85, setting_source::environment};
    settings.bench_size = {5, setting_source::built_in};
    EXPECT_EQ(
        listed(check_text(sheet, settings)),
        "7: warning: player 'Ellis' has Fit 80, below Fit_ZELL 85 from the environment [below-fit]\n");

    // Without Fit in row 1 the roster check reports no fitness mode, and
    // Fit_ZELL holds nobody back.
    roster_facts no_fit = riverside_facts();
    no_fit.fitness_mode = 0;
    EXPECT_EQ(listed(check_text(sheet, settings, no_fit)), "");
}

TEST(CheckSheet, LinesAfterTheOrders)
{
    std::string whole = fixture::worked_example_sheet('D');
    EXPECT_EQ(listed(check_text(whole + "\n \t\nSUB 11 16 FW IF MIN = 70\n")), "");
    EXPECT_EQ(
        listed(check_text(whole + "\nSUB 11 16 FW IF MIN = 0\nSUB 2 12 GK IF MIN = 80\n")),
        "26: error: minute '0' is not a whole number from 1 to 90 [bad-minute]\n"
        "27: warning: SUB 2 12 GK is no order the run writes (SUB N 13 DF, SUB N 15 MF or SUB "
        "11 16 FW); the league's rules decide whether it counts [late-line]\n");
    EXPECT_EQ(listed(check_text(whole + std::string("\0junk\n", 6))),
              "25: warning: a line with a NUL byte after the orders is no order the run writes; "
              "the league's rules decide whether it counts [late-line]\n");
}

TEST(CheckSheet, HostileInputIsBoundedAndNeverCrashes)
{
    std::string whole = fixture::worked_example_sheet('D');
    std::string huge = whole;
    huge.insert(huge.find("DF Dale") + 7, std::string(1000000, 'e'));
    EXPECT_EQ(listed(check_text(huge)),
              "5: error: line of more than 255 characters; the line holds slot 2: a position code, "
              "one blank and a player's name [long-line]\n");

    // A NUL byte on a line of its own is that line's, and the penalty
    // taker's line is still read.
    std::string nul_empty = edited(22, "PK: Baker", edited(3, std::string(1, '\0')));
    EXPECT_EQ(listed(check_text(nul_empty)),
              "3: error: NUL byte in the line; the line holds an empty line [nul-byte]\n"
              "22: error: penalty taker 'Baker' is not in the starting eleven (lines 4 to 14) "
              "[penalty-taker-off]\n");

    std::string nul = whole;
    nul[nul.find("Grant") + 2] = '\0';
    EXPECT_EQ(listed(check_text(nul)),
              "6: error: NUL byte in the line; the line holds slot 3: a position code, one blank "
              "and a player's name [nul-byte]\n");

    // A hundred thousand lines after the orders: ten shown, the rest counted;
    // an error among those counted makes the count an error.
    std::string many = whole;
    for (int i = 0; i < 100000; i++)
        many += "x\n";
    finding_list findings = check_text(many);
    ASSERT_EQ(findings.size(), 11u);
    EXPECT_EQ(findings[9].line, 34);
    EXPECT_EQ(findings[10].kind, finding_kind::more_late_warnings);
    EXPECT_EQ(findings[10].line, 35);
    EXPECT_EQ(findings[10].text, "and 99990 more lines after the orders with findings, from this "
                                 "line on");
    findings = check_text(many + "SUB 11 16 FW IF MIN = 99\n");
    ASSERT_EQ(findings.size(), 11u);
    EXPECT_EQ(findings[10].kind, finding_kind::more_late_errors);
    EXPECT_EQ(findings[10].text, "and 99991 more lines after the orders with findings, from this "
                                 "line on");

    // Bytes of every value, with a pinned seed: at most two findings a line,
    // in file order, and every line one that the input has.
    random_seed(7);
    std::string binary;
    for (int i = 0; i < 200000; i++)
        binary += static_cast<char>(random_next() & 0xff);
    int64_t lines = 0;
    for (char c : binary)
        lines += c == '\n' ? 1 : 0;
    findings = check_text(binary);
    ASSERT_FALSE(findings.empty());
    int64_t previous = 0;
    int on_line = 0;
    for (const finding& f : findings) {
        ASSERT_GE(f.line, previous);
        ASSERT_LE(f.line, lines + 1);
        on_line = f.line == previous ? on_line + 1 : 1;
        ASSERT_LE(on_line, 2) << "line " << f.line;
        previous = f.line;
    }
    EXPECT_LE(findings.size(), 24u * 2 + 11);
}

#ifdef UNIT_HAVE_FAILING_STREAM
TEST(CheckSheet, AReadErrorIsNoCheck)
{
    std::FILE* stream = unit::failing_stream("riverside\nD\n");
    ASSERT_NE(stream, nullptr);
    finding_list findings;
    EXPECT_EQ(check_sheet(stream, "riverside", riverside_facts(), defaults, &findings), 0);
    std::fclose(stream);
}
#endif

} // namespace
