// The roster reader on real streams, and copy_player.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "roster/roster.h"
#include "unit_support.h"

namespace {

// A table one record longer than players, so that a write past index 51
// shows in the extra record.
struct roster_table {
    // Indices 0 to 52. The braces zero all the records, so a value of -1 or -999 found later can
    // only come from the reader.
    player records[last_player_index + 2]{};
};

struct read_result {
    // Stays -1 if no stream could be opened, which no expected count matches.
    int count = -1;
    bool read_error = false;
    std::string rest; // what the reader left unread on the stream
};

read_result read_text(const std::string& text, player* table, int max_players)
{
    read_result out;
    std::FILE* in = unit::stream_of(text);
    if (in == nullptr) {
        ADD_FAILURE() << "no temporary stream";
        return out;
    }
    out.count = read_roster(in, table, max_players);
    // Asked before the rest is drained, so that the answer is about read_roster and not about the
    // freads below.
    out.read_error = std::ferror(in) != 0;
    char chunk[256];
    std::size_t n;
    // Whatever is left shows where read_roster stopped, so a test can tell that it took no byte
    // beyond its last row.
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        out.rest.append(chunk, n);
    std::fclose(in);
    return out;
}

std::string join(const std::vector<std::string>& words)
{
    std::string line;
    for (const auto& w : words)
        line += (line.empty() ? "" : " ") + w;
    return line + "\n";
}

// A row of `count` tokens: the given ones first, then "0".
std::string row(std::vector<std::string> words, std::size_t count)
{
    // Only fills up and never cuts: a list already longer than count stays as it is. Most tests
    // use 18 and 19 here, the two sides of the limit from which a row counts as a player.
    while (words.size() < count)
        words.push_back("0");
    return join(words);
}

// Has 23 columns with Fit as the last, so a row of 19 tokens counts as a player and still has no
// Fit. Abl is not among them.
const char example_header[] =
    "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus Fit\n";
const char separator[] = "-----------------------------\n";

// The pointer to member lets one loop check a column by its name and its field together, as
// p.*c.field.
struct int_column {
    const char* name;
    int32_t player::*field;
};

// Every integer column of the format, with the field it names.
const int_column int_columns[] = {
    {"Age", &player::Age}, {"St", &player::St},   {"Tk", &player::Tk},   {"Ps", &player::Ps},
    {"Sh", &player::Sh},   {"Ag", &player::Ag},   {"KAb", &player::KAb}, {"TAb", &player::TAb},
    {"PAb", &player::PAb}, {"SAb", &player::SAb}, {"Abl", &player::Abl}, {"Gam", &player::Gam},
    {"Sub", &player::Sub}, {"Min", &player::Min}, {"Mom", &player::Mom}, {"Con", &player::Con},
    {"Cls", &player::Cls}, {"IBn", &player::IBn}, {"Sav", &player::Sav}, {"Ktk", &player::Ktk},
    {"Kps", &player::Kps}, {"Sht", &player::Sht}, {"Gls", &player::Gls}, {"Ass", &player::Ass},
    {"DP", &player::DP},   {"Mor", &player::Mor}, {"Inj", &player::Inj}, {"Sus", &player::Sus},
    {"Fit", &player::Fit},
};

TEST(ReadRoster, EveryColumnByNameInAnyOrder)
{
    // All 31 names, in an order unlike the canonical one.
    std::vector<std::string> header = {"Fit", "Nat", "Sus"};
    // Each name goes in at index 2, in front of the one before, so the table comes out backwards:
    // Inj at 2, Mor at 3, DP at 4. Fit and Sus are skipped, as they are in the header already.
    for (const auto& c : int_columns) {
        if (std::strcmp(c.name, "Fit") != 0 && std::strcmp(c.name, "Sus") != 0)
            header.insert(header.begin() + 2, c.name);
    }
    // 27 of the 29 integer columns were added to the first three names; Name makes 31.
    header.insert(header.begin() + 7, "Name");
    ASSERT_EQ(header.size(), 31u);

    std::string text = join(header) + separator;
    // Each number is the row times 1000 plus the index of its column, so no two cells are alike
    // and a value stored in the wrong field or record shows. Inj, at index 2, is 1002 in row 1 and
    // 2002 in row 2.
    for (int r = 1; r <= 2; r++) {
        std::vector<std::string> tokens;
        for (std::size_t i = 0; i < header.size(); i++) {
            if (header[i] == "Name")
                tokens.push_back(std::string("Player") + std::to_string(r));
            else if (header[i] == "Nat")
                tokens.push_back(std::string("n") + std::to_string(r));
            else
                tokens.push_back(std::to_string(r * 1000 + static_cast<int>(i)));
        }
        text += join(tokens);
    }

    roster_table t;
    read_result got = read_text(text, t.records, 50);
    ASSERT_EQ(got.count, 2);
    for (int r = 1; r <= 2; r++) {
        const player& p = t.records[r];
        EXPECT_STREQ(p.Name, (std::string("Player") + std::to_string(r)).c_str());
        EXPECT_STREQ(p.Nat, (std::string("n") + std::to_string(r)).c_str());
        for (const auto& c : int_columns) {
            int position = 0;
            while (header[static_cast<std::size_t>(position)] != c.name)
                position++;
            EXPECT_EQ(p.*c.field, r * 1000 + position) << "column " << c.name << " of row " << r;
        }
        // No column names these two fields, so they must still be zero from the table's start.
        EXPECT_EQ(p.aux_int, 0);
        EXPECT_STREQ(p.aux_text, "");
    }
    EXPECT_EQ(t.records[0].Age, 0) << "record 0 is never filled";
}

TEST(ReadRoster, TokensAsNumbersAndTextsWithWhiteSpaceOfEveryKind)
{
    // The empty second line is dropped as the separator. A number is read as far as it goes: "12a"
    // gives 12, "x" gives 0 and "+3" gives 3. The CR after St has to count as white space, or the
    // header name would be "St\r" and match no column.
    std::string text = std::string("Nat\tName Age St\r\n") + "\r\n" +
                       row({"eng", "Adams", "12a", "x"}, 19) +
                       "  wal\tBaker\t-7\t+3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";
    roster_table t;
    read_result got = read_text(text, t.records, 50);
    ASSERT_EQ(got.count, 2);
    EXPECT_STREQ(t.records[1].Nat, "eng");
    EXPECT_STREQ(t.records[1].Name, "Adams");
    EXPECT_EQ(t.records[1].Age, 12);
    EXPECT_EQ(t.records[1].St, 0);
    EXPECT_STREQ(t.records[2].Nat, "wal");
    EXPECT_STREQ(t.records[2].Name, "Baker");
    EXPECT_EQ(t.records[2].Age, -7);
    EXPECT_EQ(t.records[2].St, 3);
}

TEST(ReadRoster, DuplicateColumnKeepsTheLaterValue)
{
    // St and Name stand twice in the header. Values are stored from left to right, so St is first
    // 1 and then 2, and "Second" replaces "First".
    std::string text = std::string("Name St Age St Name\n") + separator +
                       row({"First", "1", "30", "2", "Second"}, 19);
    roster_table t;
    ASSERT_EQ(read_text(text, t.records, 50).count, 1);
    EXPECT_EQ(t.records[1].St, 2);
    EXPECT_EQ(t.records[1].Age, 30);
    EXPECT_STREQ(t.records[1].Name, "Second");
}

TEST(ReadRoster, SeparatorLineIsDroppedWhateverItHolds)
{
    std::string text = std::string("Name Age\n") + row({"Lost", "20"}, 19) +
                       row({"Kept", "21"}, 19);
    roster_table t;
    ASSERT_EQ(read_text(text, t.records, 50).count, 1);
    EXPECT_STREQ(t.records[1].Name, "Kept");
}

TEST(ReadRoster, ShortRowsTakeNoIndexButResetTheOptionalFields)
{
    // Short lines of all kinds stand before, between and after the two players: empty, white space
    // only, 18 tokens and 10 tokens. The players still get the indices 1 and 2 without a gap.
    std::string text = std::string(example_header) + separator + "\n" + row({"Short", "1"}, 18) +
                       "   \t\n" + row({"Player", "2"}, 19) + row({"Short2", "3"}, 18) +
                       row({"Next", "4"}, 19) + row({"Tail", "5"}, 10);
    roster_table t;
    // Record 3 lies just behind the last player. Fit is an optional field and Age a plain one, so
    // the two preset values tell a reset from a record left alone.
    t.records[3].Fit = 77;
    t.records[3].Age = 66;
    read_result got = read_text(text, t.records, 50);
    ASSERT_EQ(got.count, 2);
    EXPECT_STREQ(t.records[1].Name, "Player");
    EXPECT_EQ(t.records[1].Age, 2);
    EXPECT_STREQ(t.records[2].Name, "Next");
    EXPECT_EQ(t.records[2].Age, 4);
    // The short line after the last player reset the next record's
    // optional fields and nothing else.
    EXPECT_EQ(t.records[3].Fit, -1);
    EXPECT_EQ(t.records[3].KAb, -999);
    EXPECT_EQ(t.records[3].Age, 66);
    EXPECT_STREQ(t.records[3].Name, "");
}

TEST(ReadRoster, OnlyShortRowsGiveNothingWithRecordOneReset)
{
    // Any line after the separator prepares the record it might fill, before its tokens are
    // counted. So record 1 loses its preset values though no player is read.
    std::string text = std::string(example_header) + separator + "\n" + row({"A"}, 5) + "\n";
    roster_table t;
    t.records[1].Fit = 80;
    t.records[1].Abl = 12;
    ASSERT_EQ(read_text(text, t.records, 50).count, 0);
    EXPECT_EQ(t.records[1].Fit, -1);
    EXPECT_EQ(t.records[1].Abl, -999);
}

TEST(ReadRoster, NoRowsLeaveRecordOneUntouched)
{
    // An empty text, a header alone, and a header with its separator. None has a line where a row
    // could be, so nothing is prepared, unlike with the short rows above.
    const std::string texts[] = {"", std::string(example_header),
                                 std::string(example_header) + separator};
    for (const auto& text : texts) {
        roster_table t;
        t.records[1].Fit = 80;
        t.records[1].KAb = 5;
        read_result got = read_text(text, t.records, 50);
        EXPECT_EQ(got.count, 0) << text;
        EXPECT_FALSE(got.read_error);
        EXPECT_EQ(t.records[1].Fit, 80) << text;
        EXPECT_EQ(t.records[1].KAb, 5) << text;
    }
}

// Row r is named P followed by r and has Age r; its other columns, Fit included, are 0. All 23
// columns are filled, so no optional column of this header is left at its absent value.
std::string rows_text(int rows)
{
    std::string text = std::string(example_header) + separator;
    for (int r = 1; r <= rows; r++)
        text += row({std::string("P") + std::to_string(r), std::to_string(r)}, 23);
    return text;
}

TEST(ReadRoster, StopsAtTheLimitWithoutReadingFurther)
{
    roster_table t;
    read_result got = read_text(rows_text(60), t.records, 50);
    EXPECT_EQ(got.count, 50);
    EXPECT_STREQ(t.records[50].Name, "P50");
    // A reset would have set Fit to -1, so the 0 shows that the reader did not even start on
    // another line.
    EXPECT_EQ(t.records[51].Fit, 0) << "no line after the 50th player was read";
    EXPECT_EQ(got.rest.rfind("P51 51 ", 0), 0u) << "the stream stands at row 51";

    // With just as many rows as the limit, the reader has taken the last line end too and leaves
    // nothing behind.
    roster_table exact;
    got = read_text(rows_text(50), exact.records, 50);
    EXPECT_EQ(got.count, 50);
    EXPECT_EQ(got.rest, "");
}

TEST(ReadRoster, LimitAboveTheTableIsClamped)
{
    roster_table t;
    // The limit of 60 is above last_player_index, so the reader must stop at 51 by itself. Record
    // 52 is the extra one that would show a write too far.
    read_result got = read_text(rows_text(60), t.records, 60);
    EXPECT_EQ(got.count, last_player_index);
    EXPECT_STREQ(t.records[51].Name, "P51");
    EXPECT_STREQ(t.records[52].Name, "") << "written past the table";
    EXPECT_EQ(t.records[52].Fit, 0) << "written past the table";

    // A limit of 0 ends the read before the first row, so record 1 is not reset either.
    roster_table none;
    EXPECT_EQ(read_text(rows_text(3), none.records, 0).count, 0);
    EXPECT_EQ(none.records[1].Fit, 0) << "no row was read";
}

TEST(ReadRoster, AbsentOptionalFieldsAndUntouchedPlainFields)
{
    std::string text = std::string("Name St Tk Ps Sh Inj Sus\n") + separator +
                       row({"Solo", "1", "2", "3", "4"}, 19);
    roster_table t;
    // None of the three has a column in this header. Mor is an optional field and is reset to -1,
    // while Gam and Age are plain fields and keep what the table held before.
    t.records[1].Gam = 9;
    t.records[1].Age = 31;
    t.records[1].Mor = 4;
    ASSERT_EQ(read_text(text, t.records, 50).count, 1);
    const player& p = t.records[1];
    for (int32_t value : {p.Sub, p.Min, p.Mom, p.Con, p.Cls, p.IBn, p.Mor, p.Fit})
        EXPECT_EQ(value, -1);
    for (int32_t value : {p.KAb, p.TAb, p.PAb, p.SAb, p.Abl})
        EXPECT_EQ(value, -999);
    EXPECT_EQ(p.Gam, 9);
    EXPECT_EQ(p.Age, 31);
    EXPECT_EQ(p.Sh, 4);
}

TEST(ReadRoster, RowShorterThanTheHeaderStoresNothingPastItsLastToken)
{
    // 25 names: the last six columns lie past a row of 19 tokens.
    std::string header = "Name Age St Tk Ps Sh Ag Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus Min Con "
                         "Fit Nat Mor Abl Cls Mom\n";
    // The row has 25 tokens: "Long" and 20, then 2 to 18 for the columns up to Con, which is the
    // 19th, then one token for each of the last six. Fit thus gets 80, Nat "eng" and Mom 8.
    std::vector<std::string> full = {"Long", "20"};
    for (int i = 2; i < 19; i++)
        full.push_back(std::to_string(i));
    for (const char* extra : {"80", "eng", "5", "6", "7", "8"})
        full.push_back(extra);
    std::string text = header + separator + join(full) + row({"Short", "21"}, 19);

    roster_table t;
    // Nat has no absent value that a reset would store, so a row that ends before its column
    // leaves the old text in place.
    std::strcpy(t.records[2].Nat, "old");
    ASSERT_EQ(read_text(text, t.records, 50).count, 2);
    EXPECT_EQ(t.records[1].Fit, 80);
    EXPECT_STREQ(t.records[1].Nat, "eng");
    EXPECT_EQ(t.records[1].Mom, 8);
    const player& p = t.records[2];
    // The token for Con is the "0" that row() fills in. A reset alone would have left -1, so 0
    // proves that the token was stored.
    EXPECT_EQ(p.Con, 0) << "the 19th token is still stored";
    EXPECT_EQ(p.Fit, -1);
    EXPECT_EQ(p.Mor, -1);
    EXPECT_EQ(p.Abl, -999);
    EXPECT_EQ(p.Cls, -1);
    EXPECT_EQ(p.Mom, -1);
    EXPECT_STREQ(p.Nat, "old");
}

TEST(ReadRoster, TokensPastTheHeaderAndPastThe31stAreIgnored)
{
    std::string header = "Name Age\n";
    std::vector<std::string> many = {"Wide", "22"};
    for (int i = 2; i < 40; i++)
        many.push_back(std::to_string(i));
    // The header names two columns and the row has 40 tokens. The third token, 2, has no column to
    // go to, so St stays 0.
    roster_table t;
    ASSERT_EQ(read_text(header + separator + join(many), t.records, 50).count, 1);
    EXPECT_STREQ(t.records[1].Name, "Wide");
    EXPECT_EQ(t.records[1].Age, 22);
    EXPECT_EQ(t.records[1].St, 0);

    // A 32nd header name names no column, even a known one.
    std::string wide_header;
    // Thirty-one names that match nothing push Age to place 32. The row has 32 tokens of 7, so Age
    // would be 7 if that place were read.
    for (int i = 0; i < 31; i++)
        wide_header += "X ";
    wide_header += "Age\n";
    std::vector<std::string> wide_row(32, "7");
    roster_table w;
    ASSERT_EQ(read_text(wide_header + separator + join(wide_row), w.records, 50).count, 1);
    EXPECT_EQ(w.records[1].Age, 0);
}

TEST(ReadRoster, LongRowIsOneRow)
{
    // Over 2200 characters in one line. If its tail were taken for a new line, the tail would have
    // tokens enough to count as a player, and the count would be 3.
    std::vector<std::string> tokens = {"Long", "20"};
    for (int i = 0; i < 200; i++)
        tokens.push_back("1234567890");
    std::string text = std::string(example_header) + separator + join(tokens) +
                       row({"After", "21"}, 23);
    roster_table t;
    ASSERT_EQ(read_text(text, t.records, 50).count, 2);
    EXPECT_STREQ(t.records[1].Name, "Long");
    EXPECT_STREQ(t.records[2].Name, "After");
    EXPECT_EQ(t.records[2].Age, 21);
}

TEST(ReadRoster, OverLongTokensAreCutToTheirField)
{
    struct cut_case {
        std::string name, nat, age;
        const char* want_name;
        const char* want_nat;
        int32_t want_age;
    };
    // Exactly as long as the Name field can hold: 24 characters and the terminator fill its 25
    // bytes. Nat holds four characters in the same way.
    const std::string name24 = "ABCDEFGHIJKLMNOPQRSTUVWX";
    const cut_case cases[] = {
        {name24, "abcd", "5", "ABCDEFGHIJKLMNOPQRSTUVWX", "abcd", 5},
        {name24 + "Y", "abcde", "6", "ABCDEFGHIJKLMNOPQRSTUVWX", "abcd", 6},
        {name24 + std::string(40, 'Z'), "abcdefghijklmnopqrstuvwxyz0123456789", "7",
         "ABCDEFGHIJKLMNOPQRSTUVWX", "abcd", 7},
        // A row token keeps 29 characters: the 30th digit is cut off.
        {"N", "e", std::string(28, '0') + "9", "N", "e", 9},
        {"N", "e", std::string(29, '0') + "9", "N", "e", 0},
    };
    // Each case has a normal row behind the long one, which shows that the cut-off characters are
    // thrown away and do not run on into the next token or row.
    for (const auto& c : cases) {
        // Nat is stored last, so a text written past its field shows in Age.
        std::string text = std::string("Name Age Nat\n") + separator +
                           row({c.name, c.age, c.nat}, 19) + row({"Next", "1", "x"}, 19);
        roster_table t;
        ASSERT_EQ(read_text(text, t.records, 50).count, 2) << c.name;
        EXPECT_STREQ(t.records[1].Name, c.want_name);
        EXPECT_STREQ(t.records[1].Nat, c.want_nat);
        EXPECT_EQ(t.records[1].Age, c.want_age) << c.age;
        EXPECT_STREQ(t.records[1].aux_text, "") << "the name spilled into the next field";
        EXPECT_STREQ(t.records[2].Name, "Next");
    }
}

// The run reads a row that lies whole in the reader's block where it stands,
// and any other row as the noted reader does: both fill the table alike,
// byte for byte, and leave the stream at the same place.
TEST(ReadRoster, PlainAndNotedReadsFillTheTableAlike)
{
    const std::string header = std::string(example_header);
    std::string mixed = header + separator;
    // Lone signs, "-0", hex, digits with letters behind them, numbers at and just below the
    // smallest 32-bit value, NUL bytes inside tokens, and other white space such as vertical tab
    // and form feed. "4\0" and "5" are separate literals because "\05" would be read as one octal
    // escape; the lengths are given so that the NULs are kept.
    const std::vector<std::string> odd_rows = {
        row({"Sign", "-12", "eng", "+3", "-0", "+", "-", "0x1F", "12a", "007"}, 23),
        row({"Nul",
             std::string("4\0"
                         "5",
                         3),
             std::string("e\0"
                         "ng",
                         4),
             std::string("\0"
                         "9",
                         2)},
            23),
        row({std::string("Na\0"
                         "me",
                         5),
             "1"},
            19),
        row({"Long", std::string(29, '0') + "7", "nationality", std::string(40, '9')}, 23),
        row({"Tens", "123456789", "x", "1234567890", "-2147483648", "-2147483649"}, 23),
        row({"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "5"}, 23),
        "Tabs\t1\teng\t\t2" + std::string(20, '\t') + "3\r\n",
        std::string("Other\v2\feng\r3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 ") +
            "25 26 27 28 29 30 31 32 33\n",
        row({"Short", "1"}, 5),
        "\n",
        row({"Last", "9"}, 19),
    };
    for (const std::string& r : odd_rows)
        mixed += r;
    // Fifty wide rows, which run across the ends of blocks, at every few
    // bytes of a word and of the blanks between words as the shift moves them.
    std::vector<std::string> texts = {mixed};
    // The blanks in front of the first row move all the rows by the same amount, so the ends of
    // blocks fall at different places in a word or gap for each shift.
    for (int shift : {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377}) {
        std::string text = header + separator + std::string(static_cast<std::size_t>(shift), ' ');
        for (int r = 1; r <= 50; r++) {
            // From 1 to 53 blanks, changing with the row: 8 for row 1, 50 for row 7 and 4 for row
            // 8.
            const std::string gap(static_cast<std::size_t>(r * 7 % 53 + 1), ' ');
            text += 'B';
            text += std::to_string(r);
            for (int w = 1; w < 23; w++) {
                text += gap;
                text += std::to_string((r * 31 + w * 17) % 1000);
            }
            text += "\n";
        }
        texts.push_back(text);
    }
    std::string long_row = header + separator + row({"Before", "1"}, 23);
    // The gap alone is two blocks long, so no block can hold this row whole. Three tokens before
    // it and 20 behind it make 23; the plain rows around it show whether the reader finds its way
    // back.
    long_row += "Wide 2 eng" + std::string(2 * line_block_size, ' ') + row({"3"}, 20);
    long_row += row({"After", "4"}, 23);
    // The last row of this text ends at the end of the file and not at a line end.
    std::string no_end = rows_text(3);
    no_end.pop_back();
    const std::string with_mark = "\xEF\xBB\xBF" + rows_text(2);

    for (const std::string& text : {long_row, no_end, with_mark})
        texts.push_back(text);
    for (const std::string& text : texts) {
        roster_table plain;
        roster_table noted;
        // Both tables start with the same preset values in record 3, so a difference in which
        // fields a read leaves alone shows in the comparison as well.
        plain.records[3].Age = noted.records[3].Age = 77; // kept where no row stores it
        std::strcpy(plain.records[3].aux_text, "kept");
        std::strcpy(noted.records[3].aux_text, "kept");
        std::FILE* a = unit::stream_of(text);
        std::FILE* b = unit::stream_of(text);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        roster_notes notes;
        const int plain_count = read_roster(a, plain.records, 50);
        // Passing notes selects the noted reader; the call above leaves them out.
        EXPECT_EQ(plain_count, read_roster(b, noted.records, 50, &notes));
        // Keeps the comparison from passing on two reads that both found nothing.
        EXPECT_GT(plain_count, 1);
        EXPECT_EQ(std::ftell(a), std::ftell(b)) << "the stream stands elsewhere";
        std::fclose(a);
        std::fclose(b);
        for (int i = 0; i <= last_player_index + 1; i++) {
            // Compares the whole record and not its texts alone, so stray bytes behind a
            // terminator count as a difference. The loop includes the extra record behind the
            // table.
            EXPECT_EQ(std::memcmp(&plain.records[i], &noted.records[i], sizeof(player)), 0)
                << "record " << i << " (" << plain.records[i].Name << ") of a text of "
                << text.size() << " bytes";
        }
    }
}

TEST(ReadRoster, HeaderNamesMatchWholeAndExactly)
{
    struct header_case {
        const char* header_name;
        int32_t age;
    };
    // The row always holds 33, so Age is 33 if the name matched and 0 if it did not. Letter case
    // matters here; it is the lenient reader that turns 'st' into 'St' before this one sees it.
    const header_case cases[] = {
        {"Age", 33},
        {"age", 0},
        {"AGE", 0},
        {"Age:", 0},
        {"AgeAgeAge", 0},
        {"AgeAgeAgeA", 0}, // 10 characters
        {"Ageeeeeeeeeeeeeeeeeeeeeeeeeeeeee", 0},
    };
    for (const auto& c : cases) {
        std::string text = std::string("Name ") + c.header_name + "\n" + separator +
                           row({"P", "33"}, 19);
        roster_table t;
        ASSERT_EQ(read_text(text, t.records, 50).count, 1) << c.header_name;
        EXPECT_EQ(t.records[1].Age, c.age) << c.header_name;
    }
}

TEST(ReadRoster, BlankFirstLineNamesNoColumnYetRowsCount)
{
    // With no column named, not one token is stored, but both rows have 19 tokens or more and
    // count. Each takes a record, whose optional fields are reset while its old name and age stay.
    std::string text = std::string("\n") + separator + row({"A", "1"}, 19) + row({"B", "2"}, 25);
    roster_table t;
    t.records[1].Age = 40;
    std::strcpy(t.records[1].Name, "Old");
    ASSERT_EQ(read_text(text, t.records, 50).count, 2);
    EXPECT_STREQ(t.records[1].Name, "Old");
    EXPECT_EQ(t.records[1].Age, 40);
    EXPECT_EQ(t.records[1].Fit, -1);
    EXPECT_EQ(t.records[2].SAb, -999);
}

TEST(ReadRoster, ByteOrderMarkBeforeTheHeaderIsSkipped)
{
    roster_table t;
    std::string text = std::string("\xEF\xBB\xBF") + std::string("Name Age\n") + separator +
                       row({"Bom", "3"}, 19);
    ASSERT_EQ(read_text(text, t.records, 50).count, 1);
    EXPECT_STREQ(t.records[1].Name, "Bom");

    // Only the whole mark: two of its bytes are part of the first name.
    roster_table partial;
    // The first header name is now two stray bytes followed by "Name", which matches no column.
    // The name of the row is lost, while Age next to it is read as usual.
    text = std::string("\xEF\xBB") + std::string("Name Age\n") + separator + row({"Part", "4"}, 19);
    ASSERT_EQ(read_text(text, partial.records, 50).count, 1);
    EXPECT_STREQ(partial.records[1].Name, "");
    EXPECT_EQ(partial.records[1].Age, 4);
}

TEST(ReadRoster, ReadErrorEndsTheRowsAndShowsOnTheStream)
{
    unit::scratch_dir dir;
    std::filesystem::create_directory("club.txt");
    // On Linux a folder opens as a stream and only the first read fails, which gives an error
    // without any line. Where the open itself fails there is nothing to test.
    std::FILE* in = std::fopen("club.txt", "r");
    if (in == nullptr)
        GTEST_SKIP() << "this system does not open a folder as a stream";
    roster_table t;
    t.records[1].Fit = 70;
    EXPECT_EQ(read_roster(in, t.records, 50), 0);
    EXPECT_TRUE(std::ferror(in));
    // The read failed before any row, so record 1 was not reset; the count of 0 looks like that of
    // an empty file, and only ferror tells them apart.
    EXPECT_EQ(t.records[1].Fit, 70);
    std::fclose(in);
}

#ifdef UNIT_HAVE_FAILING_STREAM
TEST(ReadRoster, ReadErrorPartWayEndsTheRowsRead)
{
    std::string text = std::string("Name Age\n") + separator + row({"One", "1"}, 19) +
                       row({"Two", "2"}, 19) + row({"Three", "3"}, 19);
    // The third row has its 19 tokens complete, but the read fails where its line end should come.
    // A row cut off by an error is not counted, since its last token could be incomplete.
    text.pop_back(); // the read fails before the third row's line end
    std::FILE* in = unit::failing_stream(text);
    ASSERT_NE(in, nullptr);
    roster_table t;
    EXPECT_EQ(read_roster(in, t.records, 50), 2);
    EXPECT_TRUE(std::ferror(in));
    EXPECT_STREQ(t.records[2].Name, "Two");
    EXPECT_STREQ(t.records[3].Name, "");
    std::fclose(in);
}
#endif

TEST(CopyPlayer, CopiesTextsAsWholeFieldsAndEveryInteger)
{
    player src{};
    std::strcpy(src.Name, "Adams");
    std::strcpy(src.aux_text, "aux");
    std::strcpy(src.Nat, "eng");
    int32_t value = 1;
    // The values run from 1 to 29, so two fields swapped in the copy cannot look right. aux_int is
    // not in the table of columns and is set by itself.
    for (const auto& c : int_columns)
        src.*c.field = value++;
    src.aux_int = -5;

    player dst;
    // Filled with a letter that occurs in none of the texts, so that a byte the copy does not
    // write stays visible.
    std::memset(&dst, 'Q', sizeof dst);
    copy_player(&src, &dst);
    // The rest of each array is zero, and the comparison covers the whole field, so the copy has
    // to overwrite the bytes behind the terminator too.
    const char name[25] = "Adams";
    const char aux_text[10] = "aux";
    const char nat[5] = "eng";
    EXPECT_EQ(std::memcmp(dst.Name, name, sizeof name), 0);
    EXPECT_EQ(std::memcmp(dst.aux_text, aux_text, sizeof aux_text), 0);
    EXPECT_EQ(std::memcmp(dst.Nat, nat, sizeof nat), 0);
    for (const auto& c : int_columns)
        EXPECT_EQ(dst.*c.field, src.*c.field) << c.name;
    EXPECT_EQ(dst.aux_int, -5);
}

// A text field without a terminator, as raw bytes can leave it, is copied
// as all but its last byte and terminated.
TEST(CopyPlayer, AFullTextFieldLosesItsLastByte)
{
    player src{};
    // All 25 bytes of Name and all 5 of Nat are filled, which leaves no room for a terminator in
    // the source.
    std::memset(src.Name, 'x', sizeof src.Name);
    std::memset(src.Nat, 'y', sizeof src.Nat);
    player dst;
    std::memset(&dst, 'Q', sizeof dst);
    copy_player(&src, &dst);
    // Built with an explicit length, so the string holds the terminator as well: 24 letters and a
    // NUL for Name, 4 and a NUL for Nat.
    EXPECT_EQ(std::string(dst.Name, sizeof dst.Name), std::string(24, 'x') + '\0');
    EXPECT_EQ(std::string(dst.Nat, sizeof dst.Nat), std::string(4, 'y') + '\0');
}

} // namespace
