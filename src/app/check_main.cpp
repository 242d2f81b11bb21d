// Entry of teamsheet-check: reports what a run would make of a club's files.
#include "app/app.h"

int main(int argc, char** argv)
{
    return run_check_tool(argc, argv);
}
