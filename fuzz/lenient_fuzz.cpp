// Fuzz target of the lenient roster reader: any bytes as a roster file give
// a text that read_roster reads into a canonical roster, and that roster,
// read leniently again, comes back byte for byte: a repair is done once.
#include "fuzz_targets.h"

#include <cstdlib>
#include <string>

#include "check/check.h"

namespace {

constexpr char target[] = "lenient";

// The canonical roster of the text as the roster command writes it, or
// false when a stream could not be had.
bool canonical_of(const std::string& text, std::string* canonical)
{
    std::FILE* in = open_bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (in == nullptr)
        return broken(target, "could not open the text as a stream");
    reset_program_tables();
    int count = read_roster(in, players, last_player_index);
    std::fclose(in);
    char* written = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&written, &length);
    if (out == nullptr)
        return broken(target, "could not open a memory stream");
    write_roster(out, players, count);
    std::fclose(out);
    canonical->assign(written, length);
    std::free(written);
    return true;
}

// Every note, as --fix words it, says something of a line of the file.
bool every_note_has_a_line(const lenient_roster& roster, int64_t lines)
{
    finding_list findings;
    word_repairs(roster, &findings);
    for (const finding& f : findings) {
        if (f.line < 1 || f.line > lines + 1 || f.text.empty())
            return false;
    }
    return findings.size() == roster.fixed.size() + roster.unfixed.size();
}

} // namespace

bool check_lenient_input(const uint8_t* data, std::size_t size)
{
    lenient_roster first;
    read_roster_leniently(reinterpret_cast<const char*>(data), size, &first);
    if (first.text.find('\0') != std::string::npos)
        return broken(target, "the repaired text holds a NUL byte");
    int64_t text_lines = 0;
    for (char c : first.text)
        text_lines += c == '\n' ? 1 : 0;
    if (static_cast<int64_t>(first.file_line.size()) != text_lines)
        return broken(target, "a line of the repaired text has no line of the file");
    if (!every_note_has_a_line(first, size == 0 ? 0 : static_cast<int64_t>(size)))
        return broken(target, "a note names no line of the file");

    std::string canonical;
    if (!canonical_of(first.text, &canonical))
        return false;
    lenient_roster second;
    read_roster_leniently(canonical.data(), canonical.size(), &second);
    std::string again;
    if (!canonical_of(second.text, &again))
        return false;
    if (again != canonical)
        return broken(target, "repairing the repaired roster changed it");
    return true;
}

#ifndef TEAMSHEET_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (!check_lenient_input(data, size))
        std::abort();
    return 0;
}
#endif
