// The lenient roster reader: random canonical rosters rendered as people save
// them come back byte for byte, a canonical roster is left alone, and each
// repair and each fault it leaves is named on its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/base.h"
#include "check/check.h"
#include "roster/roster.h"

namespace {

// A note as teamsheet-roster --fix words it, without "fixed: " in front,
// and its kind.
std::string text_of(const repair_note& note)
{
    // The note is worded by the library itself, so the expected strings of the tests are the very
    // texts a user sees. front() relies on word_repair adding a finding for the note.
    finding_list findings;
    word_repair(note, &findings);
    const std::string& text = findings.front().text;
    // rfind with position 0 can only match at the start, so it serves as a starts-with test. A
    // note of a repair loses the seven characters of "fixed: "; a note of something left alone has
    // no such prefix and comes back whole.
    return text.rfind("fixed: ", 0) == 0 ? text.substr(7) : text;
}

// The kind is looked up from the same finding as the text, and shown() puts it in brackets behind
// that text.
std::string kind_name(const repair_note& note)
{
    finding_list findings;
    word_repair(note, &findings);
    return info_of(findings.front().kind).name;
}

// Reads from the start of the stream, wherever the last write left it, and does not close it;
// closing stays with the caller.
std::string stream_text(std::FILE* f)
{
    std::string text;
    std::rewind(f);
    // c is an int, so that a byte 0xFF in the text is not taken for EOF and does not end the loop
    // early.
    for (int c = std::getc(f); c != EOF; c = std::getc(f))
        text.push_back(static_cast<char>(c));
    return text;
}

// The canonical roster of a text as read_roster reads it.
std::string canonical_of(const std::string& text)
{
    // Players stand at index 1 and up, so a table for last_player_index players needs one record
    // more. The vector zeroes the records, so a column the reader leaves untouched is written as 0
    // or as an empty text.
    std::vector<player> table(last_player_index + 1);
    std::FILE* in = open_byte_stream(text.data(), text.size());
    EXPECT_NE(in, nullptr);
    if (in == nullptr)
        return "";
    int n = read_roster(in, table.data(), last_player_index);
    std::fclose(in);
    // A null pointer and size 0 give an empty stream, which write_roster fills and stream_text
    // then reads back.
    std::FILE* out = open_byte_stream(nullptr, 0);
    EXPECT_NE(out, nullptr);
    if (out == nullptr)
        return "";
    write_roster(out, table.data(), n);
    std::string written = stream_text(out);
    std::fclose(out);
    return written;
}

// Gives the lenient text together with its notes and line numbers, before the strict reader has
// seen any of it. fixed_text() goes one step further and puts that text through canonical_of().
lenient_roster fixed_roster(const std::string& bytes)
{
    lenient_roster roster;
    read_roster_leniently(bytes.data(), bytes.size(), &roster);
    return roster;
}

// What --fix writes for the bytes.
std::string fixed_text(const std::string& bytes)
{
    return canonical_of(fixed_roster(bytes).text);
}

// Splits at '\n' and leaves the line ends out. The last line must end in '\n' too, because the
// position moves on to one past the line end found.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Splits at blanks only, and a run of blanks counts as one, so the padding of aligned columns
// gives no empty words. Tabs and CR would stay inside a word.
std::vector<std::string> words_of(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t start = line.find_first_not_of(' ', at);
        // Only blanks are left on the line, so there is no further word.
        if (start == std::string::npos)
            break;
        std::size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// A canonical roster of random players: random columns, values that fit
// their widths, names of their own, some with a '_' for a blank.
std::string random_canonical(std::mt19937& draw)
{
    // Both ends are included: pick(1, 30) takes the remainder by 30, which is 0 to 29, and adds 1.
    // A chance is written as a comparison, so pick(0, 2) == 0 holds for about one draw in three.
    auto pick = [&](int low, int high) {
        return low + static_cast<int>(draw() % static_cast<unsigned>(high - low + 1));
    };
    std::vector<player> table(last_player_index + 1);
    int count = pick(1, 30);
    // A roster has either the one column Abl or the four columns KAb, TAb, PAb and SAb. The side
    // not chosen is set to -999 in each record, the value that stands for an absent ability.
    bool abl = pick(0, 1) == 1;
    bool optional[6];
    // Drawn once for the whole roster and not for each player, so an optional column is either
    // filled in all the rows or absent (-1) in all of them.
    for (bool& present : optional)
        present = pick(0, 2) == 0;
    for (int i = 1; i <= count; i++) {
        player& p = table[static_cast<std::size_t>(i)];
        const char* parts[] = {"Adams", "Cole", "Van", "Dijk", "Li", "Ng"};
        // The parts hold no digit, so the row number at the end makes each name unique: Van_Dijk3,
        // LiNg12. The longest, such as Adams_Adams30, has 13 characters and is not cut by the Name
        // field.
        std::string name = parts[pick(0, 5)] + std::string(pick(0, 3) == 0 ? "_" : "") +
                           parts[pick(0, 5)] + std::to_string(i);
        std::snprintf(p.Name, sizeof p.Name, "%s", name.c_str());
        std::snprintf(p.Nat, sizeof p.Nat, "%s", pick(0, 1) == 1 ? "eng" : "ita");
        p.Age = pick(16, 40);
        p.St = pick(0, 20);
        p.Tk = pick(0, 20);
        p.Ps = pick(0, 20);
        p.Sh = pick(0, 20);
        p.Ag = pick(0, 60);
        p.KAb = abl ? -999 : pick(0, 300);
        p.TAb = abl ? -999 : pick(0, 300);
        p.PAb = abl ? -999 : pick(0, 300);
        p.SAb = abl ? -999 : pick(0, 300);
        p.Abl = abl ? pick(0, 300) : -999;
        p.Gam = pick(0, 40);
        // The order here must match the index test below: k == 1 is Min, which ranges up to 3000,
        // while the others stay within two digits.
        int32_t* fields[] = {&p.Sub, &p.Min, &p.Mom, &p.Con, &p.Cls, &p.Fit};
        for (int k = 0; k < 6; k++)
            *fields[k] = optional[k] ? pick(0, k == 1 ? 3000 : 99) : -1;
        // IBn and Mor are absent in every random roster; no rendering below is tried with them
        // filled.
        p.IBn = -1;
        p.Mor = -1;
        p.Sav = pick(0, 99);
        p.Ktk = pick(0, 99);
        p.Kps = pick(0, 99);
        p.Sht = pick(0, 99);
        p.Gls = pick(0, 99);
        p.Ass = pick(0, 99);
        p.DP = pick(0, 99);
        p.Inj = pick(0, 3) == 0 ? pick(1, 9) : 0;
        p.Sus = 0;
    }
    std::FILE* out = open_byte_stream(nullptr, 0);
    EXPECT_NE(out, nullptr);
    if (out == nullptr)
        return "";
    write_roster(out, table.data(), count);
    std::string text = stream_text(out);
    std::fclose(out);
    return text;
}

// The roster as a spreadsheet exports it: one value a cell, the separator
// between them, a Name with '_' saved with its blank and quoted, the other
// values quoted now and then, CR LF or LF.
std::string separated(const std::string& canonical, char separator, std::mt19937& draw)
{
    // Works on the words of the canonical text, so column padding disappears and each value
    // becomes one cell. Line ends are drawn line by line, so one file can mix CR LF and LF.
    std::string out;
    std::vector<std::string> lines = lines_of(canonical);
    for (std::size_t l = 0; l < lines.size(); l++) {
        std::vector<std::string> words = words_of(lines[l]);
        for (std::size_t i = 0; i < words.size(); i++) {
            std::string word = words[i];
            // Drawn for each word, the header names and the Name cells included, so about a
            // quarter of all cells are quoted whether they need it or not.
            bool quote = draw() % 4 == 0;
            if (l >= 2 && i == 0 && word.find('_') != std::string::npos) {
                for (char& c : word)
                    c = c == '_' ? ' ' : c;
                // In a comma or semicolon file a Name with a blank is always quoted: Van_Dijk3 is
                // saved as "Van Dijk3" with its quotes. In a tab-separated file it may also stand
                // bare, since only the tab ends a cell there.
                quote = quote || separator != '\t';
            }
            if (i > 0)
                out.push_back(separator);
            // The values hold no quote character of their own, so none has to be doubled inside
            // the quotes.
            out += quote ? "\"" + word + "\"" : word;
        }
        out += draw() % 2 == 0 ? "\r\n" : "\n";
    }
    return out;
}

// Each byte becomes one unit with a zero high byte, which is right for ASCII text only. Characters
// beyond ASCII have to be added as raw units by the caller, as the surrogate pair cases do.
std::string utf16_le(const std::string& text, bool mark)
{
    std::string out = mark ? std::string("\xFF\xFE", 2) : std::string();
    for (char c : text) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// Stops at the first line end, so names and other values in the rows keep their letter case.
std::string lower_case_header(const std::string& text)
{
    std::string out = text;
    for (std::size_t i = 0; i < out.size() && out[i] != '\n'; i++) {
        if (out[i] >= 'A' && out[i] <= 'Z')
            out[i] = static_cast<char>(out[i] - 'A' + 'a');
    }
    return out;
}

// Every other blank of the text as a no-break space.
std::string no_break_spaces(const std::string& text)
{
    std::string out;
    bool turn = false;
    for (char c : text) {
        // turn flips only on a blank, because && skips the assignment for other characters. The
        // first blank becomes U+00A0, the second stays, the third is replaced again, so a run of
        // blanks mixes both kinds.
        if (c == ' ' && (turn = !turn)) {
            out += "\xC2\xA0";
            continue;
        }
        out.push_back(c);
    }
    return out;
}

std::string without_dashes_line(const std::string& text)
{
    std::size_t first = text.find('\n');
    std::size_t second = text.find('\n', first + 1);
    return text.substr(0, first + 1) + text.substr(second + 1);
}

TEST(LenientReader, RandomRostersComeBackCanonicalFromEveryRendering)
{
    std::mt19937 draw(20261221); // pinned: a failure comes back the same
    // Each round draws a new roster and sends it through every rendering; the trace prints the
    // canonical text, so a failing round can be read without running it again.
    for (int round = 0; round < 40; round++) {
        const std::string canonical = random_canonical(draw);
        SCOPED_TRACE("round " + std::to_string(round) + ":\n" + canonical);

        // A canonical roster is left alone, and nothing is named.
        lenient_roster same = fixed_roster(canonical);
        EXPECT_EQ(canonical_of(same.text), canonical);
        // The streamed part of an expectation is evaluated only if it fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(same.fixed.empty()) << text_of(same.fixed.front());
        EXPECT_TRUE(same.unfixed.empty()) << text_of(same.unfixed.front());

        // The elements of a braced list are evaluated from left to right, so the calls that draw
        // from the generator run in a fixed order. The later entries stack two or three repairs on
        // one file, such as UTF-16 around semicolons.
        const std::pair<const char*, std::string> renderings[] = {
            {"comma", separated(canonical, ',', draw)},
            {"semicolon", separated(canonical, ';', draw)},
            {"tab", separated(canonical, '\t', draw)},
            {"UTF-16 LE with a mark", utf16_le(canonical, true)},
            {"UTF-16 LE without a mark", utf16_le(canonical, false)},
            {"UTF-16 LE of a semicolon file", utf16_le(separated(canonical, ';', draw), true)},
            {"a lower-case header", lower_case_header(canonical)},
            {"no-break spaces", no_break_spaces(canonical)},
            {"no dashes line", without_dashes_line(canonical)},
            {"UTF-8 mark, lower case, no dashes",
             "\xEF\xBB\xBF" + lower_case_header(without_dashes_line(canonical))},
        };
        // unfixed must stay empty, while fixed may hold notes, since each rendering needs some
        // repair. The comparison is on the canonical form, because the lenient text itself may
        // space its values differently.
        for (const auto& [what, bytes] : renderings) {
            SCOPED_TRACE(what);
            lenient_roster once = fixed_roster(bytes);
            EXPECT_TRUE(once.unfixed.empty()) << text_of(once.unfixed.front());
            const std::string written = canonical_of(once.text);
            EXPECT_EQ(written, canonical);
            EXPECT_EQ(fixed_text(written), written); // --fix twice is --fix once
        }
    }
}

TEST(LenientReader, AHeaderOfSomeColumnsGivesTheRosterOfThoseValues)
{
    // Five values a row are too few for read_roster, which counts a row as a player from 19 values
    // on. The strict text below therefore spells out 19 columns, with the value an absent one
    // reads as: 0 for plain numbers, "-" for Nat and -1 for Mor.
    const std::string roster = "Name St Tk Ps Sh\nAdams 16 1 2 1\nCole 1 15 6 3\n";
    // The same values in a roster of every column the reader leaves absent.
    const std::string strict = "Name St Tk Ps Sh Age Ag Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus "
                               "Nat Mor\n--\n"
                               "Adams 16 1 2 1 0 0 0 0 0 0 0 0 0 0 0 0 - -1\n"
                               "Cole 1 15 6 3 0 0 0 0 0 0 0 0 0 0 0 0 - -1\n";
    lenient_roster fixed = fixed_roster(roster);
    EXPECT_EQ(canonical_of(fixed.text), canonical_of(strict));
    ASSERT_EQ(fixed.fixed.size(), 2u);
    EXPECT_EQ(text_of(fixed.fixed[0]), "the header names 5 columns; a row of one value a column is "
                                       "read as a player, every other column absent");
    EXPECT_EQ(fixed.fixed[1].line, 2);
    EXPECT_TRUE(fixed.unfixed.empty());
    // Every line of the text comes from a line of the file; the separator
    // line put in front of line 2 too.
    EXPECT_EQ(fixed.file_line, (std::vector<int64_t>{1, 2, 2, 3}));
}

// One file and all that the reader makes of it. The notes are written as shown() renders them,
// with the kind in brackets at the end, and in the order in which the reader gives them.
struct note_case {
    const char* what;
    std::string bytes;
    std::string text;                 // the lenient text
    std::vector<std::string> fixed;   // "LINE: TEXT"
    std::vector<std::string> unfixed; // "LINE: TEXT"
};

// Turns notes into plain strings, so that a failed comparison prints line, text and kind of each
// note in place of a struct.
std::vector<std::string> shown(const std::vector<repair_note>& notes)
{
    std::vector<std::string> out;
    out.reserve(notes.size());
    for (const repair_note& n : notes)
        out.push_back(std::to_string(n.line) + ": " + text_of(n) + " [" + kind_name(n) + "]");
    return out;
}

// The words of `line` with tabs between them.
std::string tabbed(std::string line)
{
    // Each single blank becomes a tab, so the text must have just one blank between two words; two
    // would make an empty cell.
    std::replace(line.begin(), line.end(), ' ', '\t');
    return line;
}

// Eighteen values with a blank in front, so that a name put directly before it gives a row of 19.
// Where the blank is replaced by another character, the cases take substr(1).
const std::string row19 = " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18";
// Nineteen columns, just enough for a row to count as a player. The cases built on it therefore
// get no note about a short header and show their own repair alone.
const std::string header19 = "Name Age St Tk Ps Sh Ag Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus "
                             "Fit Nat";

// A header of fewer than 19 columns is filled up to 19 with columns it lacks. In the case of 'Stt'
// and 'Pos' these two count towards the 19 though they name nothing, and St is added with 0, since
// 'Stt' was not taken for it: six names and 13 added. A header without any known column, such as
// "N", is not filled up.
TEST(LenientReader, NamesEachRepairAndWhatItLeaves)
{
    // Bytes with a NUL inside are built with an explicit length, because a string made from a bare
    // literal ends at the first NUL. 'Stt' is one edit from both St (drop a t) and Sht (change a
    // t), hence ambiguous. The long Name has 23 one-byte letters and a two-byte character, 25
    // bytes in all, so a cut at 24 would fall between those two bytes.
    const note_case cases[] = {
        {"NUL bytes are removed [fixed-nul-byte]",
         header19 + "\n--\nAd" + std::string(1, '\0') + "ms" + row19 + "\n",
         header19 + "\n--\nAdms" + row19 + "\n",
         {"3: 1 NUL byte is removed [fixed-nul-byte]"},
         {}},
        {"one edit away from one column, from two, and from one the header has",
         "Nane Stt Tk Ps Sh Pos\n--\nA 1 2 3 4 5\n",
         "Name Stt Tk Ps Sh Pos Nat Age St Ag KAb TAb PAb SAb Abl Gam Sub Min Mom\n--\nA 1 2 3 4 "
         "5 - 0 0 0 -999 -999 -999 -999 -999 0 -1 -1 -1\n",
         {"1: column 'Nane' is taken as 'Name' [fixed-column-name]",
          "1: the header names 6 columns; a row of one value a column is read as a player, every "
          "other column absent [fixed-few-columns]"},
         {"1: column 'Stt' could be 'St' or 'Sht', so it is left as it is [column-ambiguous]",
          "1: column 'Pos' is close to 'Ps', which the header has already, so it is left as it "
          "is [column-present]"}},
        // One column in another letter case is said as one edit away is.
        {"one column in another letter case",
         "Name st Tk Ps Sh\n--\nA 1 2 3 4\n",
         "Name St Tk Ps Sh Nat Age Ag KAb TAb PAb SAb Abl Gam Sub Min Mom Con Cls\n--\nA 1 2 3 4 "
         "- 0 0 -999 -999 -999 -999 -999 0 -1 -1 -1 -1 -1\n",
         {"1: column 'st' is taken as 'St' [fixed-column-name]",
          "1: the header names 5 columns; a row of one value a column is read as a player, every "
          "other column absent [fixed-few-columns]"},
         {}},
        {"a decimal comma is text, an empty cell absent",
         "Name;St;Tk;Ps;Sh;Fit\n----\nAdams;12,5;;1;1;\n",
         "Name St Tk Ps Sh Fit Nat Age Ag KAb TAb PAb SAb Abl Gam Sub Min Mom Con\n--\nAdams 12,5 "
         "0 1 1 -1 - 0 0 -999 -999 -999 -999 -999 0 -1 -1 -1 -1\n",
         {"1: the file is semicolon-separated; its values are written with blanks between them [fixed-separated-file]",
          "1: the header names 6 columns; a row of one value a column is read as a player, every "
          "other column absent [fixed-few-columns]",
          "3: the empty values of Tk, Fit are written as absent [fixed-empty-value]"},
         {}},
        {"a row that does not match and the same Name twice are left to the check, an unclosed quote",
         "Name,St,Tk,Ps,Sh\n--\nAdams,1,2,3,4\nCole,1,2\nAdams,5,6,7,8\n\"Dale,1,2,3,4\n",
         "Name St Tk Ps Sh Nat Age Ag KAb TAb PAb SAb Abl Gam Sub Min Mom Con Cls\n--\nAdams 1 2 "
         "3 4 - 0 0 -999 -999 -999 -999 -999 0 -1 -1 -1 -1 -1\nCole 1 2\nAdams 5 6 7 8 - 0 0 -999 "
         "-999 -999 -999 -999 0 -1 -1 -1 -1 -1\n\"Dale 1 2 3 4 - 0 0 -999 -999 -999 -999 -999 0 "
         "-1 -1 -1 -1 -1\n",
         {"1: the file is comma-separated; its values are written with blanks between them [fixed-separated-file]",
          "1: the header names 5 columns; a row of one value a column is read as a player, every "
          "other column absent [fixed-few-columns]"},
         {"6: a quote has no closing quote, so the line is read as written [unclosed-quote]"}},
        {"a Name cut inside a character",
         header19 + "\n--\nAaaaaaaaaaaaaaaaaaaaaaa\xC3\xA9" + row19 + "\n",
         header19 + "\n--\nAaaaaaaaaaaaaaaaaaaaaaa\xC3\xA9" + row19 + "\n",
         {},
         {"3: Name 'Aaaaaaaaaaaaaaaaaaaaaaa\xC3\xA9' has more than 24 bytes and would be cut "
          "inside a character; shorten it [cut-in-character]"}},
        {"a line 2 of values that do not fit the header",
         "Name;St;Tk;Ps;Sh\nAdams;15;1;1;1;9\nBaker;14;1;1;1\n",
         "Name St Tk Ps Sh Nat Age Ag KAb TAb PAb SAb Abl Gam Sub Min Mom Con Cls\n--\nBaker 14 1 "
         "1 1 - 0 0 -999 -999 -999 -999 -999 0 -1 -1 -1 -1 -1\n",
         {"1: the file is semicolon-separated; its values are written with blanks between them [fixed-separated-file]",
          "1: the header names 5 columns; a row of one value a column is read as a player, every "
          "other column absent [fixed-few-columns]"},
         {"2: line 2 holds values, but not one for each column of the header, so it is taken for "
          "the separator line and its values are not read [values-on-line-2]"}},
        {"UTF-32 big-endian with a mark, a header of no known column",
         std::string("\0\0\xFE\xFF\0\0\0N\0\0\0\n\0\0\0x\0\0\0\n\0\0\0y", 24),
         "N\n--\ny\n",
         {"1: the file is UTF-32 text (big-endian, with a byte-order mark); it is written as "
          "UTF-8 [fixed-wide-encoding]"},
         {}},
        // A byte-order mark alone, and one behind a NUL byte, which is no
        // mark of the file.
        {"a UTF-16 mark alone",
         std::string("\xFF\xFE"),
         "",
         {"1: the file is UTF-16 text (little-endian, with a byte-order mark); it is written as "
          "UTF-8 [fixed-wide-encoding]"},
         {}},
        {"a big-endian UTF-16 mark alone",
         std::string("\xFE\xFF"),
         "",
         {"1: the file is UTF-16 text (big-endian, with a byte-order mark); it is written as "
          "UTF-8 [fixed-wide-encoding]"},
         {}},
        {"a NUL and a mark before the header",
         std::string("A\0\xFE\xFF", 4) + "Name St\n--\n",
         "A\xFE\xFFName St Name Nat Age Tk Ps Sh Ag KAb TAb PAb SAb Abl Gam Sub Min Mom Con\n--\n",
         {"1: 1 NUL byte is removed [fixed-nul-byte]",
          "1: the header names 2 columns; a row of one value a column is read as a player, every "
          "other column absent [fixed-few-columns]"},
         {}},
        // U+1F600 as a surrogate pair, and U+2009 for the blank after the name.
        {"UTF-16 with a surrogate pair and a thin space",
         utf16_le(header19 + "\n--\n", true) +
             std::string("A\0d\0\x3D\xD8\x00\xDEm\0s\0\x09\x20", 14) +
             utf16_le(row19.substr(1) + "\n", false),
         header19 + "\n--\nAd\xF0\x9F\x98\x80ms" + row19 + "\n",
         {"1: the file is UTF-16 text (little-endian, with a byte-order mark); it is written as "
          "UTF-8 [fixed-wide-encoding]",
          "3: 1 no-break or other Unicode space is read as a blank [fixed-unicode-space]"},
         {}},
        {"a column without a name",
         "Name,,St\nAdams,x,1\n",
         "Name - St Nat Age Tk Ps Sh Ag KAb TAb PAb SAb Abl Gam Sub Min Mom Con\n--\nAdams x 1 - "
         "0 0 0 0 0 -999 -999 -999 -999 -999 0 -1 -1 -1 -1\n",
         {"1: the file is comma-separated; its values are written with blanks between them "
          "[fixed-separated-file]",
          "1: the header names 3 columns; a row of one value a column is read as a player, every "
          "other column absent [fixed-few-columns]",
          "2: line 2 is a player, not the separator line; a separator line is put in front of it "
          "[fixed-separator-line]"},
         {"1: a column has no name, so its values are not read [nameless-column]"}},
        {"a tab-separated row of a player's length short of the header's values",
         tabbed(header19 + " Mor") + "\n--\n" + tabbed("Adams" + row19) + "\n",
         header19 + " Mor\n--\nAdams" + row19 + "\n",
         {},
         {"3: the line has 19 values for the header's 20 columns, so it is left as it is "
          "[row-not-header]"}},
        {"a lone surrogate in UTF-16",
         std::string("\xFF\xFEN\0\x00\xD8\n\0", 8),
         "N\xEF\xBF\xBD\n",
         {"1: the file is UTF-16 text (little-endian, with a byte-order mark); it is written as "
          "UTF-8 [fixed-wide-encoding]"},
         {"1: 1 of its characters are no Unicode characters and are written as U+FFFD "
          "[not-a-character]"}},
        {"a UTF-8 mark and no last line end",
         "\xEF\xBB\xBF" + header19 + "\n--\nAdams" + row19,
         header19 + "\n--\nAdams" + row19 + "\n",
         {"1: the UTF-8 byte-order mark is dropped [fixed-byte-order-mark]"},
         {}},
    };
    for (const note_case& c : cases) {
        SCOPED_TRACE(c.what);
        lenient_roster roster = fixed_roster(c.bytes);
        // The lenient text is compared directly and not through canonical_of(), so the added
        // columns, the "--" line and the rows left short are all seen.
        EXPECT_EQ(roster.text, c.text);
        // Whole lists are compared, so a missing note, one too many or two in the wrong order all
        // fail.
        EXPECT_EQ(shown(roster.fixed), c.fixed);
        EXPECT_EQ(shown(roster.unfixed), c.unfixed);
    }
}

// The reader over a file read a few bytes at a time, its text taken a few
// bytes at a time: a unit, a surrogate pair, a CR LF or a long line cut
// between two reads comes out as from the whole file at once.
struct trickle {
    // Borrowed: the string must outlive the reader that reads through this struct.
    const std::string* bytes;
    std::size_t at;
    // The most bytes one read hands out, however many the reader asks for.
    std::size_t step;
    lenient_roster* roster;
};

std::size_t read_trickle(void* context, unsigned char* bytes, std::size_t size)
{
    auto* t = static_cast<trickle*>(context);
    // The smallest of the room given, the step and what is left. At the end nothing is left and 0
    // is returned, which ends the file. The position never passes the size, so the subtraction
    // cannot wrap.
    const std::size_t n = std::min({size, t->step, t->bytes->size() - t->at});
    std::copy_n(t->bytes->data() + t->at, n, bytes);
    t->at += n;
    return n;
}

// Sets the position to byte 0, so that the next read gives the file from its beginning again.
void restart_trickle(void* context)
{
    static_cast<trickle*>(context)->at = 0;
}

// Notes arrive one at a time while the text is being read; the flag picks the list, and the order
// of arrival is kept, as the comparison with the whole read needs.
void take_trickled_note(void* context, bool fixed, repair_note&& note)
{
    lenient_roster* roster = static_cast<trickle*>(context)->roster;
    (fixed ? roster->fixed : roster->unfixed).push_back(std::move(note));
}

// Fills the text and both lists of notes but not file_line, which is why the test below compares
// line numbers only for the whole read.
lenient_roster trickled_roster(const std::string& bytes, std::size_t step)
{
    lenient_roster roster;
    trickle t{&bytes, 0, step, &roster};
    // The same trickle serves as context for the input and for the notes. It lives on this stack
    // frame, so the reader has to be ended before the function returns.
    lenient_reader* reader = start_lenient_reader({read_trickle, restart_trickle, &t},
                                                  {take_trickled_note, &t});
    unsigned char piece[7];
    std::size_t n = 0;
    // With the steps used here, one or three bytes are taken at a time; the array only sets an
    // upper limit of seven. A return of 0 means the text is at its end.
    while ((n = lenient_text(reader, piece, std::min(step, sizeof piece))) > 0)
        roster.text.append(reinterpret_cast<const char*>(piece), n);
    end_lenient_reader(reader);
    return roster;
}

TEST(LenientReader, ReadsAFileInPiecesAsAWhole)
{
    // 80004 bytes with the three NULs and 80001 without, so the line is over the limit of 65536
    // either way. Each half alone is below it, so the limit is crossed within the second half.
    const std::string long_line = std::string(40000, 'x') + std::string(2, '\0') +
                                  std::string(40000, 'y') + std::string(1, '\0') + "z";
    const std::string inputs[] = {
        utf16_le(header19 + "\r\n--\r\n", true) +
            std::string("A\0d\0\x3D\xD8\x00\xDEm\0s\0\x09\x20", 14) +
            utf16_le(row19.substr(1) + "\r\n", false) + std::string("\x3D\xD8", 2),
        "\xEF\xBB\xBF" + header19 + "\r\nAdams" + row19 + "\r\n\"Cole" + row19,
        "Name,St,Tk,Ps,Sh\r\n" + long_line + "\r\nAdams,1,2,3,4\n" + long_line,
    };
    for (const std::string& bytes : inputs) {
        lenient_roster whole = fixed_roster(bytes);
        // A UTF-16 unit has two bytes and a surrogate pair four, so reads of one or three bytes
        // cut through both.
        for (std::size_t step : {std::size_t{1}, std::size_t{3}}) {
            SCOPED_TRACE(step);
            lenient_roster pieces = trickled_roster(bytes, step);
            EXPECT_EQ(pieces.text, whole.text);
            EXPECT_EQ(shown(pieces.fixed), shown(whole.fixed));
            EXPECT_EQ(shown(pieces.unfixed), shown(whole.unfixed));
        }
    }
    // A line too long for a roster's goes as it is, but for its NUL bytes.
    lenient_roster roster = fixed_roster(inputs[2]);
    // The CR stays in front of the line end, since a line that is not repaired keeps its own line
    // end.
    const std::string as_written = std::string(40000, 'x') + std::string(40000, 'y') + "z\r\n";
    // The filled header has 71 characters, so a search from position 100 passes its line end and
    // finds that of the long line. The substring is therefore the first two lines.
    EXPECT_EQ(roster.text.substr(0, roster.text.find('\n', 100) + 1),
              "Name St Tk Ps Sh Nat Age Ag KAb TAb PAb SAb Abl Gam Sub Min Mom Con Cls\n" +
                  as_written);
    EXPECT_EQ(
        shown(roster.unfixed),
        (std::vector<std::string>{
            "2: the line has more than 65536 bytes, so it is read as written [unrepaired-line]",
            "4: the line has more than 65536 bytes, so it is read as written "
            "[unrepaired-line]"}));
    EXPECT_EQ(roster.file_line, (std::vector<int64_t>{1, 2, 3, 4}));
}

} // namespace
