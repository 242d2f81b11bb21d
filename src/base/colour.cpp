// Whether a stream is a terminal that shows colours.
#include "base/base.h"

#ifdef _WIN32
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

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
