// Placeholder until the teamsheet-check command is built.
#include "check/check.h"

int run_check_tool(int, char**)
{
    return 2;
}
