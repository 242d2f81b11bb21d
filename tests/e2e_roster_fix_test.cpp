// End-to-end cases of teamsheet-roster --fix, of -o refusing to lose values
// unless --force, and of the double-click dialogue that repairs a roster in
// place beside a backup.
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "e2e_harness.h"

namespace {

using e2e::expect_text;
using e2e::run_result;

#ifndef _WIN32
// EXPECT_EQ does not end the test, so after a failed stat the caller goes on with the zero-filled
// struct and not with stray memory.
struct stat status_of(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}
#endif

// Runs teamsheet-roster in dir. With env left empty the dialogue keeps its "Press Enter." wait, so
// a case that doesn't want it passes Prompt_To_Finish=0.
run_result run_tool(const e2e::scratch_dir& dir, std::vector<std::string> args,
                    std::string input = "", std::vector<std::string> env = {})
{
    e2e::run_options options;
    options.program = "teamsheet-roster";
    options.args = std::move(args);
    options.input = std::move(input);
    options.env = std::move(env);
    return dir.run(options);
}

// A spreadsheet's CSV: lower-case names, a quoted two-word Name, no dashes
// line, CR LF, only the columns the club keeps.
const std::string spreadsheet_csv = "name,st,tk,ps,sh\r\n"
                                    "\"Van Dijk\",1,15,6,3\r\n"
                                    "Adams,16,1,1,1\r\n";
// The columns that the CSV lacks come out with their absent values: Age 0, Nat '-', the four
// abilities -999 and the rest 0. Van Dijk becomes Van_Dijk, since a blank would split the name
// into two values.
const std::string spreadsheet_fixed =
    "Name         Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass  DP Inj Sus\n"
    "-------------------------------------------------------------------------------------------\n"
    "Van_Dijk       0   -  1 15  6  3  0 -999 -999 -999 -999   0   0   0   0   0   0   0   0   0   0\n"
    "Adams          0   - 16  1  1  1  0 -999 -999 -999 -999   0   0   0   0   0   0   0   0   0   0\n";
const std::string spreadsheet_notes =
    "teamsheet-roster: club.txt:1: note: fixed: the file is comma-separated; its values are "
    "written with blanks between them [fixed-separated-file]\n"
    "teamsheet-roster: club.txt:1: note: fixed: 5 columns taken in another letter case: 'name' "
    "as 'Name', 'st' as 'St', 'tk' as 'Tk', 'ps' as 'Ps', 'sh' as 'Sh' [fixed-column-name]\n"
    "teamsheet-roster: club.txt:1: note: fixed: the header names 5 columns; a row of one value a "
    "column is read as a player, every other column absent [fixed-few-columns]\n"
    "teamsheet-roster: club.txt:2: note: fixed: line 2 is a player, not the separator line; a "
    "separator line is put in front of it [fixed-separator-line]\n"
    "teamsheet-roster: club.txt:2: note: fixed: a blank inside a value is written as '_', so "
    "that it stays one word: 'Van_Dijk' [fixed-inner-blank]\n";

// Repairs to standard output first, then over the roster itself, then once more on the result. The
// last step shows that the repair is stable: its own output is read back and written again byte
// for byte.
TEST(RosterFix, RepairsASpreadsheetExportAndNamesEachRepair)
{
    e2e::scratch_dir dir;
    dir.write("club.txt", spreadsheet_csv);
    run_result r = run_tool(dir, {"--fix", "club"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(e2e::same_bytes(expect_text(spreadsheet_fixed), r.out));
    EXPECT_TRUE(e2e::same_bytes(expect_text(spreadsheet_notes), r.err));

    // In place; a second --fix finds nothing to repair and changes nothing.
    r = run_tool(dir, {"--fix", "-o", "club.txt", "club"});
    EXPECT_EQ(r.exit_code, 0);
    // The snapshot is compared as a whole, so a backup or temporary file left beside club.txt
    // would fail here too. Notes alone don't make -o refuse, which is why this run needs no
    // --force.
    EXPECT_TRUE(e2e::same_files({{"club.txt", expect_text(spreadsheet_fixed)}}, dir.snapshot()));
    r = run_tool(dir, {"--fix", "club"});
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(e2e::same_bytes(expect_text(spreadsheet_fixed), r.out));
}

// What -o would lose: a column it does not know, Mor and KAb beside Abl; an
// IBn, which the layout labels Ibn, is noted and not lost.
const std::string lossy_roster =
    "Name Age Nat St Tk Ps Sh Ag KAb Abl Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus IBn Mor Pos\n"
    "--\n"
    "Adams 29 eng 15 1 1 1 30 310 120 18 52 0 1 0 0 0 2 0 0 4 7 GK\n"
    "Cole 27 irl 1 20 5 2 45 240 150 14 0 31 8 4 1 1 18 2 0 3 7 DF\n";
// Three warnings and one note. The refusals below count the warnings and leave the IBn note out,
// so a plain -o speaks of 3; --fix adds its own about 'Pos' in front and speaks of 4.
const std::string lossy_warnings =
    "teamsheet-roster: club.txt:1: warning: column 'Pos' is not a known column, so its values "
    "are not read; did you mean 'Ps'? [unknown-column]\n"
    "teamsheet-roster: club.txt:1: warning: the first player has an Abl, so the canonical layout "
    "carries it in place of KAb, TAb, PAb and SAb, so the KAb values of 2 players are lost "
    "[layout-loss]\n"
    "teamsheet-roster: club.txt:1: note: the canonical layout writes IBn under the label 'Ibn', "
    "which the reader does not read back (--fix reads it as 'IBn'), so a run does not see the "
    "IBn values of 2 players [ibn-relabelled]\n"
    "teamsheet-roster: club.txt:1: warning: the canonical layout has no Mor column, so the Mor "
    "values of 2 players are lost [layout-loss]\n";

// Goes through the refusal with and without --fix, then the two ways past it: standard output,
// which replaces no file, and --force.
TEST(RosterFix, OutputFileIsRefusedWhenValuesWouldBeLostUnlessForced)
{
    // The expected standard error of a case is before, then lossy_warnings, then refusal, in that
    // order.
    struct refusal_case {
        std::vector<std::string> args;
        std::string before; // what --fix says of its own
        std::string refusal;
    } cases[] = {
        {{"-o", "club.txt", "club"},
         "",
         "teamsheet-roster: club.txt: left as it is: writing it would lose what the 3 warnings "
         "above name; --fix may repair them, or --force writes anyway\n"},
        {{"--fix", "-o", "tidy.txt", "club"},
         "teamsheet-roster: club.txt:1: warning: column 'Pos' is close to 'Ps', which the "
         "header has already, so it is left as it is [column-present]\n",
         "teamsheet-roster: tidy.txt: not written: writing it would lose what the 4 warnings "
         "above name; --force writes anyway\n"},
    };
    for (const refusal_case& c : cases) {
        // The argument before the last is the output file, club.txt or tidy.txt, and tells the two
        // cases apart in a failure.
        SCOPED_TRACE(c.args[c.args.size() - 2]);
        e2e::scratch_dir dir;
        dir.write("club.txt", lossy_roster);
        auto before = dir.snapshot();
        run_result r = run_tool(dir, c.args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(e2e::same_bytes(expect_text(c.before + lossy_warnings + c.refusal), r.err));
        // Equal snapshots show two things: club.txt keeps its bytes, and in the second case no
        // tidy.txt appears, not even an empty one.
        EXPECT_TRUE(e2e::same_files(before, dir.snapshot()));
    }

    // Standard output replaces nothing: the same warnings, no refusal.
    e2e::scratch_dir dir;
    dir.write("club.txt", lossy_roster);
    // The output of this run is kept, since the forced run below must write the same bytes to the
    // file.
    run_result shown = run_tool(dir, {"club"});
    EXPECT_EQ(shown.exit_code, 0);
    EXPECT_TRUE(e2e::same_bytes(expect_text(lossy_warnings), shown.err));

    run_result forced = run_tool(dir, {"--force", "-o", "club.txt", "club"});
    EXPECT_EQ(forced.exit_code, 0);
    EXPECT_TRUE(e2e::same_bytes(expect_text(lossy_warnings), forced.err));
    // Both sides come from the program, so shown.out already has the system's line ends and must
    // not go through expect_text.
    EXPECT_TRUE(e2e::same_files({{"club.txt", shown.out}}, dir.snapshot()));
}

// What --fix keeps as it is loses nothing, so -o writes it: players of one
// Name and players past a run's 50 are warnings with their kind, and IBn
// under its label Ibn a note, so that --fix tidies its own output again.
TEST(RosterFix, WhatIsKeptAsItIsDoesNotRefuse)
{
    const std::string head = "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam IBn Sav Ktk Kps "
                             "Sht Gls Ass DP Inj Sus Fit\n--\n";
    auto rows = [](int n, int names) {
        std::string text;
        for (int i = 0; i < n; i++) {
            text += 'P';
            text += std::to_string(i % names);
            text += " 20 eng 10 10 10 10 30 0 0 0 0 0 3 0 0 0 0 0 0 0 0 0 90\n";
        }
        return text;
    };
    // The %d is a plain marker that the lambda below replaces by hand; no printf function sees
    // this text.
    const std::string ibn_note =
        "teamsheet-roster: club.txt:1: note: the canonical layout writes IBn under the label "
        "'Ibn', which the reader does not read back (--fix reads it as 'IBn'), so a run does not "
        "see the IBn values of %d players [ibn-relabelled]\n";
    // Fills in the number of players who have an IBn, which is the number of rows written, the
    // 51st included.
    auto note = [&](int n) {
        std::string text = ibn_note;
        text.replace(text.find("%d"), 2, std::to_string(n));
        return text;
    };
    struct kept_case {
        const char* what;
        std::string roster;
        std::string warnings;
    } cases[] = {
        {"one Name twice", head + rows(3, 2),
         "teamsheet-roster: club.txt:5: warning: player 'P0' has the same Name as the player on "
         "line 3; a team sheet names players by their Name, so the league cannot tell the two "
         "apart: give each a name of his own [duplicate-name]\n" +
             note(3)},
        {"a 51st player", head + rows(51, 51),
         "teamsheet-roster: club.txt:53: warning: a run reads at most 50 players: this row is "
         "not read; move it to another roster, or remove it [past-50-players]\n" +
             note(51)},
        {"exactly 50 players", head + rows(50, 50), note(50)},
        {"IBn alone", head + rows(2, 2), note(2)},
    };
    for (const kept_case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::scratch_dir dir;
        dir.write("club.txt", c.roster);
        // Input and output are the same file, so the second run below reads what this one wrote.
        run_result r = run_tool(dir, {"--fix", "-o", "club.txt", "club"});
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_TRUE(e2e::same_bytes(expect_text(c.warnings), r.err));
        // Its own output: the label Ibn is taken as IBn, and nothing refuses.
        r = run_tool(dir, {"--fix", "-o", "club.txt", "club"});
        EXPECT_EQ(r.exit_code, 0) << r.err;
    }

    // A 52nd player is more than the tidier writes: one line says so and
    // what to do, with no warning of the rows past 50 before it.
    e2e::scratch_dir dir;
    dir.write("club.txt", head + rows(52, 52));
    const auto before = dir.snapshot();
    const run_result r = run_tool(dir, {"--fix", "-o", "club.txt", "club"});
    // The expected text is this one message: the IBn note that the other cases bring must be
    // absent as well, since the run stops before it writes.
    EXPECT_TRUE(e2e::exited(r, 1,
                            "teamsheet-roster: club.txt: 52 player rows, and a run reads at most "
                            "50 players; teamsheet-roster writes 51 at most, so nothing is "
                            "written; move the players from line 53 on to another roster\n"));
    EXPECT_TRUE(e2e::same_files(before, dir.snapshot()));
}

// Where the repair puts in the separator line that a spreadsheet left out,
// the repaired text's lines are one past the file's: the warning of a Name
// given twice names both players by the file's lines.
TEST(RosterFix, ANameGivenTwiceIsNamedOnTheFileLines)
{
    const std::string row = ",20,eng,10,10,10,10,30,0,0,0,0,0,0,0,0,0,0,0,0,0,0,90\n";
    e2e::scratch_dir dir;
    dir.write("club.txt", "Name,Age,Nat,St,Tk,Ps,Sh,Ag,KAb,TAb,PAb,SAb,Gam,Sav,Ktk,Kps,Sht,Gls,"
                          "Ass,DP,Inj,Sus,Fit\nP0" +
                              row + "P1" + row + "P0" + row);
    run_result r = run_tool(dir, {"--fix", "-o", "club.txt", "club"});
    EXPECT_EQ(r.exit_code, 0);
    // Looked up inside the output and not compared with the whole of it, because the notes of the
    // repairs are printed too.
    EXPECT_NE(r.err.find(expect_text(
                  "teamsheet-roster: club.txt:4: warning: player 'P0' has the same Name as the "
                  "player on line 2; a team sheet names players by their Name, so the league "
                  "cannot tell the two apart: give each a name of his own [duplicate-name]\n")),
              std::string::npos)
        << e2e::escaped(r.err);
}

// A roster of which not one value is read as written says so: --force
// would write rows of nothing over it.
TEST(RosterFix, AFileReadAsNothingIsRefusedAsAWhole)
{
    // Builds UTF-16 text with the low byte first: the byte order mark FF FE, then each ASCII
    // character followed by a zero byte, so that 'A' becomes 41 00.
    std::string wide = "\xff\xfe";
    for (char c : std::string("Name St Tk Ps Sh\n-----\nAdams 15 1 1 1\n")) {
        wide += c;
        wide += '\0';
    }
    e2e::scratch_dir dir;
    dir.write("club.txt", wide);
    // Run without --fix, so the bytes are taken as they are. The message then speaks of every
    // value of the file and gives no count of warnings.
    run_result r = run_tool(dir, {"-o", "club.txt", "club"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(expect_text("teamsheet-roster: club.txt: left as it is: writing it "
                                     "would lose every value of club.txt; --fix may repair "
                                     "them, or --force writes anyway\n")),
              std::string::npos)
        << e2e::escaped(r.err);
    // Compared as raw bytes, without expect_text, because the file must be the very one written
    // above.
    EXPECT_EQ(dir.read("club.txt"), wide);
}

// Takes a semicolon-separated export through --fix and hands the result to teamsheet-check, which
// must find nothing to say. The roster therefore has to be sound in itself: any complaint would
// have to come from the repair.
TEST(RosterFix, RepairedRosterPassesTheCheck)
{
    e2e::scratch_dir dir;
    // There is no dashes line after the header and only seven columns, so the repair has to supply
    // the separator line and the remaining columns.
    std::string csv = "Name;Age;Nat;St;Tk;Ps;Sh\n";
    // Sixteen different names, as many as the eleven and the bench of five take together.
    const char* names[] = {"Adams", "Baker", "Cole", "Dale", "Evans", "Fox",  "Grant", "Hill",
                           "Ince",  "Jones", "King", "Lee",  "Moss",  "Nash", "Owen",  "Pike"};
    for (int i = 0; i < 16; i++) {
        // Adams (0) and Lee (11) are the two keepers, one for the eleven and one for the bench.
        const bool keeper = i == 0 || i == 11;
        // A keeper has St 15 and 1 elsewhere; the others have St 1 and skills that vary with i.
        // For i = 5 the row is "Fox;25;eng;1;10;5;7": Tk 5 + 5, Ps 5 + 0, Sh 5 + 2.
        csv += std::string(names[i]) + ";" + std::to_string(20 + i) + ";eng;" +
               (keeper ? "15;1;1;1"
                       : "1;" + std::to_string(5 + i % 7) + ";" + std::to_string(5 + i % 5) + ";" +
                             std::to_string(5 + i % 3)) +
               "\n";
    }
    dir.write("club.txt", csv);
    run_result fixed = run_tool(dir, {"--fix", "-o", "club.txt", "club"});
    EXPECT_EQ(fixed.exit_code, 0) << fixed.err;
    // Set up by hand because run_tool is tied to teamsheet-roster.
    e2e::run_options check;
    check.program = "teamsheet-check";
    check.args = {"club"};
    run_result r = dir.run(check);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    // The good news is said on standard error, so standard output stays empty and the exit code is
    // 0.
    EXPECT_EQ(r.err, expect_text("no problems found in 1 club\n"));
}

// Follows one folder through four runs of the dialogue: a repair, a roster already tidy, a second
// repair, and input that ends before a name. Each run starts from the files that the one before
// left, so their order matters.
TEST(RosterFix, WithoutArgumentsRepairsInPlaceAndKeepsABackup)
{
    // The prompt has no line end. The input is not echoed into the output, so the program's next
    // words follow the arrow on the same line.
    const std::string prompt = "Enter the roster name (without the .txt extension) --> ";
    e2e::scratch_dir dir;
    dir.write("club.txt", spreadsheet_csv);
#ifndef _WIN32
    const std::string roster = dir.path() + "/club.txt";
    // Access and modification time are both set far in the past, so a backup made by copying would
    // show by its fresh time.
    const struct timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
    // An ASSERT, because the comparison of times below would prove nothing if the old time had not
    // been set.
    ASSERT_EQ(utimensat(AT_FDCWD, roster.c_str(), long_ago, 0), 0);
    const struct stat old = status_of(roster);
#endif
    // The environment is left alone here, so the output ends with "Press Enter."; the input holds
    // no line for that wait, and the run must end all the same at the end of input.
    run_result r = run_tool(dir, {}, "club\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(
        e2e::same_bytes(expect_text(prompt + "club.txt is repaired and tidied; the old file is "
                                             "kept as club.txt.bak\n\nPress Enter."),
                        r.out));
    EXPECT_TRUE(e2e::same_bytes(expect_text(spreadsheet_notes), r.err));
    // The repaired text has the system's line ends, while the backup is compared with the CSV
    // exactly as it was written.
    EXPECT_TRUE(e2e::same_files(
        {{"club.txt", expect_text(spreadsheet_fixed)}, {"club.txt.bak", spreadsheet_csv}},
        dir.snapshot()));
#ifndef _WIN32
    // The backup is the old file itself, a second link to it.
    EXPECT_EQ(status_of(dir.path() + "/club.txt.bak").st_ino, old.st_ino);
    // Together with the equal inode number, the unchanged time shows that the old content was not
    // written anew.
    EXPECT_EQ(status_of(dir.path() + "/club.txt.bak").st_mtime, old.st_mtime);
#endif

    // Once tidy, nothing changes and no backup is made; Prompt_To_Finish=0
    // ends without the wait.
    r = run_tool(dir, {}, "club\n", {"Prompt_To_Finish=0"});
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(e2e::same_bytes(
        expect_text(prompt + "club.txt is tidy already; nothing is changed\n"), r.out));
    // The two are club.txt and the club.txt.bak of the first run; a club.txt.bak2 would make
    // three.
    EXPECT_EQ(dir.snapshot().size(), 2u);

    // The old file is never overwritten: a second backup takes the next name.
    dir.write("club.txt", spreadsheet_csv);
    // The broken CSV is back in club.txt while club.txt.bak still exists, so this repair has to
    // find another backup name.
    r = run_tool(dir, {}, "club\n", {"Prompt_To_Finish=0"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(dir.exists("club.txt.bak2"));
    EXPECT_EQ(dir.read("club.txt.bak"), spreadsheet_csv);

    // No name at all.
    r = run_tool(dir, {}, "", {"Prompt_To_Finish=0"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(e2e::same_bytes(expect_text(prompt), r.out));
    EXPECT_TRUE(
        e2e::same_bytes(expect_text("teamsheet-roster: no roster name was entered\n"), r.err));
}

// The dialogue's failures end with 1 and leave the roster as it was, with
// no backup beside it that a failed write would leave.
TEST(RosterFix, TheDialogueFailsAndKeepsTheRoster)
{
    // Makes the dialogue fail at three different points: before it writes because a value would be
    // lost, when it looks for a backup name, and during the write itself. The same three checks
    // follow each: exit code and message, the prompt alone on standard output, and an unchanged
    // folder.
    const std::string prompt = "Enter the roster name (without the .txt extension) --> ";
    // '1x' is the one value that can't be read as written; Baker's row is sound. With a single
    // loss the refusal has to say "the warning above names" where more would be counted.
    const std::string one_loss = "Name St Tk Ps Sh\n--\nAdams 16 1 1 1x\nBaker 1 2 3 4\n";
    // The header note is a repair and loses nothing, so it doesn't count towards the refusal.
    const std::string one_loss_said =
        "teamsheet-roster: club.txt:1: note: fixed: the header names 5 columns; a row of one "
        "value a column is read as a player, every other column absent [fixed-few-columns]\n"
        "teamsheet-roster: club.txt:3: warning: player 'Adams': Sh '1x' is not a whole number "
        "and is read as 1 [not-whole-number]\n";
    // For the write that fails, the limit of 300 bytes lies between the two texts: the CSV is far
    // shorter, while the four tidied lines have over 90 characters each and pass it. The old file
    // can be set up and the new one can't be completed.
    struct dialogue_case {
        const char* what;
        std::string roster;
        int taken_backups;   // club.txt.bak, club.txt.bak2, ... there already
        long max_file_bytes; // -1: no limit
        std::string err;
    } cases[] = {
        {"exactly one value lost", one_loss, 0, -1,
         one_loss_said + "teamsheet-roster: club.txt: left as it is: writing it would lose what "
                         "the warning above names; --force writes anyway\n"},
        {"every backup name taken", spreadsheet_csv, 99, -1,
         spreadsheet_notes +
             "teamsheet-roster: club.txt: no free name for a backup, club.txt.bak to "
             "club.txt.bak99 are taken; remove some of them\n"},
        {"a write past the file size limit", spreadsheet_csv, 0, 300,
         // Wine's C runtime names a write past the limit "Invalid argument".
         spreadsheet_notes + "teamsheet-roster: club.txt: cannot be written: " +
             (e2e::windows_program() ? "Invalid argument" : "File too large") + "\n"},
    };
    for (const dialogue_case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::scratch_dir dir;
        dir.write("club.txt", c.roster);
        // The first backup has no number, so 99 taken names are club.txt.bak and club.txt.bak2 to
        // club.txt.bak99.
        for (int n = 1; n <= c.taken_backups; n++)
            dir.write(n == 1 ? "club.txt.bak" : "club.txt.bak" + std::to_string(n), "taken\n");
        // Taken after the backups are put there, so the comparison below also shows that none of
        // them was overwritten or removed.
        const auto before = dir.snapshot();
        // Built here and not through run_tool, which has no parameter for the file size limit.
        e2e::run_options options;
        options.program = "teamsheet-roster";
        options.input = "club\n";
        options.env = {"Prompt_To_Finish=0"};
        options.max_file_bytes = c.max_file_bytes;
        const run_result r = dir.run(options);
        EXPECT_TRUE(e2e::exited(r, 1, c.err));
        EXPECT_TRUE(e2e::same_bytes(expect_text(prompt), r.out));
        EXPECT_TRUE(e2e::same_files(before, dir.snapshot()));
    }
}

} // namespace

namespace {

// Like run_tool, but for any of the programs by name, and with the Press Enter wait turned off in
// each run.
run_result run_program(const e2e::scratch_dir& dir, const std::string& program,
                       std::vector<std::string> args)
{
    e2e::run_options options;
    options.program = program;
    options.args = std::move(args);
    options.env = {"Prompt_To_Finish=0"};
    return dir.run(options);
}

// From the file a spreadsheet saved to a checked sheet, by the hints alone:
// the check names the repair, the repair writes the roster a run reads, and
// the sheet named by its file checks its club once.
TEST(RosterFix, TheSpreadsheetPathFollowsTheHints)
{
    // The command is cut out of the hint and run as it stands, so a hint with a wrong file name or
    // option would fail the test and not just look odd to a user.
    e2e::scratch_dir dir;
    dir.write("hawks.csv", spreadsheet_csv);
    run_result r = run_program(dir, "teamsheet-check", {"hawks.csv"});
    // The command to run stands between this text and " writes it"; the searches below use the two
    // as its borders.
    const std::string hint = "teamsheet-check: hawks.csv: a run reads hawks.txt, not this file; ";
    const std::size_t at = r.err.find(hint);
    // ASSERT and not EXPECT: at is used as a position right after this, and npos would make substr
    // throw.
    ASSERT_NE(at, std::string::npos) << r.err;
    const std::size_t end = r.err.find(" writes it", at);
    ASSERT_NE(end, std::string::npos);
    // Splitting at blanks is enough, since no word of the expected command has a blank or a quote
    // in it.
    std::istringstream command(r.err.substr(at + hint.size(), end - at - hint.size()));
    std::vector<std::string> words{std::istream_iterator<std::string>(command),
                                   std::istream_iterator<std::string>()};
    // Must hold before the next run, which takes words[0] as the program and the rest as its
    // arguments.
    ASSERT_EQ(words, (std::vector<std::string>{"teamsheet-roster", "--fix", "-o", "hawks.txt",
                                               "hawks.csv"}));
    r = run_program(dir, words[0], {words.begin() + 1, words.end()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // hawks.csv holds the same bytes as club.txt in the first test, so the same tidied text is
    // due; the file's name has no part in it.
    EXPECT_TRUE(e2e::same_bytes(expect_text(spreadsheet_fixed), dir.read("hawks.txt")));

    // The seed is given so that the sheet doesn't depend on the clock. With two players in the
    // roster most slots stay empty, and the exit code is still 0.
    r = run_program(dir, "teamsheet", {"--seed", "1", "hawks", "1"});
    EXPECT_EQ(r.exit_code, 0);
    // The check by club name is the standard that the other ways to name the same club are
    // measured against.
    const run_result by_club = run_program(dir, "teamsheet-check", {"hawks"});
    EXPECT_NE(by_club.out.find("hawkssht.txt"), std::string::npos) << by_club.out;
    // The sheet alone, roster and sheet together, and the sheet with the club name all mean one
    // club. Equal output and exit codes show that naming it twice doesn't check it twice.
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"hawkssht.txt"},
          std::vector<std::string>{"hawks.txt", "hawkssht.txt"},
          std::vector<std::string>{"hawkssht.txt", "hawks"}}) {
        SCOPED_TRACE(names[0]);
        r = run_program(dir, "teamsheet-check", names);
        EXPECT_EQ(r.exit_code, by_club.exit_code);
        EXPECT_TRUE(e2e::same_bytes(by_club.out, r.out));
        EXPECT_TRUE(e2e::same_bytes(by_club.err, r.err));
    }
}

// The notes of a broken file on every line: a note said on more lines than a
// roster has rows is said once with the count of the rest, and past 1000
// notes of different words the rest is only counted.
TEST(RosterFix, NotesSaidOnManyLinesAreCounted)
{
    const std::string head = "Name St Tk Ps Sh\n--\nAdams 16 1 1 1\n";
    // Makes lines of NUL bytes: one on each line, which repeats the same note, or i of them on the
    // i-th line, which gives each note other words. The count-and-character constructor is needed
    // because a literal "\0" would give an empty string.
    auto nul_lines = [](int lines, bool growing) {
        std::string text;
        for (int i = 1; i <= lines; i++)
            text += std::string(growing ? static_cast<std::size_t>(i) : 1, '\0') + "\n";
        return text;
    };
    // The line is the one where the note is first said; the kind in brackets defaults to that of
    // the NUL cases.
    auto note = [](int line, const std::string& text, const char* kind = "fixed-nul-byte") {
        return "teamsheet-roster: club.txt:" + std::to_string(line) + ": note: fixed: " + text +
               " [" + kind + "]\n";
    };
    // Each case starts with this note on the header, and it counts towards the 1000.
    const std::string header_note = note(1,
                                         "the header names 5 columns; a row of one value a "
                                         "column is read as a player, every other column "
                                         "absent",
                                         "fixed-few-columns");
    struct case_row {
        const char* name;
        std::string body;
        std::string notes;
    };
    std::string sixty_four;
    for (int line = 4; line < 4 + 64; line++)
        sixty_four += note(line, "1 NUL byte is removed");
    std::string thousand; // with the header's note
    for (int line = 4; line < 4 + 999; line++) {
        const int n = line - 3;
        thousand += note(line, std::to_string(n) + (n == 1 ? " NUL byte is" : " NUL bytes are") +
                                   " removed");
    }
    const case_row cases[] = {
        {"64 lines, each said", nul_lines(64, false), sixty_four},
        {"65 lines, said once", nul_lines(65, false),
         note(4, "1 NUL byte is removed (the same on 64 more lines, up to line 68)")},
        {"1002 notes of different words", nul_lines(1002, true),
         thousand + "teamsheet-roster: club.txt: 3 more notes are not shown, up to line 1005\n"},
    };
    for (const case_row& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::scratch_dir dir;
        dir.write("club.txt", head + c.body);
        const run_result r = run_tool(dir, {"--fix", "club"});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        // The whole text is compared, so a note printed beyond the limit fails the case.
        EXPECT_TRUE(e2e::same_bytes(expect_text(header_note + c.notes), r.err));
    }
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
// --fix reads a file of any size in bounded memory: under a limit of 16 MB
// of address space, a broken 12 MB export of a warning on every line and a
// 10 MB line are read through and told as on a roster of a few lines.
TEST(RosterFix, ReadsAHugeFileInBoundedMemory)
{
    // The program under test can be a Windows one even where the tests are built for a POSIX
    // system. Builds with the address sanitizer are left out above because it reserves far more
    // address space than the limit allows.
    if (e2e::windows_program())
        GTEST_SKIP() << "the address space limit is set by a POSIX shell";
    // A row has 58 characters, and with its NUL byte and line end 60, so 200000 rows make the 12
    // MB.
    const int rows = 200000;
    // Carries two faults, a quote that is not closed and an empty Age; the loop below adds the
    // third, a NUL byte at the end of the line.
    const std::string row = "\"Adams,,eng,15,1,1,1,30,310,0,0,0,18,52,0,1,0,0,0,2,0,0,90";
    std::string broken = "Name,Age,Nat,St,Tk,Ps,Sh,Ag,KAb,TAb,PAb,SAb,Gam,Sav,Ktk,Kps,Sht,Gls,Ass,"
                         "DP,Inj,Sus,Fit\n";
    // Room for the whole text at once, the 2 being the NUL byte and the line end of each row.
    broken.reserve(broken.size() + static_cast<std::size_t>(rows) * (row.size() + 2));
    for (int i = 0; i < rows; i++)
        broken.append(row).append(1, '\0').append(1, '\n');
    const std::string last = std::to_string(rows + 1);
    const std::string more = std::to_string(rows - 2) + " more lines, up to line " + last + ") ";
    const std::string said =
        "teamsheet-roster: big.txt:1: note: fixed: the file is comma-separated; its values are "
        "written with blanks between them [fixed-separated-file]\n"
        "teamsheet-roster: big.txt:2: note: fixed: 1 NUL byte is removed (the same on " +
        std::to_string(rows - 1) + " more lines, up to line " + last +
        ") [fixed-nul-byte]\n"
        "teamsheet-roster: big.txt:2: warning: line 2 holds values, but not one for each column "
        "of the header, so it is taken for the separator line and its values are not read "
        "[values-on-line-2]\n"
        "teamsheet-roster: big.txt:3: note: fixed: the empty values of Age are written as absent "
        "(the same on " +
        more +
        "[fixed-empty-value]\n"
        "teamsheet-roster: big.txt:3: warning: a quote has no closing quote, so the line is read "
        "as written (the same on " +
        more +
        "[unclosed-quote]\n"
        "teamsheet-roster: big.txt: " +
        std::to_string(rows - 1) +
        " player rows, and a run reads at most 50 players; teamsheet-roster writes 51 at most, "
        "so nothing is written; move the players from line 53 on to another roster\n";
    // One line of ten million characters is a header with a single unknown column. It brings
    // warnings, but the result goes to standard output, so nothing is refused and the exit code is
    // 0.
    const std::string long_said =
        "teamsheet-roster: long.txt:1: warning: the line has more than 65536 bytes, so it is "
        "read as written [unrepaired-line]\n"
        "teamsheet-roster: long.txt:1: warning: header word 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' "
        "has 10000000 characters; a column name has at most 9, so this column is not read "
        "[long-column-name]\n";
    std::string ten_million_x;
    ten_million_x.resize(10000000, 'x');
    struct case_row {
        const char* name;
        std::string bytes;
        int code;
        std::string err;
    };
    // The 12 MB text is moved into its case, so broken must not be used after this.
    const case_row cases[] = {
        {"big", std::move(broken), 1, said},
        {"long", ten_million_x + "\n", 0, long_said},
    };
    for (const case_row& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::scratch_dir dir;
        dir.write(std::string(c.name) + ".txt", c.bytes);
        // The shell sets the limit and exec then puts the program in its place, so the limit holds
        // for the program and not for this test process. The unit of ulimit -v is 1024 bytes,
        // which makes 16384 the 16 MB. $0 is the program's path and $1 the roster name; the tidied
        // text goes to a file, which leaves standard error to compare.
        e2e::run_options options;
        options.executable = "sh";
        options.args = {"-c", "ulimit -v 16384 && exec \"$0\" --fix \"$1\" >tidied.out",
                        e2e::program_path("teamsheet-roster"), c.name};
        const run_result r = dir.run(options);
        // A failure prints the first 400 characters, enough to see what went wrong without
        // flooding the log.
        EXPECT_EQ(r.exit_code, c.code) << r.err.substr(0, 400);
        // Compared without expect_text, since a Windows program has been skipped above and the
        // lines end in a plain "\n".
        EXPECT_TRUE(e2e::same_bytes(c.err, r.err));
    }
}
#endif

} // namespace
