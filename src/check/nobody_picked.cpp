// Why a run picked nobody from a roster, and what to do about it, from what
// the reader and the lenient reader make of the file. Asked only once a
// selection has come out empty, so that a run that writes a sheet reads its
// roster once.
#include "check/check.h"

#include <cstring>

namespace {

// The whole stream from its start, and back to its start again.
std::string read_all(std::FILE* stream)
{
    std::rewind(stream);
    std::string bytes;
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
        bytes.append(chunk, n);
    std::rewind(stream);
    return bytes;
}

// 1 when the lenient reader turns the bytes into a roster with a player.
int repair_finds_players(const std::string& bytes)
{
    lenient_roster repaired;
    read_roster_leniently(bytes.data(), bytes.size(), &repaired);
    std::FILE* stream = open_byte_stream(repaired.text.data(), repaired.text.size());
    if (stream == nullptr)
        return 0;
    static player table[last_player_index + 1];
    const int found = read_roster(stream, table, max_run_players);
    std::fclose(stream);
    return found > 0 ? 1 : 0;
}

bool names_column(const roster_notes& notes, const char* column)
{
    const int known = find_known_column(column);
    for (int i = 0; i < notes.header_count; i++) {
        if (notes.header_column[i] == known)
            return true;
    }
    return false;
}

// What the file is, for the front of the line, or an empty text when its
// form is sound and its players are what kept the slots empty.
std::string what_the_file_is(const std::string& bytes, const roster_notes& notes, int rows)
{
    const wide_encoding wide = find_wide_encoding(
        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (wide.kind == wide_kind::utf16le || wide.kind == wide_kind::utf16be)
        return "looks like UTF-16 text";
    if (wide.kind != wide_kind::none)
        return "looks like UTF-32 text";
    for (const roster_note& note : notes.list) {
        if (note.kind == roster_note_kind::separated_line)
            return note.text[0] == ',' ? "looks comma-separated" : "looks semicolon-separated";
    }
    if (bytes.empty())
        return "is empty";
    if (notes.header_count == 0)
        return "has a blank first line, where the header of column names belongs";
    if (!names_column(notes, "Name"))
        return "has no column named Name (letter case counts)";
    if (!names_column(notes, "St") && !names_column(notes, "Tk") && !names_column(notes, "Ps") &&
        !names_column(notes, "Sh"))
        return "has none of the columns St, Tk, Ps and Sh (letter case counts)";
    if (rows == 0)
        return "has no player row under its header";
    return "";
}

} // namespace

std::string why_nobody_was_picked(std::FILE* roster, const char* file_name, const char* rostername)
{
    read_as_bytes(roster); // a wide encoding holds bytes that text mode would take
    const std::string bytes = read_all(roster);
    roster_notes notes{};
    static player table[last_player_index + 1];
    const int rows = read_roster(roster, table, max_run_players, &notes);
    std::rewind(roster);
    const std::string file = shown_name(file_name);
    const std::string name = command_name(rostername);
    const std::string what = what_the_file_is(bytes, notes, rows);
    if (!what.empty() && repair_finds_players(bytes))
        return file + ": " + what + "; teamsheet-roster --fix -o " + command_name(file_name) + " " +
               name + " repairs it";
    if (!what.empty())
        return file + ": " + what + "; a roster is a header line of column names and a row for " +
               "each player, and teamsheet-check " + name + " says what it read";
    const std::string who = rows == 1 ? std::string("its one player cannot")
                                      : "none of its " + count_of(rows, "player") + " can";
    return file + ": " + who + " be picked; teamsheet-check " + name + " says why";
}
