// What the canonical layout of teamsheet-roster writes otherwise than the
// reader read it: the columns it leaves out, and IBn under its label Ibn.
#include <string>

#include "check/check.h"

namespace {

// Returns a clause without capital or full stop, because check_layout_losses appends ", so " and
// the consequence to it.
std::string why_lost(const layout_loss& loss)
{
    const std::string column = known_column_name(loss.column);
    switch (loss.cause) {
    case layout_cause::no_column: return "the canonical layout has no " + column + " column";
    case layout_cause::relabelled:
        return "the canonical layout writes " + column +
               " under the label 'Ibn', which the reader does not read back (--fix reads it as " +
               quoted(column) + ")";
    case layout_cause::no_abl_first:
        return "the first player has no Abl, so the canonical layout carries KAb, TAb, PAb and "
               "SAb in its place";
    // Leaves the switch for the return below it, which also gives the function a result if the
    // cause matches no enumerator.
    case layout_cause::beside_abl: break;
    }
    return "the first player has an Abl, so the canonical layout carries it in place of KAb, TAb, "
           "PAb and SAb";
}

} // namespace

// Adds one finding per entry that find_layout_losses fills in, so a column lost for five players
// gives one message with a count, not five. The array has room for num_known_columns entries, a
// bound that function must keep to.
void check_layout_losses(const player* table, int num_players, finding_list* findings)
{
    layout_loss losses[num_known_columns];
    const int count = find_layout_losses(table, num_players, losses);
    for (int i = 0; i < count; i++) {
        const layout_loss& loss = losses[i];
        const std::string column = known_column_name(loss.column);
        const bool relabelled = loss.cause == layout_cause::relabelled;
        std::string text = why_lost(loss) + ", so ";
        if (relabelled)
            text += "a run does not see ";
        text += "the " + column;
        // first_record indexes table, so the losses must come from this same table.
        if (loss.records == 1)
            text += " value of " + player_named(table[loss.first_record].Name);
        else
            text += " values of " + count_of(loss.records, "player");
        // A relabelled text already has its verb in "a run does not see".
        if (!relabelled)
            text += loss.records == 1 ? " is lost" : " are lost";
        add_finding(findings, relabelled ? finding_kind::ibn_relabelled : finding_kind::layout_loss,
                    1, text);
    }
}
