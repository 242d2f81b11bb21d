// End-to-end cases of the command line run: the sheet of the example roster,
// rosters in other shapes, option 2, and the four settings with league.dat.
#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>

#include "e2e_riverside.h"

namespace {

using e2e::expect_text;
using e2e::run_result;
using riverside::drawn_sheet;
using riverside::Riverside;

const char created[] = "riversidesht.txt created successfully\n";

// Each line of `text` (ended by "\n") changed by `edit`.
std::string map_lines(const std::string& text, const std::function<std::string(std::string)>& edit)
{
    // getline drops each line end and the loop puts one back, so a text without a final line end
    // gains one. `edit` may return several lines, as the case with the Star row does.
    std::string result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result += edit(line) + "\n";
    return result;
}

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

std::string join(const std::vector<std::string>& parts, const std::string& between)
{
    // A separator goes in once `result` holds text, which relies on the first part not being
    // empty; words() gives no empty parts.
    std::string result;
    for (const std::string& part : parts)
        result += (result.empty() ? "" : between) + part;
    return result;
}

// The search goes on after the inserted text. Price becomes a name that starts with Price, so
// searching from the same place again would never end. `from` must not be empty, since an empty
// string is found at every position.
void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

TEST_F(Riverside, WritesTheWorkedExampleAndTouchesNothingElse)
{
    // An earlier, longer sheet is replaced whole.
    dir.write("riversidesht.txt", std::string(5000, 'x') + "\n");
    auto expected_files = dir.snapshot();

    run_result r = run({"riverside", "1"});

    ASSERT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(e2e::same_bytes(expect_text(created), r.out));
    std::string sheet = dir.read("riversidesht.txt");
    // Without --seed the clock decides the tactic, so the sheet cannot be compared with one fixed
    // text; drawn_sheet gets the result of the run as well.
    EXPECT_TRUE(drawn_sheet(riverside::fitness_sheet, sheet, r));
    expected_files["riversidesht.txt"] = sheet;
    EXPECT_TRUE(e2e::same_files(expected_files, dir.snapshot()));
}

TEST_F(Riverside, RostersOfOtherShapesReadTheSame)
{
    const std::string roster = riverside::example("riverside.txt");
    std::string long_name = roster;
    replace_all(long_name, "Price", "Price-Abercrombie-Smythe"); // 24 characters
    std::string long_name_sheet = riverside::fitness_sheet;
    replace_all(long_name_sheet, "Price", "Price-Abercrombie-Smythe");

    struct roster_case {
        const char* what;
        std::string text;
        std::string sheet;
    } cases[] = {
        {"CR LF line ends", map_lines(roster, [](const std::string& l) { return l + "\r"; }),
         riverside::fitness_sheet},
        {"a byte-order mark", "\xEF\xBB\xBF" + roster, riverside::fitness_sheet},
        {"tabs between the columns",
         map_lines(roster, [](const std::string& l) { return join(words(l), "\t"); }),
         riverside::fitness_sheet},
        {"the columns in reverse order",
         map_lines(roster,
                   [](const std::string& l) {
                       std::vector<std::string> w = words(l);
                       return join({w.rbegin(), w.rend()}, " ");
                   }),
         riverside::fitness_sheet},
        {"no Fit column",
         map_lines(roster,
                   [](const std::string& l) {
                       std::vector<std::string> w = words(l);
                       // A line of one word is kept, and pop_back is not called on the empty
                       // vector of a blank line. From longer lines the last word goes, the
                       // header's Fit along with the values, which leaves skill to rank by.
                       if (w.size() > 1)
                           w.pop_back();
                       return join(w, " ");
                   }),
         riverside::skill_sheet},
        // A cut line would leave Adams without his values and make a
        // player of the rest.
        {"a row of 400 characters",
         map_lines(roster,
                   [](std::string l) {
                       // Blanks go in right after the five letters of the name until the row has
                       // 400 characters: a row of 90 gets 310. The row must not be longer than 400
                       // before, as the unsigned subtraction would wrap.
                       if (l.starts_with("Adams"))
                           l.insert(5, 400 - l.size(), ' ');
                       return l;
                   }),
         riverside::fitness_sheet},
        {"blank lines and a short line between the rows",
         map_lines(
             roster,
             [](std::string l) {
                 if (!l.starts_with("Jones"))
                     return l;
                 // Three extra lines before the Jones row: an empty one, one of blanks and a short
                 // one. The expected sheet is that of the untouched roster, so Star must not be
                 // taken for a player despite the four values of 99.
                 std::string lines = "\n   \nStar 20 eng 99 99 99 99 30 0 0 0 0 1 0 0 0 0 0 0\n";
                 lines += l;
                 return lines;
             }),
         riverside::fitness_sheet},
        {"a name of 24 characters", long_name, long_name_sheet},
        // Windows text mode takes Ctrl-Z as the end of the file, which leaves
        // nobody to pick; elsewhere it is a short line like any other.
        {"a Ctrl-Z line before the first row",
         roster.substr(0, roster.find("Adams")) + "\x1A\n" + roster.substr(roster.find("Adams")),
         e2e::windows_program() ? "" : riverside::fitness_sheet},
        {"Fit -1 in the first row ranks every row by skill",
         map_lines(roster,
                   [](std::string l) {
                       // Fit is taken to be the last two characters of the Adams row, which holds
                       // as long as that value has two digits. One -1 in the first row is enough
                       // to turn the ranking of the whole roster to skill.
                       if (l.starts_with("Adams"))
                           l.replace(l.size() - 2, 2, "-1");
                       return l;
                   }),
         riverside::skill_sheet},
    };
    for (const roster_case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("riverside.txt", c.text);
        dir.write("riversidesht.txt", "an earlier sheet\n");
        run_result r = run({"riverside", "1"});
        if (c.sheet.empty()) {
            EXPECT_TRUE(riverside::refused_nobody(r, "riverside.txt"));
            EXPECT_EQ(dir.read("riversidesht.txt"), "an earlier sheet\n");
            continue;
        }
        EXPECT_TRUE(riverside::finished(r, 0, c.sheet));
        EXPECT_TRUE(e2e::same_bytes(expect_text(created), r.out));
        EXPECT_TRUE(drawn_sheet(c.sheet, dir.read("riversidesht.txt"), r));
    }
}

TEST_F(Riverside, OptionTextIsReadAsItsLeadingNumber)
{
    for (const char* option : {" 1", "+1", "1x", "01"}) {
        SCOPED_TRACE(option);
        run_result r = run({"riverside", option});
        EXPECT_TRUE(e2e::exited(r, 0));
        EXPECT_TRUE(drawn_sheet(riverside::fitness_sheet, dir.read("riversidesht.txt"), r));
    }
}

// The lines of `text`, without their line ends.
std::vector<std::string> sheet_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Where line ends are CR LF, getline can leave the CR on the line; dropping it lets the
        // checks compare the same text on every platform.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The position codes of slots 1 to 16 in a formation.
std::vector<std::string> slot_codes(const riverside::draw& d)
{
    // A 4-3-3 gives GK, four DF, three MF and three FW, eleven codes, and then the bench, which is
    // the same in each formation: 16 in all. The order matters, since the codes are compared slot
    // by slot with the sheet.
    std::vector<std::string> codes = {"GK"};
    codes.insert(codes.end(), static_cast<std::size_t>(d.num_df), "DF");
    codes.insert(codes.end(), static_cast<std::size_t>(d.num_mf), "MF");
    codes.insert(codes.end(), static_cast<std::size_t>(d.num_fw), "FW");
    codes.insert(codes.end(), {"GK", "DF", "DF", "MF", "FW"});
    return codes;
}

TEST_F(Riverside, OptionTwoLaysOutTheDrawnFormation)
{
    run_result r = run({"riverside", "2"});
    ASSERT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(e2e::same_bytes(expect_text(created), r.out));
    std::string sheet = dir.read("riversidesht.txt");
    if (e2e::crlf_line_ends()) {
        EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '\r'), 24);
    }
    std::vector<std::string> lines = sheet_lines(sheet);
    // The roster name, the tactic, a blank, 11 players, a blank, 5 on the bench, a blank, the PK
    // line and 2 SUB lines make 24. It is an ASSERT because the code below indexes lines up to 23
    // without checking.
    ASSERT_EQ(lines.size(), 24u) << e2e::escaped(sheet);
    EXPECT_EQ(lines[0], "riverside");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(lines[20], "");

    // Slot s stands on line s + 3 of the eleven and s + 4 of the bench.
    std::vector<std::string> codes;
    std::vector<std::string> names;
    for (std::size_t s = 1; s <= 16; s++) {
        // `lines` counts from 0: slot 1 is lines[3] and slot 11 lines[13]; the blank line at 14
        // moves slot 12 to lines[15] and slot 16 to lines[19].
        const std::string& line = lines[s + (s > 11 ? 3 : 2)];
        codes.push_back(line.substr(0, 2));
        EXPECT_EQ(line.substr(2, 1), " ") << "slot " << s;
        names.push_back(line.size() > 3 ? line.substr(3) : "");
    }
    // The seed is the clock and the exact second is not known here, so there may be several
    // candidates. The one that fits must match both the tactic letter and the codes of all 16
    // slots, and its numbers serve the checks below.
    std::vector<riverside::draw> draws = riverside::possible_draws(r, 0, 2);
    auto drawn = std::find_if(draws.begin(), draws.end(), [&](const riverside::draw& d) {
        return lines[1] == std::string(1, d.letter) && slot_codes(d) == codes;
    });
    ASSERT_NE(drawn, draws.end()) << "no draw of the run's clock seconds fits:\n" << sheet;

    // Nineteen players fill sixteen slots; the injured, the suspended and the
    // unfit never play, and nobody plays twice.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << sheet;
    for (const std::string& name : names) {
        EXPECT_NE(name, "");
        EXPECT_NE(name, "Cole");
        EXPECT_NE(name, "Reed");
        EXPECT_NE(name, "Lane");
    }
    // The PK line names the first forward. In a 4-3-3 the forwards hold slots 9 to 11, and 11 - 3
    // = 8 is the index of slot 9 in `names`.
    EXPECT_EQ(lines[21], "PK: " + names[static_cast<std::size_t>(11 - drawn->num_fw)]);

    // Each form takes off the last starter of a position and brings on a substitute of the same
    // position. In a 4-3-3: defender 5 for 13, midfielder 8 for 15, forward 11 for 16. The sheet
    // must use two different ones.
    const std::string forms[3] = {"SUB " + std::to_string(drawn->num_df + 1) + " 13 DF IF MIN = ",
                                  "SUB " + std::to_string(drawn->num_df + drawn->num_mf + 1) +
                                      " 15 MF IF MIN = ",
                                  "SUB 11 16 FW IF MIN = "};
    int form_of[2] = {-1, -1};
    for (std::size_t i = 0; i < 2; i++) {
        const std::string& line = lines[22 + i];
        for (int f = 0; f < 3; f++) {
            const std::string& form = forms[f];
            if (line.starts_with(form) && line.size() == form.size() + 2)
                form_of[i] = f;
        }
        EXPECT_NE(form_of[i], -1) << line;
    }
    EXPECT_NE(form_of[0], form_of[1]);
}

// The settings and league.dat: each case names the environment, league.dat
// (none when null) and the sheet that follows (none when null: nobody could
// be picked).
struct settings_case {
    const char* what;
    std::vector<std::string> env;
    const char* league;
    const std::string* sheet;
    int tactic_7 = 0;
};

class Settings : public Riverside {
protected:
    // Runs option 1 once per case in the same directory, so what a case depends on is set anew:
    // league.dat is removed before it is perhaps written, and the earlier sheet is put back.
    void check(const std::vector<settings_case>& cases)
    {
        for (const settings_case& c : cases) {
            SCOPED_TRACE(c.what);
            dir.remove("league.dat");
            if (c.league != nullptr)
                dir.write("league.dat", c.league);
            std::vector<std::string> env = c.env;
            env.push_back("Prompt_To_Finish=0");
            dir.write("riversidesht.txt", "an earlier sheet\n");
            run_result r = run({"riverside", "1"}, env);
            if (c.sheet == nullptr) {
                EXPECT_TRUE(riverside::refused_nobody(
                    r, "riverside.txt",
                    "riverside.txt: none of its 19 players can be picked; teamsheet-check "
                    "riverside says why"));
                EXPECT_EQ(dir.read("riversidesht.txt"), "an earlier sheet\n");
                continue;
            }
            EXPECT_TRUE(riverside::finished(r, 0, *c.sheet));
            EXPECT_TRUE(e2e::same_bytes(expect_text(created), r.out));
            EXPECT_TRUE(drawn_sheet(*c.sheet, dir.read("riversidesht.txt"), r, c.tactic_7));
        }
    }
};

const std::string& fitness = riverside::fitness_sheet;
// The cases keep only the c_str() of this text, so it has to live as long as the tests; a
// temporary would leave the pointer dangling.
const std::string example_league = riverside::example("league.dat");

TEST_F(Settings, FitZellSetsTheFitnessThreshold)
{
    // A Fit equal to the threshold is enough, as the 90 case shows. 4294967356 is 2^32 + 60: cut
    // down to 32 bits it would be 60 and give the ordinary sheet, so the refusal expected here
    // tells the two apart.
    check({
        {"absent: 60", {}, nullptr, &fitness},
        {"96 keeps out all but Ford", {"Fit_ZELL=96"}, nullptr, &riverside::ford_only_sheet},
        {"90 admits Fit 90, not 88", {"Fit_ZELL=90"}, nullptr, &riverside::fit_90_sheet},
        {"not a number counts as 0", {"Fit_ZELL=abc"}, nullptr, &riverside::all_fit_sheet},
        {"2^32 + 60 is held at the 32-bit limit: nobody is fit",
         {"Fit_ZELL=4294967356"},
         nullptr,
         nullptr},
        {"league.dat overrides the environment", {"Fit_ZELL=96"}, example_league.c_str(), &fitness},
        {"set in league.dat alone", {}, "Fit_ZELL = 96\n", &riverside::ford_only_sheet},
    });
}

// Windows matches environment names regardless of letter case, so another
// spelling of Fit_ZELL is the same variable there and another one elsewhere.
TEST_F(Settings, LetterCaseOfSettingNamesFollowsThePlatform)
{
    // In the last case the environment says 96 and league.dat 60. Folded, the two names are one
    // variable and 60 wins, which gives the ordinary sheet; elsewhere Fit_ZELL keeps its 96 and
    // Ford plays alone. Hence the second pointer with the opposite sense.
    const bool folded = e2e::windows_program();
    const std::string* ford_if_folded = folded ? &riverside::ford_only_sheet : &fitness;
    const std::string* ford_unless_folded = folded ? &fitness : &riverside::ford_only_sheet;
    check({
        {"fit_zell in the environment", {"fit_zell=96"}, nullptr, ford_if_folded},
        {"FIT_ZELL in league.dat", {}, "FIT_ZELL = 96\n", ford_if_folded},
        {"league.dat's fit_zell after the environment's Fit_ZELL",
         {"Fit_ZELL=96"},
         "fit_zell = 60\n",
         ford_unless_folded},
    });
}

TEST_F(Settings, TacticSevenDecidesWhetherEIsDrawn)
{
    // The players are the same throughout; only the tactics that may be drawn differ, which the
    // last number tells drawn_sheet. 2^32 + 1 cut down to 32 bits would be 1, so that case passes
    // 2, a value other than 1, like the case above it.
    check({
        {"absent", {}, nullptr, &fitness, 0},
        {"1 from the environment", {"Tactic_7=1"}, nullptr, &fitness, 1},
        {"2 is not 1", {"Tactic_7=2"}, nullptr, &fitness, 2},
        {"2^32 + 1 is held at the 32-bit limit", {"Tactic_7=4294967297"}, nullptr, &fitness, 2},
        {"league.dat's 0 overrides the environment's 1",
         {"Tactic_7=1"},
         example_league.c_str(),
         &fitness,
         0},
        {"1 from league.dat", {"Tactic_7=0"}, "Tactic_7 = 1\n", &fitness, 1},
    });
}

// league.dat probed through Fit_ZELL: 96 where an entry counts, the default
// 60 where it must not.
TEST_F(Settings, LeagueFileEntries)
{
    const std::string& counted = riverside::ford_only_sheet;
    // Fit_ZELL = 96 has 13 characters; 486 blanks make 499, the longest line that still counts,
    // and 487 make 500. The line end is not in the count.
    const std::string line_499 = "Fit_ZELL = 96" + std::string(486, ' ') + "\n";
    const std::string line_500 = "Fit_ZELL = 96" + std::string(487, ' ') + "\n";
    // If a long line were read in pieces of 499 characters, the rest would look like a good entry;
    // the case expects the default, so the rest must be dropped with its line.
    const std::string long_line = std::string(499, 'x') + " Fit_ZELL = 96\n";
    const std::string value_99 = "Fit_ZELL = " + std::string(97, '0') + "96\n";
    const std::string value_100 = "Fit_ZELL = " + std::string(98, '0') + "96\n";
    const std::string key_100 = std::string(100, 'K') + " = 1\nFit_ZELL = 96\n";
    // The Tactic_7 lines before an incomplete Fit_ZELL also hold 96, so a value carried over from
    // the line before would show as the sheet with Ford alone.
    check({
        {"tabs, leading blanks, extra words", {}, "  Fit_ZELL\t=\t96  and more words\n", &counted},
        {"CR LF line ends", {}, "League\r\nFit_ZELL = 96\r\n", &counted},
        {"a byte-order mark before the first key",
         {},
         "\xEF\xBB\xBF"
         "Fit_ZELL = 96\n",
         &counted},
        {"the last entry wins", {}, "Fit_ZELL = 96\nFit_ZELL = 60\n", &fitness},
        {"a marker alone opens the abbreviations", {}, "Abbrevations:\nFit_ZELL = 96\n", &fitness},
        {"the marker with an entry of its own",
         {},
         "Abbrevations: = on\nFit_ZELL = 96\n",
         &fitness},
        {"a marker in other letter case is a key", {}, "abbrevations:\nFit_ZELL = 96\n", &counted},
        {"a line without its value takes none of the line before",
         {},
         "Tactic_7 = 96\nFit_ZELL =\n",
         &fitness},
        {"a key alone takes no sign or value of the line before",
         {},
         "Tactic_7 = 96\nFit_ZELL\n",
         &fitness},
        {"an equals sign joined to the value", {}, "Fit_ZELL =96\n", &fitness},
        {"a key holding an equals sign", {}, "Fit_ZELL=96 = 1\n", &fitness},
        {"a colon for the sign", {}, "Fit_ZELL : 96\n", &fitness},
        {"a value of 99 characters", {}, value_99.c_str(), &counted},
        {"a value of 100 characters", {}, value_100.c_str(), &fitness},
        {"a key of 100 characters spoils only its own line", {}, key_100.c_str(), &counted},
        {"a line of 499 characters", {}, line_499.c_str(), &counted},
        {"a line of 500 characters", {}, line_500.c_str(), &fitness},
        {"no tail of a line over 499 characters is a line", {}, long_line.c_str(), &fitness},
        {"a line without a line end", {}, "Fit_ZELL = 96", &counted},
    });
}

TEST_F(Settings, LeagueFileThatIsADirectoryChangesNothing)
{
    dir.remove("league.dat");
    dir.make_dir("league.dat");
    // Fit_ZELL comes from the environment, so the run must get past the directory and still apply
    // it. A 4-4-2 with its bench has 2 GK, 6 DF, 5 MF and 3 FW; Ford fills one GK slot, which
    // leaves 1 + 6 + 5 + 3 = 15.
    run_result r = run({"riverside", "1"}, {"Prompt_To_Finish=0", "Fit_ZELL=96"});
    // A sheet with empty slots is written all the same; standard error says so.
    EXPECT_TRUE(e2e::exited(r, 0,
                            "teamsheet: riversidesht.txt: warning: 15 empty slots (GK, 6 DF, "
                            "5 MF, 3 FW); teamsheet-check riverside says why\n"));
    EXPECT_TRUE(drawn_sheet(riverside::ford_only_sheet, dir.read("riversidesht.txt"), r));
}

TEST_F(Settings, PromptToFinishComesFromTheRealEnvironmentOnly)
{
    const std::string waits = std::string(created) + "\nPress Enter.";
    // clang-format off
    struct prompt_case {
        const char* what;
        std::vector<std::string> env;
        const char* league;
        std::string out;
    } cases[] = {
        {"absent: waits", {}, nullptr, waits},
        {"0: no wait", {"Prompt_To_Finish=0"}, nullptr, created},
        {"no digits: no wait", {"Prompt_To_Finish=no"}, nullptr, created},
        {"-1: waits", {"Prompt_To_Finish=-1"}, nullptr, waits},
        {"blank and 7: waits", {"Prompt_To_Finish= 7"}, nullptr, waits},
        {"0 only in league.dat: waits", {}, "Prompt_To_Finish = 0\n", waits},
        {"league.dat's 1 does not undo the environment's 0", {"Prompt_To_Finish=0"},
         "Prompt_To_Finish = 1\n", created},
    };
    // clang-format on
    for (const prompt_case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.remove("league.dat");
        if (c.league != nullptr)
            dir.write("league.dat", c.league);
        // c.env goes in as it is: check() adds Prompt_To_Finish=0 to each case and would hide the
        // difference, so this test needs a loop of its own.
        run_result r = run({"riverside", "1"}, c.env);
        EXPECT_TRUE(e2e::exited(r, 0));
        EXPECT_TRUE(e2e::same_bytes(expect_text(c.out), r.out));
        EXPECT_TRUE(drawn_sheet(fitness, dir.read("riversidesht.txt"), r));
    }
}

} // namespace
