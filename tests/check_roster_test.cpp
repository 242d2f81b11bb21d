// The roster check: the exact report line of each finding for a small roster,
// the rosters that spreadsheets and editors make naming their cause, the
// example roster without a warning, hostile input, and where each setting
// came from.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "base/base.h"
#include "check/check.h"
#include "check_support.h"
#include "unit_support.h"

namespace {

const run_settings defaults = {
    {60, setting_source::built_in}, {0, setting_source::built_in}, {5, setting_source::built_in}};

const char* const surnames[] = {"Adams", "Baker", "Cole",  "Dale",  "Ellis", "Ford",
                                "Grant", "Hale",  "Irwin", "Jones", "Kerr",  "Lane",
                                "Moss",  "Nash",  "Owen",  "Price", "Quinn", "Reed"};

// Has neither Abl nor IBn, and Fit comes last, so a row that is one word short loses just its Fit.
const char header[] =
    "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus Fit\n";

// A row of the 23 columns above: every skill 10, not injured or suspended.
std::string row(const std::string& name, const char* fit = "90")
{
    // The values line up with `header`: 30 falls under Ag, 18 under Gam, the last two zeros under
    // Inj and Sus, and `fit` under Fit. A column added to one must be added to the other, or the
    // rows give findings of their own.
    return name + " 25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 " + fit + "\n";
}

// A roster of `n` players (at most 18) that fills all sixteen slots of every
// formation: each player can play anywhere.
std::string squad(int n = 16)
{
    // The second line is taken as the separator whatever it holds, so without these dashes the
    // first player would be lost.
    std::string text = std::string(header) + "----\n";
    for (int i = 0; i < n; i++)
        text += row(surnames[i]);
    return text;
}

// P1, P2, ...: names for rosters of more players than there are surnames.
std::string numbered(int i)
{
    std::string name = "P";
    name += std::to_string(i);
    return name;
}

// `text` with its line `number` (from 1) replaced by `line`, which brings
// its own line end, or removed when `line` is empty.
std::string with_line(const std::string& text, int number, const std::string& line)
{
    // Skips number - 1 line ends to reach the start of the line, then cuts through its own line
    // end. The line must exist and end in a newline: a failed find() gives npos, and npos + 1
    // wraps round to 0. Removing a line moves the later ones up by one.
    std::size_t start = 0;
    for (int i = 1; i < number; i++)
        start = text.find('\n', start) + 1;
    std::size_t end = text.find('\n', start) + 1;
    return text.substr(0, start) + line + text.substr(end);
}

// What one run leaves behind. `result` is check_roster()'s return value, which these tests expect
// to be 1 for a roster read to its end, whatever its findings, and 0 after a read error.
struct checked {
    int result;
    std::string report;
    roster_facts facts;
};

// Runs the check on `roster` as the file club.txt. Each line of the report
// is print_finding's, after "drops: " when the finding drops data.
checked check(const std::string& roster, const run_settings& settings = defaults,
              const team_choice& choice = team_choice{})
{
    checked out{};
    std::FILE* stream = unit::stream_of(roster);
    EXPECT_NE(stream, nullptr);
    finding_list findings;
    // The repair command gets a file name of its own, hawks.csv, while the findings are printed
    // for club.txt. That is why the expected hints speak of hawks.
    out.result = check_roster(stream, settings, choice, fix_command("hawks.csv", "hawks"),
                              &out.facts, &findings);
    std::fclose(stream);
    // print_finding() writes to a FILE, so the report is gathered in a stream that starts empty
    // and is read back as one string.
    std::FILE* text = open_byte_stream(nullptr, 0);
    // The prefix puts data loss into the compared text, so a finding that wrongly gains or loses
    // that effect fails the same comparison as a wrong word.
    for (const finding& f : findings)
        print_finding(text, drops_data(f) ? "drops: " : "", "club.txt", f);
    out.report = unit::stream_text(text);
    std::fclose(text);
    return out;
}

std::string report_of(const std::string& roster, const run_settings& settings = defaults,
                      const team_choice& choice = team_choice{})
{
    return check(roster, settings, choice).report;
}

// `what` is printed when the comparison fails, as the report alone would not tell which row of a
// table it came from.
struct report_case {
    const char* what;
    std::string roster;
    std::string report;
};

// Runs the cases under the default settings and team choice; a test that needs others calls
// report_of() itself. A failed case does not stop the ones after it.
void expect_reports(const std::vector<report_case>& cases)
{
    for (const report_case& c : cases)
        EXPECT_EQ(report_of(c.roster), c.report) << c.what;
}

TEST(RosterCheck, AWholeSquadGivesNoFinding)
{
    checked c = check(squad());
    EXPECT_EQ(c.result, 1);
    EXPECT_EQ(c.report, "");
    EXPECT_EQ(c.facts.num_players, 16);
    EXPECT_TRUE(c.facts.fitness_mode);
    // Players stand in the table from index 1, so the sixteenth player, surnames[15], is
    // table[16].
    EXPECT_STREQ(c.facts.table[16].Name, "Price");
}

TEST(RosterCheck, ExampleRosterHasNotesAlone)
{
    std::string roster = unit::read_file(std::string(TEAMSHEET_EXAMPLES) + "/riverside.txt");
    // Stops here if the example could not be read, rather than failing below with the report of an
    // empty file.
    ASSERT_FALSE(roster.empty());
    // The whole report is compared, so a warning or error about the example would fail here too.
    // Lane's Fit of 59 is one below the default Fit_ZELL of 60.
    EXPECT_EQ(
        report_of(roster),
        "club.txt:5: note: player 'Cole' is left out of selection: injured (Inj 2) [left-out]\n"
        "club.txt:14: note: player 'Lane' is left out of selection: Fit 59 is below "
        "Fit_ZELL 60 [left-out]\n"
        "club.txt:20: note: player 'Reed' is left out of selection: suspended (Sus 1) [left-out]\n");
}

// Wide text: each byte of `text` as a group of `width` bytes, its one
// non-zero byte first (little-endian) or last.
std::string widened(const std::string& text, int width, bool big_endian, const std::string& mark)
{
    // The mark is put in front as it is and not widened, so the caller passes it in the byte order
    // that belongs to the encoding.
    std::string out = mark;
    for (char c : text) {
        std::string group(static_cast<std::size_t>(width), '\0');
        // The letter N, byte 4E, becomes 4E 00 at width 2 little-endian and 00 00 00 4E at width 4
        // big-endian. One byte makes one group, which is right as long as `text` is ASCII.
        group[big_endian ? static_cast<std::size_t>(width - 1) : 0] = c;
        out += group;
    }
    return out;
}

TEST(RosterCheck, WideEncodingsAreOneErrorAndStillGiveFacts)
{
    const std::string text = squad();
    const std::string utf16le_mark("\xFF\xFE", 2);
    const std::string utf16be_mark("\xFE\xFF", 2);
    // The length is given because a string built from the literal alone would end at its first
    // NUL. This mark begins with the two bytes of the UTF-16 little-endian one, so the longer mark
    // has to win for the UTF-32 case to pass.
    const std::string utf32le_mark("\xFF\xFE\0\0", 4);
    const std::string utf32be_mark("\0\0\xFE\xFF", 4);
    const std::string tail =
        ", which the roster reader cannot read; save the roster as plain "
        "text (ASCII or UTF-8), or repair it with teamsheet-roster --fix -o hawks.txt hawks.csv "
        "[wide-encoding]\n";
    // Each report is the encoding error and nothing else: the unknown columns and odd values that
    // the zero bytes would cause are not listed beside it. With a mark the wording is "the file
    // is", without one "looks like", as the encoding is then told from the pattern of zeros.
    expect_reports({
        {"UTF-16 LE", widened(text, 2, false, utf16le_mark),
         "drops: club.txt: error: the file is UTF-16 text (little-endian, with a byte-order mark)" +
             tail},
        {"UTF-16 BE", widened(text, 2, true, utf16be_mark),
         "drops: club.txt: error: the file is UTF-16 text (big-endian, with a byte-order mark)" +
             tail},
        {"UTF-32 LE", widened(text, 4, false, utf32le_mark),
         "drops: club.txt: error: the file is UTF-32 text (little-endian, with a byte-order mark)" +
             tail},
        {"UTF-32 BE", widened(text, 4, true, utf32be_mark),
         "drops: club.txt: error: the file is UTF-32 text (big-endian, with a byte-order mark)" +
             tail},
        {"UTF-16 LE without a mark", widened(text, 2, false, ""),
         "drops: club.txt: error: the file looks like UTF-16 text (little-endian, without a byte-order "
         "mark)" +
             tail},
        {"UTF-32 BE without a mark", widened(text, 4, true, ""),
         "drops: club.txt: error: the file looks like UTF-32 text (big-endian, without a byte-order "
         "mark)" +
             tail},
    });
    // A UTF-8 mark is what the reader skips: no finding.
    EXPECT_EQ(report_of("\xEF\xBB\xBF" + text), "");
    // UTF-32 little-endian without a mark is told from UTF-16 by its three
    // zeros, and two bytes of text are too few to tell anything.
    expect_reports({
        {"UTF-32 LE without a mark", widened(text, 4, false, ""),
         "drops: club.txt: error: the file looks like UTF-32 text (little-endian, without a "
         "byte-order mark)" +
             tail},
        {"two bytes, A and a NUL", std::string("A\0", 2),
         "drops: club.txt:1: warning: column 'A<NUL byte>' is not a known column, so its values are "
         "not read; did you mean 'Ag'? [unknown-column]\n"
         "club.txt:1: error: no column is named 'Name' (letter case counts), so the team sheet "
         "would name nobody and its 16 slots would stay empty [no-name-column]\n"
         "club.txt:1: error: none of the columns 'St', 'Tk', 'Ps' and 'Sh' is in the header "
         "(letter case counts), so nobody can be picked and the 16 slots stay empty [no-skill-column]\n"
         "club.txt: error: no line is read as a player; a player row has 19 or more words and "
         "comes after the line of column names and the separator line [no-player-rows]\n"},
    });
    // The facts are the reader's, whatever it made of the file: here the 16
    // rows, each of words that begin with a NUL byte, and no Fit.
    checked c = check(widened(text, 2, false, utf16le_mark));
    // A wrong encoding is a finding and not a failed read, so the result stays 1.
    EXPECT_EQ(c.result, 1);
    EXPECT_EQ(c.facts.num_players, 16);
    EXPECT_EQ(c.facts.fitness_mode, 0);
}

TEST(RosterCheck, FilesWithoutPlayers)
{
    // The three-word row has its own finding, and the file as a whole has another because no row
    // is left. The blank line after the row gives none.
    const std::string none = "drops: club.txt:3: warning: the line beginning 'Adams' has 3 "
                             "words, so it is not read as a player; a player row needs 19 or "
                             "more [short-row]\n"
                             "club.txt: error: no line is read as a player; a player row has 19 "
                             "or more words and comes after the line of column names and the "
                             "separator line [no-player-rows]\n";
    // An empty file is worded apart from one that has a header but no players, and it gives no
    // further findings about the missing columns.
    expect_reports({
        {"empty", "",
         "club.txt: error: the file is empty; a roster needs a line of column names, a "
         "separator line and a line of 19 or more words for each player [no-player-rows]\n"},
        {"header alone", header,
         "club.txt: error: no line is read as a player; a player row has 19 or more words and "
         "comes after the line of column names and the separator line [no-player-rows]\n"},
        {"short rows", std::string(header) + "---\nAdams 25 eng\n\n", none},
    });
}

// The lengths are tried at their edges. A column name may have 9 characters, so the 10 of
// Fitness123 are too many. A reported word is shown whole up to 29 characters, while one of 30 is
// shown as its first 29 and three dots.
TEST(RosterCheck, HeaderFindings)
{
    const std::string dashes = "----\n";
    auto with_header = [](const std::string& names) { return with_line(squad(), 1, names); };
    // A suggestion is a known name one edit away: Gm gains a letter to become Gam, Tk2 loses one
    // to become Tk. Letter case may differ besides, as with fitt and Fit, but names that match as
    // written come first: ss gives Ps and Ass, though without regard to case St and Sh would be
    // one edit away as well. With eight unknown names after the 23 known ones, the header has
    // exactly 31 words and gives no long-header finding.
    expect_reports({
        {"lower-case Name",
         with_header("name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass "
                     "DP Inj Sus Fit\n"),
         "drops: club.txt:1: warning: column 'name' is not a known column, so its values are "
         "not read; did you mean 'Name'? [unknown-column]\n"
         "club.txt:1: error: no column is named 'Name' (letter case counts), so the team sheet "
         "would name nobody and its 16 slots would stay empty [no-name-column]\n"},
        {"one letter off, and no suggestion",
         with_header("Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gm Sav Ktk Kps Sht Gls Ass "
                     "DP Inj Sus Club\n"),
         "drops: club.txt:1: warning: column 'Gm' is not a known column, so its values are not "
         "read; did you mean 'Gam'? [unknown-column]\n"
         "drops: club.txt:1: warning: column 'Club' is not a known column, so its values are "
         "not read [unknown-column]\n"},
        {"several close names",
         with_header("Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass "
                     "DP Inj Sus Sb\n"),
         "drops: club.txt:1: warning: column 'Sb' is not a known column, so its values are not "
         "read; did you mean 'St', 'Sh', 'SAb' or 'Sub'? [unknown-column]\n"},
        {"the tidied layout's Ibn",
         with_header("Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass "
                     "DP Inj Sus Ibn\n"),
         "drops: club.txt:1: warning: column 'Ibn' is how the tidied layout labels IBn, but the "
         "reader knows only 'IBn', so the IBn values are lost; rename the column 'IBn' [ibn-label]\n"},
        {"a word of 10 characters",
         with_header("Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass "
                     "DP Inj Sus Fitness123\n"),
         "drops: club.txt:1: warning: header word 'Fitness123' has 10 characters; a column "
         "name has at most 9, so this column is not read [long-column-name]\n"},
        {"a column named twice",
         with_header("Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass "
                     "DP Inj Sus Age\n"),
         "drops: club.txt:1: warning: column 'Age' is named twice, as words 2 and 23; the "
         "reader keeps the values of word 23 and drops those of word 2 [column-twice]\n"},
        {"no skill column",
         with_header("Name Age Nat Ab Tk2 Ps2 Sh2 Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass "
                     "DP Inj Sus Fit\n"),
         "drops: club.txt:1: warning: column 'Ab' is not a known column, so its values are not "
         "read; did you mean 'Ag', 'KAb', 'TAb', 'PAb', 'SAb' or 'Abl'? [unknown-column]\n"
         "drops: club.txt:1: warning: column 'Tk2' is not a known column, so its values are "
         "not read; did you mean 'Tk'? [unknown-column]\n"
         "drops: club.txt:1: warning: column 'Ps2' is not a known column, so its values are "
         "not read; did you mean 'Ps'? [unknown-column]\n"
         "drops: club.txt:1: warning: column 'Sh2' is not a known column, so its values are "
         "not read; did you mean 'Sh' or 'Sht'? [unknown-column]\n"
         "club.txt:1: error: none of the columns 'St', 'Tk', 'Ps' and 'Sh' is in the header "
         "(letter case counts), so nobody can be picked and the 16 slots stay empty [no-skill-column]\n"},
        {"a word of 29 characters is shown whole",
         with_header("Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass "
                     "DP Inj Sus Abcdefghijklmnopqrstuvwxyzabc\n"),
         "drops: club.txt:1: warning: header word 'Abcdefghijklmnopqrstuvwxyzabc' has 29 "
         "characters; a column name has at most 9, so this column is not read [long-column-name]\n"},
        {"a word of 30 characters is cut",
         with_header("Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass "
                     "DP Inj Sus Abcdefghijklmnopqrstuvwxyzabcd\n"),
         "drops: club.txt:1: warning: header word 'Abcdefghijklmnopqrstuvwxyzabc...' has 30 "
         "characters; a column name has at most 9, so this column is not read [long-column-name]\n"},
        {"one letter too many",
         with_header("Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass "
                     "DP Inj Sus fitt\n"),
         "drops: club.txt:1: warning: column 'fitt' is not a known column, so its values are not "
         "read; did you mean 'Fit'? [unknown-column]\n"},
        {"one edit from two names, as written",
         with_header("Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls ss "
                     "DP Inj Sus Fit\n"),
         "drops: club.txt:1: warning: column 'ss' is not a known column, so its values are not "
         "read; did you mean 'Ps' or 'Ass'? [unknown-column]\n"},
        {"a header of exactly 31 words",
         with_header("Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass "
                     "DP Inj Sus Fit X1 X2 X3 X4 X5 X6 X7 X8\n"),
         "drops: club.txt:1: warning: column 'X1' is not a known column, so its values are not "
         "read [unknown-column]\n"
         "drops: club.txt:1: warning: column 'X2' is not a known column, so its values are not "
         "read [unknown-column]\n"
         "drops: club.txt:1: warning: column 'X3' is not a known column, so its values are not "
         "read [unknown-column]\n"
         "drops: club.txt:1: warning: column 'X4' is not a known column, so its values are not "
         "read [unknown-column]\n"
         "drops: club.txt:1: warning: column 'X5' is not a known column, so its values are not "
         "read [unknown-column]\n"
         "drops: club.txt:1: warning: column 'X6' is not a known column, so its values are not "
         "read [unknown-column]\n"
         "drops: club.txt:1: warning: column 'X7' is not a known column, so its values are not "
         "read [unknown-column]\n"
         "drops: club.txt:1: warning: column 'X8' is not a known column, so its values are not "
         "read [unknown-column]\n"},
        {"a blank header", with_header("\n"),
         "drops: club.txt:1: error: the first line is blank, so no column is read; the first line "
         "must hold the column names, such as Name, St, Tk, Ps and Sh [blank-header]\n"},
    });
}

TEST(RosterCheck, HeaderOfMoreThan31Words)
{
    // Fit is word 31, the last one the reader takes. Club and Town lie beyond it and are covered
    // by the long-header finding, without an unknown-column finding each.
    std::string names = "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Abl Gam Sub Min Mom Con "
                        "Cls IBn Sav Ktk Kps Sht Gls Ass DP Mor Inj Sus Fit Club Town\n";
    // Thirty values, which with the surname in front make the 31 words that the reader takes.
    std::string values = " 25 eng 10 10 10 10 30 0 0 0 0 0 18 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
                         "0 90\n";
    std::string roster = names + "----\n";
    for (int i = 0; i < 16; i++)
        roster += surnames[i] + values;
    // A row of 33 words under it.
    roster = with_line(roster, 3, "Adams" + values.substr(0, values.size() - 1) + " x y\n");
    // The other fifteen rows have 31 words under a header of 33 and are not reported as short,
    // since only the first 31 columns count. There is no empty-slots finding either, so the
    // sixteen players were read in full.
    EXPECT_EQ(report_of(roster),
              "drops: club.txt:1: warning: the header has 33 words; the reader takes the first "
              "31 as column names, so the columns after the 31st are not read [long-header]\n"
              "drops: club.txt:3: warning: the row has 33 words; the reader takes the first 31 "
              "and ignores the rest [extra-words]\n");
}

TEST(RosterCheck, IssueRostersNameTheirCause)
{
    // Lower-case column names: no column is read at all, for one cause.
    std::string lower = with_line(squad(), 1,
                                  "name age nat st tk ps sh ag kab tab pab sab gam sav ktk kps "
                                  "sht gls ass dp inj sus fit\n");
    std::string report = report_of(lower);
    // Compares the first line of the report alone, up to and including its line end; the checks
    // below look at what may and must follow it.
    EXPECT_EQ(report.substr(0, report.find('\n') + 1),
              "drops: club.txt:1: warning: 23 header words are known columns in another letter "
              "case, which the reader does not match, so their values are not read: write 'name' "
              "as 'Name', 'age' as 'Age', 'nat' as 'Nat', 'st' as 'St', 'tk' as 'Tk', 'ps' as "
              "'Ps', 'sh' as 'Sh', 'ag' as 'Ag', 'kab' as 'KAb', 'tab' as 'TAb', 'pab' as 'PAb', "
              "'sab' as 'SAb', 'gam' as 'Gam', 'sav' as 'Sav', 'ktk' as 'Ktk', 'kps' as 'Kps', "
              "'sht' as 'Sht', 'gls' as 'Gls', 'ass' as 'Ass', 'dp' as 'DP', 'inj' as 'Inj', 'sus' "
              "as 'Sus' and 'fit' as 'Fit' [unknown-column]\n");
    // The 23 words share one finding, so none of them may be reported a second time as an unknown
    // column.
    EXPECT_EQ(report.find("is not a known column"), std::string::npos) << report;
    // The cause does not hide the effect: with no skill column read, the error that nobody can be
    // picked is still given.
    EXPECT_NE(report.find("club.txt:1: error: none of the columns 'St', 'Tk', 'Ps' and 'Sh' is "
                          "in the header (letter case counts)"),
              std::string::npos);

    // A spreadsheet export without the dashes line loses its first player.
    EXPECT_EQ(report_of(with_line(squad(17), 2, "")),
              "drops: club.txt:2: warning: line 2 is read as the separator line, but it has 23 "
              "words like a player row, so player 'Adams' is not read; put a line of dashes "
              "between the column names and the first player [separator-player]\n");

    // Commas or semicolons for blanks: said once, and the rows they join
    // counted in one finding.
    std::string csv = "Name,Age,Nat,St\n----\nAdams,25,eng,10\nBaker,25,eng,10\n";
    EXPECT_EQ(report_of(csv),
              "club.txt:1: warning: the line looks comma-separated; the reader splits words at "
              "blanks and tabs only, so save the roster with blanks or tabs between the values, or "
              "repair it with teamsheet-roster --fix -o hawks.txt hawks.csv [separated-line]\n"
              "club.txt:1: error: no column is named 'Name' (letter case counts), so the team "
              "sheet would name nobody and its 16 slots would stay empty [no-name-column]\n"
              "club.txt:1: error: none of the columns 'St', 'Tk', 'Ps' and 'Sh' is in the header "
              "(letter case counts), so nobody can be picked and the 16 slots stay empty "
              "[no-skill-column]\n"
              "drops: club.txt:3: warning: the values on this line and on 1 more line up to line "
              "4 are joined by commas, so none of them is read as a player [short-row]\n"
              "club.txt: error: no line is read as a player; a player row has 19 or more words "
              "and comes after the line of column names and the separator line "
              "[no-player-rows]\n");
    // Here a blank follows each semicolon, so the words do come apart but keep the sign at their
    // end. The line must be recognised all the same.
    std::string spaced = "Name; Age; Nat; St\n----\nAdams; 25; eng; 10\n";
    EXPECT_NE(report_of(spaced).find("club.txt:1: warning: the line looks semicolon-separated"),
              std::string::npos);
    // A name with one comma in it is no separated line.
    EXPECT_EQ(report_of(with_line(squad(), 3, row("Adams,J"))), "");

    // A row of 18 words is not a player, and the squad is one short.
    std::string short_row = "Adams 25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0\n";
    // Fifteen players for sixteen slots leave one empty in every formation. Forwards are picked
    // last, so in 4-4-2 the gap is an FW. Option 2 sums up its nine formations in one finding and
    // names one that has the highest count.
    EXPECT_EQ(report_of(with_line(squad(), 3, short_row)),
              "drops: club.txt:3: warning: the line beginning 'Adams' has 18 words, so it is not "
              "read as a player; a player row needs 19 or more [short-row]\n"
              "club.txt: error: option 1 (4-4-2) leaves 1 of the 16 slots empty (1 FW): all 15 "
              "players can be picked for the 16 slots [empty-slots]\n"
              "club.txt: error: option 2 leaves slots empty in all 9 of its formations, at most "
              "1 in 3-4-3: all 15 players can be picked for the 16 slots [empty-slots]\n");
}

// --formation asks of that formation alone, as the run plays no other.
TEST(RosterCheck, AChosenFormationIsTheOneTrial)
{
    std::string short_row = "Adams 25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0\n";
    team_choice chosen;
    // Formation 4 is 4-3-3. Once it is set, a single finding that names --formation takes the
    // place of those for options 1 and 2.
    chosen.formation = 4;
    EXPECT_EQ(report_of(with_line(squad(), 3, short_row), defaults, chosen),
              "drops: club.txt:3: warning: the line beginning 'Adams' has 18 words, so it is not "
              "read as a player; a player row needs 19 or more [short-row]\n"
              "club.txt: error: --formation 4-3-3 leaves 1 of the 16 slots empty (1 FW): all 15 "
              "players can be picked for the 16 slots [empty-slots]\n");
    // A full squad must stay without findings when a formation is chosen, too.
    EXPECT_EQ(report_of(squad(), defaults, chosen), "");
}

TEST(RosterCheck, FitZellTooHighEmptiesSlotsAndSaysWhereItCameFrom)
{
    // Adams at 100 and Baker at exactly 95 pass a Fit_ZELL of 95, while the fourteen players at 90
    // do not.
    std::string roster = squad();
    roster = with_line(roster, 3, row("Adams", "100"));
    roster = with_line(roster, 4, row("Baker", "95"));
    struct source_case {
        setting_source source;
        const char* said;
    } sources[] = {{setting_source::league_file, "Fit_ZELL 95 from league.dat"},
                   {setting_source::environment, "Fit_ZELL 95 from the environment"}};
    // The value is the same both times and only its source differs, so the loop shows that the
    // wording follows the source and not the number.
    for (const source_case& s : sources) {
        run_settings settings = defaults;
        settings.fit_zell = {95, s.source};
        std::string report = report_of(roster, settings);
        std::string tail = std::string(": 2 of the 16 players can be picked for the 16 slots "
                                       "(out: 14 through Fit below ") +
                           s.said + ") [empty-slots]\n";
        EXPECT_NE(report.find("club.txt:5: note: player 'Cole' is left out of selection: Fit "
                              "90 is below Fit_ZELL 95 [left-out]\n"),
                  std::string::npos);
        EXPECT_NE(report.find("club.txt: error: option 1 (4-4-2) leaves 14 of the 16 slots empty "
                              "(1 GK, 5 DF, 5 MF and 3 FW)" +
                              tail),
                  std::string::npos)
            << report;
        // The first of the two players fills the starting GK slot and the second a DF slot. Of 2
        // GK, 6 DF, 5 MF and 3 FW, that leaves 1, 5, 5 and 3 empty, which makes 14.
        EXPECT_NE(report.find("club.txt: error: option 2 leaves slots empty in all 9 of its "
                              "formations, at most 14 in 3-4-3" +
                              tail),
                  std::string::npos)
            << report;
    }
    // The default says so too.
    std::string report = report_of(with_line(squad(), 3, row("Adams", "59")));
    // Adams's Fit of 59 is one below the default, so this also shows that the built-in value is
    // named as such.
    EXPECT_NE(report.find("(out: 1 through Fit below Fit_ZELL 60, the default) [empty-slots]\n"),
              std::string::npos)
        << report;
    // With Fit_ZELL 0 a Fit of 0 passes the threshold, yet skill times Fit
    // is 0: the Fit is the cause, not the skill.
    run_settings low = defaults;
    // Adams is the first player, and a Fit of 0 still switches Fit on for everybody; a negative
    // one would not.
    low.fit_zell = {0, setting_source::environment};
    report = report_of(with_line(squad(), 3, row("Adams", "0")), low);
    EXPECT_NE(report.find(
                  "(out: 1 through a Fit of 0, which leaves no value to pick by) [empty-slots]\n"),
              std::string::npos)
        << report;
}

TEST(RosterCheck, EmptySlotsForSomeFormationsAndMissingSkills)
{
    // Four forwards at the end of the roster: the earlier slots take the
    // others, and only 4-2-4, with four forwards and one on the bench, lacks
    // one.
    std::string roster = std::string(header) + "----\n";
    // Indexes 13 to 16 have a Sh and the thirteen before them none, which is the 13 in the
    // message. In 4-4-2 those thirteen fill the 2 GK, 6 DF and 5 MF slots exactly, so the forwards
    // are left for FW.
    for (int i = 0; i < 17; i++) {
        std::string sh = i >= 13 ? "10" : "0";
        roster += std::string(surnames[i]) + " 25 eng 10 10 10 " + sh +
                  " 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n";
    }
    EXPECT_EQ(report_of(roster),
              "club.txt: error: option 2 leaves slots empty in 1 of its 9 formations (4-2-4), at "
              "most 1 in 4-2-4: all 17 players can be picked for the 16 slots; of those, 13 have "
              "no Sh for FW [empty-slots]\n");
    // The same forwards first: the goalkeeper and the defenders are picked
    // from them, as the run picks them, and 4-4-2 has no forward left.
    roster = std::string(header) + "----\n";
    // Now indexes 0 to 3 have the Sh. With equal values the earlier row is picked first, so these
    // four are used up before the FW slots come round, and all 3 stay empty.
    for (int i = 0; i < 17; i++) {
        std::string sh = i < 4 ? "10" : "0";
        roster += std::string(surnames[i]) + " 25 eng 10 10 10 " + sh +
                  " 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n";
    }
    // Position 0 means that the report begins with this finding. A note or warning ahead of it
    // would fail the test.
    EXPECT_EQ(report_of(roster).find("club.txt: error: option 1 (4-4-2) leaves 3 of the 16 "
                                     "slots empty (3 FW): all 17 players can be picked for the "
                                     "16 slots; of those, 13 have no Sh for FW [empty-slots]\n"),
              0u);

    // Injured and suspended players count on their own lines.
    roster = with_line(squad(), 3, "Adams 25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 2 1 90\n");
    std::string report = report_of(roster);
    EXPECT_NE(report.find("club.txt:3: note: player 'Adams' is left out of selection: injured "
                          "(Inj 2) and suspended (Sus 1) [left-out]\n"),
              std::string::npos);
    EXPECT_NE(report.find("club.txt: error: option 1 (4-4-2) leaves 1 of the 16 slots empty (1 "
                          "FW): 15 of the 16 players can be picked for the 16 slots (out: 1 "
                          "through Inj) [empty-slots]\n"),
              std::string::npos)
        << report;

    // Names that the rows do not reach: players are picked, yet the sheet
    // shows nobody.
    roster = "Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus Fit "
             "Name\n----\n";
    // These rows have 22 words for 23 columns, so the last column, Name, gets nothing while every
    // skill is in place.
    for (int i = 0; i < 16; i++)
        roster += "25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n";
    report = report_of(roster);
    // A slot filled by a player without a name counts as empty. All sixteen are, so the counts
    // here are those of the full 4-4-2 sheet: 2 + 6 + 5 + 3 = 16.
    EXPECT_NE(
        report.find("club.txt: error: option 1 (4-4-2) leaves 16 of the 16 slots empty (2 "
                    "GK, 6 DF, 5 MF and 3 FW): all 16 players can be picked for the 16 "
                    "slots; 16 players without a Name would leave a slot blank [empty-slots]\n"),
        std::string::npos)
        << report;
}

// The cases show what becomes of a value that does not fit. A Name of 27 characters is cut to 24.
// A number of more than 29 characters is cut before it is read, so the 30 at its end is lost and
// Ag becomes 0. 12a is read as 12 and 1.5 as 1, and a number beyond 32 bits is held at the nearer
// limit. A finding spells out four values and counts the rest.
TEST(RosterCheck, RowFindings)
{
    const std::string roster = squad();
    auto at_row = [&roster](const std::string& line) { return with_line(roster, 3, line); };
    // Starts with a blank and leaves the name out, so that a case can put a name of any length in
    // front.
    const std::string values = " 25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n";
    // Some literals are split after a hex escape because the escape would take in any hex digit
    // that follows it: \x01 and the 0 after it must stay two characters, and so must \xAE and the
    // a of "ams". The NUL byte is added as a single character for a like reason, since a plain
    // literal would end there.
    expect_reports({
        {"a long Name", at_row("Maximilian_Schneider_Junior" + values),
         "drops: club.txt:3: warning: Name 'Maximilian_Schneider_Junior' is cut to 24 "
         "characters, 'Maximilian_Schneider_Jun' [cut-value]\n"},
        {"a long Nat and a long number",
         at_row("Adams 25 England 10 10 10 10 000000000000000000000000000000030 0 0 0 0 18 0 0 0 "
                "0 0 0 0 0 0 90\n"),
         "drops: club.txt:3: warning: player 'Adams': Nat 'England' is cut to 4 characters, "
         "'Engl'; Ag '00000000000000000000000000000...' is cut to 29 characters and read as 0 [cut-value]\n"},
        {"numbers that are not whole",
         at_row("Adams 25 eng 12a x 10 10 1.5 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n"),
         "drops: club.txt:3: warning: player 'Adams': St '12a' is not a whole number and is "
         "read as 12; Tk 'x' is not a whole number and is read as 0; Ag '1.5' is not a whole "
         "number and is read as 1 [not-whole-number]\n"},
        {"more than four of them", at_row("Adams a b c d e 30 f 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n"),
         "drops: club.txt:3: warning: player 'Adams': Age 'a' is not a whole number and is "
         "read as 0; St 'c' is not a whole number and is read as 0; Tk 'd' is not a whole "
         "number and is read as 0; Ps 'e' is not a whole number and is read as 0; and 1 more [not-whole-number]\n"},
        {"beyond 32 bits",
         at_row("Adams 25 eng 10 10 10 10 30 0 0 0 0 99999999999 -2147483649 0 0 0 0 0 0 0 0 "
                "90\n"),
         "drops: club.txt:3: warning: player 'Adams': Gam '99999999999' is beyond the 32-bit "
         "range and is held at 2147483647; Sav '-2147483649' is beyond the 32-bit range and is "
         "held at -2147483648 [beyond-range]\n"},
        {"a control byte is shown escaped",
         at_row(std::string("Adams 25 eng 1\x01"
                            "0 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n")),
         "drops: club.txt:3: warning: player 'Adams': St '1\\x010' is not a whole number and is "
         "read as 1 [not-whole-number]\n"},
        {"characters that a console hides or obeys",
         at_row("Ad\xE2\x80\xAE"
                "ams 25 eng \xC2\xA0 10 10 10 1\xC2\x9B"
                "0 \xFF 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n"),
         "drops: club.txt:3: warning: player 'Ad<bidirectional control U+202E>ams': St '<no-break "
         "space U+00A0>' is not a whole number and is read as 0; Ag '1<control character "
         "U+009B>0' is not a whole number and is read as 1; KAb '\\xFF' is not a whole number "
         "and is read as 0 [not-whole-number]\n"},
        {"a NUL byte in a Name",
         at_row(std::string("Ad") + '\0' +
                "ms 25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n"),
         "drops: club.txt:3: warning: the row holds 1 NUL byte, which ends the value it stands "
         "in, so the rest of that value is not read; remove it, or repair the roster with "
         "teamsheet-roster --fix -o hawks.txt hawks.csv [nul-in-row]\n"},
        {"a word more than the header has",
         at_row("Adams 25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90 extra\n"),
         "drops: club.txt:3: warning: the row has 24 words but the header names 23 columns, so "
         "the reader ignores the words after column 23; a value with a blank in it, such as a "
         "two-word Name, moves the values after it one column on: write a blank inside a value as "
         "_, such as Van_Dijk [extra-words]\n"},
    });
}

TEST(RosterCheck, RowWordsAndFitCounts)
{
    // Missing values at the end of a row: no data is lost, but Fit is absent,
    // and the first player's Fit makes that player unpickable.
    std::string roster = with_line(squad(), 5,
                                   "Cole 25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0\n");
    // The missing Fit is held as -1, which is below 60, so one short row has four effects: the
    // first player's Fit disagrees with it, Fit gets no value, Cole is left out, and fifteen
    // players cannot fill sixteen slots. Findings on a line come in line order, and those on the
    // whole file follow.
    EXPECT_EQ(report_of(roster),
              "club.txt:3: warning: the first player's Fit 90 makes Fit count for every player, "
              "but 1 player has no Fit of 0 or more (line 5) and can never be picked; give every "
              "player a Fit [fit-disagrees]\n"
              "club.txt:5: warning: the row has 22 words for the header's 23 columns, so Fit "
              "gets no value [missing-values]\n"
              "club.txt:5: note: player 'Cole' is left out of selection: Fit -1 is below "
              "Fit_ZELL 60 [left-out]\n"
              "club.txt: error: option 1 (4-4-2) leaves 1 of the 16 slots empty (1 FW): 15 of "
              "the 16 players can be picked for the 16 slots (out: 1 through Fit below Fit_ZELL "
              "60, the default) [empty-slots]\n"
              "club.txt: error: option 2 leaves slots empty in all 9 of its formations, at most "
              "1 in 3-4-3: 15 of the 16 players can be picked for the 16 slots (out: 1 through "
              "Fit below Fit_ZELL 60, the default) [empty-slots]\n");

    // A cell left empty between tabs, as a spreadsheet saves it, is named as
    // the cause; tabs that only align full rows are none.
    roster = with_line(squad(), 5,
                       "Cole\t25\teng\t10\t\t10\t10\t30\t0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n");
    // Passing over the empty cell moves the later values one column to the left: Tk gets the value
    // meant for Ps, and the closing 90 lands under Sus. The row therefore causes other findings as
    // well, and only this one is looked for.
    EXPECT_NE(
        report_of(roster).find(
            "club.txt:5: warning: the row has 22 words for the header's 23 columns, so Fit "
            "gets no value; the row has 1 empty cell between tabs, which the reader passes "
            "over, so the values after it stand in the columns before their own: fill in "
            "every cell, or repair the roster with teamsheet-roster --fix -o hawks.txt hawks.csv [missing-values]\n"),
        std::string::npos)
        << report_of(roster);
    // Two tabs stand together here as well, but the row still has its 23 words, so no cell is
    // missing and nothing may be reported.
    EXPECT_EQ(report_of(with_line(squad(), 5,
                                  "Cole\t\t25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 "
                                  "0 0 0 90\n")),
              "");

    // The Fit named is the first player's, not the next one's.
    roster = with_line(with_line(squad(), 4, row("Baker", "80")), 5,
                       "Cole 25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0\n");
    // The 59 characters are the length of the text compared, which ends just after the number.
    // Adams has 90 and Baker 80, so taking the Fit from the wrong row would show.
    EXPECT_EQ(report_of(roster).substr(0, 59),
              "club.txt:3: warning: the first player's Fit 90 makes Fit co");

    // The other way round: the first player has none, so Fit counts for nobody.
    roster = with_line(squad(), 3, row("Adams", "-1"));
    // With Fit out of play Adams is not left out either, and the sixteen slots are filled. Four
    // lines are listed and the rest counted: 4 + 11 = 15 other players.
    EXPECT_EQ(report_of(roster),
              "club.txt:3: warning: the first player has no Fit of 0 or more, so Fit counts for "
              "nobody, though 15 other players have one (lines 4, 5, 6, 7 and 11 more); only "
              "the first player's Fit decides [fit-disagrees]\n");
    checked c = check(roster);
    EXPECT_FALSE(c.facts.fitness_mode);
}

TEST(RosterCheck, ValuesAtTheirBounds)
{
    const std::string roster = squad();
    const std::string values = "25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90";
    // The header is followed at once by a row and not by dashes, so that row is taken as the
    // separator line. It stops before the Name column, which is why the finding speaks of "that
    // player".
    std::string name_last = "Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass DP "
                            "Inj Sus Fit Name\n" +
                            values + "\n";
    for (int i = 0; i < 16; i++)
        name_last += values + " " + surnames[i] + "\n";
    auto at_row = [&roster](const std::string& line) { return with_line(roster, 3, line); };
    expect_reports({
        {"a plus sign", at_row("Adams 25 eng +5 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n"),
         ""},
        {"the largest 32-bit number",
         at_row("Adams 25 eng 2147483647 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n"), ""},
        {"the smallest one",
         at_row("Adams 25 eng 10 10 10 10 -2147483648 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n"), ""},
        {"a sign alone", at_row("Adams 25 eng - 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n"),
         "drops: club.txt:3: warning: player 'Adams': St '-' is not a whole number and is read "
         "as 0 [not-whole-number]\n"},
        {"one word with a comma in it", roster + "Total,Sum\n",
         "drops: club.txt:19: warning: the line beginning 'Total,Sum' has 1 word, so it is not "
         "read as a player; a player row needs 19 or more [short-row]\n"},
        {"a line 2 of 19 words", with_line(squad(17), 2, "a b c d e f g h i j k l m n o p q r s\n"),
         "drops: club.txt:2: warning: line 2 is read as the separator line, but it has 19 words "
         "like a player row, so player 'a' is not read; put a line of dashes between the column "
         "names and the first player [separator-player]\n"},
        // Name is the last column, and line 2 stops one word short of it.
        {"a line 2 of 22 words under Name last", name_last,
         "drops: club.txt:2: warning: line 2 is read as the separator line, but it has 22 words "
         "like a player row, so that player is not read; put a line of dashes between the column "
         "names and the first player [separator-player]\n"},
        // Dashes joined by a comma are still the separator line; the row
        // joined by commas is the one that says so.
        {"a line 2 of dashes joined by a comma, and a row joined by commas",
         with_line(squad(), 2, "-----,-----\n") +
             "Quinn,25,eng,10,10,10,10,30,0,0,0,0,18,0,0,0,0,0,0,0,0,0,90\n",
         "club.txt:19: warning: the line looks comma-separated; the reader splits words at blanks "
         "and tabs only, so save the roster with blanks or tabs between the values, or repair it "
         "with teamsheet-roster --fix -o hawks.txt hawks.csv [separated-line]\n"
         "drops: club.txt:19: warning: the values on this line are joined by commas, so it is not "
         "read as a player [short-row]\n"},
    });
}

// Who is left out, the squad count and the run's own picks must agree, for
// every Fit_ZELL and for Inj and Sus below 0.
TEST(RosterCheck, LeftOutAsTheSelectionDecides)
{
    // Adams is given a Fit of exactly 85 under this setting. Only a Fit below Fit_ZELL keeps a
    // player out, so that case expects no finding.
    run_settings at_85 = defaults;
    at_85.fit_zell = {85, setting_source::environment};
    run_settings at_0 = defaults;
    at_0.fit_zell = {0, setting_source::environment};
    // A threshold of -10 lets a Fit of -5 through, yet a player with a negative Fit still cannot
    // be picked. The note must then blame the Fit itself and not the threshold.
    run_settings below_0 = defaults;
    below_0.fit_zell = {-10, setting_source::league_file};
    // The -1 stands under Inj. Any value other than 0 counts as injured, not just a positive one.
    const std::string injured = "Adams 25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 -1 0 90\n";
    // Cases on squad(17) can lose a player and still fill sixteen slots, so they show the left-out
    // finding by itself. On squad() the same player's absence adds the empty-slot errors.
    struct left_out_case {
        const char* what;
        std::string roster;
        run_settings settings;
        std::string report;
    } cases[] = {
        {"Inj -1 keeps a player out", with_line(squad(17), 3, injured), defaults,
         "club.txt:3: note: player 'Adams' is left out of selection: injured (Inj -1) [left-out]\n"},
        {"a Fit exactly at Fit_ZELL is not below it", with_line(squad(), 3, row("Adams", "85")),
         at_85, ""},
        {"a Fit of 0 under Fit_ZELL 0", with_line(squad(17), 3, row("Adams", "0")), at_0,
         "club.txt:3: note: player 'Adams' is left out of selection: a Fit of 0 leaves no value "
         "to pick by [left-out]\n"},
        {"a Fit below 0 under a Fit_ZELL below it", with_line(squad(17), 4, row("Baker", "-5")),
         below_0,
         "club.txt:3: warning: the first player's Fit 90 makes Fit count for every player, but 1 "
         "player has no Fit of 0 or more (line 4) and can never be picked; give every player a "
         "Fit [fit-disagrees]\n"
         "club.txt:4: note: player 'Baker' is left out of selection: a Fit of -5 leaves no value "
         "to pick by [left-out]\n"},
        {"16 players, one with Inj -1", with_line(squad(), 3, injured), defaults,
         "club.txt:3: note: player 'Adams' is left out of selection: injured (Inj -1) [left-out]\n"
         "club.txt: error: option 1 (4-4-2) leaves 1 of the 16 slots empty (1 FW): 15 of the 16 "
         "players can be picked for the 16 slots (out: 1 through Inj) [empty-slots]\n"
         "club.txt: error: option 2 leaves slots empty in all 9 of its formations, at most 1 in "
         "3-4-3: 15 of the 16 players can be picked for the 16 slots (out: 1 through Inj) [empty-slots]\n"},
    };
    for (const left_out_case& c : cases)
        EXPECT_EQ(report_of(c.roster, c.settings), c.report) << c.what;
}

TEST(RosterCheck, EmptySlotCausesAreCountedAsThePicks)
{
    // Without a Fit column skill alone ranks: nobody is out through a Fit.
    std::string no_fit = "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls "
                         "Ass\n----\n";
    // The header stops at Ass, so each row has 19 words, the fewest that still make a player. The
    // expected text has no "out" part, since all fifteen can be picked.
    for (int i = 0; i < 15; i++)
        no_fit += std::string(surnames[i]) + " 25 eng 10 10 10 10 0 0 0 0 0 0 0 0 0 0 0 0\n";
    // Two players without St: the goalkeepers are picked from the others.
    std::string no_st = squad();
    // Cole and Dale cannot keep goal, but others can, so the report must not name the missing St
    // as a cause. The gap comes only from there being fifteen players.
    no_st = with_line(no_st, 5, "Cole 25 eng 0 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n");
    no_st = with_line(no_st, 6, "Dale 25 eng 0 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n");
    // Takes out Price, the sixteenth player, and leaves 15.
    no_st = with_line(no_st, 18, "");
    // Name is the last column and the rows are one word short of it.
    std::string nameless = "Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass DP "
                           "Fit Name\n----\n";
    // Twenty words for 21 columns: the first player has every value but the name. He is picked
    // first, as goalkeeper, so the blank slot is counted as a GK.
    nameless += "25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 90\n";
    for (int i = 1; i < 16; i++)
        nameless += "25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 90 " +
                    std::string(surnames[i]) + "\n";
    // One of sixteen suspended: the count says through what.
    std::string one_out = with_line(
        squad(), 3, "Adams 25 eng 10 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 1 90\n");
    // Three players, one with St: the two others are counted as the cause
    // of the bench's GK slot.
    std::string three = std::string(header) + "----\n";
    // Only Cole, at index 2, can keep goal and takes the starting slot. The two others go to DF,
    // so 1 GK, 4 DF, 5 MF and 3 FW are left empty, 13 in all.
    for (int i = 0; i < 3; i++)
        three += std::string(surnames[i]) + " 25 eng " + (i == 2 ? "10" : "0") +
                 " 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n";
    // Goalkeeping left to one player: the bench's GK slot stays empty.
    std::string one_keeper = std::string(header) + "----\n";
    // Adams takes the starting GK slot, and the fifteen others are enough for the 14 slots outside
    // goal. The bench's GK is the one gap, whatever the formation.
    for (int i = 0; i < 16; i++)
        one_keeper += std::string(surnames[i]) + " 25 eng " + (i == 0 ? "10" : "0") +
                      " 10 10 10 30 0 0 0 0 18 0 0 0 0 0 0 0 0 0 90\n";
    // The wording separates three causes: players who cannot be picked at all stand under "out",
    // players who lack the skill for a position under "of those", and players without a name in a
    // part of their own.
    expect_reports({
        {"one of sixteen suspended", one_out,
         "club.txt:3: note: player 'Adams' is left out of selection: suspended (Sus 1) "
         "[left-out]\n"
         "club.txt: error: option 1 (4-4-2) leaves 1 of the 16 slots empty (1 FW): 15 of the 16 "
         "players can be picked for the 16 slots (out: 1 through Sus) [empty-slots]\n"
         "club.txt: error: option 2 leaves slots empty in all 9 of its formations, at most 1 in "
         "3-4-3: 15 of the 16 players can be picked for the 16 slots (out: 1 through Sus) "
         "[empty-slots]\n"},
        {"one player with St", one_keeper,
         "club.txt: error: option 1 (4-4-2) leaves 1 of the 16 slots empty (1 GK): all 16 "
         "players can be picked for the 16 slots; of those, 15 have no St for GK [empty-slots]\n"
         "club.txt: error: option 2 leaves slots empty in all 9 of its formations, at most 1 in "
         "3-4-3: all 16 players can be picked for the 16 slots; of those, 15 have no St for GK "
         "[empty-slots]\n"},
        {"three players, one with St", three,
         "club.txt: error: option 1 (4-4-2) leaves 13 of the 16 slots empty (1 GK, 4 DF, 5 MF and "
         "3 FW): all 3 players can be picked for the 16 slots; of those, 2 have no St for GK "
         "[empty-slots]\n"
         "club.txt: error: option 2 leaves slots empty in all 9 of its formations, at most 13 in "
         "3-4-3: all 3 players can be picked for the 16 slots; of those, 2 have no St for GK "
         "[empty-slots]\n"},
        {"15 players, no Fit", no_fit,
         "club.txt: error: option 1 (4-4-2) leaves 1 of the 16 slots empty (1 FW): all 15 "
         "players can be picked for the 16 slots [empty-slots]\n"
         "club.txt: error: option 2 leaves slots empty in all 9 of its formations, at most 1 in "
         "3-4-3: all 15 players can be picked for the 16 slots [empty-slots]\n"},
        {"two without St, 15 players", no_st,
         "club.txt: error: option 1 (4-4-2) leaves 1 of the 16 slots empty (1 FW): all 15 "
         "players can be picked for the 16 slots [empty-slots]\n"
         "club.txt: error: option 2 leaves slots empty in all 9 of its formations, at most 1 in "
         "3-4-3: all 15 players can be picked for the 16 slots [empty-slots]\n"},
        {"one row that never reaches Name", nameless,
         "club.txt:3: warning: the row has 20 words for the header's 21 columns, so Name gets no "
         "value [missing-values]\n"
         "club.txt: error: option 1 (4-4-2) leaves 1 of the 16 slots empty (1 GK): all 16 "
         "players can be picked for the 16 slots; 1 player without a Name would leave a slot "
         "blank [empty-slots]\n"
         "club.txt: error: option 2 leaves slots empty in all 9 of its formations, at most 1 in "
         "3-4-3: all 16 players can be picked for the 16 slots; 1 player without a Name would "
         "leave a slot blank [empty-slots]\n"},
    });
}

TEST(RosterCheck, SameNameTwice)
{
    EXPECT_EQ(report_of(with_line(squad(17), 19, row("Cole"))),
              "club.txt:19: warning: player 'Cole' has the same Name as the player on line 5; a "
              "team sheet names players by their Name, so the league cannot tell the two apart: "
              "give each a name of his own [duplicate-name]\n");
    // Names cut to the same 24 characters are the same name on a sheet.
    std::string long_name = "Abcdefghijklmnopqrstuvwx";
    // The first name has 26 characters and is cut to 24, which makes it equal to the second. Names
    // are thus compared as read and not as written. The cut has a finding of its own, so only part
    // of the report is looked for.
    std::string roster = with_line(squad(17), 3, row(long_name + "yz"));
    roster = with_line(roster, 19, row(long_name));
    EXPECT_NE(report_of(roster).find("club.txt:19: warning: player '" + long_name +
                                     "' has the same Name as the player on line 3"),
              std::string::npos);
}

TEST(RosterCheck, ManyRowsAreBounded)
{
    // Short rows: three findings, then one that counts the rest and names
    // their lines, runs of them as such.
    std::string roster = squad();
    for (int i = 0; i < 25; i++)
        roster += i == 10 ? "\n" : "Total 1 2\n";
    std::string report = report_of(roster);
    EXPECT_NE(report.find("drops: club.txt:21: warning: the line beginning 'Total' has 3 words"),
              std::string::npos);
    EXPECT_EQ(report.find("club.txt:22: warning: the line beginning"), std::string::npos);
    EXPECT_NE(report.find("drops: club.txt:22: warning: 21 more lines of 1 to 18 words are not "
                          "read as players either: lines 22 to 28 and 30 to 43 [short-row]\n"),
              std::string::npos)
        << report;
    report = report_of(squad() + "Total 1 2\nTotal\n\nTotal 1\nTotal\n");
    EXPECT_NE(report.find("drops: club.txt:23: warning: 1 more line of 1 to 18 words is not read "
                          "as a player either: line 23 [short-row]\n"),
              std::string::npos)
        << report;
    // A header line lost: every row has more words than the one column; past
    // the first three, one finding.
    roster = with_line(squad(), 1, "");
    report = report_of(roster);
    EXPECT_NE(report.find("drops: club.txt:6: warning: 12 more rows have more words than the "
                          "header's 1 column, whose last words the reader ignores as well: lines "
                          "6 to 17 [extra-words]\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("club.txt:7: warning"), std::string::npos) << report;

    // Past the rows the reader notes one by one, the count goes on.
    roster = squad();
    for (int i = 0; i < 100; i++)
        roster += "x\n";
    EXPECT_NE(report_of(roster).find("drops: club.txt:22: warning: 97 more lines of 1 to 18 words "
                                     "are not read as players either: lines 22 to 82 and 36 more "
                                     "after those [short-row]\n"),
              std::string::npos);

    // Players out of selection: twenty notes, then one that counts the rest.
    roster = std::string(header) + "----\n";
    for (int i = 0; i < 21; i++)
        roster += row(numbered(i + 1), "10");
    EXPECT_NE(report_of(roster).find("club.txt:23: note: from this line on, 1 more player is left "
                                     "out of selection [left-out]\n"),
              std::string::npos);
    roster = std::string(header) + "----\n";
    for (int i = 0; i < 40; i++)
        roster += row(numbered(i + 1), "10");
    report = report_of(roster);
    EXPECT_NE(report.find("club.txt:22: note: player 'P20' is left out of selection: Fit 10 is "
                          "below Fit_ZELL 60 [left-out]\n"),
              std::string::npos);
    EXPECT_NE(report.find("club.txt:23: note: from this line on, 20 more players are left out "
                          "of selection [left-out]\n"),
              std::string::npos)
        << report;

    // Rows after the 50th player: one finding that counts them.
    roster = std::string(header) + "----\n";
    for (int i = 0; i < 53; i++)
        roster += row(numbered(i + 1)) + "\n";
    checked c = check(roster);
    EXPECT_EQ(c.facts.num_players, 50);
    // Of 53 players 50 are read. The finding stands on the 51st and counts the two after it.
    EXPECT_EQ(c.report, "club.txt:103: warning: a run reads at most 50 players: this row and the "
                        "2 player rows after it are not read; move them to another roster, or "
                        "remove them [past-50-players]\n");
}

// What the tidier's layout leaves out of a roster as read, one finding a
// column; which block of abilities it carries is the first player's choice.
TEST(RosterCheck, WhatTheTidiedLayoutLeavesOut)
{
    // PAb and Abl are both in the header, though the layout has room for only one of the two
    // kinds. That is what makes a loss possible.
    const std::string abilities =
        "Name Age Nat St Tk Ps Sh Ag KAb PAb Abl Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus Fit\n--\n";
    // The three parameters fall under KAb, PAb and Abl, in the order of the header above.
    auto with_abilities = [](const char* kab, const char* pab, const char* abl) {
        return std::string(" 25 eng 10 10 10 10 30 ") + kab + " " + pab + " " + abl +
               " 18 0 0 0 0 0 0 0 0 0 90\n";
    };
    // In the first case Adams has an Abl of 120, so his PAb of 30 is lost, while Cole's -999 is no
    // value and is not counted. In the second Adams has no Abl, so those of Cole and Dale are
    // lost. One loss names the player, and several are counted.
    struct layout_case {
        const char* what;
        std::string roster;
        std::string losses;
    } cases[] = {
        // -999 is how a roster writes an ability that is not there.
        {"PAb beside the first player's Abl, one player's value",
         abilities + "Adams" + with_abilities("-999", "30", "120") + "Cole" +
             with_abilities("-999", "-999", "150"),
         "1: warning: the first player has an Abl, so the canonical layout carries it in place of "
         "KAb, TAb, PAb and SAb, so the PAb value of player 'Adams' is lost [layout-loss]\n"},
        {"Abl after a first player without one",
         abilities + "Adams" + with_abilities("-999", "-999", "-999") + "Cole" +
             with_abilities("-999", "-999", "150") + "Dale" + with_abilities("-999", "-999", "99"),
         "1: warning: the first player has no Abl, so the canonical layout carries KAb, TAb, PAb "
         "and SAb in its place, so the Abl values of 2 players are lost [layout-loss]\n"},
    };
    for (const layout_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Index 0 holds no player, so the table needs one element more than last_player_index.
        std::vector<player> table(last_player_index + 1);
        std::FILE* in = unit::stream_of(c.roster);
        ASSERT_NE(in, nullptr);
        // The roster is read directly instead of through check_roster(), so the list holds nothing
        // but the findings on the layout.
        const int count = read_roster(in, table.data(), last_player_index);
        std::fclose(in);
        finding_list findings;
        check_layout_losses(table.data(), count, &findings);
        EXPECT_EQ(listed(findings), c.losses);
    }
}

TEST(RosterCheck, KeepsTheRosterAsReadAndTellsAReadError)
{
    reset_program_tables();
    // Baker's Fit of 10 keeps him out of selection. He must still be in the table afterwards, at
    // index 2, with his name and skills.
    checked c = check(with_line(squad(), 4, row("Baker", "10")));
    // The selections of the empty-slot check take and clear players; the
    // facts the sheet check reads are the roster as read all the same.
    EXPECT_EQ(c.facts.table[1].St, 10);
    EXPECT_EQ(c.facts.table[2].St, 10);
    EXPECT_STREQ(c.facts.table[2].Name, "Baker");
#ifdef UNIT_HAVE_FAILING_STREAM
    // This part needs a stream that breaks off while being read, so it is built only where the
    // test helpers can supply one.
    std::FILE* failing = unit::failing_stream(squad());
    ASSERT_NE(failing, nullptr);
    roster_facts facts{};
    finding_list findings;
    EXPECT_EQ(check_roster(failing, defaults, team_choice{}, fix_command("hawks.csv", "hawks"),
                           &facts, &findings),
              0);
    std::fclose(failing);
#endif
}

TEST(RosterCheck, HostileInputEndsQuicklyWithFewFindings)
{
    // A hundred thousand short lines, which would give as many findings if they were not counted
    // together.
    std::string many_lines;
    for (int i = 0; i < 100000; i++)
        many_lines += "x\n";
    // One value of four million characters, followed by a million blanks, tries the limits on the
    // length of a word and of a line.
    std::string huge_line = std::string(header) + "----\n" + std::string(4000000, 'a') + " " +
                            std::string(1000000, ' ') + "b\n";
    std::string binary;
    // 7919 is odd, so every run of 256 steps goes through all 256 byte values, NUL and line ends
    // among them. The input is the same on each run, and the largest product, about 554 million,
    // fits an int.
    for (int i = 0; i < 70000; i++)
        binary.push_back(static_cast<char>((i * 7919) % 256));
    std::string nul_bytes = squad();
    // Position 10 falls in the header, inside Nat, and position 200 in Baker's row, so a NUL is
    // met in both kinds of line.
    nul_bytes[10] = '\0';
    nul_bytes[200] = '\0';
    std::string words;
    for (int i = 0; i < 200000; i++)
        words += "w ";
    const std::string inputs[] = {many_lines, huge_line, binary, nul_bytes,
                                  std::string(header) + "----\n" + words + "\n"};
    // The steady clock is not moved when the system time is set, so such a change cannot fail the
    // limit below.
    auto started = std::chrono::steady_clock::now();
    for (const std::string& input : inputs) {
        std::FILE* stream = unit::stream_of(input);
        ASSERT_NE(stream, nullptr);
        roster_facts facts{};
        finding_list findings;
        // However odd the input, it is read to its end, so the result is 1. Only a read error
        // gives 0.
        EXPECT_EQ(check_roster(stream, defaults, team_choice{}, fix_command("hawks.csv", "hawks"),
                               &facts, &findings),
                  1);
        std::fclose(stream);
        // Holds because repeated findings are gathered into one that counts them. A new kind of
        // finding that is given per line or per word needs such a limit too.
        EXPECT_LT(findings.size(), 100u);
        for (const finding& f : findings) {
            EXPECT_FALSE(f.text.empty());
            // A report has one line per finding, so a line end taken over from the roster would
            // break it in two.
            EXPECT_EQ(f.text.find_first_of("\n\r"), std::string::npos) << f.text;
        }
    }
    // The limit covers all five inputs together. It is there to catch work that grows much faster
    // than the input, not small changes in speed.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST(ReportLine, NamesFileLineLevelAndKind)
{
    std::FILE* out = open_byte_stream(nullptr, 0);
    ASSERT_NE(out, nullptr);
    print_finding(out, "", "club.txt", {finding_kind::no_player_rows, 0, "whole file"});
    print_finding(out, "teamsheet-roster: ", "club.txt", {finding_kind::cut_value, 12, "a value"});
    // A line feed and a carriage return each become a blank. The one at the end accounts for the
    // two blanks before the bracket in the expected text.
    print_finding(out, "", "club.txt", {finding_kind::left_out, 3, "two\nlines\r"});
    // left-out is a note in the catalogue. The level passed here replaces it in the printed line,
    // while the kind's name stays as it is.
    print_finding(out, "", "club.txt", {finding_kind::left_out, 4, "weighed"},
                  finding_level::error);
    // With colour on, only the word for the level stands between the escape codes, and the reset
    // follows it directly, so the rest of the line keeps the terminal's own colours.
    print_finding(out, "", "club.txt", {finding_kind::unknown_column, 1, "coloured"},
                  finding_level::warning, true);
    print_finding(out, "", "club.txt", {finding_kind::empty_slots, 0, "red"}, finding_level::error,
                  true);
    print_finding(out, "", "club.txt", {finding_kind::left_out, 2, "cyan"}, finding_level::note,
                  true);
    EXPECT_EQ(unit::stream_text(out),
              "club.txt: error: whole file [no-player-rows]\n"
              "teamsheet-roster: club.txt:12: warning: a value [cut-value]\n"
              "club.txt:3: note: two lines  [left-out]\n"
              "club.txt:4: error: weighed [left-out]\n"
              "club.txt:1: \033[1;35mwarning\033[0m: coloured [unknown-column]\n"
              "club.txt: \033[1;31merror\033[0m: red [empty-slots]\n"
              "club.txt:2: \033[1;36mnote\033[0m: cyan [left-out]\n");
    std::fclose(out);
}

// Whatever bytes a file or a file name holds, the object is valid UTF-8 on
// one line and shows no character a terminal would act on.
TEST(ReportLine, JsonObjectsAreValidWhateverTheText)
{
    struct json_case {
        const char* what;
        std::string club;
        std::string text;
        int64_t line;
        std::string object;
    } cases[] = {
        {"plain", "riverside", "player 'Cole' is left out", 5,
         R"({"club":"riverside","file":"club.txt","line":5,"level":"note","name":"left-out",)"
         R"("message":"player 'Cole' is left out"})"},
        {"the whole file", "a\"b\\c", "x", 0,
         R"({"club":"a\"b\\c","file":"club.txt","line":null,"level":"note","name":"left-out",)"
         R"("message":"x"})"},
        {"controls", "esc\033]0;title\007", std::string("nul\0tab\tlf\ncr\rdel\x7f", 18), 1,
         R"({"club":"esc\u001b]0;title\u0007","file":"club.txt","line":1,"level":"note",)"
         R"("name":"left-out","message":"nul\u0000tab\tlf\ncr\u000ddel\u007f"})"},
        // The overrides are put together, so that no literal holds one.
        {"C1 and bidirectional controls", "c",
         std::string("csi \xc2\x9b override \xe2\x80") + "\xae isolate \xe2\x81" +
             "\xa6 ls \xe2\x80\xa8 pad \xc2\x80 pdi \xe2\x81\xa9",
         1,
         R"({"club":"c","file":"club.txt","line":1,"level":"note","name":"left-out",)"
         R"("message":"csi \u009b override \u202e isolate \u2066 ls \u2028 pad \u0080 pdi )"
         R"(\u2069"})"},
        {"UTF-8 kept", "M\xc3\xbcller", "\xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbb\xbf", 1,
         "{\"club\":\"M\xc3\xbcller\",\"file\":\"club.txt\",\"line\":1,\"level\":\"note\","
         "\"name\":\"left-out\",\"message\":\"\xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbb\xbf\"}"},
        {"invalid UTF-8, one U+FFFD a byte", "\xff",
         "latin-1 \xe9t\xe9 cut \xe2\x82 overlong \xc0\xaf surrogate \xed\xa0\x80 high "
         "\xf4\x90\x80\x80 end \xe2",
         1,
         "{\"club\":\"\xef\xbf\xbd\",\"file\":\"club.txt\",\"line\":1,\"level\":\"note\","
         "\"name\":\"left-out\",\"message\":\"latin-1 \xef\xbf\xbdt\xef\xbf\xbd cut "
         "\xef\xbf\xbd\xef\xbf\xbd overlong \xef\xbf\xbd\xef\xbf\xbd surrogate "
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd high \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"
         "\xef\xbf\xbd end \xef\xbf\xbd\"}"},
    };
    // For invalid UTF-8 each byte is replaced by itself: the overlong C0 AF gives two replacement
    // characters, the surrogate ED A0 80 three, and F4 90 80 80, which lies above U+10FFFF, four.
    // An accepted sequence such as the euro sign passes through unchanged.
    for (const json_case& c : cases) {
        std::FILE* out = open_byte_stream(nullptr, 0);
        ASSERT_NE(out, nullptr);
        print_finding_json(out, c.club.c_str(), "club.txt",
                           {finding_kind::left_out, c.line, c.text});
        // The line end is added here because print_finding_json() closes each object with one.
        EXPECT_EQ(unit::stream_text(out), c.object + "\n") << c.what;
        std::fclose(out);
    }
}

TEST(ReportLine, KindsAreFoundByTheirNames)
{
    finding_kind kind{};
    EXPECT_EQ(kind_named("unknown-column", 14, &kind), 1);
    EXPECT_EQ(kind, finding_kind::unknown_column);
    // Only the first 8 characters count, so a name can be looked up where it stands in a
    // comma-separated list, without being copied out or ended by a NUL.
    EXPECT_EQ(kind_named("left-out,cut-value", 8, &kind), 1);
    EXPECT_EQ(kind, finding_kind::left_out);
    // The match must be whole and exact: an empty name, the start of a name, a name with something
    // after it, another letter case and an underscore for a hyphen are all refused.
    for (const char* name : {"", "left", "left-out-", "Left-out", "unknown_column"})
        EXPECT_EQ(kind_named(name, std::strlen(name), &kind), 0) << name;
}

} // namespace

// The repair a hint names writes the roster a run reads from the file at hand.
TEST(RosterCheck, TheRepairCommandNamesTheFileAtHand)
{
    // The repaired roster goes to the roster's name with .txt added. If the file at hand already
    // has that name, as hawks.txt has, the command gives hawks as its input, so that input and
    // output are not written alike. A name with a blank in it is put in quotes, so that a shell
    // takes it as one word.
    const struct {
        const char* file;
        const char* rostername;
        const char* command;
    } cases[] = {
        {"hawks.csv", "hawks", "teamsheet-roster --fix -o hawks.txt hawks.csv"},
        {"hawks.txt", "hawks", "teamsheet-roster --fix -o hawks.txt hawks"},
        {"my club.txt", "my club", "teamsheet-roster --fix -o \"my club.txt\" \"my club\""},
        {"league/Roster (2).tsv", "league/Roster (2)",
         "teamsheet-roster --fix -o \"league/Roster (2).txt\" \"league/Roster (2).tsv\""},
    };
    // The two arguments are the file as found and the roster's name without its ending, and the
    // command is compared whole, quotes included.
    for (const auto& c : cases)
        EXPECT_EQ(fix_command(c.file, c.rostername), c.command) << c.file;
}
