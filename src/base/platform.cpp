// What the programs need of the operating system beyond standard C++: putting
// an environment entry, publishing a finished file in one step, telling
// whether two streams are one file, the clock, whether a stream is a
// terminal that shows colours, and the files of a folder.
// The only place where Windows and POSIX systems are told apart.
#include "base/base.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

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

long process_id()
{
    return static_cast<long>(GetCurrentProcessId());
}

// The runtime's fopen may not know "x", so the file is created exclusively
// at the descriptor level. Text mode turns each line feed into CR LF.
std::FILE* create_new_for_writing(const char* name)
{
    int fd = _open(name, _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* file = _fdopen(fd, "w");
    if (file == nullptr)
        _close(fd);
    return file;
}

// rename refuses an existing target on Windows.
bool move_over(const char* from, const char* to)
{
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

// The file's attributes are left to Windows; a new file gets the usual ones.
void keep_permissions(std::FILE*, const char*)
{
}

// A file is known by its volume's serial number and its index on that
// volume; a console or a pipe has none, and is no file here.
bool file_identity(std::FILE* stream, BY_HANDLE_FILE_INFORMATION* info)
{
    intptr_t handle = _get_osfhandle(_fileno(stream));
    if (handle == -1)
        return false;
    return GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle), info) != 0;
}

bool same_files(std::FILE* a, std::FILE* b)
{
    BY_HANDLE_FILE_INFORMATION first;
    BY_HANDLE_FILE_INFORMATION second;
    if (!file_identity(a, &first) || !file_identity(b, &second))
        return false;
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

#else

bool set_variable(const char* name, const char* value)
{
    return setenv(name, value, 1) == 0; // setenv copies both texts
}

void unset_variable(const char* name)
{
    unsetenv(name);
}

long process_id()
{
    return static_cast<long>(getpid());
}

// "x": fail rather than reuse a file that is already there.
std::FILE* create_new_for_writing(const char* name)
{
    return std::fopen(name, "wx");
}

bool move_over(const char* from, const char* to)
{
    return std::rename(from, to) == 0;
}

// The new file takes the place of `target`, so it takes its permissions
// too: a roster tidied in place stays as readable and writable as it was.
void keep_permissions(std::FILE* file, const char* target)
{
    struct stat old {};
    if (stat(target, &old) == 0)
        fchmod(fileno(file), old.st_mode & 07777);
}

bool same_files(std::FILE* a, std::FILE* b)
{
    struct stat first {};
    struct stat second {};
    if (fstat(fileno(a), &first) != 0 || fstat(fileno(b), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

#endif

} // namespace

void ignore_file_size_signal()
{
#ifndef _WIN32
    // By default a write past a file size limit kills the process before it
    // can say a word or remove its temporary file; ignored, the write fails
    // with EFBIG and the program's own failure path runs.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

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

std::FILE* create_temp_beside(const char* target, char* temp_name, std::size_t temp_size)
{
    long pid = process_id();
    for (int attempt = 0; attempt < 100; attempt++) {
        int n = std::snprintf(temp_name, temp_size, "%s.%ld-%d.tmp", target, pid, attempt);
        if (n < 0 || static_cast<std::size_t>(n) >= temp_size)
            return nullptr;
        std::FILE* file = create_new_for_writing(temp_name);
        if (file != nullptr) {
            keep_permissions(file, target);
            return file;
        }
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

int replace_file(const char* temp_name, const char* target)
{
    return move_over(temp_name, target) ? 1 : 0;
}

int same_file(std::FILE* a, std::FILE* b)
{
    return same_files(a, b) ? 1 : 0;
}

uint32_t clock_seconds()
{
    return static_cast<uint32_t>(static_cast<int64_t>(std::time(nullptr)) & 0xFFFFFFFF);
}

// A Windows console shows colours only once it is told to read escape
// sequences (Windows 10 and later); an older one, or a stream that is no
// console, gets none.
int is_colour_terminal(std::FILE* stream)
{
#ifdef _WIN32
    int fd = _fileno(stream);
    if (fd < 0 || !_isatty(fd))
        return 0;
    HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    if (!GetConsoleMode(console, &mode))
        return 0;
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0)
        return 1;
    return SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) ? 1 : 0;
#else
    int fd = fileno(stream);
    return fd >= 0 && isatty(fd) ? 1 : 0;
#endif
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
