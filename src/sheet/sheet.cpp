// Writes the team sheet, rostername + "sht.txt", in its byte-exact 24-line
// layout from tact, team_slots, num_fw and the two substitution orders.
#include "sheet/sheet.h"

#include <cerrno>
#include <cstdio>

#include "base/base.h"
#include "selection/selection.h"

namespace {

// The line form follows the position code; the incoming slot and the code
// stand in the form itself.
void write_order(std::FILE* out, const sub_order& order)
{
    if (order.pos[0] == 'D') {
        std::fprintf(out, "SUB %d 13 DF IF MIN = %s\n", static_cast<int>(order.out_slot),
                     order.minute);
        return;
    }
    if (order.pos[0] == 'M') {
        std::fprintf(out, "SUB %d 15 MF IF MIN = %s\n", static_cast<int>(order.out_slot),
                     order.minute);
        return;
    }
    std::fprintf(out, "SUB 11 16 FW IF MIN = %s\n", order.minute);
}

} // namespace

// The writes are not checked one by one: a failed write leaves the stream's
// error flag set, and the caller's flush and ferror see it.
void write_sheet_lines(std::FILE* out, const char* rostername)
{
    std::fprintf(out, "%s\n", rostername);
    std::fprintf(out, "%c\n", tact[0]);
    for (int s = 1; s <= 16; s++) {
        std::fprintf(out, "\n%s %s", team_slots[s].pos, team_slots[s].name);
        if (s == 11)
            std::fputs("\n", out);
    }
    std::fprintf(out, "\n\nPK: %s\n", team_slots[12 - num_fw].name);

    sub_order first;
    sub_order second;
    order_substitutions(&first, &second);
    write_order(out, first);
    write_order(out, second);
}

int write_team_sheet(const char* rostername, char* filename, std::size_t filename_buffer_size)
{
    int n = std::snprintf(filename, filename_buffer_size, "%ssht.txt", rostername);
    if (n < 0 || static_cast<std::size_t>(n) >= filename_buffer_size) {
        errno = ENAMETOOLONG;
        return 0;
    }

    // The sheet appears only once it is complete, so a failed run never
    // leaves a cut sheet or spoils an earlier one.
    char temp_name[temp_name_size];
    std::FILE* out = create_temp_beside(filename, temp_name, sizeof temp_name);
    if (out == nullptr)
        return 0;
    errno = 0;
    write_sheet_lines(out, rostername);
    int error = publish_temp_file(out, temp_name, filename);
    if (error == 0)
        return 1;
    // The reason, for the caller's message.
    errno = error;
    return 0;
}
