// Folders and the names in them: the folder part of a file name, whether
// names match regardless of letter case, and the regular files of a folder.
#include "base/base.h"

#include <cerrno>

#include <dirent.h>
#include <sys/stat.h>

namespace {

#ifdef _WIN32

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

constexpr bool names_ignore_case = true;

#else

bool is_separator(char c)
{
    return c == '/';
}

constexpr bool names_ignore_case = false;

#endif

} // namespace

int file_names_ignore_case()
{
    return names_ignore_case ? 1 : 0;
}

std::size_t folder_part_length(const char* name)
{
    std::size_t length = 0;
    for (std::size_t i = 0; name[i] != '\0'; i++) {
        if (is_separator(name[i]))
            length = i + 1;
    }
    return length;
}

int list_regular_files(const char* folder, std::vector<std::string>* names)
{
    DIR* listing = opendir(folder);
    if (listing == nullptr)
        return 0;
    std::string path = folder;
    if (path.back() != '/' && path.back() != '\\')
        path += '/';
    const std::size_t folder_length = path.size();
    errno = 0;
    while (const dirent* entry = readdir(listing)) {
        path.resize(folder_length);
        path += entry->d_name;
        struct stat status {};
        // stat follows a symbolic link: a link to a roster is a roster.
        if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            names->push_back(entry->d_name);
        errno = 0;
    }
    int error = errno;
    closedir(listing);
    errno = error;
    return error == 0 ? 1 : 0;
}
