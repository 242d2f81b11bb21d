// Opening files: a regular file without waiting on anything else, bytes in
// a stream of their own, and whether two streams are one file.
#include "base/base.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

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

// O_NONBLOCK: a FIFO without a writer or a device would hold the open, or
// the first read, for as long as it likes; only a regular file is read, and
// that with the flag cleared again. O_NOCTTY: a terminal never becomes the
// process's.
std::FILE* open_regular(const char* name, bool* not_regular)
{
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0) {
        // A socket opens as no file at all.
        int error = errno;
        if (error == ENXIO && stat(name, &info) == 0 && !S_ISREG(info.st_mode))
            *not_regular = true;
        errno = error;
        return nullptr;
    }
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

// In memory where Linux has it; the scratch space then needs no folder at
// all, and a full disk is no matter.
std::FILE* scratch_file()
{
#ifdef MFD_CLOEXEC
    int fd = memfd_create("teamsheet-scratch", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "w+");
    if (file == nullptr) {
        int error = errno;
        close(fd);
        errno = error;
    }
    return file;
#else
    return std::tmpfile();
#endif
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

// A file rather than a stream of the C runtime in memory: every system has
// one, and it reads exactly like the roster file it stands for.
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

int same_file(std::FILE* a, std::FILE* b)
{
    return same_files(a, b) ? 1 : 0;
}
