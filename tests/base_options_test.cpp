// The shared command-line grammar as a table: each command line and the
// steps it gives, in both value forms, with "--", unknown options, values
// missing, and the names near a mistyped one.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/base.h"

namespace {

// Turns whole command lines into a short transcript of what next_option reports, step by step, and
// compares it with the text each table row expects; the second test checks the suggestions for
// mistyped names. Both tests read this one option table: steps_of uses a step's def as an index
// into it to find the name, and option_suggestion searches it. The table mixes options with and
// without a value, with and without a letter, and has two close spellings that compete as
// suggestions.
constexpr option_def defs[] = {
    {"fix", '\0', false},   {"output", 'o', true}, {"color", '\0', true},
    {"colour", '\0', true}, {"quiet", 'q', false}, {"format", '\0', true},
};
// Has to equal the number of entries in defs, since the table is passed on as a bare array with
// this length.
constexpr int num_defs = 6;

// Each step as one word: "name=value" for an option, "@word" for an
// operand, "?word" unknown, "!name" value missing, "=name" value not taken.
std::string steps_of(std::vector<std::string> words, bool known_only, bool dashes)
{
    std::vector<char*> argv{const_cast<char*>("program")};
    // Only pointers into the words are stored, so words, taken by value, has to live and keep its
    // size until the scan is over.
    for (std::string& w : words)
        argv.push_back(w.data());
    option_scan scan{
        static_cast<int>(argv.size()), argv.data(), defs, num_defs, known_only, dashes, 1, false};
    std::string said;
    // Caps the scan at 20 steps, more than any row needs, so that a scan which never reports done
    // fails with "(endless)" instead of hanging the test.
    for (int guard = 0; guard < 20; guard++) {
        option_step step = next_option(&scan);
        const std::string name = step.def >= 0 ? defs[step.def].name : "";
        switch (step.event) {
        case option_event::done: return said;
        case option_event::option:
            said += name;
            // A null value means the option came without one. An empty value is not null:
            // "--output=" gives "output=", while "--fix" gives "fix" with no sign.
            if (step.value != nullptr)
                said.append("=").append(step.value);
            break;
        case option_event::operand: said.append("@").append(step.value); break;
        case option_event::unknown: said.append("?").append(step.word); break;
        case option_event::needs_value: said.append("!").append(name); break;
        case option_event::takes_no_value: said.append("=").append(name); break;
        }
        // Each step ends in a blank, the last one too, so the expected texts end in one as well; a
        // line without steps gives "".
        said += ' ';
    }
    return said + "(endless)";
}

TEST(OptionScan, StepsOfEachCommandLine)
{
    struct grammar_case {
        std::vector<std::string> words;
        bool known_only;
        const char* steps;
    };
    const grammar_case cases[] = {
        {{"--output=a.txt", "name"}, false, "output=a.txt @name "},
        {{"--output", "a.txt", "name"}, false, "output=a.txt @name "},
        {{"-o", "a.txt", "name"}, false, "output=a.txt @name "},
        {{"-oa.txt", "name"}, false, "output=a.txt @name "},
        {{"--output=", "name"}, false, "output= @name "},
        {{"-o", "--fix"}, false, "output=--fix "},
        {{"name", "--fix", "other"}, false, "@name fix @other "},
        {{"--fix", "--", "--quiet", "-", "--"}, false, "fix @--quiet @- @-- "},
        {{"--"}, false, ""},
        {{"--colour=never", "-q"}, false, "colour=never quiet "},
        {{"--output"}, false, "!output "},
        {{"name", "-o"}, false, "@name !output "},
        {{"--fix=yes"}, false, "=fix "},
        {{"--fixx", "-x", "-qq"}, false, "?--fixx ?-x ?-qq "},
        {{"--fixx", "-x", "--help"}, true, "@--fixx @-x @--help "},
        {{"--", "--fix"}, true, "@--fix "},
    };
    for (const grammar_case& c : cases) {
        std::string line;
        for (const std::string& w : c.words)
            line += w + " ";
        EXPECT_EQ(steps_of(c.words, c.known_only, true), c.steps) << line;
    }
    // A program that keeps "--" as a word of its own.
    EXPECT_EQ(steps_of({"--", "--fix"}, true, false), "@-- fix ");
}

TEST(OptionScan, NearNamesOfAMistypedOption)
{
    struct near_case {
        const char* word;
        const char* suggestion;
    };
    const near_case cases[] = {
        {"--colr", "; did you mean '--color'?"},
        {"--COLOR=never", "; did you mean '--color'?"},
        {"--formt=json", "; did you mean '--format'?"},
        {"--fox", "; did you mean '--fix'?"},
        {"--colours", "; did you mean '--colour'?"},
        {"--qiet", "; did you mean '--quiet'?"},
        {"--nothing", ""},
        {"-x", ""},
    };
    for (const near_case& c : cases)
        EXPECT_EQ(option_suggestion(c.word, defs, num_defs), c.suggestion) << c.word;
    // Names at one closeness are all given.
    const char* const names[] = {"Tk", "Ps", "tk", nullptr, "Pz"};
    // The results are indexes into names, and the null entry at 3 is passed over but still
    // counted, so "Pz" is 4 in the next check.
    EXPECT_EQ(nearest_names("TK", names, 5), (std::vector<int>{0, 2}));
    EXPECT_EQ(nearest_names("Px", names, 5), (std::vector<int>{1, 4}));
    EXPECT_TRUE(nearest_names("Name", names, 5).empty());
}

} // namespace
