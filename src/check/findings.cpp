// Placeholder until the settings and the report line are built.
#include "check/check.h"

check_settings take_run_settings()
{
    return {};
}

void print_finding(std::FILE*, const char*, const char*, const finding&) {}
