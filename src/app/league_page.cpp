// The league's page: one self-contained HTML file with its own style sheet
// and inline SVG, no script and nothing to fetch, that a league can publish
// or mail. A table of the clubs, then for each club its eleven on a pitch in
// its formation, the bench, the two substitution orders in words and its
// findings. Every text from the files is escaped; names show their bytes as
// the checker shows them. The table and the clubs' parts wait in scratch
// files until the last club is in.
#include "app/app.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/base.h"
#include "check/check.h"
#include "selection/selection.h"
#include "sheet/sheet.h"

struct league_page {
    std::string target;
    std::FILE* rows = nullptr; // the table's rows
    char rows_name[temp_name_size] = {};
    std::FILE* clubs = nullptr; // the clubs' sections
    char clubs_name[temp_name_size] = {};
    int count = 0;
};

namespace {

// Text for an element or an attribute: the five characters that HTML reads
// as markup become references.
std::string html(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// A name from a file, its bytes as the checker shows them, then escaped.
std::string html_name(const char* name)
{
    return html(shown_name(name));
}

constexpr char page_head[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>League report</title>
<style>
body{font:16px/1.45 system-ui,"Segoe UI",Roboto,Helvetica,Arial,sans-serif;color:#1b1b1b;background:#fff;margin:0 auto;max-width:62rem;padding:0 1rem 2rem}
h1{font-size:1.6rem;margin:1rem 0 .3rem}
h2{font-size:1.25rem;margin:0 0 .3rem;overflow-wrap:anywhere}
h3{font-size:1rem;margin:.6rem 0 .2rem}
.summary{font-weight:600;overflow-wrap:anywhere}
.scroll{overflow-x:auto}
table{border-collapse:collapse;width:100%}
th,td{text-align:left;padding:.25rem .5rem;border-bottom:1px solid #ccc;vertical-align:top}
td.number,th.number{text-align:right}
td a{overflow-wrap:anywhere}
.bad{color:#a30000}
.good{color:#1d6b1d}
.club{border-top:2px solid #2e7d32;margin-top:1.5rem;padding-top:.6rem}
.line{margin:.2rem 0 .6rem;overflow-wrap:anywhere}
.team{display:flex;flex-wrap:wrap;gap:1rem;align-items:flex-start}
.pitch{flex:0 1 22rem;width:100%;max-width:22rem;height:auto}
.lists{flex:1 1 16rem;min-width:0}
.lists ol,.lists ul,.findings{margin:0;padding-left:1.4rem}
.grass{fill:#2e7d32}
.marking{fill:none;stroke:#e8f5e9;stroke-width:.5}
.player circle{fill:#fafafa;stroke:#0d2b0f;stroke-width:.5}
.player.empty circle{fill:none;stroke:#e8f5e9;stroke-dasharray:1 1}
.player.penalty circle{fill:#ffd54f;stroke:#000;stroke-width:.8}
.code{font-size:2.6px;font-weight:700;text-anchor:middle;fill:#0d2b0f}
.player.empty .code{fill:#e8f5e9}
.name{font-size:3px;text-anchor:middle;fill:#fff;paint-order:stroke;stroke:#1b5e20;stroke-width:.6px}
.mark{font-size:2.4px;font-weight:700;fill:#ffd54f}
.findings li{font-family:ui-monospace,Consolas,monospace;font-size:.85rem;overflow-wrap:anywhere}
.findings .error{color:#a30000}
.findings .warning{color:#7a4b00}
@media print{
@page{size:A4;margin:12mm}
body{max-width:none;padding:0;font-size:10pt}
.club{break-inside:avoid}
a{color:inherit;text-decoration:none}
.pitch{max-width:70mm}
.scroll{overflow:visible}
}
</style>
</head>
<body>
)";

constexpr char page_foot[] = "</body>\n</html>\n";

// The pitch's markings, own goal at the foot, in a 100 x 140 field.
constexpr char pitch_markings[] =
    "<rect class=\"grass\" x=\"0\" y=\"0\" width=\"100\" height=\"140\"/>"
    "<rect class=\"marking\" x=\"4\" y=\"4\" width=\"92\" height=\"132\"/>"
    "<line class=\"marking\" x1=\"4\" y1=\"70\" x2=\"96\" y2=\"70\"/>"
    "<circle class=\"marking\" cx=\"50\" cy=\"70\" r=\"11\"/>"
    "<rect class=\"marking\" x=\"24\" y=\"4\" width=\"52\" height=\"20\"/>"
    "<rect class=\"marking\" x=\"24\" y=\"116\" width=\"52\" height=\"20\"/>"
    "<rect class=\"marking\" x=\"38\" y=\"4\" width=\"24\" height=\"7\"/>"
    "<rect class=\"marking\" x=\"38\" y=\"129\" width=\"24\" height=\"7\"/>\n";

// The height of each line of the eleven: goalkeeper, defence, midfield, attack.
constexpr double line_heights[] = {124.0, 100.0, 70.0, 38.0};

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// One player of the eleven: a disc with his position code, his name under
// it, squeezed to the room between him and the next; the penalty taker's
// disc is gold and marked PK.
void write_player(std::FILE* out, const team_slot& slot, double x, double y, double room,
                  bool penalty)
{
    const bool empty = slot.name[0] == '\0';
    std::string name = empty ? std::string("(nobody)") : shown_name(slot.name);
    std::fprintf(out, "<g class=\"player%s%s\">", empty ? " empty" : "", penalty ? " penalty" : "");
    std::fprintf(out, "<circle cx=\"%s\" cy=\"%s\" r=\"4.5\"/>", number(x).c_str(),
                 number(y).c_str());
    std::fprintf(out, "<text class=\"code\" x=\"%s\" y=\"%s\">%s</text>", number(x).c_str(),
                 number(y + 0.9).c_str(), html(slot.pos).c_str());
    // About 1.7 units a character at this size.
    const double width = 1.7 * static_cast<double>(name.size());
    std::string squeeze;
    if (width > room)
        squeeze = " textLength=\"" + number(room) + "\" lengthAdjust=\"spacingAndGlyphs\"";
    std::fprintf(out, "<text class=\"name\" x=\"%s\" y=\"%s\"%s>%s</text>", number(x).c_str(),
                 number(y + 8.5).c_str(), squeeze.c_str(), html(name).c_str());
    if (penalty)
        std::fprintf(out, "<text class=\"mark\" x=\"%s\" y=\"%s\">PK</text>",
                     number(x + 5.2).c_str(), number(y - 3.2).c_str());
    std::fputs("</g>\n", out);
}

void write_pitch(std::FILE* out, const char* rostername, const drawn_team& team)
{
    const formation& f = team.shape;
    const std::string shape = std::to_string(f.df) + "-" + std::to_string(f.mf) + "-" +
                              std::to_string(f.fw);
    std::fprintf(out,
                 "<svg class=\"pitch\" viewBox=\"0 0 100 140\" role=\"img\" "
                 "aria-label=\"%s: the eleven in %s\">\n",
                 html_name(rostername).c_str(), shape.c_str());
    std::fputs(pitch_markings, out);
    // The slots of each line, in the order of the sheet: 1, the defenders,
    // the midfielders, the forwards.
    const int first[] = {1, 2, 2 + f.df, 2 + f.df + f.mf};
    const int size[] = {1, f.df, f.mf, f.fw};
    const int penalty_slot = num_starters + 1 - f.fw;
    for (int line = 0; line < 4; line++) {
        const double gap = 100.0 / (size[line] + 1);
        for (int k = 0; k < size[line]; k++) {
            const int slot = first[line] + k;
            write_player(out, team.slots[slot], gap * (k + 1), line_heights[line], gap - 1.5,
                         slot == penalty_slot);
        }
    }
    std::fputs("</svg>\n", out);
}

const char* line_word(const char* pos)
{
    if (std::strcmp(pos, "DF") == 0)
        return "defence";
    if (std::strcmp(pos, "MF") == 0)
        return "midfield";
    return "attack";
}

// "at minute 50, 13 Hale comes on for 5 Ford (defence)": the slots as the
// sheet numbers them, the bench player's slot from the order's form.
std::string order_in_words(const drawn_team& team, const sub_order& order)
{
    int32_t in = 0;
    int32_t out = order.out_slot;
    for (const order_form& form : order_forms) {
        if (std::strcmp(form.pos, order.pos) == 0) {
            in = form.in_slot;
            out = form.out_slot != 0 ? form.out_slot : order.out_slot;
        }
    }
    auto who = [&team](int32_t slot) {
        std::string text = std::to_string(slot);
        if (slot >= 1 && slot <= num_team_slots && team.slots[slot].name[0] != '\0') {
            text += ' ';
            text += shown_name(team.slots[slot].name);
        }
        return text;
    };
    return "at minute " + std::string(order.minute) + ", " + who(in) + " comes on for " + who(out) +
           " (" + line_word(order.pos) + ")";
}

void write_lists(std::FILE* out, const drawn_team& team)
{
    std::fputs("<div class=\"lists\">\n<h3>Bench</h3>\n<ol class=\"bench\" start=\"12\">\n", out);
    for (int s = num_starters + 1; s <= num_team_slots; s++) {
        const team_slot& slot = team.slots[s];
        std::fprintf(out, "<li><b>%s</b> %s</li>\n", html(slot.pos).c_str(),
                     slot.name[0] != '\0' ? html_name(slot.name).c_str() : "(nobody)");
    }
    std::fputs("</ol>\n<h3>Substitutions</h3>\n<ul class=\"orders\">\n", out);
    for (const sub_order& order : team.orders)
        std::fprintf(out, "<li>%s</li>\n", html(order_in_words(team, order)).c_str());
    std::fputs("</ul>\n</div>\n", out);
}

std::string finding_place(const page_finding& pf)
{
    std::string place = pf.file_name;
    if (pf.f->line > 0) {
        place += ':';
        place += std::to_string(pf.f->line);
    }
    return place;
}

void write_findings(std::FILE* out, const page_club& club)
{
    if (club.findings.empty())
        return;
    std::fputs("<h3>Findings</h3>\n<ul class=\"findings\">\n", out);
    for (const page_finding& pf : club.findings) {
        const char* level = level_name(level_of(*pf.f));
        std::fprintf(out, "<li class=\"%s\">%s: %s: %s [%s]</li>\n", level,
                     html_name(finding_place(pf).c_str()).c_str(), level, html(pf.f->text).c_str(),
                     info_of(pf.f->kind).name);
    }
    std::fputs("</ul>\n", out);
}

std::string counts_cell(int64_t n)
{
    return std::to_string(n);
}

// Appends the scratch file `*scratch` of the name `name` to `to`: written
// alone, it is closed and read again by its name.
bool copy_into(std::FILE** scratch, const char* name, std::FILE* to)
{
    const bool written = std::fclose(*scratch) == 0;
    *scratch = nullptr;
    std::FILE* from = written ? std::fopen(name, "rb") : nullptr;
    if (from == nullptr)
        return false;
    char chunk[8192];
    std::size_t n = 0;
    bool copied = true;
    while (copied && (n = std::fread(chunk, 1, sizeof chunk, from)) > 0)
        copied = std::fwrite(chunk, 1, n, to) == n;
    copied = copied && !std::ferror(from);
    std::fclose(from);
    return copied;
}

void close_scratch(league_page* page)
{
    if (page->rows != nullptr)
        std::fclose(page->rows);
    if (page->rows_name[0] != '\0')
        std::remove(page->rows_name);
    if (page->clubs != nullptr)
        std::fclose(page->clubs);
    if (page->clubs_name[0] != '\0')
        std::remove(page->clubs_name);
}

} // namespace

league_page* open_league_page(const char* target)
{
    auto* page = new league_page;
    page->target = target;
    // A name is kept only for a file made: the last one tried may be another's.
    page->rows = create_temp_beside(target, page->rows_name, sizeof page->rows_name);
    if (page->rows == nullptr)
        page->rows_name[0] = '\0';
    else
        page->clubs = create_temp_beside(target, page->clubs_name, sizeof page->clubs_name);
    if (page->clubs == nullptr) {
        page->clubs_name[0] = '\0';
        int error = errno;
        close_scratch(page);
        delete page;
        errno = error;
        return nullptr;
    }
    return page;
}

void add_page_club(league_page* page, const page_club& club)
{
    const int n = ++page->count;
    const char* state_class = club.has_errors ? "bad" : "good";
    const std::string name = html_name(club.rostername);
    std::fprintf(page->rows,
                 "<tr class=\"%s\"><td><a href=\"#club-%d\">%s</a></td><td>%s</td>"
                 "<td class=\"number\">%s</td><td class=\"number\">%s</td>"
                 "<td class=\"number\">%lu</td></tr>\n",
                 state_class, n, name.c_str(), html(club.state).c_str(),
                 counts_cell(club.tally.errors).c_str(), counts_cell(club.tally.warnings).c_str(),
                 static_cast<unsigned long>(club.seed));

    std::FILE* out = page->clubs;
    std::fprintf(out, "<section class=\"club\" id=\"club-%d\">\n<h2 class=\"%s\">%s</h2>\n", n,
                 state_class, name.c_str());
    std::fprintf(out, "<p class=\"line\">%s, seed %lu; %s errors, %s warnings</p>\n",
                 html(club.state).c_str(), static_cast<unsigned long>(club.seed),
                 counts_cell(club.tally.errors).c_str(), counts_cell(club.tally.warnings).c_str());
    if (club.team != nullptr) {
        std::fputs("<div class=\"team\">\n", out);
        write_pitch(out, club.rostername, *club.team);
        write_lists(out, *club.team);
        std::fputs("</div>\n", out);
    }
    write_findings(out, club);
    std::fputs("</section>\n", out);
}

std::string finish_league_page(league_page* page, const std::string& summary)
{
    char temp_name[temp_name_size];
    std::FILE* out = create_temp_beside(page->target.c_str(), temp_name, sizeof temp_name);
    std::string why = out == nullptr ? std::strerror(errno) : "";
    if (out != nullptr) {
        std::fputs(page_head, out);
        std::fprintf(out,
                     "<header>\n<h1>League report</h1>\n<p class=\"summary\">%s</p>\n"
                     "</header>\n",
                     html(summary).c_str());
        std::fputs("<section>\n<h2>Clubs</h2>\n<div class=\"scroll\">\n<table>\n<thead><tr>"
                   "<th>Club</th><th>Sheet</th><th class=\"number\">Errors</th>"
                   "<th class=\"number\">Warnings</th><th class=\"number\">Seed</th></tr></thead>\n"
                   "<tbody>\n",
                   out);
        bool copied = copy_into(&page->rows, page->rows_name, out);
        std::fputs("</tbody>\n</table>\n</div>\n</section>\n", out);
        copied = copy_into(&page->clubs, page->clubs_name, out) && copied;
        std::fputs(page_foot, out);
        errno = 0;
        if (!copied) {
            why = std::strerror(errno != 0 ? errno : EIO);
            std::fclose(out);
            std::remove(temp_name);
        } else {
            replace_report report;
            if (!publish_temp_file(out, temp_name, page->target.c_str(), false, &report))
                why = replace_failure_text(report);
        }
    }
    close_scratch(page);
    delete page;
    return why;
}
