// Checks of the league vocabulary against the current settings, bounded
// draws from the run's generator and a player's strongest skill. Keeps no
// state: tactic_7, extended_positions and max_player_num are read each call.
#include "league/league.h"

#include <cstring>

#include "app/app.h"
#include "roster/roster.h"

namespace {

// Each list ends with nullptr.
const char* const tactics[] = {"A", "D", "C", "N", "L", "P", "T", nullptr};
const char* const tactics_7[] = {"E", nullptr};
const char* const positions[] = {"GK", "DF", "MF", "FW", nullptr};
const char* const extra_positions[] = {"DM", "WB", "SK", "AM", nullptr};
const char* const orders[] = {"OGK", "ODF", "OMF", "OFW", "OPL", nullptr};
const char* const extra_orders[] = {"ODM", "OWB", "OSK", "OAM", nullptr};

constexpr int32_t largest_draw = 32767;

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

int32_t random_below(int32_t n)
{
    // A bound below 1 has no result to give; it is treated like 1 rather
    // than dividing by zero, and still consumes its one draw.
    if (n < 1)
        n = 1;
    int32_t limit = largest_draw / n;
    if (limit == 0)
        return random_next(); // every draw is already below n
    // The accepted draws 0..bound hold each result `limit` times, apart from
    // 0, which also comes from bound itself.
    int32_t bound = n * limit;
    int32_t draw = random_next();
    while (draw > bound)
        draw = random_next();
    return draw % n;
}

int random_chance(int32_t p)
{
    // Drawn first, so that every call moves the generator on, also when p
    // alone decides the answer.
    int32_t draw = random_below(10000);
    return draw < p ? 1 : 0;
}

int best_skill(const player& record)
{
    // A skill times 1000 plus its ability leaves 32 bits for large values;
    // 64 bits hold any pair of int32 fields exactly.
    const int64_t scores[4] = {
        int64_t{record.St} * 1000 + record.KAb,
        int64_t{record.Tk} * 1000 + record.TAb,
        int64_t{record.Ps} * 1000 + record.PAb,
        int64_t{record.Sh} * 1000 + record.SAb,
    };
    int best = 0;
    for (int i = 1; i < 4; i++) {
        if (scores[i] > scores[best]) // strict: a tie keeps the earlier skill
            best = i;
    }
    return best + 1;
}
