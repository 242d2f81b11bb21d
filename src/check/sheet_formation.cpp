// The position codes of the slot lines against the selection's plan: the
// eleven's codes must keep one formation open, slot by slot, and the bench
// has the codes that every formation plans for it.
#include "check/sheet_check.h"

#include <cstring>
#include <string>
#include <vector>

#include "league/league.h"
#include "selection/selection.h"

namespace {

// The codes that the formations marked in `open` plan for slot `slot`, in
// the vocabulary's order, such as "DF or MF".
std::string codes_for_slot(const bool* open, int slot)
{
    const char* codes[max_listed_codes];
    int count = list_positions(run_extended_positions, codes, max_listed_codes);
    std::vector<std::string> allowed;
    for (int i = 0; i < count; i++) {
        for (int f = 0; f < num_formations; f++) {
            if (open[f] && std::strcmp(planned_position(formations[f], slot), codes[i]) == 0) {
                allowed.emplace_back(codes[i]);
                break;
            }
        }
    }
    return listed(allowed, ", ", " or ", " or ", max_listed_codes);
}

bool is_known_code(const std::string& code)
{
    return is_position_under(code.c_str(), run_extended_positions) != 0;
}

void unknown_code(sheet_state& s, int slot, const std::string& code, const bool* open)
{
    add_sheet_finding(s, finding_kind::unknown_position,
                      "position code " + quoted(code, sheet_quoted_chars) + " is unknown: slot " +
                          std::to_string(slot) + " takes " + codes_for_slot(open, slot));
}

// The eleven lists the goalkeeper, then the defenders, midfielders and
// forwards of one formation: each code must keep one formation open. After
// the first code that fails, the later ones are not held to a formation.
void check_starter_code(sheet_state& s, int slot, const std::string& code)
{
    if (!s.codes_in_order)
        return;
    if (!is_known_code(code)) {
        s.codes_in_order = false;
        unknown_code(s, slot, code, s.fits);
        return;
    }
    bool fits_one = false;
    bool fits_now[num_formations];
    for (int f = 0; f < num_formations; f++) {
        fits_now[f] = s.fits[f] && code == planned_position(formations[f], slot);
        fits_one = fits_one || fits_now[f];
    }
    if (!fits_one) {
        s.codes_in_order = false;
        add_sheet_finding(s, finding_kind::no_formation,
                          code + " in slot " + std::to_string(slot) + " fits no formation: slot " +
                              std::to_string(slot) + " takes " + codes_for_slot(s.fits, slot));
        return;
    }
    std::memcpy(s.fits, fits_now, sizeof s.fits);
}

// The bench is held to what any formation plans, whatever the eleven.
void check_bench_code(sheet_state& s, int slot, const std::string& code)
{
    bool every[num_formations];
    bool planned = false;
    for (int f = 0; f < num_formations; f++) {
        every[f] = true;
        planned = planned || code == planned_position(formations[f], slot);
    }
    if (!is_known_code(code)) {
        unknown_code(s, slot, code, every);
        return;
    }
    if (!planned)
        add_sheet_finding(s, finding_kind::bench_position,
                          code + " in slot " + std::to_string(slot) + ": the bench's slot " +
                              std::to_string(slot) + " takes " + codes_for_slot(every, slot));
}

} // namespace

void check_slot_code(sheet_state& s, int slot, const std::string& code)
{
    if (slot <= num_starters)
        check_starter_code(s, slot, code);
    else
        check_bench_code(s, slot, code);
}
