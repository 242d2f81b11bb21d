// Temporary files that replace a file: one created beside its target,
// removed again when the process is interrupted, flushed to the disk and
// published over the target in one step with what the old file was (its
// owner, permissions and extended attributes), or not at all.
#include "base/base.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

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
#ifdef __linux__
#include <sys/xattr.h>
#endif
#endif

namespace {

// The temporary files of this process that are not yet in place, for the
// signal handler to remove: a run writes one at a time.
constexpr int most_pending = 4;
char pending_names[most_pending][temp_name_size];
volatile std::sig_atomic_t pending_used[most_pending];

// The signals that end a program from outside: Ctrl-C, kill and a closed
// terminal. Each removes the temporary files and then ends the process as
// the signal would have.
extern "C" void remove_pending_and_end(int signal_number)
{
    for (int i = 0; i < most_pending; i++) {
        if (pending_used[i] != 0)
            std::remove(pending_names[i]);
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

#ifdef _WIN32
const int ending_signals[] = {SIGINT, SIGTERM};
#else
const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};
#endif

// Once a process: a signal that was ignored when the program started (nohup)
// stays ignored.
void watch_ending_signals()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    for (int signal_number : ending_signals) {
        if (std::signal(signal_number, remove_pending_and_end) == SIG_IGN)
            std::signal(signal_number, SIG_IGN);
    }
}

// Holds the ending signals back while the table of pending names changes,
// so that the handler never sees a name half written or a file not yet
// listed.
class signals_held {
public:
    signals_held()
    {
#ifndef _WIN32
        sigset_t held;
        sigemptyset(&held);
        for (int signal_number : ending_signals)
            sigaddset(&held, signal_number);
        sigprocmask(SIG_BLOCK, &held, &previous_);
#endif
    }
    ~signals_held()
    {
#ifndef _WIN32
        sigprocmask(SIG_SETMASK, &previous_, nullptr);
#endif
    }
    signals_held(const signals_held&) = delete;
    signals_held& operator=(const signals_held&) = delete;

private:
#ifndef _WIN32
    sigset_t previous_{};
#endif
};

void add_pending(const char* name)
{
    for (int i = 0; i < most_pending; i++) {
        if (pending_used[i] == 0) {
            copy_text(pending_names[i], sizeof pending_names[i], name);
            pending_used[i] = 1;
            return;
        }
    }
}

void drop_pending(const char* name)
{
    for (int i = 0; i < most_pending; i++) {
        if (pending_used[i] != 0 && std::strcmp(pending_names[i], name) == 0) {
            pending_used[i] = 0;
            return;
        }
    }
}

// What of the old file the new one could not keep, and the first reason.
struct unkept_list {
    std::string text;
    int error = 0;
};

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
// the runtime's calls do, so that the caller can say why. The move is on
// the disk before the call returns.
bool move_over(const char* from, const char* to)
{
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
        return true;
    DWORD error = GetLastError();
    // Windows may call a target that another program holds open a denied
    // access: the file is busy when it cannot even be opened for deletion
    // while sharing everything.
    if (error == ERROR_ACCESS_DENIED) {
        HANDLE probe = CreateFileA(to, DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
        if (probe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION)
            error = ERROR_SHARING_VIOLATION;
        if (probe != INVALID_HANDLE_VALUE)
            CloseHandle(probe);
    }
    // A file that another program holds open is busy, not forbidden.
    errno = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? EBUSY
            : error == ERROR_ACCESS_DENIED                                    ? EACCES
            : error == ERROR_DISK_FULL                                        ? ENOSPC
                                                                              : EIO;
    return false;
}

bool flush_to_disk(std::FILE* file)
{
    return _commit(_fileno(file)) == 0;
}

// Windows puts a moved name on the disk with the move itself.
void flush_folder_of(const char*)
{
}

// The file's attributes are left to Windows; a new file gets the usual ones.
void take_place_of(std::FILE*, const char*, unkept_list*, bool*)
{
}

int system_change_owner(int, unsigned, unsigned)
{
    return 0;
}

int system_change_mode(int, unsigned)
{
    return 0;
}

#else

long process_id()
{
    return static_cast<long>(getpid());
}

void add_unkept(unkept_list* unkept, const std::string& what, int error)
{
    if (!unkept->text.empty())
        unkept->text += ", ";
    unkept->text += what;
    if (unkept->error == 0)
        unkept->error = error;
}

// The folder part of `target` for a call that takes a folder: "." for a
// name without one, "/" for a name right below the root.
void folder_of(const char* target, char* folder, std::size_t size)
{
    const char* slash = std::strrchr(target, '/');
    if (slash == nullptr)
        copy_text(folder, size, ".");
    else
        std::snprintf(folder, size, "%.*s", slash == target ? 1 : static_cast<int>(slash - target),
                      target);
}

// The folder's limit on the length of a name, 255 on the usual file
// systems, where the system cannot tell.
std::size_t longest_name_beside(const char* target)
{
    char folder[path_size];
    folder_of(target, folder, sizeof folder);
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

// The new file's bytes reach the disk before its name takes the old one's
// place, and the folder's new entry right after: a power cut then leaves
// the old file or the new one, never an empty one.
bool flush_to_disk(std::FILE* file)
{
    return fsync(fileno(file)) == 0;
}

// The file is in place by now: a folder that cannot be flushed (a file
// system that has nothing to flush) changes nothing of that.
void flush_folder_of(const char* target)
{
    char folder[path_size];
    folder_of(target, folder, sizeof folder);
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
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

// The value of the attribute `name` of the file `path`, or of the open file
// `fd` when it is not -1; false when it has none or the system cannot say.
bool attribute_value(const char* path, int fd, const char* name, std::vector<char>* value)
{
    ssize_t size = fd != -1 ? fgetxattr(fd, name, nullptr, 0) : getxattr(path, name, nullptr, 0);
    if (size < 0)
        return false;
    value->resize(static_cast<std::size_t>(size) + 1);
    size = fd != -1 ? fgetxattr(fd, name, value->data(), value->size())
                    : getxattr(path, name, value->data(), value->size());
    if (size < 0)
        return false;
    value->resize(static_cast<std::size_t>(size));
    return true;
}

// The new file carries every extended attribute of the old one, its ACL
// (system.posix_acl_access) among them, values of no bytes too, and none
// that the old one lacks, such as an ACL taken from the folder's default.
// An attribute the system gave the new file as the old one had it (a
// security label, say) is left alone.
void copy_attributes(const char* target, int fd, unkept_list* unkept)
{
    const std::vector<char> old_names = attribute_names(target, -1);
    const std::vector<char> new_names = attribute_names(nullptr, fd);
    for (std::size_t at = 0; at < new_names.size(); at += std::strlen(&new_names[at]) + 1) {
        const char* name = &new_names[at];
        if (!is_listed(old_names, name) && file_property_calls.remove_attribute(fd, name) != 0)
            add_unkept(unkept, std::string("the lack of attribute ") + shown_name(name), errno);
    }
    std::vector<char> value;
    std::vector<char> given;
    for (std::size_t at = 0; at < old_names.size(); at += std::strlen(&old_names[at]) + 1) {
        const char* name = &old_names[at];
        if (!attribute_value(target, -1, name, &value)) {
            add_unkept(unkept, std::string("its attribute ") + shown_name(name), errno);
            continue;
        }
        if (attribute_value(nullptr, fd, name, &given) && given == value)
            continue;
        if (file_property_calls.set_attribute(fd, name, value.data(), value.size()) != 0)
            add_unkept(unkept, std::string("its attribute ") + shown_name(name), errno);
    }
}

#else

void copy_attributes(const char*, int, unkept_list*)
{
}

#endif

std::string number_text(const char* format, unsigned long number)
{
    char text[32];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// Owner and group as the old file had them. Only root may give a file away,
// but anyone may give it one of their own groups: where the owner cannot be
// kept, the group may still be.
void take_owner(int fd, const struct stat& old, unkept_list* unkept)
{
    struct stat now {};
    if (fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid)
        return;
    if (file_property_calls.change_owner(fd, old.st_uid, old.st_gid) == 0)
        return;
    int error = errno;
    const bool group_kept = now.st_gid == old.st_gid ||
                            file_property_calls.change_owner(fd, static_cast<unsigned>(-1),
                                                             old.st_gid) == 0;
    if (now.st_uid != old.st_uid)
        add_unkept(unkept, number_text("its owner (user %lu)", old.st_uid), error);
    if (!group_kept)
        add_unkept(unkept, number_text("its group (group %lu)", old.st_gid), error);
}

// The permissions, the set-user-ID and set-group-ID bits among them, which
// the system may drop without a word (a group the process is not in).
void take_mode(int fd, mode_t mode, unkept_list* unkept)
{
    struct stat now {};
    bool set = file_property_calls.change_mode(fd, mode) == 0;
    int error = errno;
    if (set && fstat(fd, &now) == 0 && (now.st_mode & 07777) == mode)
        return;
    add_unkept(unkept, number_text("its permissions (%04lo)", mode), set ? EPERM : error);
}

// The new file takes the place of `target`, so it takes what it can of it:
// a roster tidied in place stays as readable and writable as it was, by
// the same people. fchown goes first, as it clears the set-user-ID and
// set-group-ID bits that fchmod then restores.
void take_place_of(std::FILE* file, const char* target, unkept_list* unkept, bool* read_only)
{
    int fd = fileno(file);
    struct stat old {};
    if (stat(target, &old) != 0) {
        take_mode(fd, new_file_mode(), unkept);
        return;
    }
    *read_only = old.st_uid == geteuid() && (old.st_mode & S_IWUSR) == 0;
    take_owner(fd, old, unkept);
    copy_attributes(target, fd, unkept);
    take_mode(fd, old.st_mode & 07777, unkept);
}

int system_change_owner(int fd, unsigned owner, unsigned group)
{
    return fchown(fd, static_cast<uid_t>(owner), static_cast<gid_t>(group));
}

int system_change_mode(int fd, unsigned mode)
{
    return fchmod(fd, static_cast<mode_t>(mode));
}

#endif

#ifdef __linux__
int system_set_attribute(int fd, const char* name, const void* value, std::size_t size)
{
    return fsetxattr(fd, name, value, size, 0);
}

int system_remove_attribute(int fd, const char* name)
{
    return fremovexattr(fd, name);
}
#else
int system_set_attribute(int, const char*, const void*, std::size_t)
{
    return 0;
}

int system_remove_attribute(int, const char*)
{
    return 0;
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
    if (!join_text(suffix, sizeof suffix,
                   {".", decimal_of(pid).text, "-", decimal_of(attempt).text, ".tmp"}) ||
        std::strlen(target) >= size)
        return false;
    const std::size_t suffix_length = std::strlen(suffix);
    const char* base = target + folder_part_length(target);
    std::size_t keep = std::strlen(base);
    std::size_t room = longest > suffix_length ? longest - suffix_length : 0;
    if (keep > room) {
        keep = room;
        while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
            keep--;
    }
    return join_text(name, size,
                     {std::string_view(target, static_cast<std::size_t>(base - target)),
                      std::string_view(base, keep), suffix}) != 0;
}

// The temporary file goes, and the report gets the reason.
int give_up(const char* temp_name, const std::string& reason, int error, replace_report* report)
{
    {
        signals_held held;
        std::remove(temp_name);
        drop_pending(temp_name);
    }
    report->reason = reason;
    report->error = error != 0 ? error : (reason.empty() ? EIO : 0);
    return 0;
}

} // namespace

file_calls file_property_calls = {system_change_owner, system_change_mode, system_set_attribute,
                                  system_remove_attribute};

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
    watch_ending_signals();
    long pid = process_id();
    std::size_t longest = longest_name_beside(target);
    for (int attempt = 0; attempt < 100; attempt++) {
        if (!make_temp_name(target, pid, attempt, longest, temp_name, temp_size)) {
            errno = ENAMETOOLONG;
            return nullptr;
        }
        signals_held held;
        std::FILE* file = create_new_for_writing(temp_name);
        if (file != nullptr) {
            add_pending(temp_name);
            return file;
        }
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

// Some C runtimes fail a write without setting errno, and MoveFileExA sets
// none: EIO then stands for the error rather than 0 for none.
int publish_temp_file(std::FILE* file, const char* temp_name, const char* target, bool keep_anyway,
                      replace_report* report)
{
    if (std::fflush(file) != 0 || std::ferror(file)) {
        int error = errno;
        std::fclose(file);
        return give_up(temp_name, "", error, report);
    }
    unkept_list unkept;
    take_place_of(file, target, &unkept, &report->was_read_only);
    if (!unkept.text.empty() && !keep_anyway) {
        std::fclose(file);
        report->properties_unkept = true;
        return give_up(temp_name, "the new file could not keep " + unkept.text, unkept.error,
                       report);
    }
    report->unkept = unkept.text;
    if (!flush_to_disk(file)) {
        int error = errno;
        std::fclose(file);
        return give_up(temp_name, "", error, report);
    }
    if (std::fclose(file) != 0)
        return give_up(temp_name, "", errno, report);
    if (!move_over(temp_name, target))
        return give_up(temp_name, "", errno, report);
    {
        signals_held held;
        drop_pending(temp_name);
    }
    flush_folder_of(target);
    return 1;
}

int replace_file(const char* name, bool keep_anyway, file_writer write, const void* context,
                 replace_report* report)
{
    char target[path_size];
    errno = 0;
    switch (resolve_target(name, target, sizeof target)) {
    case target_state::ready: break;
    case target_state::not_regular: report->reason = "it is not a regular file"; return 0;
    case target_state::dangling_link:
        report->reason = "it is a symbolic link to no file, whose target is never created";
        return 0;
    case target_state::not_followed:
        report->reason = "the system does not open it as the file its links end at";
        report->error = errno;
        return 0;
    case target_state::failed: report->error = errno != 0 ? errno : EIO; return 0;
    }
    char temp_name[temp_name_size];
    std::FILE* out = create_temp_beside(target, temp_name, sizeof temp_name);
    if (out == nullptr) {
        report->error = errno != 0 ? errno : EIO;
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            const std::size_t folder = folder_part_length(target);
            const std::string shown = folder == 0 ? std::string(".")
                                                  : shown_name(std::string(target, folder).c_str());
            report->reason = "its folder " + shown + " takes no new file";
        }
        return 0;
    }
    errno = 0;
    write(out, context);
    return publish_temp_file(out, temp_name, target, keep_anyway, report);
}

std::string replace_failure_text(const replace_report& report)
{
    std::string text = report.reason;
    if (report.error != 0) {
        if (!text.empty())
            text += ": ";
        text += std::strerror(report.error);
    }
    return text;
}

int keep_under_new_name(const char* original, const char* backup)
{
    std::error_code error;
    std::filesystem::create_hard_link(original, backup, error);
    if (!error)
        return 0;
    if (error == std::errc::file_exists)
        return EEXIST;
    // copy_file without options creates `backup` exclusively: a name taken
    // in the meantime is never written over, nor removed.
    error.clear();
    std::filesystem::copy_file(original, backup, error);
    if (!error)
        return 0;
    if (error == std::errc::file_exists)
        return EEXIST;
    std::error_code ignored;
    std::filesystem::remove(backup, ignored);
    return error.value() != 0 ? error.value() : EIO;
}
