// Checks and lists of the league vocabulary, under a setting given or the
// current ones, which live here: tactic_7, extended_positions and
// max_player_num are read at each call of the checks without a setting.
#include "league/league.h"

#include <cstring>

int32_t tactic_7;
int32_t extended_positions;
int32_t max_player_num;

namespace {

// Each list ends with nullptr.
const char* const tactics[] = {"A", "D", "C", "N", "L", "P", "T", nullptr};
const char* const tactics_7[] = {"E", nullptr};
const char* const extra_positions[] = {"DM", "WB", "SK", "AM", nullptr};
// An order-position code is O and a position code, or OPL.
constexpr char order_prefix = 'O';
constexpr char order_player[] = "OPL";

// Whole-text, case-sensitive match against one of the codes of `list`.
bool in_list(const char* code, const char* const* list)
{
    for (; *list != nullptr; list++) {
        if (std::strcmp(code, *list) == 0)
            return true;
    }
    return false;
}

// Every non-zero setting switches the conditional codes on, not only 1.
int check_code(const char* code, const char* const* always, const char* const* extra,
               int32_t setting)
{
    if (in_list(code, always))
        return 1;
    if (setting == 0)
        return 0;
    return in_list(code, extra) ? 1 : 0;
}

// The codes of `always`, then those of `extra` while the setting is
// non-zero, as far as `most` reaches.
int list_codes(const char* const* always, const char* const* extra, int32_t setting,
               const char** codes, int most)
{
    int count = 0;
    for (; *always != nullptr && count < most; always++)
        codes[count++] = *always;
    for (; setting != 0 && *extra != nullptr && count < most; extra++)
        codes[count++] = *extra;
    return count;
}

} // namespace

int32_t highest_player_number(int32_t bench_size)
{
    return starting_players + bench_size;
}

int is_tactic_under(const char* code, int32_t tactic_setting)
{
    return check_code(code, tactics, tactics_7, tactic_setting);
}

int is_position_under(const char* code, int32_t extended_setting)
{
    return check_code(code, position_codes, extra_positions, extended_setting);
}

int is_player_num_under(int32_t n, int32_t highest)
{
    if (n < 1 || n > highest)
        return 0;
    return 1;
}

int is_tactic(const char* code)
{
    return is_tactic_under(code, tactic_7);
}

int is_position(const char* code)
{
    return is_position_under(code, extended_positions);
}

int is_order(const char* code)
{
    if (std::strcmp(code, order_player) == 0)
        return 1;
    return code[0] == order_prefix ? is_position_under(code + 1, extended_positions) : 0;
}

int is_player_num(int32_t n)
{
    return is_player_num_under(n, max_player_num);
}

int list_tactics(int32_t tactic_setting, const char** codes, int most)
{
    return list_codes(tactics, tactics_7, tactic_setting, codes, most);
}

int list_positions(int32_t extended_setting, const char** codes, int most)
{
    return list_codes(position_codes, extra_positions, extended_setting, codes, most);
}

int is_blank(const char* text)
{
    for (const char* c = text; *c != '\0'; c++) {
        if (*c != ' ' && *c != '\t' && *c != '\n')
            return 0;
    }
    return 1;
}
