// Bounded draws from the run's generator: an integer below a bound and a
// chance in ten-thousandths. Each draw moves the one generator of the run on.
#include "league/league.h"

#include "base/base.h"

namespace {

constexpr int32_t largest_draw = 32767; // the most random_next can give

} // namespace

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
