// Loads league.dat into the environment; from the "Abbrevations:" line on,
// keys are stored with the prefix "abbr_". Asked to, it notes as it goes
// what it passes over, for the checker to word.
#include "league/league.h"

#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "base/base.h"

namespace {

constexpr int token_size = static_cast<int>(max_league_word) + 1;
constexpr int entry_size = static_cast<int>(max_league_entry) + 1;
constexpr int entry_words = 3; // key, sign and value: the words that count

constexpr char league_file_name[] = "league.dat";
constexpr char league_open_failed[] = "\nError. Failed to open league.dat\n";

// What a line is to the loader.
enum class line_reading {
    entry,          // an entry, built
    not_entry,      // its second word is no lone "=", or it has fewer than three
    long_line,      // shaped as an entry, over a limit of the format: no cut
    long_word,      //   text is ever stored
    key_holds_sign, // shaped as an entry, but its key would put another name
    long_entry,     // shaped as an entry, but its entry text does not fit
};

// The first of the line's key, sign and value over the limit, or -1.
int first_long_word(const token_line& line)
{
    int counted = line.count < entry_words ? line.count : entry_words;
    for (int i = 0; i < counted; i++) {
        if (line.full_length[i] > max_league_word)
            return i;
    }
    return -1;
}

// Builds the entry text of one line into `entry` and says what the line is.
line_reading read_entry(const char tokens[][token_size], const token_line& line, bool abbreviations,
                        char* entry, std::size_t entry_length)
{
    const char* key = tokens[0];
    const char* sign = tokens[1];
    const char* value = tokens[2];
    if (line.count < entry_words || std::strcmp(sign, "=") != 0)
        return line_reading::not_entry;
    if (line.length > max_league_line)
        return line_reading::long_line;
    if (first_long_word(line) >= 0)
        return line_reading::long_word;
    if (std::strchr(key, '=') != nullptr)
        return line_reading::key_holds_sign;
    if (!join_text(entry, entry_length,
                   {abbreviations ? abbreviation_prefix : "", key, "=", value}))
        return line_reading::long_entry;
    return line_reading::entry;
}

bool is_marker(const char tokens[][token_size], const token_line& line)
{
    return line.count >= 1 && line.full_length[0] <= max_league_word &&
           std::strcmp(tokens[0], abbreviation_marker) == 0;
}

// What the notes need beyond the list: the entries put so far, by the name
// the environment knows them by.
struct note_taker {
    league_notes* notes;
    std::unordered_map<std::string, std::pair<int64_t, std::string>> put; // line, key
};

std::string word_of(const char tokens[][token_size], const token_line& line, int i)
{
    int64_t length = line.full_length[i] < max_league_word ? line.full_length[i] : max_league_word;
    return std::string(tokens[i], static_cast<std::size_t>(length));
}

league_note note_of(league_note_kind kind, int64_t line_number, bool abbreviations,
                    const char tokens[][token_size], const token_line& line)
{
    league_note note{kind, line_number, abbreviations, line.words, 0, 0, 0, {}, {}};
    for (int i = 0; i < line.count; i++)
        note.text.push_back(word_of(tokens, line, i));
    return note;
}

// The environment's name of an entry: with its prefix, and folded where the
// environment ignores letter case, so that the two spellings are one.
std::string variable_of(const char* key, bool abbreviations)
{
    std::string name = std::string(abbreviations ? abbreviation_prefix : "") + key;
    if (environment_ignores_case()) {
        for (char& c : name)
            c = folded_letter(c);
    }
    return name;
}

void note_entry(note_taker* taker, league_note note, const char* key, bool abbreviations)
{
    league_notes* notes = taker->notes;
    const int64_t line = note.line;
    const int64_t words = note.words;
    notes->list.push_back(note);
    if (words > entry_words) {
        note.kind = league_note_kind::ignored_words;
        notes->list.push_back(note);
    }
    auto [earlier, fresh] = taker->put.try_emplace(variable_of(key, abbreviations), line, key);
    if (fresh)
        return;
    note.kind = league_note_kind::key_again;
    note.earlier_line = earlier->second.first;
    note.earlier_key = earlier->second.second;
    notes->list.push_back(std::move(note));
    earlier->second = {line, key};
}

// A line that is no entry: what its "=" signs show was meant as one.
void note_no_entry(league_notes* notes, league_note note)
{
    const std::vector<std::string>& words = note.text;
    if (words.size() == 2 && words[1] == "=") {
        note.kind = league_note_kind::no_value;
        notes->list.push_back(std::move(note));
        return;
    }
    for (std::size_t i = 0; i < words.size(); i++) {
        if (words[i] == "=") {
            note.kind = league_note_kind::misplaced_sign;
            note.word = static_cast<int>(i) + 1;
            notes->list.push_back(std::move(note));
            return;
        }
    }
    for (const std::string& word : words) {
        if (word.find('=') != std::string::npos) {
            note.kind = league_note_kind::joined_sign;
            notes->list.push_back(std::move(note));
            return;
        }
    }
}

void note_line(note_taker* taker, int64_t line_number, bool abbreviations, line_reading reading,
               const char tokens[][token_size], const token_line& line)
{
    league_note note = note_of(league_note_kind::entry, line_number, abbreviations, tokens, line);
    switch (reading) {
    case line_reading::entry: note_entry(taker, std::move(note), tokens[0], abbreviations); return;
    case line_reading::not_entry: note_no_entry(taker->notes, std::move(note)); return;
    case line_reading::long_line:
        note.kind = league_note_kind::long_line;
        note.length = line.length;
        break;
    case line_reading::long_word:
        note.kind = league_note_kind::long_word;
        note.word = first_long_word(line) + 1;
        note.length = line.full_length[note.word - 1];
        break;
    case line_reading::key_holds_sign: note.kind = league_note_kind::key_holds_sign; break;
    case line_reading::long_entry:
        note.kind = league_note_kind::long_entry;
        note.length = static_cast<int64_t>(std::strlen(abbreviations ? abbreviation_prefix : "") +
                                           std::strlen(tokens[0]) + 1 + std::strlen(tokens[2]));
        break;
    }
    taker->notes->list.push_back(std::move(note));
}

// The marker, or a first word that looks meant as the marker and is not.
void note_marker(league_notes* notes, int64_t line_number, bool abbreviations, bool marker,
                 const char tokens[][token_size], const token_line& line)
{
    if (marker && !abbreviations) {
        notes->list.push_back(note_of(league_note_kind::marker, line_number, true, tokens, line));
        return;
    }
    if (marker || abbreviations || line.count == 0)
        return;
    if (same_ignoring_case(tokens[0], abbreviation_marker) ||
        one_edit_apart(tokens[0], abbreviation_marker, true))
        notes->list.push_back(
            note_of(league_note_kind::near_marker, line_number, false, tokens, line));
}

// Opens league.dat and loads it; gives 0 when the file could not be opened,
// is no regular file or could not be read at all, 1 otherwise.
int load_league(league_notes* notes)
{
    bool not_regular = false;
    std::FILE* file = open_regular_file(league_file_name, &not_regular);
    const int error = not_regular ? 0 : errno;
    if (file == nullptr) {
        if (notes != nullptr) {
            notes->state = error == 0        ? league_file_state::not_regular
                           : error == ENOENT ? league_file_state::absent
                                             : league_file_state::cannot_open;
            notes->error = error;
        }
        return 0;
    }
    errno = 0;
    int loaded = load_league_entries(file, notes);
    if (notes != nullptr) {
        notes->state = loaded ? league_file_state::loaded : league_file_state::unreadable;
        notes->error = !loaded || notes->read_error ? errno : 0;
    }
    std::fclose(file);
    return loaded;
}

} // namespace

int load_league_entries(std::FILE* stream, league_notes* notes)
{
    // With notes every word is kept, so that those after the value can be
    // named; the first three come out the same either way.
    char tokens[max_line_tokens][token_size];
    const int kept = notes != nullptr ? max_line_tokens : entry_words;
    char entry[entry_size];
    token_line line;
    note_taker taker{notes, {}};
    bool abbreviations = false;
    bool first = true;
    int64_t line_number = 0;
    line_source source;
    start_line_source(&source, stream);
    while (read_token_line(&source, &tokens[0][0], kept, token_size, &line, first)) {
        first = false;
        line_number++;
        bool marker = is_marker(tokens, line);
        if (notes != nullptr)
            note_marker(notes, line_number, abbreviations, marker, tokens, line);
        if (marker)
            abbreviations = true;
        line_reading reading = read_entry(tokens, line, abbreviations, entry, sizeof entry);
        if (notes != nullptr)
            note_line(&taker, line_number, abbreviations, reading, tokens, line);
        if (reading == line_reading::entry)
            put_environment(entry);
    }
    // A directory opens on POSIX systems and fails at its first read: that
    // is a file that cannot be read at all. A read error after a line ends
    // the loop like the end of the file, and the entries put so far stay.
    bool failed = std::ferror(stream) != 0;
    if (notes != nullptr) {
        notes->lines = line_number;
        notes->read_error = failed && !first;
    }
    return first && failed ? 0 : 1;
}

void load_league_settings(league_notes* notes)
{
    load_league(notes);
}

void load_league_file()
{
    if (load_league(nullptr))
        return;
    std::fputs(league_open_failed, stdout);
    finish_run(1);
}
