// The league file check: what the loader noted of league.dat, worded as
// findings in file order, each with its kind.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "check/check.h"
#include "check_support.h"
#include "league/league.h"
#include "unit_support.h"

namespace {

// The settings a league.dat may put, taken out again after each case.
void clear_settings()
{
    // Walks the whole setting table, so a setting added there is cleared here without a change to
    // this test.
    for (int s = 0; s < num_settings; s++)
        unit::unset_env(setting_table[s].name);
}

// Loads `text` as the contents of a league.dat and returns its findings as listed() words them.
// The settings are cleared before the load, so that values already in the environment play no
// part, and again after the check, so that the entries loaded here do not reach the next case.
std::string checked(const std::string& text)
{
    clear_settings();
    league_notes notes;
    // The loader is handed an open stream, so the state that says a file was loaded has to be set
    // by hand.
    notes.state = league_file_state::loaded;
    std::FILE* stream = unit::stream_of(text);
    if (stream == nullptr) {
        ADD_FAILURE() << "no stream";
        return "";
    }
    EXPECT_EQ(load_league_entries(stream, &notes), 1);
    std::fclose(stream);
    finding_list findings;
    check_league_file(notes, &findings);
    clear_settings();
    return listed(findings);
}

TEST(CheckLeague, EachLineThatSetsNothingOrOtherwiseSaysHow)
{
    // One character over the limit of 99, the shortest key that the over-limit finding must catch.
    const std::string long_key(100, 'K');
    struct league_case {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"entries as written", "Fit_ZELL = 70\nTactic_7 = 1\nBench_Size = 5\n", ""},
        {"= joined to the key", "Fit_ZELL =70\n",
         "1: warning: line 'Fit_ZELL =70' is no entry: = must stand apart, with a blank on each "
         "side; write 'Fit_ZELL = 70' [joined-sign]\n"},
        {"= joined to the value", "Fit_ZELL= 70\n",
         "1: warning: line 'Fit_ZELL= 70' is no entry: = must stand apart, with a blank on each "
         "side; write 'Fit_ZELL = 70' [joined-sign]\n"},
        {"a key holding =", "Fit_ZELL=7 = 70\n",
         "1: warning: line 'Fit_ZELL=7 = 70' is no entry: its key 'Fit_ZELL=7' holds =, which "
         "would put another name than the one written [key-holds-sign]\n"},
        {"a line over 499 characters", "Fit_ZELL = 70 " + std::string(490, 'w') + "\n",
         "1: warning: the line has 504 characters, more than the 499 a line of league.dat holds, "
         "so its entry of 'Fit_ZELL' is not put [over-limit]\n"},
        {"a key over 99 characters", long_key + " = 1\n",
         "1: warning: the key 'KKKKKKKKKKKKKKKKKKKK...' has 100 characters, more than the 99 a "
         "word of league.dat holds, so the entry is not put [over-limit]\n"},
        {"a setting's name in another letter case, one letter short", "fit_zel = 50\n",
         "1: warning: key 'fit_zel' is no setting, so this entry changes nothing; did you mean "
         "'Fit_ZELL'? [misspelt-setting]\n"},
        {"a key twice", "Tactic_7 = 1\nTactic_7 = 0\n",
         "2: warning: key 'Tactic_7' was given on line 1 too; the later entry wins, so the one on "
         "line 1 changes nothing [key-twice]\n"},
        {"Bench_Size out of range", "Bench_Size = 12\n",
         "1: warning: Bench_Size 12 is brought to 11, as a run takes Bench_Size from 0 to 11 "
         "[setting-range]\n"},
        {"not a number", "Fit_ZELL = many\n",
         "1: error: Fit_ZELL 'many' does not begin with a number, so a run reads it as 0; write the "
         "value in digits [setting-not-number]\n"},
    };
    for (const league_case& c : cases)
        EXPECT_EQ(checked(c.text), c.expected) << c.what;
}

TEST(CheckLeague, AFileARunPassesOverSaysWhy)
{
    // The notes are filled in by hand, which tests the wording of a failed read without needing a
    // file that fails.
    league_notes notes;
    notes.state = league_file_state::unreadable;
    notes.error = EIO;
    finding_list findings;
    check_league_file(notes, &findings);
    // The system's error text differs between platforms, so the expected reason comes from
    // strerror() too.
    const std::string reason = std::string(" (") + std::strerror(EIO) + ")";
    EXPECT_EQ(listed(findings), "0: error: league.dat cannot be read" + reason +
                                    ", so a run passes it over as if there were none: every "
                                    "setting comes from the environment or its default "
                                    "[league-unreadable]\n");

    // Starts from fresh notes, so that the unreadable state of the first half does not carry over.
    notes = league_notes{};
    notes.state = league_file_state::loaded;
    notes.lines = 3;
    notes.read_error = true;
    notes.error = EIO;
    findings.clear();
    check_league_file(notes, &findings);
    EXPECT_EQ(listed(findings), "0: error: a read error" + reason +
                                    " ended league.dat after line 3: a run takes the entries "
                                    "before it and none after [league-unreadable]\n");
}

} // namespace
