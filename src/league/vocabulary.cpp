// Checks of the league vocabulary against the current settings, which live
// here: tactic_7, extended_positions and max_player_num are read each call.
#include "league/league.h"

#include <cstring>

int32_t tactic_7;
int32_t extended_positions;
int32_t max_player_num;

namespace {

// Each list ends with nullptr.
const char* const tactics[] = {"A", "D", "C", "N", "L", "P", "T", nullptr};
const char* const tactics_7[] = {"E", nullptr};
const char* const positions[] = {"GK", "DF", "MF", "FW", nullptr};
const char* const extra_positions[] = {"DM", "WB", "SK", "AM", nullptr};
const char* const orders[] = {"OGK", "ODF", "OMF", "OFW", "OPL", nullptr};
const char* const extra_orders[] = {"ODM", "OWB", "OSK", "OAM", nullptr};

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

} // namespace

int is_tactic(const char* code)
{
    return check_code(code, tactics, tactics_7, tactic_7);
}

int is_position(const char* code)
{
    return check_code(code, positions, extra_positions, extended_positions);
}

int is_order(const char* code)
{
    return check_code(code, orders, extra_orders, extended_positions);
}

int is_player_num(int32_t n)
{
    if (n < 1 || n > max_player_num)
        return 0;
    return 1;
}

int is_blank(const char* text)
{
    for (const char* c = text; *c != '\0'; c++) {
        if (*c != ' ' && *c != '\t' && *c != '\n')
            return 0;
    }
    return 1;
}
