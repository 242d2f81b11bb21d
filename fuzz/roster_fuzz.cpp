// Fuzz target of the roster reader: any bytes as a roster file, then the
// whole selection and the team sheet written to memory. The first nine bytes
// choose the run: a 32-bit seed, a byte of option and Tactic_7, and a 32-bit
// Fit_ZELL; the rest is the roster.
#include "fuzz_targets.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "sheet/sheet.h"

namespace {

constexpr char target[] = "roster";
constexpr char club[] = "fuzzclub";
constexpr std::size_t prefix_size = 9;

// take_choice keeps option at 1 or 2 and tactic_7 at 0, 1, 2 or -1, while fit_min can be any
// 32-bit value, negative ones included.
struct run_choice {
    uint32_t seed;
    int32_t option;
    int32_t tactic_7;
    int32_t fit_min;
};

uint32_t little_endian(const uint8_t* p)
{
    // Each byte is widened before its shift, as a byte promoted to int could run into the sign bit
    // at 24. Bytes 01 02 00 00 give 513 on any host, so a saved input replays alike.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

run_choice take_choice(const uint8_t* data, std::size_t size)
{
    // Zeros stand in for the bytes a short input lacks: four bytes or fewer still give option 1,
    // Tactic_7 0 and a fitness minimum of 0.
    uint8_t prefix[prefix_size] = {};
    std::memcpy(prefix, data, size < prefix_size ? size : prefix_size);
    static const int32_t tactic_values[] = {0, 1, 2, -1};
    run_choice choice;
    choice.seed = little_endian(prefix);
    choice.option = (prefix[4] & 1) ? 2 : 1;
    // Bit 0 of the byte is the option and bits 1 and 2 index the table; the rest is ignored. A
    // byte of 7 gives option 2 and index 3, so -1.
    choice.tactic_7 = tactic_values[(prefix[4] >> 1) & 3];
    choice.fit_min = static_cast<int32_t>(little_endian(prefix + 5));
    return choice;
}

bool terminated(const char* field, std::size_t width)
{
    return std::memchr(field, '\0', width) != nullptr;
}

bool is_minute(const char* text)
{
    // Comes first because strcmp would read on past a field without a terminator.
    if (!terminated(text, 3))
        return false;
    static const char* const known[] = {"45", "50", "55", "60", "65"};
    return std::ranges::any_of(
        known, [text](const char* minute) { return std::strcmp(text, minute) == 0; });
}

// A name on the sheet must belong to a player who could be picked: not
// injured or suspended, and in fitness mode (row 1 has a Fit) fit enough.
bool pickable_name(const char* name, int count, int32_t fit_min)
{
    bool fitness_mode = players[1].Fit >= 0;
    for (int i = 1; i <= count; i++) {
        const player& p = players[i];
        // Names may repeat in a roster, so the search goes on past an unavailable namesake; one
        // pickable bearer is enough.
        if (std::strcmp(p.Name, name) != 0 || p.Inj != 0 || p.Sus != 0)
            continue;
        if (!fitness_mode || p.Fit >= fit_min)
            return true;
    }
    return false;
}

bool check_formation(const run_choice& choice)
{
    if (num_df + num_mf + num_fw != 10)
        return broken(target, "the formation does not field ten outfield players");
    // The sum alone would let 6-2-2 through.
    if (num_df < 3 || num_df > 5 || num_mf < 2 || num_mf > 5 || num_fw < 1 || num_fw > 4)
        return broken(target, "a formation count is out of its range");
    if (choice.option == 1 && (num_df != 4 || num_mf != 4))
        return broken(target, "option 1 did not play 4-4-2");
    // E is accepted only for a Tactic_7 of exactly 1; 2 and -1 count as off here.
    const char* letters = choice.tactic_7 == 1 ? "NPCADLE" : "NPCADL";
    // The empty text is tested apart because strchr finds the terminator too and would accept it.
    if (tact[0] == '\0' || std::strchr(letters, tact[0]) == nullptr || tact[1] != '\0')
        return broken(target, "the tactic letter is not one the draw can give");
    return true;
}

bool check_selection(int count, int32_t fit_min)
{
    if (df_diff < 0 || mf_diff < 0 || fw_diff < 0)
        return broken(target, "a bench player outranks the weakest starter of his line");
    const char* minutes[] = {df_sub_mins, mf_sub_mins, fw_sub_mins};
    for (const char* minute : minutes) {
        if (!is_minute(minute))
            return broken(target, "a substitution minute is not 45 to 65");
    }
    for (int s = 1; s <= 16; s++) {
        if (!terminated(team_slots[s].name, sizeof team_slots[s].name))
            return broken(target, "a slot name is not terminated");
        // An empty slot passes, since a roster may have too few players to fill all 16.
        if (team_slots[s].name[0] != '\0' && !pickable_name(team_slots[s].name, count, fit_min))
            return broken(target, "a slot names nobody who could be picked");
    }
    return true;
}

std::vector<std::string> split_lines(const char* text, std::size_t length)
{
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < length; i++) {
        if (text[i] == '\n') {
            lines.push_back(current);
            current.clear();
            continue;
        }
        current.push_back(text[i]);
    }
    // Text behind the last line feed becomes a marked line, while a text ending in a line feed
    // adds none: "a\nb" gives "a" and "b<no line end>".
    if (!current.empty())
        lines.push_back(current + "<no line end>");
    return lines;
}

bool check_sheet(const char* text, std::size_t length)
{
    std::vector<std::string> lines = split_lines(text, length);
    // Guards the fixed indices below, which go up to 23.
    if (lines.size() != 24)
        return broken(target, "the sheet does not have 24 lines");
    if (lines[0] != club || lines[1] != std::string(1, tact[0]) || !lines[2].empty() ||
        !lines[14].empty() || !lines[20].empty())
        return broken(target, "a fixed line of the sheet is wrong");
    for (int s = 1; s <= 16; s++) {
        // Starters 1 to 11 stand on indices 3 to 13 and the bench, 12 to 16, on 15 to 19; the
        // extra step skips the blank line at 14.
        std::size_t line = static_cast<std::size_t>(s <= 11 ? s + 2 : s + 3);
        if (lines[line] != std::string(team_slots[s].pos) + " " + team_slots[s].name)
            return broken(target, "a slot line does not show its slot");
    }
    // Forwards fill the last num_fw of the 11 starting slots, so 4-4-2 gives slot 10.
    // check_formation has already held num_fw to 1 to 4, which keeps the index in range.
    if (lines[21] != std::string("PK: ") + team_slots[12 - num_fw].name)
        return broken(target, "the penalty taker is not the first forward");
    if (lines[22].rfind("SUB ", 0) != 0 || lines[23].rfind("SUB ", 0) != 0 ||
        lines[22] == lines[23])
        return broken(target, "the two substitution lines are wrong");
    return true;
}

} // namespace

bool check_roster_input(const uint8_t* data, std::size_t size)
{
    reset_program_tables();
    run_choice choice = take_choice(data, size);
    std::size_t skip = size < prefix_size ? size : prefix_size;

    // The noted reader first, into a copy of the table: the run's reader,
    // which stores what it can where it lies, must fill it alike.
    static player noted[last_player_index + 1];
    // Copied after the reset and before either read, so both readers start from the same bytes.
    std::memcpy(noted, players, sizeof noted);
    std::FILE* roster = open_bytes(data + skip, size - skip);
    if (roster == nullptr)
        return broken(target, "could not open the input as a stream");
    roster_notes notes;
    const int noted_count = read_roster(roster, noted, 50, &notes);
    std::fclose(roster);
    roster = open_bytes(data + skip, size - skip);
    if (roster == nullptr)
        return broken(target, "could not open the input as a stream");
    int count = read_roster(roster, players, 50);
    std::fclose(roster);
    if (count < 0 || count > 50)
        return broken(target, "read_roster gave a count outside 0 to 50");
    // Comparing whole tables also covers the rows past count, so a stray write there shows up.
    if (count != noted_count || std::memcmp(noted, players, sizeof noted) != 0)
        return broken(target, "the plain and the noted reader filled the table differently");
    // Must pass before the selection checks, which use strcmp on these names.
    for (int i = 1; i <= count; i++) {
        if (!terminated(players[i].Name, sizeof players[i].Name) ||
            !terminated(players[i].Nat, sizeof players[i].Nat))
            return broken(target, "a Name or Nat is not terminated within its field");
    }

    // The setting and the seed go in before the draws, so that the same input repeats the same
    // run.
    tactic_7 = choice.tactic_7;
    random_seed(choice.seed);
    draw_tactic();
    select_formation(draw_formation(choice.option), count, choice.fit_min);
    // The sheet check relies on the tactic letter and num_fw found valid here.
    if (!check_formation(choice) || !check_selection(count, choice.fit_min))
        return false;

    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* sheet = open_memstream(&text, &length);
    if (sheet == nullptr)
        return broken(target, "could not open a memory stream");
    write_sheet_lines(sheet, club);
    // Flushing brings out write errors while the stream can still be asked about them.
    bool written = std::fflush(sheet) == 0 && std::ferror(sheet) == 0;
    std::fclose(sheet);
    // The buffer outlives its stream, so it is read after the close and freed on either outcome.
    bool ok = written ? check_sheet(text, length) : broken(target, "the sheet writer failed");
    std::free(text);
    return ok;
}

#ifndef TEAMSHEET_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (!check_roster_input(data, size))
        std::abort();
    return 0;
}
#endif
