// The check of league.dat: words what the loader noted as it loaded the file
// (lines it passed over, keys given twice, the section's marker) and judges
// its entries by the table of settings: names close to a setting's, values a
// run reads otherwise than written, a setting the file never sets.
#include "check/check.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int64_t most_shown = 60; // characters of a line or a word shown in a finding

// The words from `from` on, one blank between them, as the line showed them.
std::string words_from(const league_note& note, std::size_t from)
{
    std::string text;
    // A `from` at or past the end gives an empty text, so callers need not test the number of
    // words first.
    for (std::size_t i = from; i < note.text.size(); i++)
        text += (i > from ? " " : "") + note.text[i];
    return text;
}

std::string line_shown(const league_note& note)
{
    return "line " + quoted(words_from(note, 0), most_shown);
}

// The entry a line of a joined "=" was meant as, such as "Fit_ZELL = 70"
// for "Fit_ZELL=70", "Fit_ZELL= 70" and "Fit_ZELL =70"; empty when its
// words allow no one reading.
std::string meant_entry(const std::vector<std::string>& words)
{
    std::string key;
    std::string value;
    if (words.size() == 1) {
        // The split is at the first =, so "A=B=C" gives key A and value B=C. It counts on a =
        // being in the word: without one, npos + 1 wraps to 0 and both parts would be the whole
        // word.
        std::size_t sign = words[0].find('=');
        key = words[0].substr(0, sign);
        value = words[0].substr(sign + 1);
    } else if (words.size() == 2 && words[0].size() > 1 && words[0].back() == '=') {
        // The size test before this keeps a lone "=" out of this branch. Here "A=" and "70" give
        // key A and value 70.
        key = words[0].substr(0, words[0].size() - 1);
        value = words[1];
    } else if (words.size() == 2 && words[1].size() > 1 && words[1].front() == '=') {
        key = words[0];
        value = words[1].substr(1);
    }
    // Lines of three words or more arrive here with both parts empty. A second = in the key leaves
    // the meaning open: "A=B=" and "70" would give the key A=B, so no advice is made of it. A =
    // inside the value is let through.
    if (key.empty() || value.empty() || key.find('=') != std::string::npos)
        return std::string();
    return key + " = " + value;
}

// Takes the word's number as the notes count it, from 1; whatever is neither 1 nor 2 is called the
// value.
std::string word_name(int word)
{
    return word == 1 ? "key" : word == 2 ? "sign" : "value";
}

// Each case relies on the words its kind of note carries, so a kind that reads text[0] or text[2]
// needs that many words in the note. The finding stands on the note's own line.
void word_line_note(const league_note& note, finding_list* findings)
{
    const int64_t line = note.line;
    switch (note.kind) {
    case league_note_kind::joined_sign: {
        const std::string meant = meant_entry(note.text);
        // The advice is added only when meant_entry found one reading; otherwise the finding ends
        // with the rule about blanks.
        add_finding(findings, finding_kind::joined_sign, line,
                    line_shown(note) +
                        " is no entry: = must stand apart, with a blank on each side" +
                        (meant.empty() ? std::string() : "; write " + quoted(meant, most_shown)));
        return;
    }
    case league_note_kind::misplaced_sign:
        // With the sign as word 1 there is no key to speak of. Further on, the word's number shows
        // what went wrong: in "A B = 5" the = is word 3, so the key has two words.
        add_finding(findings, finding_kind::misplaced_sign, line,
                    line_shown(note) + " is no entry: " +
                        (note.word == 1
                             ? std::string("it begins with =, so it has no key")
                             : "its = is word " + number(note.word) +
                                   ", but an entry is KEY = VALUE, with a key of one word"));
        return;
    case league_note_kind::no_value:
        add_finding(findings, finding_kind::no_value, line,
                    line_shown(note) + " is no entry: it has no value after =, so " +
                        quoted(note.text[0], most_shown) + " is not set");
        return;
    case league_note_kind::key_holds_sign:
        // In an environment string the name ends at the first =, so a key A=B with the value 5
        // would set A to B=5.
        add_finding(findings, finding_kind::key_holds_sign, line,
                    line_shown(note) + " is no entry: its key " + quoted(note.text[0], most_shown) +
                        " holds =, which would put another name than the one written");
        return;
    case league_note_kind::long_line:
        // This case and the next two share the kind over_limit but measure different things, the
        // line, one word and the stored entry, so each text names its own limit.
        add_finding(findings, finding_kind::over_limit, line,
                    "the line has " + number(note.length) + " characters, more than the " +
                        number(max_league_line) + " a line of league.dat holds, so its entry of " +
                        quoted(note.text[0], most_shown) + " is not put");
        return;
    case league_note_kind::long_word:
        // note.word counts from 1 and the vector from 0, so the value, word 3, is text[2]. The
        // note must give a word from 1 up to the number of words it holds.
        add_finding(findings, finding_kind::over_limit, line,
                    "the " + word_name(note.word) + " " +
                        quoted(note.text[static_cast<std::size_t>(note.word - 1)], 20) + " has " +
                        number(note.length) + " characters, more than the " +
                        number(max_league_word) +
                        " a word of league.dat holds, so the entry is not put");
        return;
    case league_note_kind::long_entry:
        // The length is that of the stored form, not of the written line. For an abbreviation it
        // takes in the prefix, which the user did not type, so the text says so.
        add_finding(findings, finding_kind::over_limit, line,
                    "the entry of " + quoted(note.text[0], 20) + " would be " +
                        number(note.length) + " characters as it is stored" +
                        (note.abbreviation
                             ? std::string(" (with the prefix ") + abbreviation_prefix + ")"
                             : std::string()) +
                        ", more than the " + number(max_league_entry) +
                        " league.dat allows, so it is not put");
        return;
    case league_note_kind::ignored_words:
        // Words 0 to 2 are the entry itself, so the ignored ones start at 3. note.words counts the
        // whole line and may exceed the words kept: with 12 on the line and 8 kept, five are shown
        // and "4 more words" follows.
        add_finding(
            findings, finding_kind::ignored_words, line,
            "the words after the value are ignored: " + quoted(words_from(note, 3), most_shown) +
                (note.words > static_cast<int64_t>(note.text.size())
                     ? " and " + count_of(note.words - static_cast<int64_t>(note.text.size()),
                                          "more word")
                     : std::string()) +
                "; the entry is " + note.text[0] + " = " + note.text[2]);
        return;
    case league_note_kind::key_again:
        // The finding stands on the later line and names the earlier one as the entry without
        // effect. The two keys may be spelt differently and still be one name, so the earlier
        // spelling is shown when it differs.
        add_finding(findings, finding_kind::key_twice, line,
                    "key " + quoted(note.text[0], most_shown) + " was given on line " +
                        number(note.earlier_line) +
                        (note.earlier_key != note.text[0]
                             ? " as " + quoted(note.earlier_key, most_shown)
                             : std::string()) +
                        " too; the later entry wins, so the one on line " +
                        number(note.earlier_line) + " changes nothing");
        return;
    // A marker note ends here without a finding. Entries and near markers do not come this far, as
    // check_league_file takes them out first.
    default: return;
    }
}

// Entries of the settings section below the line, up to the marker.
int64_t entries_below(const std::vector<league_note>& notes, std::size_t from)
{
    int64_t count = 0;
    for (std::size_t i = from + 1; i < notes.size(); i++) {
        // The abbreviation section starts at the marker, so entries after it are not misread as
        // settings and must not be counted.
        if (notes[i].kind == league_note_kind::marker)
            break;
        // The comparison adds 0 or 1. The test of the lines leaves out an entry noted for the very
        // line that `from` stands for.
        count += notes[i].kind == league_note_kind::entry && notes[i].line > notes[from].line;
    }
    return count;
}

// Needs the list and a position rather than one note, because how much harm the line does depends
// on the notes that follow it.
void word_near_marker(const std::vector<league_note>& notes, std::size_t i, finding_list* findings)
{
    const int64_t below = entries_below(notes, i);
    add_finding(
        findings, finding_kind::near_marker, notes[i].line,
        quoted(notes[i].text[0], most_shown) + " does not open the abbreviation section: only " +
            quoted(abbreviation_marker, most_shown) + ", spelt so, does; " +
            (below == 0   ? std::string("no entry follows it")
             : below == 1 ? std::string("the entry below it is read as a setting")
                          : "the " + number(below) + " entries below it are read as settings"));
}

// Settings close to `key`, which names none.
std::vector<std::string> close_settings(const char* key, bool* by_case)
{
    std::vector<std::string> names;
    *by_case = false;
    for (int i = 0; i < num_settings; i++) {
        const char* name = setting_table[i].name;
        // Tested before the one-character difference, so that a key wrong in letter case alone
        // sets by_case. Once set it stays set, even if later names are near in the other way.
        if (same_ignoring_case(key, name)) {
            *by_case = true;
            names.push_back(quoted(name, most_shown));
        } else if (one_edit_apart(key, name, true)) {
            // The last argument makes the comparison ignore letter case, so a key with one wrong
            // character and other case as well still finds its setting.
            names.push_back(quoted(name, most_shown));
        }
    }
    return names;
}

// The setting the entry's key names, or -1.
int setting_named(const char* key)
{
    for (int i = 0; i < num_settings; i++) {
        // names_variable decides what counts as the same name, and it may accept another letter
        // case; judge_key compares the exact spelling afterwards.
        if (names_variable(key, setting_table[i].name))
            return i;
    }
    return -1;
}

// An entry of the settings section: what its key sets. Gives the setting it
// sets for a run, or -1.
int judge_key(const league_note& entry, finding_list* findings)
{
    // Points into the entry's own text, so it is good only as long as the note is.
    const char* key = entry.text[0].c_str();
    const int i = setting_named(key);
    if (i < 0) {
        bool by_case = false;
        std::vector<std::string> names = close_settings(key, &by_case);
        // A key that is near no setting gets no finding at all, just the -1 below.
        if (!names.empty())
            add_finding(findings, finding_kind::misspelt_setting, entry.line,
                        "key " + quoted(entry.text[0], most_shown) + " is no setting" +
                            (by_case ? " (letter case counts)" : "") +
                            ", so this entry changes nothing; did you mean " +
                            listed(names, ", ", " or ", " or ", num_settings) + "?");
        return -1;
    }
    const setting_info& setting = setting_table[i];
    // Tested before the spelling, so an early setting in another letter case gets this one
    // finding. The -1 also keeps its value from being judged, as no run takes it from here.
    if (!setting.read_after_league) {
        add_finding(
            findings, finding_kind::early_setting, entry.line,
            std::string(setting.name) +
                " is read before league.dat is loaded, so this entry changes nothing: only the "
                "environment sets it");
        return -1;
    }
    // Reached with a different spelling only where names_variable lets letter case pass.
    if (std::strcmp(key, setting.name) != 0)
        add_finding(findings, finding_kind::misspelt_setting, entry.line,
                    "key " + quoted(entry.text[0], most_shown) + " sets " + setting.name +
                        " here, where letter case does not count in names, but not where it does; "
                        "write " +
                        quoted(setting.name, most_shown));
    // A key in another letter case does set the variable here, so it is returned like an exact one
    // and its value is judged.
    return i;
}

// The value of the entry that sets the setting for a run.
void judge_value(setting_id id, const league_note& entry, finding_list* findings)
{
    const char* name = setting_of(id).name;
    const std::string& text = entry.text[2];
    const std::string shown = std::string(name) + " " + quoted(text, most_shown);
    // A text without a leading number still goes on to the range test below. It is read as 0, and
    // where 0 lies outside the setting's range the entry gets two findings.
    if (!has_leading_number(text.c_str())) {
        add_finding(findings, finding_kind::setting_not_number, entry.line,
                    shown +
                        " does not begin with a number, so a run reads it as 0; write the value in "
                        "digits");
    } else {
        // Holds one form at a time, so at most one of the two findings below is added; a plain
        // whole number adds neither.
        number_form form = number_form::whole;
        int32_t value = to_int32_form(text.c_str(), text.size(), &form);
        if (form == number_form::not_whole)
            add_finding(findings, finding_kind::setting_not_whole, entry.line,
                        shown + " is read as " + number(value) +
                            ": the text after the number is ignored");
        if (form == number_form::beyond_range)
            add_finding(findings, finding_kind::setting_not_whole, entry.line,
                        shown + " is beyond the 32-bit range, and is read as " + number(value));
    }
    // Read again outside the branches because both need it. The range is tested on the number as
    // read, so "250abc" is tested as 250 and can be both not whole and out of range.
    const int32_t read = to_int32(text.c_str());
    const int32_t taken = bring_into_range(id, read);
    if (taken != read)
        add_finding(findings, finding_kind::setting_range, entry.line,
                    std::string(name) + " " + number(read) + " is brought to " + number(taken) +
                        ", as a run takes " + name + " from " + number(setting_of(id).lowest) +
                        " to " + number(setting_of(id).highest));
}

void word_file_state(const league_notes& notes, finding_list* findings)
{
    const std::string passed_over =
        ", so a run passes it over as if there were none: every setting comes from the "
        "environment or its default";
    // An error of 0 means the system gave no cause, and the brackets are left out. The text is
    // copied at once, since a later call of strerror may overwrite what it returned.
    const std::string reason = notes.error != 0
                                   ? " (" + std::string(std::strerror(notes.error)) + ")"
                                   : std::string();
    switch (notes.state) {
    case league_file_state::not_regular:
        add_finding(findings, finding_kind::league_not_regular, 0,
                    "league.dat is not a regular file" + passed_over);
        return;
    case league_file_state::cannot_open:
        add_finding(findings, finding_kind::league_unreadable, 0,
                    "league.dat cannot be opened" + reason + passed_over);
        return;
    case league_file_state::unreadable:
        add_finding(findings, finding_kind::league_unreadable, 0,
                    "league.dat cannot be read" + reason + passed_over);
        return;
    // League.dat may be absent, so that is no finding. A loaded file that broke off midway is
    // worded by check_league_file from read_error.
    case league_file_state::absent:
    case league_file_state::loaded: return;
    }
}

} // namespace

void check_league_file(const league_notes& notes, finding_list* findings)
{
    // Gathered apart from the caller's list, so that the ordering at the end moves these findings
    // and none that were there before.
    finding_list found;
    word_file_state(notes, &found);
    int last_entry[num_settings];
    // -1 stands for a setting no entry sets; 0 would not do, as it is the index of the first note.
    std::fill(last_entry, last_entry + num_settings, -1);
    for (std::size_t i = 0; i < notes.list.size(); i++) {
        const league_note& note = notes.list[i];
        if (note.kind == league_note_kind::near_marker) {
            word_near_marker(notes.list, i, &found);
            continue;
        }
        if (note.kind != league_note_kind::entry) {
            word_line_note(note, &found);
            continue;
        }
        // The keys in the abbreviation section are not names of settings, so judging them would
        // give false hints of misspelling.
        if (note.abbreviation)
            continue;
        int setting = judge_key(note, &found);
        // Overwrites the earlier index: entries for one setting at notes 2 and 5 leave 5. An entry
        // for which judge_key gave -1 leaves the slot as it was.
        if (setting >= 0)
            last_entry[setting] = static_cast<int>(i);
    }
    // Only the entry that wins says what a run takes.
    for (int s = 0; s < num_settings; s++) {
        if (last_entry[s] >= 0)
            judge_value(static_cast<setting_id>(s),
                        notes.list[static_cast<std::size_t>(last_entry[s])], &found);
    }
    // Differs from the unreadable state: here some lines were loaded and count, so their findings
    // stand and this one says where reading stopped.
    if (notes.read_error)
        add_finding(&found, finding_kind::league_unreadable, 0,
                    "a read error" +
                        (notes.error != 0 ? " (" + std::string(std::strerror(notes.error)) + ")"
                                          : std::string()) +
                        " ended league.dat after line " + number(notes.lines) +
                        ": a run takes the entries before it and none after");
    // File order, and what is about the whole file after the lines.
    put_in_file_order(&found);
    findings->insert(findings->end(), found.begin(), found.end());
}

void check_league_beside(const char* rostername, finding_list* findings)
{
    const std::size_t folder = folder_part_length(rostername);
    // A name without a folder puts the roster in the working directory, where league.dat beside it
    // is the one that is read.
    if (folder == 0)
        return;
    // The folder part is kept with its closing separator, as "league.dat" is put straight after
    // it.
    const std::string folder_name(rostername, folder);
    const std::string beside = folder_name + "league.dat";
    bool not_regular = false;
    std::FILE* there = open_regular_file(beside.c_str(), &not_regular);
    if (there == nullptr)
        return;
    // The flag is passed because the call wants it, but its answer is not used: a league.dat here
    // that cannot be opened as a regular file counts as none.
    std::FILE* here = open_regular_file("league.dat", &not_regular);
    // Two paths may lead to one file, as with a roster given as ./roster.txt, so the open files
    // are compared and not their names. Both must still be open for that.
    const bool same = here != nullptr && same_file(here, there);
    // Kept before the streams are closed, since the value of a FILE pointer may not be relied on
    // after fclose.
    const bool none_here = here == nullptr;
    std::fclose(there);
    if (here != nullptr)
        std::fclose(here);
    if (same)
        return;
    add_finding(
        findings, finding_kind::league_beside, 0,
        quoted(beside, most_shown) +
            " beside the roster is not read: a run with the roster and an option takes "
            "league.dat of the working directory" +
            (none_here ? std::string(", where there is none") : std::string()) +
            ", and so does this check; a run with the roster alone (as a drop onto the program "
            "gives it) takes that one, and so does a run or a check in " +
            quoted(folder_name, most_shown));
}
