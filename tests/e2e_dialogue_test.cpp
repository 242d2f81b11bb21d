// End-to-end cases of the console dialogue: the prompts, the name and option
// lines read from real standard input, its refusals and the Press Enter wait.
#include "e2e_riverside.h"

namespace {

using e2e::expect_text;
using e2e::run_result;
using riverside::drawn_sheet;

// The tests run the program against scripted answers and compare its whole standard output, exit
// code and files with what is expected. The strings below are joined in the order the program
// prints them, so each expected output also fixes how far the dialogue got before it stopped. Two
// tests hold a conversation, where an answer can depend on a prompt having appeared; the last one
// feeds complete inputs from a table. The table's cases share one directory, so sheets written by
// earlier cases are still there for later ones.
const std::string name_prompt = "Enter the roster name (without the .txt extension) --> ";
const std::string option_menu =
    "\n1.  442 with a random tactic\n2.  A random formation and tactic\nEnter option --->";
// Both prompts run together because typed answers are not part of the captured output.
const std::string prompts = name_prompt + option_menu;
const std::string created = "riversidesht.txt created successfully\n";
const std::string press_enter = "\nPress Enter.";
const std::string dialogue_illegal = "Error: Illegal input, please read documentation\n";
const std::string no_name = "Error: no roster name was entered\n";
// Passed as the environment of a run; the expected output of such a case then has no Press Enter
// text.
const std::vector<std::string> no_wait = {"Prompt_To_Finish=0"};
const std::vector<std::string> waits = {};

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class Dialogue : public riverside::Riverside {};

TEST_F(Dialogue, PromptsAreShownBeforeEachReadAndTheWaitReadsTheConsole)
{
    // Each answer is typed only once its prompt is on the console, and the
    // program must still be waiting after "Press Enter." until a key comes.
    e2e::run_options options;
    options.conversation = {
        {name_prompt, "riverside\n"},
        {"Enter option --->", "2\n"},
        {press_enter, "\n", 200},
    };
    run_result r = dir.run(options);
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(e2e::same_bytes(expect_text(prompts + created + press_enter), r.out));
    // Option 2 draws the formation at random too, so this test checks that the sheet exists and
    // not what it contains.
    EXPECT_TRUE(dir.exists("riversidesht.txt"));
}

TEST_F(Dialogue, TheRestOfALongOptionLineIsNotTakenAsTheKey)
{
    e2e::run_options options;
    // The empty prompt lets both lines be typed at once. The option line has 301 characters, more
    // than the 254 the program keeps, so an unread tail could satisfy the final wait. The leading
    // 1 still counts as the option despite the letters after it.
    options.conversation = {
        {"", "riverside\n1" + std::string(300, 'x') + "\n"},
        {press_enter, "\n", 200},
    };
    run_result r = dir.run(options);
    EXPECT_TRUE(e2e::exited(r, 0));
    EXPECT_TRUE(e2e::same_bytes(expect_text(prompts + created + press_enter), r.out));
    EXPECT_TRUE(drawn_sheet(riverside::fitness_sheet, dir.read("riversidesht.txt"), r));
}

TEST_F(Dialogue, AnswersFromStandardInput)
{
    const std::string sheet = riverside::fitness_sheet;
    const std::string ok = prompts + created;
    const std::string illegal = prompts + dialogue_illegal;
    // The old content makes a successful run prove that it replaces an existing sheet, and gives a
    // refused run something it must leave untouched.
    dir.write("riversidesht.txt", "an earlier sheet\n");
    dir.make_dir("leagues");
    dir.write("leagues/riverside.txt", riverside::example("riverside.txt"));
    dir.write(std::string(197, 'n') + ".txt", riverside::example("riverside.txt"));
    // This roster exists, so the 198-character name is refused for its length and not because the
    // file is missing.
    dir.write(std::string(198, 'n') + ".txt", riverside::example("riverside.txt"));

    // The limit on the option line shows in two neighbouring cases: 253 blanks and the digit make
    // 254 characters and pass, while after 254 blanks the digit is cut off and the hint quotes
    // blanks alone. Blank lines are skipped before the name but not before the option, where an
    // empty line is refused. Cases naming the absent roster nosuch with a bad option expect the
    // option error, which proves the option is checked before the file is opened. Early refusals
    // print no Press Enter text even with the wait on; option 3 and a missing roster do.
    struct dialogue_case {
        const char* what;
        std::string input;
        std::vector<std::string> env;
        std::string out;
        int code;
        std::string sheet_file; // the sheet written; empty: no file may change
        std::string err{};      // standard error after a refused option
    } cases[] = {
        {"with the wait", "riverside\n1\n", waits, ok + press_enter, 0, "riversidesht.txt"},
        {"without the wait", "riverside\n1\n", no_wait, ok, 0, "riversidesht.txt"},
        {"without a final line end", "riverside\n1", no_wait, ok, 0, "riversidesht.txt"},
        {"CR LF line ends", "riverside\r\n1\r\n", no_wait, ok, 0, "riversidesht.txt"},
        {"blank lines before the name", "\n  \n\triverside\n1\n", no_wait, ok, 0,
         "riversidesht.txt"},
        {"the rest of the name's line is dropped", "riverside 2\n1\n", no_wait, ok, 0,
         "riversidesht.txt"},
        {"however long it is", "riverside " + std::string(5000, '2') + "\n1\n", no_wait, ok, 0,
         "riversidesht.txt"},
        {"253 blanks before the option", "riverside\n" + std::string(253, ' ') + "1\n", no_wait, ok,
         0, "riversidesht.txt"},
        {"254 blanks: the option is past the line's limit",
         "riverside\n" + std::string(254, ' ') + "1\n", waits, illegal, 1, "",
         riverside::option_hint(std::string(254, ' ').c_str())},
        {"a name with a directory part", "leagues/riverside\n1\n", no_wait,
         prompts + "leagues/riversidesht.txt created successfully\n", 0,
         "leagues/riversidesht.txt"},
        {"a name of 197 characters", std::string(197, 'n') + "\n1\n", no_wait,
         prompts + std::string(197, 'n') + "sht.txt created successfully\n", 0,
         std::string(197, 'n') + "sht.txt"},
        {"a name of 198 characters", std::string(198, 'n') + "\n1\n", waits,
         name_prompt + "Error: the roster name is longer than 197 characters\n", 1, ""},
        {"no input", "", waits, name_prompt + no_name, 1, ""},
        {"only white space", " \n\t\r\n", waits, name_prompt + no_name, 1, ""},
        {"the input ends after the name", "riverside\n", waits, illegal, 1, "",
         riverside::option_hint("")},
        {"the name's line is never the option", "riverside 1", waits, illegal, 1, "",
         riverside::option_hint("")},
        {"an empty option line", "nosuch\n\n1\n", waits, illegal, 1, "",
         riverside::option_hint("")},
        {"option 0, before the roster is opened", "nosuch\n0\n", waits, illegal, 1, "",
         riverside::option_hint("0")},
        {"option of letters", "nosuch\nabc\n", waits, illegal, 1, "",
         riverside::option_hint("abc")},
        {"option 3 is refused after the roster is read", "riverside\n3\n", waits,
         prompts + "\nERROR!!\nIllegal input!" + press_enter, 1, "", riverside::option_hint("3")},
        {"missing roster", "nosuch\n1\n", waits,
         prompts + "Failed to open file nosuch.txt\n" + press_enter, 1, ""},
        // A name typed with its .txt is the roster's file name.
        {"the name typed with its .txt", "riverside.txt\n1\n", no_wait, ok, 0, "riversidesht.txt"},
    };
    for (const dialogue_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, since earlier cases may have added or replaced sheets.
        auto expected_files = dir.snapshot();
        run_result r = run({}, c.env, c.input);
        // The missing roster is recognised by its expected output, because its reason and searched
        // places are checked by a separate helper; the err field is not used on this path.
        if (c.out.find("Failed to open file nosuch.txt") != std::string::npos)
            EXPECT_TRUE(riverside::said_reason(r, c.code, "nosuch.txt", "No such file or directory",
                                               riverside::searched_lines(dir.path())));
        else
            EXPECT_TRUE(e2e::exited(r, c.code, c.err));
        EXPECT_TRUE(e2e::same_bytes(expect_text(c.out), r.out));
        if (!c.sheet_file.empty()) {
            std::string written = dir.read(c.sheet_file);
            // The suffix has 7 characters, so leagues/riversidesht.txt gives leagues/riverside,
            // directory included, as the roster name expected in the sheet.
            std::string name = c.sheet_file.substr(0, c.sheet_file.size() - 7); // less "sht.txt"
            EXPECT_TRUE(drawn_sheet(riverside::with_roster_name(sheet, name), written, r));
            // The sheet just read becomes the one permitted difference. With an empty sheet_file
            // nothing is put in, so any created, changed or deleted file fails the comparison.
            expected_files[c.sheet_file] = written;
        }
        EXPECT_TRUE(e2e::same_files(expected_files, dir.snapshot()));
    }
}

} // namespace
