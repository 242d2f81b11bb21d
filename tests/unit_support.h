// Small fixtures shared by the unit tests: scratch folders, files and streams,
// the environment, and the worked example roster loaded straight into players.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "base/base.h"
#include "program_tables.h"
#include "roster/roster.h"
#include "selection/selection.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <cerrno>
#include <cstring>
#define UNIT_HAVE_FAILING_STREAM 1
#endif

namespace unit {

inline std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_file(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// A stream holding `content`, positioned at its start; closed by the caller.
inline std::FILE* stream_of(const std::string& content)
{
    std::FILE* stream = open_byte_stream(nullptr, 0);
    if (stream == nullptr)
        return nullptr;
    std::fwrite(content.data(), 1, content.size(), stream);
    std::rewind(stream);
    return stream;
}

#ifdef UNIT_HAVE_FAILING_STREAM
// A stream that gives `content` and then a read error, as a disk that fails
// part way through a file would.
struct failing_source {
    std::string content;
    std::size_t position = 0;
};

inline ssize_t read_then_fail(void* cookie, char* buffer, std::size_t size)
{
    auto* source = static_cast<failing_source*>(cookie);
    std::size_t left = source->content.size() - source->position;
    if (left == 0) {
        errno = EIO;
        return -1;
    }
    std::size_t n = left < size ? left : size;
    std::memcpy(buffer, source->content.data() + source->position, n);
    source->position += n;
    return static_cast<ssize_t>(n);
}

inline int close_failing(void* cookie)
{
    delete static_cast<failing_source*>(cookie);
    return 0;
}

inline std::FILE* failing_stream(const std::string& content)
{
    auto* source = new failing_source{content, 0};
    cookie_io_functions_t functions{read_then_fail, nullptr, nullptr, close_failing};
    std::FILE* stream = fopencookie(source, "r", functions);
    if (stream == nullptr)
        delete source;
    return stream;
}
#endif

// Everything written to `stream` so far.
inline std::string stream_text(std::FILE* stream)
{
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
        text.append(chunk, n);
    return text;
}

// Sends the rest of a death test's standard output to `path`, so that the
// parent can compare it after the child has ended.
inline void send_stdout_to(const char* path)
{
    if (std::freopen(path, "w", stdout) == nullptr)
        std::_Exit(99);
}

inline void set_env(const char* name, const char* value)
{
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

inline void unset_env(const char* name)
{
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

inline const char* env_or_null(const char* name)
{
    return std::getenv(name);
}

// A fresh empty folder that is the working directory while the object lives;
// the earlier working directory comes back and the folder goes afterwards.
class scratch_dir {
public:
    scratch_dir()
    {
        namespace fs = std::filesystem;
        previous_ = fs::current_path();
        static int counter = 0;
        for (;;) {
            path_ = fs::temp_directory_path() / ("teamsheet-unit-" + std::to_string(getpid()) +
                                                 "-" + std::to_string(counter++));
            if (fs::create_directory(path_))
                break;
        }
        fs::current_path(path_);
    }
    ~scratch_dir()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Names of everything in the folder, sorted, one per line.
    std::string listing() const
    {
        std::string names;
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            entries.push_back(entry.path().filename().string());
        std::sort(entries.begin(), entries.end());
        for (const auto& name : entries)
            names += name + "\n";
        return names;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

struct example_row {
    const char* name;
    int32_t St, Tk, Ps, Sh, Inj, Sus, Fit;
};

// The nineteen players of the selection's worked example, in roster order.
inline constexpr example_row worked_example[] = {
    {"Adams", 15, 1, 1, 1, 0, 0, 90}, {"Baker", 14, 1, 1, 1, 0, 0, 95},
    {"Cole", 1, 20, 5, 2, 2, 0, 90},  {"Dale", 1, 16, 6, 3, 0, 0, 85},
    {"Ellis", 1, 15, 7, 3, 0, 0, 80}, {"Ford", 1, 12, 8, 4, 0, 0, 100},
    {"Grant", 1, 14, 6, 2, 0, 0, 90}, {"Hale", 1, 13, 5, 2, 0, 0, 88},
    {"Irwin", 1, 11, 7, 3, 0, 0, 92}, {"Jones", 1, 6, 16, 6, 0, 0, 90},
    {"Kerr", 1, 5, 15, 7, 0, 0, 92},  {"Lane", 1, 7, 25, 8, 0, 0, 59},
    {"Moss", 1, 4, 14, 6, 0, 0, 95},  {"Nash", 1, 5, 13, 5, 0, 0, 90},
    {"Owen", 1, 3, 12, 9, 0, 0, 85},  {"Price", 1, 2, 6, 17, 0, 0, 90},
    {"Quinn", 1, 2, 5, 15, 0, 0, 88}, {"Reed", 1, 3, 7, 14, 0, 1, 95},
    {"Shaw", 1, 2, 4, 12, 0, 0, 90},
};
inline constexpr int worked_example_rows = 19;

// Puts one row into players[index] as the roster reader would leave it.
inline void put_player(int index, const char* name, int32_t St, int32_t Tk, int32_t Ps, int32_t Sh,
                       int32_t Inj, int32_t Sus, int32_t Fit)
{
    player& p = players[index];
    p = player{};
    std::snprintf(p.Name, sizeof p.Name, "%s", name);
    p.St = St;
    p.Tk = Tk;
    p.Ps = Ps;
    p.Sh = Sh;
    p.Inj = Inj;
    p.Sus = Sus;
    p.Fit = Fit;
}

// Starts from the tables of program start and loads the worked example into
// players 1 to 19; without the Fit column every Fit is -1, as a roster
// without it reads.
inline void load_worked_example(bool with_fit)
{
    reset_program_tables();
    for (int i = 0; i < worked_example_rows; i++) {
        const example_row& r = worked_example[i];
        put_player(i + 1, r.name, r.St, r.Tk, r.Ps, r.Sh, r.Inj, r.Sus, with_fit ? r.Fit : -1);
    }
}

// Lays out a formation and fills the slots from players 1 to num_players.
inline void select_with(int32_t df, int32_t mf, int num_players, int32_t fit_min)
{
    select_formation({df, mf, 10 - df - mf}, num_players, fit_min);
}

} // namespace unit
