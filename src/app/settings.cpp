// What only the programs use: the companions' roster names and the dialogue's
// question for one.
#include "app/app.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/base.h"
#include "league/league.h"

int take_roster_name(const char* name, char* rostername)
{
    std::size_t length = std::strlen(name);
    constexpr std::size_t suffix_length = sizeof ".txt" - 1;
    // The length test keeps the pointer from going before the start of a short name. "hawks.txt"
    // goes from 9 to 5, while "hawks.TXT" keeps its ending.
    if (length >= suffix_length && std::strcmp(name + length - suffix_length, ".txt") == 0)
        length -= suffix_length;
    // The limit holds for what is left: 201 characters ending in ".txt" still pass.
    if (length > static_cast<std::size_t>(max_roster_name))
        return 0;
    std::memcpy(rostername, name, length);
    rostername[length] = '\0';
    return 1;
}

std::string roster_name_too_long()
{
    return "the roster name is longer than " + std::to_string(max_roster_name) + " characters";
}

// Gives 1 with the ".txt" name in `filename`, 2 when `name` itself is the file, 0 when too long.
int take_roster_file(const char* name, char* rostername, char* filename)
{
    if (!take_roster_name(name, rostername))
        return 0;
    const int length = std::snprintf(filename, filename_size, "%s.txt", rostername);
    if (length < 0 || static_cast<std::size_t>(length) >= filename_size)
        return 0;
    std::error_code error;
    // For hawks.csv an existing hawks.csv.txt wins. With neither file there, the ".txt" name
    // stands.
    if (std::filesystem::exists(filename, error) || !std::filesystem::is_regular_file(name, error))
        return 1;
    // The club is the file's name without its extension: hawks for hawks.csv.
    const std::size_t folder = folder_part_length(name);
    // Searching past the folder keeps the dot of "v1.2/hawks" from cutting the path.
    const char* dot = std::strrchr(name + folder, '.');
    const std::size_t club = dot != nullptr && dot != name + folder
                                 ? static_cast<std::size_t>(dot - name)
                                 : std::strlen(name);
    if (club > static_cast<std::size_t>(max_roster_name))
        return 0;
    std::memcpy(rostername, name, club);
    rostername[club] = '\0';
    return copy_text(filename, filename_size, name) != 0 ? 2 : 0;
}

int ask_roster_name(char* word, std::size_t size, bool* too_long)
{
    std::fputs("Enter the roster name (without the .txt extension) --> ", stdout);
    // The prompt ends without a line feed, so it could stay buffered during the wait.
    std::fflush(stdout);
    bool found = false;
    int c = read_word(word, size, too_long, &found);
    // Drops the rest of the line, lest a second word answer the next question.
    while (c != EOF && c != '\n')
        c = std::getchar();
    return found ? 1 : 0;
}
