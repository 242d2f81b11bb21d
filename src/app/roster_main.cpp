// Entry of teamsheet-roster: tidies one roster file onto standard output.
#include "app/app.h"

int main(int argc, char** argv)
{
    return run_roster_tool(argc, argv);
}
