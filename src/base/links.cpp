// Symbolic links: the path a chain of them ends at.
#include "base/base.h"

#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// Links are rare on Windows and taken as the files they are.
bool follow(const char* name, char* path, std::size_t size)
{
    if (copy_text(path, size, name))
        return true;
    errno = ENAMETOOLONG;
    return false;
}

#else

// Most links followed in a chain, as the kernel's own limit (ELOOP).
constexpr int most_links = 40;

bool follow(const char* name, char* path, std::size_t size)
{
    if (!copy_text(path, size, name)) {
        errno = ENAMETOOLONG;
        return false;
    }
    for (int links = 0; links < most_links; links++) {
        struct stat info {};
        // What is not there, or cannot be looked at, is written as named;
        // the write itself says why it fails.
        if (lstat(path, &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        char link[path_size];
        ssize_t length = readlink(path, link, sizeof link);
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) >= sizeof link) {
            errno = ENAMETOOLONG;
            return false;
        }
        link[length] = '\0';
        // A relative link is relative to the folder that holds it.
        const char* slash = std::strrchr(path, '/');
        int folder = link[0] == '/' || slash == nullptr ? 0 : static_cast<int>(slash - path + 1);
        char next[path_size];
        int n = std::snprintf(next, sizeof next, "%.*s%s", folder, path, link);
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof next || !copy_text(path, size, next)) {
            errno = ENAMETOOLONG;
            return false;
        }
    }
    errno = ELOOP;
    return false;
}

#endif

} // namespace

int follow_links(const char* name, char* path, std::size_t path_buffer_size)
{
    return follow(name, path, path_buffer_size) ? 1 : 0;
}
