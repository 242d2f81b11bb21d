// The roster writer: the canonical layout byte for byte, the one layout for a
// whole file, values that fill their width, and read-write-read round trips.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/base.h"
#include "roster/roster.h"

namespace {

// The thirty integers of a player, Age to aux_int, in field order:
// Age St Tk Ps Sh Ag KAb TAb PAb SAb Abl Gam Sub Min Mom Con Cls IBn
// Sav Ktk Kps Sht Gls Ass DP Mor Inj Sus Fit aux_int
using int_fields = std::array<int32_t, 30>;

player make_player(const char* name, const char* nat, const int_fields& v)
{
    player p{};
    std::snprintf(p.Name, sizeof p.Name, "%s", name);
    std::snprintf(p.Nat, sizeof p.Nat, "%s", nat);
    int32_t* fields[30] = {&p.Age, &p.St,  &p.Tk,  &p.Ps,  &p.Sh,  &p.Ag,     &p.KAb, &p.TAb,
                           &p.PAb, &p.SAb, &p.Abl, &p.Gam, &p.Sub, &p.Min,    &p.Mom, &p.Con,
                           &p.Cls, &p.IBn, &p.Sav, &p.Ktk, &p.Kps, &p.Sht,    &p.Gls, &p.Ass,
                           &p.DP,  &p.Mor, &p.Inj, &p.Sus, &p.Fit, &p.aux_int};
    for (int i = 0; i < 30; i++)
        *fields[i] = v[static_cast<std::size_t>(i)];
    return p;
}

// A table of 52 records, 1.. taken from `rows`.
std::vector<player> table_of(const std::vector<player>& rows)
{
    std::vector<player> table(last_player_index + 1);
    for (std::size_t i = 0; i < rows.size(); i++)
        table[i + 1] = rows[i];
    return table;
}

std::string stream_text(std::FILE* f)
{
    std::string text;
    std::rewind(f);
    int c;
    while ((c = std::getc(f)) != EOF)
        text.push_back(static_cast<char>(c));
    return text;
}

std::string written(const player* table, int num_records)
{
    std::FILE* f = open_byte_stream(nullptr, 0);
    EXPECT_NE(f, nullptr);
    if (f == nullptr)
        return "";
    write_roster(f, table, num_records);
    std::string text = stream_text(f);
    std::fclose(f);
    return text;
}

std::string written(const std::vector<player>& rows)
{
    return written(table_of(rows).data(), static_cast<int>(rows.size()));
}

// Reads `text` as a roster into a fresh table; gives the count.
int read_text(const std::string& text, std::vector<player>& table)
{
    table.assign(last_player_index + 1, player{});
    std::FILE* f = open_byte_stream(nullptr, 0);
    EXPECT_NE(f, nullptr);
    if (f == nullptr)
        return -1;
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    int n = read_roster(f, table.data(), last_player_index);
    std::fclose(f);
    return n;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> tokens_of(const std::string& line)
{
    std::vector<std::string> tokens;
    std::istringstream in(line);
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

// Every field the reader and writer share, as one text, so that a mismatch
// shows which field of which record differs.
std::string describe(const player& p)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "Name=%s Nat=%s Age=%d St=%d Tk=%d Ps=%d Sh=%d Ag=%d KAb=%d TAb=%d PAb=%d "
                  "SAb=%d Abl=%d Gam=%d Sub=%d Min=%d Mom=%d Con=%d Cls=%d IBn=%d Sav=%d Ktk=%d "
                  "Kps=%d Sht=%d Gls=%d Ass=%d DP=%d Mor=%d Inj=%d Sus=%d Fit=%d",
                  p.Name, p.Nat, p.Age, p.St, p.Tk, p.Ps, p.Sh, p.Ag, p.KAb, p.TAb, p.PAb, p.SAb,
                  p.Abl, p.Gam, p.Sub, p.Min, p.Mom, p.Con, p.Cls, p.IBn, p.Sav, p.Ktk, p.Kps,
                  p.Sht, p.Gls, p.Ass, p.DP, p.Mor, p.Inj, p.Sus, p.Fit);
    return text;
}

const std::string example_1 =
    "Name         Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass  DP Inj Sus Fit\n"
    "-----------------------------------------------------------------------------------------------\n"
    "Keeper_A      27 ita 16  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0 100\n"
    "Back_B        23 esp  1 14  9  6 45   0 150  80  20   9   0  12   5   3   1   2  16   2   0  85\n";

const std::string example_2 =
    "Name         Age Nat St Tk Ps Sh Ag Abl Gam Sub  Min Mom Sav Con Cls Ktk Kps Sht Gls Ass  DP Inj Sus Ibn Fit\n"
    "------------------------------------------------------------------------------------------------------------\n"
    "Mid_C         29 ita  1  8 15  7 25 120  20   2 1710   3   0  18   6   9  22  14   5   7  12   0   1   3  92\n"
    "Forward_D     31 esp  1  4  7 16 40 260  18   4 1480   1   0  15   4   2   8  40  12   3  20   0   0   0  77\n";

// clang-format off
//                                 Age  St  Tk  Ps  Sh  Ag   KAb   TAb   PAb   SAb   Abl Gam Sub Min Mom Con Cls IBn Sav Ktk Kps Sht Gls Ass DP Mor Inj Sus Fit aux
const int_fields keeper_a_fields = {27, 16,  1,  2,  1, 30,  300,    0,   12,    0, -999, 10, -1, -1, -1, -1, -1, -1, 41,  0,  1,  0,  0,  0, 4, -1,  0,  0, 100, 0};
const int_fields back_b_fields   = {23,  1, 14,  9,  6, 45,    0,  150,   80,   20, -999,  9, -1, -1, -1, -1, -1, -1,  0, 12,  5,  3,  1,  2, 16, -1, 2,  0,  85, 0};
// clang-format on

// clang-format off
//                                  Age St Tk  Ps  Sh  Ag   KAb   TAb   PAb   SAb  Abl Gam Sub   Min Mom Con Cls IBn Sav Ktk Kps Sht Gls Ass DP Mor Inj Sus Fit aux
const int_fields mid_c_fields     = {29, 1, 8, 15, 7, 25, -999, -999, -999, -999, 120, 20, 2, 1710, 3, 18, 6, 3, 0, 9, 22, 14, 5, 7, 12, -1, 0, 1, 92, 0};
const int_fields forward_d_fields = {31, 1, 4, 7, 16, 40, -999, -999, -999, -999, 260, 18, 4, 1480, 1, 15, 4, 0, 0, 2, 8, 40, 12, 3, 20, -1, 0, 0, 77, 0};
// clang-format on

// `fields` with the values of `changes`, each an index into int_fields and a value.
int_fields changed(int_fields fields, std::initializer_list<std::pair<int, int32_t>> changes)
{
    for (const auto& [index, value] : changes)
        fields[static_cast<std::size_t>(index)] = value;
    return fields;
}

// Field indexes of int_fields that the cases change.
constexpr int abl_at = 10;
constexpr int sub_at = 12;
constexpr int con_at = 15;
constexpr int ibn_at = 17;
constexpr int fit_at = 28;

const std::string long_head =
    "Name         Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass  DP Inj Sus";
const std::string keeper_a_row =
    "Keeper_A      27 ita 16  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0";
const std::string back_b_row =
    "Back_B        23 esp  1 14  9  6 45   0 150  80  20   9   0  12   5   3   1   2  16   2   0";

// The columns of the whole file come from all of its records: a column that
// any record fills is in every line, and a record without that value shows
// its absent value there. The leading form follows record 1 alone.
TEST(WriteRoster, RecordsInExactTextOut)
{
    struct layout_case {
        const char* what;
        std::vector<player> records;
        std::string text;
    };
    const int_fields keeper_no_fit = changed(keeper_a_fields, {{fit_at, -1}});
    const layout_case cases[] = {
        {"the long form, as canonical",
         {make_player("Keeper_A", "ita", keeper_a_fields),
          make_player("Back_B", "esp", back_b_fields)},
         example_1},
        {"the short form and every optional column, as canonical",
         {make_player("Mid_C", "ita", mid_c_fields),
          make_player("Forward_D", "esp", forward_d_fields)},
         example_2},
        {"Sub from one record, Con from another, Fit from a third",
         {make_player("Keeper_A", "ita", changed(keeper_a_fields, {{sub_at, 3}, {fit_at, -1}})),
          make_player("Back_B", "esp", changed(back_b_fields, {{con_at, 7}, {fit_at, -1}})),
          make_player("Third_C", "esp", changed(back_b_fields, {{sub_at, -7}}))},
         "Name         Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sub Sav Con Ktk Kps Sht Gls Ass  DP Inj Sus Fit\n"
         "-------------------------------------------------------------------------------------------------------\n"
         "Keeper_A      27 ita 16  1  2  1 30 300   0  12   0  10   3  41  -1   0   1   0   0   0   4   0   0  -1\n"
         "Back_B        23 esp  1 14  9  6 45   0 150  80  20   9  -1   0   7  12   5   3   1   2  16   2   0  -1\n"
         "Third_C       23 esp  1 14  9  6 45   0 150  80  20   9  -1   0  -1  12   5   3   1   2  16   2   0  85\n"},
        {"Fit of 0 everywhere is a value, so the column stays",
         {make_player("Keeper_A", "ita", changed(keeper_a_fields, {{fit_at, 0}})),
          make_player("Back_B", "esp", changed(back_b_fields, {{fit_at, 0}}))},
         long_head + " Fit\n" + std::string(95, '-') + "\n" + keeper_a_row + "   0\n" + back_b_row +
             "   0\n"},
        {"without Fit a line ends right after Sus",
         {make_player("Keeper_A", "ita", keeper_no_fit)},
         long_head + "\n" + std::string(91, '-') + "\n" + keeper_a_row + "\n"},
        {"without Fit a line ends after Ibn when IBn is there",
         {make_player("Keeper_A", "ita", changed(keeper_no_fit, {{ibn_at, 2}}))},
         long_head + " Ibn\n" + std::string(95, '-') + "\n" + keeper_a_row + "   2\n"},
        {"record 1 with Abl chooses the short form for all",
         {make_player("Keeper_A", "ita", changed(keeper_a_fields, {{abl_at, 55}})),
          make_player("Back_B", "esp", back_b_fields)},
         "Name         Age Nat St Tk Ps Sh Ag Abl Gam Sav Ktk Kps Sht Gls Ass  DP Inj Sus Fit\n"
         "-----------------------------------------------------------------------------------\n"
         "Keeper_A      27 ita 16  1  2  1 30  55  10  41   0   1   0   0   0   4   0   0 100\n"
         "Back_B        23 esp  1 14  9  6 45 -999   9   0  12   5   3   1   2  16   2   0  85\n"},
        {"record 1 without Abl chooses the long form, and a later Abl is not written",
         {make_player("Back_B", "esp", back_b_fields),
          make_player("Keeper_A", "ita", changed(keeper_a_fields, {{abl_at, 55}}))},
         long_head + " Fit\n" + std::string(95, '-') + "\n" + back_b_row + "  85\n" + keeper_a_row +
             " 100\n"},
    };
    for (const layout_case& c : cases)
        EXPECT_EQ(written(c.records), c.text) << c.what;
}

TEST(WriteRoster, WritesNothingForNoRecordsAndAtMostTheTable)
{
    std::vector<player> table = table_of({make_player("Keeper_A", "ita", keeper_a_fields)});
    EXPECT_EQ(written(table.data(), 0), "");
    EXPECT_EQ(written(table.data(), -3), "");
    EXPECT_EQ(written(table.data(), INT_MIN), "");

    for (int i = 1; i <= last_player_index; i++)
        table[static_cast<std::size_t>(i)] = make_player("Keeper_A", "ita", keeper_a_fields);
    std::vector<std::string> lines = lines_of(written(table.data(), 60));
    ASSERT_EQ(lines.size(), 2u + 51u); // header, separator and records 1 to 51
    EXPECT_EQ(lines.back(), lines_of(example_1)[2]);
}

// Right-aligned values as wide as their column get a blank of their own;
// everything that leaves padding is placed exactly as before.
TEST(WriteRoster, ValuesThatFillTheirWidthStaySeparate)
{
    struct touching_case {
        const char* what;
        const char* name;
        const char* nat;
        int field; // index into int_fields, or -1
        int32_t value;
        const char* row;
    };
    const touching_case cases[] = {
        {"fits", "Keeper_A", "ita", -1, 0,
         "Keeper_A      27 ita 16  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0 100"},
        {"St of 100", "Keeper_A", "ita", 1, 100,
         "Keeper_A      27 ita 100  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0 100"},
        {"St of 99 fits", "Keeper_A", "ita", 1, 99,
         "Keeper_A      27 ita 99  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0 100"},
        {"Age of -10", "Keeper_A", "ita", 0, -10,
         "Keeper_A      -10 ita 16  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0 100"},
        {"Age of -9 fits", "Keeper_A", "ita", 0, -9,
         "Keeper_A      -9 ita 16  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0 100"},
        {"Nat of four", "Keeper_A", "ital", -1, 0,
         "Keeper_A      27 ital 16  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0 100"},
        {"KAb of -999", "Keeper_A", "ita", 6, -999,
         "Keeper_A      27 ita 16  1  2  1 30 -999   0  12   0  10  41   0   1   0   0   0   4   0   0 100"},
        {"Fit of 1000", "Keeper_A", "ita", 28, 1000,
         "Keeper_A      27 ita 16  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0 1000"},
        {"DP at the int32 limit", "Keeper_A", "ita", 24, INT32_MIN,
         "Keeper_A      27 ita 16  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0 -2147483648   0   0 100"},
        {"Name of 13", "Keeper_ABCDEF", "ita", -1, 0,
         "Keeper_ABCDEF 27 ita 16  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0 100"},
        {"Name of 24", "Keeper_ABCDEFGHIJKLMNOPQ", "ita", -1, 0,
         "Keeper_ABCDEFGHIJKLMNOPQ 27 ita 16  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0 100"},
        {"Name of 13 and Age of 100", "Keeper_ABCDEF", "ita", 0, 100,
         "Keeper_ABCDEF 100 ita 16  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0 100"},
        {"empty Name and Nat", "", "", -1, 0,
         "-             27   - 16  1  2  1 30 300   0  12   0  10  41   0   1   0   0   0   4   0   0 100"},
    };
    for (const touching_case& c : cases) {
        int_fields fields = keeper_a_fields;
        if (c.field >= 0)
            fields[static_cast<std::size_t>(c.field)] = c.value;
        std::vector<std::string> lines = lines_of(written({make_player(c.name, c.nat, fields)}));
        ASSERT_EQ(lines.size(), 3u) << c.what;
        EXPECT_EQ(lines[2], c.row) << c.what;
        EXPECT_EQ(tokens_of(lines[2]).size(), tokens_of(lines[0]).size()) << c.what;
    }
}

TEST(WriteRoster, WiderOptionalColumnsStaySeparate)
{
    // clang-format off
    //                  Age St Tk Ps Sh Ag   KAb   TAb   PAb   SAb Abl Gam  Sub    Min   Mom Con Cls   IBn Sav Ktk Kps Sht Gls Ass DP Mor Inj Sus Fit aux
    const int_fields v = {29, 1, 8, 15, 7, 25, -999, -999, -999, -999, 1000, 20, 1000, 12345, 1000, 18, 6, 1000, 0, 9, 22, 14, 5, 7, 12, -1, 0, 1, 92, 0};
    // clang-format on
    std::vector<std::string> lines = lines_of(written({make_player("Mid_C", "ita", v)}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(
        lines[2],
        "Mid_C         29 ita  1  8 15  7 25 1000  20 1000 12345 1000   0  18   6   9  22  14   5   7  12   0   1 1000  92");
    EXPECT_EQ(tokens_of(lines[2]).size(), tokens_of(lines[0]).size());
}

// Every column there and every value as long as it can be: the row is
// written whole, one token a column.
TEST(WriteRoster, TheWidestRowIsWrittenWhole)
{
    const int32_t low = INT32_MIN;
    const int32_t high = INT32_MAX;
    // clang-format off
    //                       Age  St   Tk   Ps   Sh   Ag   KAb  TAb  PAb  SAb  Abl   Gam  Sub   Min   Mom   Con   Cls   IBn   Sav  Ktk  Kps  Sht  Gls  Ass  DP   Mor  Inj  Sus  Fit   aux
    const int_fields wide = {low, low, low, low, low, low, low, low, low, low, -999, low, high, high, high, high, high, high, low, low, low, low, low, low, low, low, low, low, high, 0};
    // clang-format on
    const std::string name(sizeof(player::Name) - 1, 'N');
    std::vector<std::string> lines = lines_of(written({make_player(name.c_str(), "ital", wide)}));
    ASSERT_EQ(lines.size(), 3u);
    const std::string l = std::to_string(low);
    const std::string h = std::to_string(high);
    const std::vector<std::string> want = {name, l, "ital", l, l, l, l, l, l, l, l, l, l, h, h,
                                           h,    l, h,      h, l, l, l, l, l, l, l, l, h, h};
    EXPECT_EQ(tokens_of(lines[2]), want);
    EXPECT_EQ(tokens_of(lines[0]).size(), want.size());
}

// --- Round trips -----------------------------------------------------------

// What a record read from a roster should be after the writer's layout has
// been read again: the losses of the format, and nothing else.
player after_round_trip(const player& first, bool short_form)
{
    player p = first;
    p.Mor = -1; // never written
    p.IBn = -1; // written under the label Ibn, which names no column
    if (p.Name[0] == '\0')
        std::snprintf(p.Name, sizeof p.Name, "-");
    if (p.Nat[0] == '\0')
        std::snprintf(p.Nat, sizeof p.Nat, "-");
    for (int32_t* optional : {&p.Sub, &p.Min, &p.Mom, &p.Con, &p.Cls, &p.Fit}) {
        if (*optional < 0)
            *optional = -1;
    }
    if (short_form) {
        p.KAb = p.TAb = p.PAb = p.SAb = -999;
        if (p.Abl < -999)
            p.Abl = -999;
    } else {
        p.Abl = -999;
    }
    return p;
}

// Reads `roster`, writes it, reads that again, and checks each record against
// the first read with the format's losses; then checks that a second round
// changes nothing at all.
void check_round_trip(const std::string& roster, int expected_players)
{
    std::vector<player> first;
    int n = read_text(roster, first);
    ASSERT_EQ(n, expected_players);
    std::string once = written(first.data(), n);

    std::vector<player> second;
    ASSERT_EQ(read_text(once, second), n) << once;
    bool short_form = first[1].Abl > -999;
    for (int i = 1; i <= n; i++) {
        auto index = static_cast<std::size_t>(i);
        EXPECT_EQ(describe(second[index]), describe(after_round_trip(first[index], short_form)))
            << "record " << i << " of\n"
            << once;
    }

    std::string twice = written(second.data(), n);
    std::vector<player> third;
    ASSERT_EQ(read_text(twice, third), n);
    for (int i = 1; i <= n; i++) {
        auto index = static_cast<std::size_t>(i);
        EXPECT_EQ(describe(third[index]), describe(second[index])) << "record " << i;
    }
    EXPECT_EQ(written(third.data(), n), twice);
}

TEST(RosterRoundTrip, CanonicalExampleComesBackUnchanged)
{
    check_round_trip(example_1, 2);
    std::vector<player> table;
    ASSERT_EQ(read_text(example_1, table), 2);
    EXPECT_EQ(written(table.data(), 2), example_1);
}

TEST(RosterRoundTrip, HandEditedRostersOfVariedColumns)
{
    struct roster_case {
        const char* what;
        const char* text;
        int players;
    };
    const roster_case cases[] = {
        {"columns in another order, Mor and IBn, unknown columns, tabs and CR LF",
         "Nat Name Gam Age Xyz St Tk Ps Sh Ag Abl Sav Ktk Kps Sht Gls Ass DP Inj Sus Mor IBn Fit\r\n"
         "--\r\n"
         "eng Adams 18 29 7 15 1 1 1 30 310 52 0 1 0 0 0 2 0 0 4 3 90\r\n"
         "irl\tCole  14   27 7 1 20 5 2 45 0 0 31 8 4 1 1 18 2 0 5 0 100\r\n",
         2},
        {"optional columns on only some rows, and short rows between",
         "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sub Min Mom Sav Con Cls Ktk Kps Sht Gls Ass DP Inj Sus Fit\n"
         "\n"
         "One 20 eng 1 2 3 4 5 6 7 8 9 10 2 -1 -1 11 -1 -1 12 13 14 15 16 17 0 0 -1\n"
         "too short a line\n"
         "Two 21 esp 1 2 3 4 5 6 7 8 9 10 -1 1710 -1 11 4 -1 12 13 14 15 16 17 0 0 60\n"
         "Three 22 ita 1 2 3 4 5 6 7 8 9 10 -5 -1 0 11 -1 9 12 13 14 15 16 17 1 1 -3\n",
         3},
        {"values that fill or overflow their columns",
         "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sub Min Mom Sav Con Cls Ktk Kps Sht Gls Ass DP Inj Sus Fit\n"
         "----\n"
         "Abcdefghijklmnopqrstuvwx 100 ital 100 -10 999 -99 1000 -999 -999 -999 -999 2147483647 9999 123456 1000 -2147483648 1000 1000 1000 1000 1000 1000 1000 1000 1000 1000 1000\n"
         "Abcdefghijklm 5 a 0 0 0 0 0 -1000 5000 -5000 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
         2},
        {"no Name and no Nat column",
         "Age St Tk Ps Sh Ag Abl Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus Sub Con\n"
         "----\n"
         "30 1 2 3 4 5 -999 7 8 9 10 11 12 13 14 0 0 1 2\n",
         1},
        {"short form with a later record lacking Abl",
         "Name Age Nat St Tk Ps Sh Ag Abl Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus Cls\n"
         "----\n"
         "First 30 fra 1 2 3 4 5 60 7 8 9 10 11 12 13 14 0 0 3\n"
         "Second 30 fra 1 2 3 4 5 -1200 7 8 9 10 11 12 13 14 0 0 -1\n",
         2},
    };
    for (const roster_case& c : cases) {
        SCOPED_TRACE(c.what);
        check_round_trip(c.text, c.players);
    }
}

// Random tables over the whole range of every field: written, read, written
// and read again, each read equals the table with the format's losses.
TEST(RosterRoundTrip, RandomTablesWithinTheFormatLimits)
{
    std::mt19937 generator(20240611u);
    auto between = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(generator);
    };
    auto any_int = [&]() -> int32_t {
        switch (between(0, 3)) {
        case 0: return between(-9, 99);
        case 1: return between(-99999, 99999);
        case 2: return between(INT32_MIN, INT32_MAX);
        default: return between(0, 1) ? INT32_MAX : INT32_MIN;
        }
    };
    auto optional_int = [&]() -> int32_t { return between(0, 2) == 0 ? -1 : any_int(); };
    auto text = [&](char* field, int longest) {
        int length = between(0, longest);
        for (int i = 0; i < length; i++)
            field[i] = static_cast<char>(between('!', '~'));
        field[length] = '\0';
    };

    for (int round = 0; round < 40; round++) {
        std::vector<player> table(last_player_index + 1);
        int n = between(1, last_player_index);
        bool abl_column = between(0, 1) == 1;
        for (int i = 1; i <= n; i++) {
            player& p = table[static_cast<std::size_t>(i)];
            text(p.Name, 24);
            text(p.Nat, 4);
            for (int32_t* f : {&p.Age, &p.St, &p.Tk, &p.Ps, &p.Sh, &p.Ag, &p.Gam, &p.Sav, &p.Ktk,
                               &p.Kps, &p.Sht, &p.Gls, &p.Ass, &p.DP, &p.Inj, &p.Sus})
                *f = any_int();
            for (int32_t* f : {&p.Sub, &p.Min, &p.Mom, &p.Con, &p.Cls, &p.IBn, &p.Mor, &p.Fit})
                *f = optional_int();
            for (int32_t* f : {&p.KAb, &p.TAb, &p.PAb, &p.SAb})
                *f = abl_column ? -999 : any_int();
            p.Abl = abl_column ? any_int() : -999;
        }
        bool short_form = table[1].Abl > -999;

        std::string once = written(table.data(), n);
        std::vector<player> read_once;
        ASSERT_EQ(read_text(once, read_once), n) << once;
        for (int i = 1; i <= n; i++) {
            auto index = static_cast<std::size_t>(i);
            ASSERT_EQ(describe(read_once[index]),
                      describe(after_round_trip(table[index], short_form)))
                << "round " << round << ", record " << i << " of\n"
                << once;
        }
        std::vector<player> read_twice;
        ASSERT_EQ(read_text(written(read_once.data(), n), read_twice), n);
        for (int i = 1; i <= n; i++) {
            auto index = static_cast<std::size_t>(i);
            ASSERT_EQ(describe(read_twice[index]), describe(read_once[index]))
                << "round " << round << ", record " << i;
        }
    }
}

} // namespace
