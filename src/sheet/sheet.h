// Team sheet output: the sheet file of a run and its byte-exact layout.
#pragma once

#include <cstddef>
#include <cstdio>

// Writes the 24 lines of the team sheet for `rostername` to `out` from the
// results of the selection. Write errors are left on the stream's error flag.
void write_sheet_lines(std::FILE* out, const char* rostername);

// Puts rostername + "sht.txt" into `filename` and writes the sheet there
// through a temporary file that replaces it only once complete. Gives 1 on
// success; on failure an earlier sheet of that name is left as it was and
// errno tells why.
int write_team_sheet(const char* rostername, char* filename, std::size_t filename_buffer_size);
