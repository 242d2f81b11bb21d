// Entry of teamsheet-league: makes and checks every club's sheet of a league.
#include "app/app.h"

int main(int argc, char** argv)
{
    return run_league_tool(argc, argv);
}
