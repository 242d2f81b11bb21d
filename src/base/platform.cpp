// What the programs need of the operating system beyond standard C++: putting
// an environment entry, opening a regular file without waiting on anything
// else, publishing a finished file in one step in place of another and with
// what the other was, telling whether two streams are one file, the folder
// part of a file name, the clock, whether a stream is a terminal that shows
// colours, and the files of a folder.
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
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <vector>
#ifdef __linux__
#include <sys/xattr.h>
#endif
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

bool is_folder(const char* name)
{
    DWORD attributes = GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Windows refuses to open a folder as a file at all, and a device such as
// NUL or CON opens as a character file, a pipe as a pipe: only a disk file
// is a regular one. Opening either never waits.
std::FILE* open_regular(const char* name, bool* not_regular)
{
    std::FILE* file = std::fopen(name, "r");
    if (file == nullptr) {
        int error = errno;
        *not_regular = is_folder(name);
        errno = error;
        return nullptr;
    }
    intptr_t handle = _get_osfhandle(_fileno(file));
    if (handle == -1 || GetFileType(reinterpret_cast<HANDLE>(handle)) != FILE_TYPE_DISK) {
        std::fclose(file);
        *not_regular = true;
        return nullptr;
    }
    return file;
}

// Links are rare on Windows and taken as the files they are.
bool follow(const char* name, char* path, std::size_t size)
{
    if (copy_text(path, size, name))
        return true;
    errno = ENAMETOOLONG;
    return false;
}

bool replaceable(const char* name)
{
    return !is_folder(name);
}

constexpr bool names_ignore_case = true;

// The C runtime's tmpfile puts its file in the root folder of the drive,
// where a user may not write; the user's own folder for temporary files is
// the place. The file goes when it is closed.
std::FILE* scratch_file()
{
    char folder[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof folder, folder);
    char name[MAX_PATH + 1];
    if (length == 0 || length > MAX_PATH || GetTempFileNameA(folder, "tsh", 0, name) == 0)
        return std::tmpfile();
    int fd = _open(name, _O_RDWR | _O_BINARY | _O_TRUNC | _O_TEMPORARY | _O_SHORT_LIVED);
    if (fd < 0) {
        DeleteFileA(name);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "w+b");
    if (file == nullptr)
        _close(fd);
    return file;
}

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

// NTFS and FAT32 alike take names of 255 characters.
std::size_t longest_name_beside(const char*)
{
    return 255;
}

// The runtime's fopen may not know "x", so the file is created exclusively
// at the descriptor level. Text mode turns each line feed into CR LF.
std::FILE* create_new_for_writing(const char* name)
{
    int fd = _open(name, _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* file = _fdopen(fd, "w");
    if (file == nullptr) {
        int error = errno;
        _close(fd);
        std::remove(name);
        errno = error;
    }
    return file;
}

// rename refuses an existing target on Windows. A failure sets errno, as
// the runtime's calls do, so that the caller can say why.
bool move_over(const char* from, const char* to)
{
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0)
        return true;
    DWORD error = GetLastError();
    errno = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? EACCES
            : error == ERROR_DISK_FULL                                       ? ENOSPC
                                                                             : EIO;
    return false;
}

// The file's attributes are left to Windows; a new file gets the usual ones.
void take_place_of(std::FILE*, const char*)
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

// O_NONBLOCK: a FIFO without a writer or a device would hold the open, or
// the first read, for as long as it likes; only a regular file is read, and
// that with the flag cleared again. O_NOCTTY: a terminal never becomes the
// process's.
std::FILE* open_regular(const char* name, bool* not_regular)
{
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    bool opened = fstat(fd, &info) == 0;
    if (opened && !S_ISREG(info.st_mode)) {
        close(fd);
        *not_regular = true;
        return nullptr;
    }
    int flags = opened ? fcntl(fd, F_GETFL) : -1;
    std::FILE* file = nullptr;
    if (flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
        file = fdopen(fd, "r");
    if (file == nullptr) {
        int error = errno;
        close(fd);
        errno = error;
    }
    return file;
}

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

bool replaceable(const char* name)
{
    struct stat info {};
    return stat(name, &info) != 0 || S_ISREG(info.st_mode);
}

constexpr bool names_ignore_case = false;

std::FILE* scratch_file()
{
    return std::tmpfile();
}

bool is_separator(char c)
{
    return c == '/';
}

// The folder's limit on the length of a name, 255 on the usual file
// systems, where the system cannot tell.
std::size_t longest_name_beside(const char* target)
{
    char folder[path_size];
    const char* slash = std::strrchr(target, '/');
    if (slash == nullptr)
        copy_text(folder, sizeof folder, ".");
    else
        std::snprintf(folder, sizeof folder, "%.*s",
                      slash == target ? 1 : static_cast<int>(slash - target), target);
    long longest = pathconf(folder, _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

// 0600 whatever the umask: the file gets the target's permissions only once
// it is written, so no one else can open it in the meantime.
std::FILE* create_new_for_writing(const char* name)
{
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "w");
    if (file == nullptr) {
        int error = errno;
        close(fd);
        unlink(name);
        errno = error;
    }
    return file;
}

bool move_over(const char* from, const char* to)
{
    return std::rename(from, to) == 0;
}

// The permissions fopen gives a new file: 0666 less the umask.
mode_t new_file_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) &
           static_cast<mode_t>(~mask);
}

#ifdef __linux__

// The names of the extended attributes of the file `path`, or of the open
// file `fd` when it is not -1, each ended by a NUL; none when the system
// cannot say.
std::vector<char> attribute_names(const char* path, int fd)
{
    ssize_t size = fd != -1 ? flistxattr(fd, nullptr, 0) : listxattr(path, nullptr, 0);
    if (size <= 0)
        return {};
    std::vector<char> names(static_cast<std::size_t>(size));
    size = fd != -1 ? flistxattr(fd, names.data(), names.size())
                    : listxattr(path, names.data(), names.size());
    if (size <= 0 || names[static_cast<std::size_t>(size) - 1] != '\0')
        return {};
    names.resize(static_cast<std::size_t>(size));
    return names;
}

bool is_listed(const std::vector<char>& names, const char* name)
{
    for (std::size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1) {
        if (std::strcmp(&names[at], name) == 0)
            return true;
    }
    return false;
}

// The new file carries every extended attribute of the old one, its ACL
// (system.posix_acl_access) among them, and none that the old one lacks,
// such as an ACL taken from the folder's default. An attribute the process
// may not set (a security label, say) stays as the system made it.
void copy_attributes(const char* target, int fd)
{
    const std::vector<char> old_names = attribute_names(target, -1);
    const std::vector<char> new_names = attribute_names(nullptr, fd);
    for (std::size_t at = 0; at < new_names.size(); at += std::strlen(&new_names[at]) + 1) {
        if (!is_listed(old_names, &new_names[at]))
            fremovexattr(fd, &new_names[at]);
    }
    std::vector<char> value;
    for (std::size_t at = 0; at < old_names.size(); at += std::strlen(&old_names[at]) + 1) {
        const char* name = &old_names[at];
        ssize_t size = getxattr(target, name, nullptr, 0);
        if (size < 0)
            continue;
        value.resize(static_cast<std::size_t>(size) + 1);
        size = getxattr(target, name, value.data(), value.size());
        if (size >= 0)
            fsetxattr(fd, name, value.data(), static_cast<std::size_t>(size), 0);
    }
}

#else

void copy_attributes(const char*, int)
{
}

#endif

// The new file takes the place of `target`, so it takes what it can of it:
// a roster tidied in place stays as readable and writable as it was, by
// the same people. fchown goes first, as it clears the set-user-ID and
// set-group-ID bits that fchmod then restores; only root may give a file
// away, but anyone may give it one of their own groups.
void take_place_of(std::FILE* file, const char* target)
{
    int fd = fileno(file);
    struct stat old {};
    if (stat(target, &old) != 0) {
        fchmod(fd, new_file_mode());
        return;
    }
    if (fchown(fd, old.st_uid, old.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        errno = 0; // the process's own owner and group stand
    copy_attributes(target, fd);
    fchmod(fd, old.st_mode & 07777);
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

// A temporary file rather than a stream in memory: every C runtime has one,
// and it reads exactly like the roster file it stands for.
std::FILE* open_byte_stream(const char* bytes, std::size_t size)
{
    std::FILE* stream = scratch_file();
    if (stream == nullptr)
        return nullptr;
    bool written = size == 0 || std::fwrite(bytes, 1, size, stream) == size;
    if (!written || std::fflush(stream) != 0) {
        std::fclose(stream);
        return nullptr;
    }
    std::rewind(stream);
    return stream;
}

void read_as_bytes(std::FILE* stream)
{
#ifdef _WIN32
    _setmode(_fileno(stream), _O_BINARY);
#else
    (void)stream;
#endif
}

std::FILE* open_regular_file(const char* name, bool* not_regular)
{
    *not_regular = false;
    return open_regular(name, not_regular);
}

int follow_links(const char* name, char* path, std::size_t path_buffer_size)
{
    return follow(name, path, path_buffer_size) ? 1 : 0;
}

int is_regular_or_absent(const char* name)
{
    return replaceable(name) ? 1 : 0;
}

namespace {

// The temporary name of `attempt` beside `target`: the target's name, the
// process id and the counter. Where that passes the folder's limit, the
// target's name is cut, between two UTF-8 characters, to leave room for the
// rest, which keeps the name unique. False when it does not fit `size`.
bool make_temp_name(const char* target, long pid, int attempt, std::size_t longest, char* name,
                    std::size_t size)
{
    char suffix[48];
    int suffix_length = std::snprintf(suffix, sizeof suffix, ".%ld-%d.tmp", pid, attempt);
    if (suffix_length < 0 || static_cast<std::size_t>(suffix_length) >= sizeof suffix ||
        std::strlen(target) >= size)
        return false;
    const char* base = target;
    for (const char* c = target; *c != '\0'; c++) {
        if (is_separator(*c))
            base = c + 1;
    }
    std::size_t keep = std::strlen(base);
    std::size_t room = longest > static_cast<std::size_t>(suffix_length)
                           ? longest - static_cast<std::size_t>(suffix_length)
                           : 0;
    if (keep > room) {
        keep = room;
        while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
            keep--;
    }
    int n = std::snprintf(name, size, "%.*s%.*s%s", static_cast<int>(base - target), target,
                          static_cast<int>(keep), base, suffix);
    return n >= 0 && static_cast<std::size_t>(n) < size;
}

} // namespace

int environment_ignores_case()
{
    return names_ignore_case ? 1 : 0;
}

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

std::FILE* create_temp_beside(const char* target, char* temp_name, std::size_t temp_size)
{
    long pid = process_id();
    std::size_t longest = longest_name_beside(target);
    for (int attempt = 0; attempt < 100; attempt++) {
        if (!make_temp_name(target, pid, attempt, longest, temp_name, temp_size)) {
            errno = ENAMETOOLONG;
            return nullptr;
        }
        std::FILE* file = create_new_for_writing(temp_name);
        if (file != nullptr)
            return file;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

// Some C runtimes fail a write without setting errno, and MoveFileExA sets
// none: EIO then stands for the error rather than 0 for none.
int publish_temp_file(std::FILE* file, const char* temp_name, const char* target)
{
    bool written = std::fflush(file) == 0 && !std::ferror(file);
    int error = written ? 0 : errno;
    if (written)
        take_place_of(file, target);
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && move_over(temp_name, target))
        return 0;
    if (written)
        error = errno;
    std::remove(temp_name);
    return error != 0 ? error : EIO;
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
