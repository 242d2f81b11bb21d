// The process's surroundings: putting and removing an environment entry,
// whether the environment's names match regardless of letter case, and the
// clock.
#include "base/base.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

#ifdef _WIN32

// The C runtime keeps its own copy of the environment, which getenv reads;
// _putenv_s copies both texts into it. Names match regardless of letter case
// there, so a later entry replaces an earlier one spelt differently. An empty
// value removes the variable: Windows has no empty environment variables.
bool set_variable(const char* name, const char* value)
{
    return _putenv_s(name, value) == 0;
}

void unset_variable(const char* name)
{
    _putenv_s(name, ""); // an empty value removes the variable there
}

constexpr bool names_ignore_case = true;

#else

bool set_variable(const char* name, const char* value)
{
    return setenv(name, value, 1) == 0; // setenv copies both texts
}

void unset_variable(const char* name)
{
    unsetenv(name);
}

constexpr bool names_ignore_case = false;

#endif

} // namespace

// Longest variable name put_environment takes; league.dat's entries, at most
// 199 characters in all, stay well within it.
constexpr std::size_t max_variable_name = 255;

void remove_environment(const char* name)
{
    unset_variable(name);
}

int put_environment(const char* entry)
{
    char name[max_variable_name + 1];
    const char* sign = std::strchr(entry, '=');
    if (sign == nullptr || sign == entry)
        return 0;
    std::size_t length = static_cast<std::size_t>(sign - entry);
    if (length >= sizeof name)
        return 0;
    std::memcpy(name, entry, length);
    name[length] = '\0';
    return set_variable(name, sign + 1) ? 1 : 0;
}

int environment_ignores_case()
{
    return names_ignore_case ? 1 : 0;
}

uint32_t clock_seconds()
{
    return static_cast<uint32_t>(static_cast<int64_t>(std::time(nullptr)) & 0xFFFFFFFF);
}
