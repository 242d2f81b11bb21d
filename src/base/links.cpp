// Symbolic links: the file a chain of them ends at, and whether a name is
// a file that a command may replace through them.
#include "base/base.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// Links are rare on Windows and taken as the files they are.
bool follow(const char* name, char* path, std::size_t size, int* links)
{
    *links = 0;
    if (copy_text(path, size, name))
        return true;
    errno = ENAMETOOLONG;
    return false;
}

target_state state_of(const char* name, const char*, int)
{
    DWORD attributes = GetFileAttributesA(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return target_state::not_regular;
    return target_state::ready;
}

#else

// Most links followed in a chain, as the kernel's own limit (ELOOP): a
// chain of exactly this many opens, one more does not.
constexpr int most_links = 40;

bool follow(const char* name, char* path, std::size_t size, int* links)
{
    if (!copy_text(path, size, name)) {
        errno = ENAMETOOLONG;
        return false;
    }
    for (*links = 0;; ++*links) {
        struct stat info {};
        // What is not there, or cannot be looked at, is taken as named;
        // the caller says what it is.
        if (lstat(path, &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        if (*links == most_links) {
            errno = ELOOP;
            return false;
        }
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
}

// What `name` opens as, where the system itself follows its links: in a
// sticky folder that others may write, the kernel may refuse to follow a
// link that someone else made. Linux's O_PATH opens without reading, so
// that a FIFO does not hold the open and a file the user may only write
// is looked at too.
bool system_opens(const char* name, struct stat* info)
{
#ifdef O_PATH
    int fd = open(name, O_PATH | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool looked = fstat(fd, info) == 0;
    int error = errno;
    close(fd);
    errno = error;
    return looked;
#else
    return stat(name, info) == 0;
#endif
}

target_state state_of(const char* name, const char* path, int links)
{
    struct stat resolved {};
    if (lstat(path, &resolved) != 0) {
        if (errno != ENOENT)
            return target_state::failed;
        return links > 0 ? target_state::dangling_link : target_state::ready;
    }
    if (!S_ISREG(resolved.st_mode))
        return target_state::not_regular;
    struct stat opened {};
    if (!system_opens(name, &opened))
        return target_state::not_followed;
    if (opened.st_dev != resolved.st_dev || opened.st_ino != resolved.st_ino) {
        errno = 0;
        return target_state::not_followed;
    }
    return target_state::ready;
}

#endif

} // namespace

target_state resolve_target(const char* name, char* path, std::size_t path_buffer_size)
{
    int links = 0;
    if (!follow(name, path, path_buffer_size, &links))
        return target_state::failed;
    return state_of(name, path, links);
}
