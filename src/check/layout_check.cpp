// What the canonical layout of teamsheet-roster writes otherwise than the
// reader read it: the columns it leaves out, and IBn under its label Ibn.
#include <string>

#include "check/check.h"

namespace {

std::string why_lost(const std::string& column)
{
    if (column == "Mor")
        return "the canonical layout has no Mor column";
    if (column == "IBn")
        return "the canonical layout writes IBn under the label 'Ibn', which the reader does not "
               "read back (--fix reads it as 'IBn')";
    if (column == "Abl")
        return "the first player has no Abl, so the canonical layout carries KAb, TAb, PAb and "
               "SAb in its place";
    return "the first player has an Abl, so the canonical layout carries it in place of KAb, TAb, "
           "PAb and SAb";
}

} // namespace

void check_layout_losses(const player* table, int num_players, finding_list* findings)
{
    layout_loss losses[num_known_columns];
    const int count = find_layout_losses(table, num_players, losses);
    for (int i = 0; i < count; i++) {
        const layout_loss& loss = losses[i];
        const std::string column = known_column_name(loss.column);
        const bool relabelled = column == "IBn";
        std::string text = why_lost(column) + ", so ";
        if (relabelled)
            text += "a run does not see ";
        text += "the " + column;
        if (loss.records == 1)
            text += " value of " + player_named(table[loss.first_record].Name);
        else
            text += " values of " + count_of(loss.records, "player");
        if (!relabelled)
            text += loss.records == 1 ? " is lost" : " are lost";
        add_finding(findings, relabelled ? finding_kind::ibn_relabelled : finding_kind::layout_loss,
                    1, text);
    }
}
