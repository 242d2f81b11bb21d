// Placeholder until the sheet check is built.
#include "check/check.h"

int check_sheet(std::FILE*, const char*, const char*, const roster_facts&, const check_settings&,
                finding_list*)
{
    return 0;
}
