// What the run needs of the operating system beyond standard C++: putting an
// environment entry, publishing a finished file in one step, and the clock.
#include "app/app.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <unistd.h>

int put_environment(const char* entry)
{
    char name[256];
    const char* sign = std::strchr(entry, '=');
    if (sign == nullptr || sign == entry)
        return 0;
    std::size_t length = static_cast<std::size_t>(sign - entry);
    if (length >= sizeof name)
        return 0;
    std::memcpy(name, entry, length);
    name[length] = '\0';
    return setenv(name, sign + 1, 1) == 0 ? 1 : 0; // setenv copies both texts
}

std::FILE* create_temp_beside(const char* target, char* temp_name, std::size_t temp_size)
{
    long pid = static_cast<long>(getpid());
    for (int attempt = 0; attempt < 100; attempt++) {
        int n = std::snprintf(temp_name, temp_size, "%s.%ld-%d.tmp", target, pid, attempt);
        if (n < 0 || static_cast<std::size_t>(n) >= temp_size)
            return nullptr;
        // "x": fail rather than reuse a file that is already there.
        std::FILE* file = std::fopen(temp_name, "wx");
        if (file != nullptr)
            return file;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

int replace_file(const char* temp_name, const char* target)
{
    return std::rename(temp_name, target) == 0 ? 1 : 0;
}

uint32_t clock_seconds()
{
    return static_cast<uint32_t>(static_cast<int64_t>(std::time(nullptr)) & 0xFFFFFFFF);
}
