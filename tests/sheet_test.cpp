// The team sheet writer: the worked example byte for byte, the penalty taker
// and the order lines of each formation, and the file written through a
// temporary file that replaces an earlier sheet only once it is complete;
// the reading of slot, penalty and order lines against the same layout.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/base.h"
#include "selection/selection.h"
#include "sheet/sheet.h"
#include "unit_support.h"
#include "worked_example.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// The sheet that write_sheet_lines makes, read back from a stream.
std::string sheet_text(const char* rostername)
{
    std::FILE* out = open_byte_stream(nullptr, 0);
    if (out == nullptr) {
        ADD_FAILURE() << "no temporary stream";
        return "";
    }
    write_sheet_lines(out, rostername);
    EXPECT_EQ(std::fflush(out), 0);
    EXPECT_EQ(std::ferror(out), 0);
    std::string text = unit::stream_text(out);
    std::fclose(out);
    return text;
}

// The worked example selected in fitness mode, with the tactic letter D.
void prepare_worked_example_sheet()
{
    unit::load_worked_example(true);
    unit::select_with(4, 4, 19, 60);
    tact[0] = 'D';
    tact[1] = '\0';
}

TEST(WriteSheetLines, WorkedExampleByteForByte)
{
    prepare_worked_example_sheet();
    EXPECT_EQ(sheet_text("riverside"), fixture::worked_example_sheet('D'));
}

// Slots named S1 to S16 after their number in the formation df-mf-rest,
// slot `empty_slot` (0 for none) left without a name; the minute texts are
// 50 for defence, 55 for midfield and 65 for attack.
void name_slots(int32_t df, int32_t mf, int empty_slot)
{
    reset_program_tables();
    plan_slots({df, mf, 10 - df - mf});
    for (int s = 1; s <= 16; s++) {
        if (s != empty_slot)
            std::snprintf(team_slots[s].name, sizeof team_slots[s].name, "S%d", s);
    }
    std::snprintf(df_sub_mins, sizeof df_sub_mins, "50");
    std::snprintf(mf_sub_mins, sizeof mf_sub_mins, "55");
    std::snprintf(fw_sub_mins, sizeof fw_sub_mins, "65");
    tact[0] = 'A';
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The penalty taker is the first forward, slot 12 - num_fw; an order leaves
// from the last starter of its line: slot num_df + 1 for defence,
// num_df + num_mf + 1 for midfield, 11 for attack.
TEST(WriteSheetLines, PenaltyTakerAndOrderLinesFollowTheFormation)
{
    struct formation_case {
        const char* what;
        int32_t df, mf;
        int empty_slot;
        int64_t df_diff, mf_diff, fw_diff;
        const char* eleven; // the codes of slots 1 to 11
        const char* tail;   // from the penalty-taker line on
    };
    // clang-format off
    const formation_case cases[] = {
        {"4-5-1: the one forward; attack, then defence", 4, 5, 12, 3, 4, 1,
         "GK DF DF DF DF MF MF MF MF MF FW",
         "PK: S11\nSUB 11 16 FW IF MIN = 65\nSUB 5 13 DF IF MIN = 50\n"},
        {"4-2-4: the first of four forwards, unnamed; midfield, then defence", 4, 2, 8, 2, 1, 3,
         "GK DF DF DF DF MF MF FW FW FW FW",
         "PK: \nSUB 7 15 MF IF MIN = 55\nSUB 5 13 DF IF MIN = 50\n"},
        {"5-3-2: defence from slot 6, then midfield from 9", 5, 3, 0, 1, 2, 3,
         "GK DF DF DF DF DF MF MF MF FW FW",
         "PK: S10\nSUB 6 13 DF IF MIN = 50\nSUB 9 15 MF IF MIN = 55\n"},
        {"3-4-3: midfield from slot 8, then attack", 3, 4, 0, 3, 1, 2,
         "GK DF DF DF MF MF MF MF FW FW FW",
         "PK: S9\nSUB 8 15 MF IF MIN = 55\nSUB 11 16 FW IF MIN = 65\n"},
        {"3-5-2: defence from slot 4, then attack", 3, 5, 0, 1, 3, 2,
         "GK DF DF DF MF MF MF MF MF FW FW",
         "PK: S10\nSUB 4 13 DF IF MIN = 50\nSUB 11 16 FW IF MIN = 65\n"},
    };
    // clang-format on
    const std::string bench = " GK DF DF MF FW"; // slots 12 to 16 in every formation
    for (const formation_case& c : cases) {
        SCOPED_TRACE(c.what);
        name_slots(c.df, c.mf, c.empty_slot);
        df_diff = c.df_diff;
        mf_diff = c.mf_diff;
        fw_diff = c.fw_diff;
        std::string text = sheet_text("club");
        std::vector<std::string> lines = lines_of(text);
        ASSERT_EQ(lines.size(), 24u) << text;
        EXPECT_EQ(lines[0], "club");
        EXPECT_EQ(lines[1], "A");
        // Slot s stands on line s + 2 of the eleven and s + 3 of the bench,
        // an unnamed slot as its code and a blank.
        const std::string codes = c.eleven + bench;
        for (int s = 1; s <= 16; s++) {
            std::string name = s == c.empty_slot ? "" : std::string("S").append(std::to_string(s));
            std::string line = codes.substr(static_cast<std::size_t>(s - 1) * 3, 2);
            line += " ";
            line += name;
            EXPECT_EQ(lines[static_cast<std::size_t>(s <= 11 ? s + 2 : s + 3)], line)
                << "slot " << s;
        }
        std::size_t tail_at = text.find("\n\nPK: ");
        ASSERT_NE(tail_at, std::string::npos) << text;
        EXPECT_EQ(text.substr(tail_at + 2), c.tail);
    }
}

TEST(WriteSheetLines, LongestNameIsWrittenWhole)
{
    name_slots(4, 4, 0);
    std::snprintf(team_slots[10].name, sizeof team_slots[10].name, "ABCDEFGHIJKLMNOPQRSTUVWX");
    std::string text = sheet_text("club");
    EXPECT_NE(text.find("\nFW ABCDEFGHIJKLMNOPQRSTUVWX\nFW S11\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nPK: ABCDEFGHIJKLMNOPQRSTUVWX\n"), std::string::npos) << text;
}

// A slot or penalty line read against the layout: a head, then nothing or
// one blank and a name, without white space or NUL bytes in either.
TEST(ReadSheetLines, NamedLines)
{
    struct named_case {
        std::string text;
        int is_form;
        const char* head;
        const char* name;
    };
    const named_case cases[] = {
        {"DF Dale", 1, "DF", "Dale"},
        {"DF ", 1, "DF", ""},
        {"DF", 1, "DF", ""},
        {"PK: Price", 1, "PK:", "Price"},
        {" Dale", 0, "", ""},
        {"DF  Dale", 0, "", ""},
        {"DF Da\tle", 0, "", ""},
        {"D\vF Dale", 0, "", ""},
        {"DF Dale ", 0, "", ""},
        {std::string("DF Da\0le", 8), 0, "", ""},
        {"", 0, "", ""},
    };
    for (const named_case& c : cases) {
        named_line line{};
        ASSERT_EQ(read_named_line(c.text.data(), c.text.size(), &line), c.is_form)
            << testing::PrintToString(c.text);
        if (c.is_form == 1) {
            EXPECT_EQ(std::string(line.head, line.head_length), c.head) << c.text;
            EXPECT_EQ(std::string(line.name, line.name_length), c.name) << c.text;
        }
    }
}

// An order line read against the order words, and the forms a run writes.
TEST(ReadSheetLines, OrderLinesAndTheirForms)
{
    struct order_case {
        std::string text;
        int is_form;
        int32_t out_slot, in_slot;
        const char* pos;
        const char* minute;
    };
    const order_case cases[] = {
        {"SUB 5 13 DF IF MIN = 50", 1, 5, 13, "DF", "50"},
        {"SUB -5 099 XF IF MIN = x", 1, -5, 99, "XF", "x"},
        {"SUB +5 13 DF IF MIN = 50", 0, 0, 0, "", ""},
        {"SUB - 13 DF IF MIN = 50", 0, 0, 0, "", ""},
        {"SUB 5 1x DF IF MIN = 50", 0, 0, 0, "", ""},
        {"SUB 5 13 DF IF MIN = 50 ", 0, 0, 0, "", ""},
        {"SUB 5 13 DF IF MIN  = 50", 0, 0, 0, "", ""},
        {"SUB 5 13 DF IF MIN =", 0, 0, 0, "", ""},
        {"SUB 5 13 DF IF MIN = \t", 0, 0, 0, "", ""},
        {"SUB 5 13 DF IF MAX = 50", 0, 0, 0, "", ""},
        {"sub 5 13 DF IF MIN = 50", 0, 0, 0, "", ""},
        {std::string("SUB 5 13 D\0 IF MIN = 50", 23), 0, 0, 0, "", ""},
    };
    for (const order_case& c : cases) {
        order_line order{};
        ASSERT_EQ(read_order_line(c.text.data(), c.text.size(), &order), c.is_form)
            << testing::PrintToString(c.text);
        if (c.is_form == 1) {
            EXPECT_EQ(order.out_slot, c.out_slot) << c.text;
            EXPECT_EQ(order.in_slot, c.in_slot) << c.text;
            EXPECT_EQ(std::string(order.pos, order.pos_length), c.pos) << c.text;
            EXPECT_EQ(std::string(order.minute, order.minute_length), c.minute) << c.text;
        }
    }
    EXPECT_EQ(form_of_order(5, 13, "DF"), &order_forms[0]);
    EXPECT_EQ(form_of_order(2, 15, "MF"), &order_forms[1]);
    EXPECT_EQ(form_of_order(11, 16, "FW"), &order_forms[2]);
    EXPECT_EQ(form_of_order(10, 16, "FW"), nullptr);
    EXPECT_EQ(form_of_order(5, 13, "MF"), nullptr);
    EXPECT_EQ(form_of_order(5, 14, "DF"), nullptr);
}

TEST(WriteTeamSheet, ReplacesAnEarlierSheetWhole)
{
    unit::scratch_dir dir;
    prepare_worked_example_sheet();
    unit::write_file("riversidesht.txt", std::string(5000, 'o') + "\n");
    char filename[205];
    ASSERT_EQ(write_team_sheet("riverside", filename, sizeof filename), 1);
    EXPECT_STREQ(filename, "riversidesht.txt");
    EXPECT_EQ(unit::read_file("riversidesht.txt"), fixture::worked_example_sheet('D'));
    EXPECT_EQ(dir.listing(), "riversidesht.txt\n") << "a temporary file was left behind";
}

TEST(WriteTeamSheet, SheetBesideARosterInAFolder)
{
    unit::scratch_dir dir;
    prepare_worked_example_sheet();
    fs::create_directory("leagues");
    char filename[205];
    ASSERT_EQ(write_team_sheet("leagues/riverside", filename, sizeof filename), 1);
    EXPECT_STREQ(filename, "leagues/riversidesht.txt");
    std::string text = unit::read_file("leagues/riversidesht.txt");
    EXPECT_EQ(text, "leagues/" + fixture::worked_example_sheet('D'));
}

TEST(WriteTeamSheet, FailsWithoutLeavingAnythingBehind)
{
    unit::scratch_dir dir;
    prepare_worked_example_sheet();
    char filename[205];

    // The sheet's name is a folder: the finished file cannot take its place.
    fs::create_directory("riversidesht.txt");
    EXPECT_EQ(write_team_sheet("riverside", filename, sizeof filename), 0);
    EXPECT_TRUE(fs::is_directory("riversidesht.txt"));
    EXPECT_EQ(dir.listing(), "riversidesht.txt\n");

    // A folder that does not exist.
    EXPECT_EQ(write_team_sheet("nowhere/riverside", filename, sizeof filename), 0);
    EXPECT_EQ(dir.listing(), "riversidesht.txt\n");

    // A name that the buffer cannot hold.
    char small[12];
    EXPECT_EQ(write_team_sheet("riverside", small, sizeof small), 0);
    EXPECT_EQ(dir.listing(), "riversidesht.txt\n");
}

// The temporary name beside a sheet's name of 252 characters would pass the
// folder's limit of 255 if it were the sheet's name and more; it is cut to
// fit, and the sheet replaces the earlier one.
TEST(WriteTeamSheet, ASheetNameNearTheFoldersLimitIsWritten)
{
    unit::scratch_dir dir;
    prepare_worked_example_sheet();
    const std::string rostername(245, 'r');
    const std::string sheet = rostername + "sht.txt";
    unit::write_file(sheet, "earlier sheet\n");
    ASSERT_EQ(unit::read_file(sheet), "earlier sheet\n");
    char filename[300];
    ASSERT_EQ(write_team_sheet(rostername.c_str(), filename, sizeof filename), 1);
    EXPECT_EQ(unit::read_file(sheet),
              rostername + fixture::worked_example_sheet('D').substr(sizeof "riverside" - 1));
    EXPECT_EQ(dir.listing(), sheet + "\n");
}

// A temporary file left by an earlier run of the same process id, or by
// another program, is no reason to fail: the next name is taken and the
// leftover is not touched.
TEST(WriteTeamSheet, LeftoverTemporaryFileOfTheSameNameIsPassedOver)
{
    unit::scratch_dir dir;
    prepare_worked_example_sheet();
    const std::string leftover = "riversidesht.txt." + std::to_string(getpid()) + "-0.tmp";
    unit::write_file(leftover, "left over\n");
    char filename[205];
    ASSERT_EQ(write_team_sheet("riverside", filename, sizeof filename), 1);
    EXPECT_EQ(unit::read_file("riversidesht.txt"), fixture::worked_example_sheet('D'));
    EXPECT_EQ(unit::read_file(leftover), "left over\n");
    EXPECT_EQ(dir.listing(), "riversidesht.txt\n" + leftover + "\n");
}

// The sheet of the run's own draws from `seed`, the manager's choice in
// place of what it names.
std::string picked_sheet(uint32_t seed, int32_t option, const team_choice& choice,
                         int32_t tactic_setting)
{
    unit::load_worked_example(true);
    tactic_7 = tactic_setting;
    random_seed(seed);
    pick_team(option, choice, unit::worked_example_rows, 60);
    return sheet_text("riverside");
}

// The first seed whose draws give the tactic `letter` and, for option 2,
// the formation `index`; 0 when none of the first many does.
uint32_t seed_drawing(int32_t option, char letter, int index, int32_t tactic_setting)
{
    tactic_7 = tactic_setting;
    for (uint32_t seed = 0; seed < 100000; seed++) {
        random_seed(seed);
        draw_tactic();
        const formation f = draw_formation(option);
        const bool formation_drawn = option == 1 ||
                                     (f.df == formations[index].df && f.mf == formations[index].mf);
        if (tact[0] == letter && formation_drawn)
            return seed;
    }
    ADD_FAILURE() << "no seed draws " << letter << " in formation " << index;
    return 0;
}

// A chosen formation and tactic give the sheet that the draw gives when it
// happens to fall on them, whatever the seed: the selection and the orders
// are the run's own. T is never drawn; its sheet is the one of the drawn
// letter with T on the tactic's line.
TEST(ChosenTeam, EqualsTheSheetOfTheDrawThatGivesIt)
{
    // The first 40 seeds, and some far apart.
    std::vector<uint32_t> seeds = {12345, 65535, 4000000000u, 4294967295u};
    for (uint32_t seed = 0; seed < 40; seed++)
        seeds.push_back(seed);
    for (int32_t setting : {0, 1}) {
        const char* letters = setting == 1 ? "NPCADLET" : "NPCADLT";
        for (int32_t option : {1, 2}) {
            for (int index = 0; index < num_formations; index++) {
                if (option == 1 && index != option_1_formation)
                    continue;
                for (const char* letter = letters; *letter != '\0'; letter++) {
                    const char drawn = *letter == 'T' ? 'N' : *letter;
                    std::string expected = picked_sheet(seed_drawing(option, drawn, index, setting),
                                                        option, team_choice{}, setting);
                    ASSERT_GT(expected.size(), 12u);
                    expected[10] = *letter; // the line after "riverside\n"
                    for (uint32_t seed : seeds) {
                        SCOPED_TRACE(std::string("option ") + std::to_string(option) +
                                     ", formation " + std::to_string(index) + ", tactic " +
                                     *letter + ", seed " + std::to_string(seed));
                        EXPECT_EQ(picked_sheet(seed, option, team_choice{index, *letter}, setting),
                                  expected);
                    }
                }
            }
        }
    }
    tactic_7 = 0;
}

// What is not chosen is drawn as without a choice: the tactic from the
// first value, the formation from the second.
TEST(ChosenTeam, WhatIsNotChosenIsDrawn)
{
    for (uint32_t seed : {0u, 1u, 8u, 12345u}) {
        random_seed(seed);
        draw_tactic();
        const char drawn_tactic = tact[0];
        const formation drawn = draw_formation(2);
        random_seed(seed);
        draw_tactic('A');
        formation f = draw_formation(2);
        EXPECT_EQ(tact[0], 'A');
        EXPECT_EQ(f.df * 100 + f.mf * 10 + f.fw, drawn.df * 100 + drawn.mf * 10 + drawn.fw);
        random_seed(seed);
        draw_tactic();
        f = draw_formation(2, 4);
        EXPECT_EQ(tact[0], drawn_tactic);
        EXPECT_EQ(f.df * 100 + f.mf * 10 + f.fw, 433);
    }
}

TEST(ChosenTeam, FormationsByName)
{
    const char* const names[] = {"3-4-3", "3-5-2", "4-5-1", "4-4-2", "4-3-3",
                                 "4-2-4", "5-4-1", "5-3-2", "5-2-3"};
    for (int i = 0; i < num_formations; i++) {
        char name[formation_name_size];
        formation_name(i, name);
        EXPECT_STREQ(name, names[i]);
        EXPECT_EQ(formation_named(names[i]), i);
    }
    for (const char* other : {"", "442", "4-4-2 ", "4-4-3", "1-4-5", "4-4"})
        EXPECT_EQ(formation_named(other), -1) << other;
}

} // namespace
