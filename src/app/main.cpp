// Entry of teamsheet: the whole run, seeded from the clock.
#include "app/app.h"

#include "base/base.h"

int main(int argc, char** argv)
{
    run_teamsheet(argc, argv, clock_seconds);
}
