// The catalogue of findings and the manual's list of them, which must agree
// row for row: name, level, whether it drops data and what it means.
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check/check.h"

namespace {

// Reads the manual page's REPORT section and compares it with the catalogue by position, so an
// entry added, moved or reworded on one side alone fails. manual_entries() cuts each entry out of
// the page, with unescaped() removing roff's hyphen escapes, and weight_of() words a catalogue
// entry's level and effect as the manual does. A second test holds the catalogue's names to one
// shape.
struct manual_entry {
    std::string name;
    std::string weight; // "error", "warning, drops data" and so on
    std::string summary;
};

std::string unescaped(std::string text)
{
    // Erasing the backslash leaves the hyphen at `at`, so the search resumes there: cut\-value
    // becomes cut-value.
    for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at))
        text.erase(at, 1);
    return text;
}

// The entries of teamsheet-check(1)'s REPORT section: ".TP", then
// '.BR name " (weight)"', then the summary on one line.
std::vector<manual_entry> manual_entries()
{
    std::ifstream page(TEAMSHEET_MANUALS "/teamsheet-check.1");
    EXPECT_TRUE(page) << "cannot open the manual page";
    std::vector<std::string> lines;
    bool in_report = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind(".SH ", 0) == 0)
            in_report = line == ".SH REPORT";
        if (in_report)
            lines.push_back(line);
    }
    std::vector<manual_entry> entries;
    for (std::size_t i = 0; i + 2 < lines.size(); i++) {
        const std::string& head = lines[i + 1];
        if (lines[i] != ".TP" || head.rfind(".BR ", 0) != 0)
            continue;
        // In '.BR cut\-value " (warning)"' open is 14 and close 25: the name is the 10 characters
        // from 4, the weight the 7 from 18.
        std::size_t open = head.find(" \" (");
        std::size_t close = head.rfind(")\"");
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::string summary = unescaped(lines[i + 2]);
        if (!summary.empty() && summary.back() == '.')
            summary.pop_back();
        entries.push_back({unescaped(head.substr(4, open - 4)),
                           head.substr(open + 4, close - open - 4), summary});
    }
    return entries;
}

std::string weight_of(const finding_info& info)
{
    // Indexed by the level's number, so the order here must stay that of finding_level.
    static const char* const levels[] = {"error", "warning", "note"};
    std::string weight = levels[static_cast<int>(info.level)];
    return info.effect == data_effect::drops ? weight + ", drops data" : weight;
}

TEST(Catalogue, TheManualListsEveryFindingAsTheCatalogueHasIt)
{
    std::vector<manual_entry> entries = manual_entries();
    // Stops the test on a mismatch, as the loop below indexes the catalogue by the manual's
    // entries.
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(num_finding_kinds))
        << "the manual lists another number of findings than the catalogue";
    for (std::size_t i = 0; i < entries.size(); i++) {
        const finding_info& info = finding_catalogue[i];
        EXPECT_EQ(entries[i].name, info.name) << "entry " << i;
        EXPECT_EQ(entries[i].weight, weight_of(info)) << info.name;
        EXPECT_EQ(entries[i].summary, summary_of(static_cast<finding_kind>(i))) << info.name;
    }
}

TEST(Catalogue, NamesAreUniqueLowerCaseWordsJoinedByHyphens)
{
    std::set<std::string> seen;
    for (int i = 0; i < num_finding_kinds; i++) {
        const std::string name = finding_catalogue[i].name;
        EXPECT_TRUE(seen.insert(name).second) << name << " is in the catalogue twice";
        bool shaped = !name.empty() && name.front() != '-' && name.back() != '-' &&
                      name.find("--") == std::string::npos;
        for (char c : name)
            shaped = shaped && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-');
        EXPECT_TRUE(shaped) << name;
        // Compares addresses: info_of() must return the table's own entry, not an equal copy.
        EXPECT_EQ(&info_of(static_cast<finding_kind>(i)), &finding_catalogue[i]);
    }
}

} // namespace
