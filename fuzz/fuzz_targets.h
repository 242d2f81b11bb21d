// The checks behind the fuzz targets. Each takes one input and gives true
// when every property held; on a broken property it says which on stderr
// and gives false. The libFuzzer entry of each target aborts on false, and
// the regression replay test runs the same checks on saved inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/base.h"
#include "league/league.h"
#include "program_tables.h" // reset_program_tables, shared with the unit tests
#include "roster/roster.h"
#include "selection/selection.h"

// Any bytes as a roster, then a whole selection and sheet written to memory.
bool check_roster_input(const uint8_t* data, std::size_t size);
// Any bytes as league.dat in a private working directory, then the settings.
bool check_league_input(const uint8_t* data, std::size_t size);
// Any bytes as a decimal text, against a 64-bit reference conversion.
bool check_decimal_input(const uint8_t* data, std::size_t size);
// Any bytes as a roster, written back and read again.
bool check_roundtrip_input(const uint8_t* data, std::size_t size);
// Any bytes as a roster file through the lenient reader, repaired once.
bool check_lenient_input(const uint8_t* data, std::size_t size);
// A settings byte, then any bytes as a roster and, after a form feed, a
// team sheet, through the roster check and the sheet check.
bool check_check_input(const uint8_t* data, std::size_t size);

// A read-only stream over the bytes; NUL bytes are read like any other.
inline std::FILE* open_bytes(const uint8_t* data, std::size_t size)
{
    static char empty[1];
    if (size == 0)
        return fmemopen(empty, 0, "r");
    return fmemopen(const_cast<uint8_t*>(data), size, "r");
}

// Reports a broken property of the current input and gives false.
inline bool broken(const char* target, const char* what)
{
    std::fprintf(stderr, "%s: %s\n", target, what);
    return false;
}
