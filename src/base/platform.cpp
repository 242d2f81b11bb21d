// What the programs need of the operating system beyond standard C++: putting
// an environment entry, opening a file without waiting on it, publishing a
// finished file in one step, telling whether two streams are one file, the
// folder part of a file name, and the clock.
// The only place where Windows and POSIX systems are told apart.
#include "base/base.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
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

constexpr bool names_ignore_case = true;

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

// Opening does not wait on Windows, and a folder cannot be opened as a file
// at all; a console or the NUL device opens, and is no regular file.
std::FILE* open_regular(const char* name, int* error)
{
    int fd = _open(name, _O_RDONLY | _O_TEXT);
    if (fd < 0) {
        *error = errno;
        return nullptr;
    }
    struct _stat64 info {};
    bool examined = _fstat64(fd, &info) == 0;
    if (!examined || (info.st_mode & _S_IFMT) != _S_IFREG) {
        *error = examined ? 0 : errno;
        _close(fd);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "r");
    if (file == nullptr) {
        *error = errno;
        _close(fd);
    }
    return file;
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

constexpr bool names_ignore_case = false;

bool is_separator(char c)
{
    return c == '/';
}

// O_NONBLOCK keeps the open of a FIFO without a writer from waiting for one;
// once the file is known to be regular, reads wait as usual again.
std::FILE* open_regular(const char* name, int* error)
{
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return nullptr;
    }
    struct stat info {};
    bool examined = fstat(fd, &info) == 0;
    if (!examined || !S_ISREG(info.st_mode)) {
        *error = examined ? 0 : errno;
        close(fd);
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        *error = errno;
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "r");
    if (file == nullptr) {
        *error = errno;
        close(fd);
    }
    return file;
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

int environment_ignores_case()
{
    return names_ignore_case ? 1 : 0;
}

std::FILE* open_regular_file(const char* name, int* error)
{
    *error = 0;
    return open_regular(name, error);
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
