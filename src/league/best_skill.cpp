// A player's strongest skill, from his four skills and their abilities.
#include "league/league.h"

#include "roster/roster.h"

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
