// Temporary files that replace a file: one created beside its target, and
// published over it in one step with what the old file was (its owner,
// permissions and extended attributes).
#include "base/base.h"

#include <cerrno>
#include <cstring>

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

long process_id()
{
    return static_cast<long>(GetCurrentProcessId());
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

#else

long process_id()
{
    return static_cast<long>(getpid());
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

#endif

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
    const char* base = target + folder_part_length(target);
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

void ignore_file_size_signal()
{
#ifndef _WIN32
    // By default a write past a file size limit kills the process before it
    // can say a word or remove its temporary file; ignored, the write fails
    // with EFBIG and the program's own failure path runs.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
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
