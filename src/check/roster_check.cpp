// Placeholder until the roster check is built.
#include "check/check.h"

int check_roster(std::FILE*, const char*, const check_settings&, roster_facts*, finding_list*)
{
    return 0;
}
