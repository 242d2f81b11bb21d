// Whether a stream is a terminal that shows colours, and whether the run is
// alone on its console.
#include "base/base.h"

#ifdef _WIN32
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

int console_shows_colour(int has_mode, uint32_t mode, int accepted)
{
    if (has_mode == 0)
        return 0;
    return (mode & console_virtual_terminal) != 0 || accepted != 0 ? 1 : 0;
}

int alone_on_console(uint32_t console_processes)
{
    return console_processes == 1 ? 1 : 0;
}

// A Windows console shows colours only once it has taken virtual-terminal
// processing (Windows 10 and later); an older one, or a stream that is no
// console, gets none. Wine's console takes the mode and then writes the
// escapes as text all the same: that is the console's fault, which no
// program can see.
int is_colour_terminal(std::FILE* stream)
{
#ifdef _WIN32
    int fd = _fileno(stream);
    if (fd < 0 || !_isatty(fd))
        return 0;
    HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    const int has_mode = GetConsoleMode(console, &mode) ? 1 : 0;
    int accepted = 0;
    if (has_mode != 0 && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0)
        accepted = SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) ? 1 : 0;
    return console_shows_colour(has_mode, mode, accepted);
#else
    int fd = fileno(stream);
    return fd >= 0 && isatty(fd) ? 1 : 0;
#endif
}

int started_alone_on_console()
{
#ifdef _WIN32
    DWORD processes[2];
    return alone_on_console(GetConsoleProcessList(processes, 2));
#else
    return 0;
#endif
}
