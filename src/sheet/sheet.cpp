// Writes the team sheet, rostername + "sht.txt", in its byte-exact 24-line
// layout from tact, team_slots, num_fw and the two substitution orders.
#include "sheet/sheet.h"

#include <cstdio>

#include "app/app.h"
#include "selection/selection.h"

namespace {

int write_order(std::FILE* out, const sub_order& order)
{
    if (order.pos[0] == 'D')
        return std::fprintf(out, "SUB %d 13 DF IF MIN = %s\n", static_cast<int>(order.out_slot),
                            order.minute);
    if (order.pos[0] == 'M')
        return std::fprintf(out, "SUB %d 15 MF IF MIN = %s\n", static_cast<int>(order.out_slot),
                            order.minute);
    return std::fprintf(out, "SUB 11 16 FW IF MIN = %s\n", order.minute);
}

} // namespace

int write_sheet_lines(std::FILE* out, const char* rostername)
{
    bool ok = std::fprintf(out, "%s\n", rostername) >= 0;
    ok = std::fprintf(out, "%c\n", tact[0]) >= 0 && ok;
    for (int s = 1; s <= 16; s++) {
        ok = std::fprintf(out, "\n%s %s", team_slots[s].pos, team_slots[s].name) >= 0 && ok;
        if (s == 11)
            ok = std::fputs("\n", out) >= 0 && ok;
    }
    ok = std::fprintf(out, "\n\nPK: %s\n", team_slots[12 - num_fw].name) >= 0 && ok;

    sub_order first;
    sub_order second;
    order_substitutions(df_diff, mf_diff, fw_diff, &first, &second);
    ok = write_order(out, first) >= 0 && ok;
    ok = write_order(out, second) >= 0 && ok;
    return ok ? 1 : 0;
}

int write_team_sheet(const char* rostername, char* filename, std::size_t filename_size)
{
    int n = std::snprintf(filename, filename_size, "%ssht.txt", rostername);
    if (n < 0 || static_cast<std::size_t>(n) >= filename_size)
        return 0;

    // The sheet appears only once it is complete, so a failed run never
    // leaves a cut sheet or spoils an earlier one.
    char temp_name[512];
    std::FILE* out = create_temp_beside(filename, temp_name, sizeof temp_name);
    if (out == nullptr)
        return 0;
    bool written = write_sheet_lines(out, rostername) == 1;
    written = std::fflush(out) == 0 && written;
    written = std::ferror(out) == 0 && written;
    written = std::fclose(out) == 0 && written;
    if (written && replace_file(temp_name, filename))
        return 1;
    std::remove(temp_name);
    return 0;
}
