// The command-line grammar the three programs share: long options with
// their value after '=' or as the next word, short options with theirs
// joined or apart, "--" to end the options, and the names close to a
// mistyped one.
#include "base/base.h"

#include <cstring>

namespace {

// The definition whose long name is the `length` bytes at `name`, or -1.
int long_def(const option_scan& scan, const char* name, std::size_t length)
{
    for (int i = 0; i < scan.num_defs; i++) {
        const char* long_name = scan.defs[i].name;
        // The lengths must agree as well as the bytes, so a shortened name never matches: "--col"
        // does not find "colour". An entry without a long name is skipped, and the first of two
        // equal names wins.
        if (long_name != nullptr && std::strlen(long_name) == length &&
            std::strncmp(long_name, name, length) == 0)
            return i;
    }
    return -1;
}

int short_def(const option_scan& scan, char letter)
{
    for (int i = 0; i < scan.num_defs; i++) {
        // '\0' marks an entry that has no short letter.
        if (scan.defs[i].letter != '\0' && scan.defs[i].letter == letter)
            return i;
    }
    return -1;
}

option_step operand(const char* word)
{
    return {option_event::operand, -1, word, word};
}

// The value of an option that takes one: the rest of its word, or else the
// next word, whatever it looks like, as getopt takes it.
option_step with_value(option_scan* scan, int def, const char* word, const char* joined)
{
    if (joined != nullptr)
        return {option_event::option, def, joined, word};
    if (scan->next >= scan->argc)
        return {option_event::needs_value, def, nullptr, word};
    // Stepping past the value here keeps next_option from returning it again as a word of its own.
    return {option_event::option, def, scan->argv[scan->next++], word};
}

option_step long_option(option_scan* scan, const char* word)
{
    const char* name = word + 2;
    // Only the first '=' splits the word: "--name=a=b" has the value "a=b". "--name=" has an empty
    // value, which is not null, so with_value takes it and leaves the next word alone.
    const char* equals = std::strchr(name, '=');
    std::size_t length = equals != nullptr ? static_cast<std::size_t>(equals - name)
                                           : std::strlen(name);
    int def = long_def(*scan, name, length);
    // With known_only set, a word that matches no definition comes back whole as an operand
    // instead of as an error.
    if (def < 0)
        return scan->known_only ? operand(word)
                                : option_step{option_event::unknown, -1, nullptr, word};
    if (scan->defs[def].takes_value)
        return with_value(scan, def, word, equals != nullptr ? equals + 1 : nullptr);
    if (equals != nullptr)
        return {option_event::takes_no_value, def, equals + 1, word};
    return {option_event::option, def, nullptr, word};
}

option_step short_option(option_scan* scan, const char* word)
{
    int def = short_def(*scan, word[1]);
    if (def < 0)
        return scan->known_only ? operand(word)
                                : option_step{option_event::unknown, -1, nullptr, word};
    if (scan->defs[def].takes_value)
        return with_value(scan, def, word, word[2] != '\0' ? word + 2 : nullptr);
    // Letters cannot be bundled: "-ab" is not read as "-a -b", even where both are defined.
    if (word[2] != '\0')
        return scan->known_only ? operand(word)
                                : option_step{option_event::unknown, -1, nullptr, word};
    return {option_event::option, def, nullptr, word};
}

} // namespace

option_step next_option(option_scan* scan)
{
    if (scan->next >= scan->argc)
        return {option_event::done, -1, nullptr, nullptr};
    const char* word = scan->argv[scan->next++];
    // Only the first "--" is swallowed, and the word after it is returned in the same call. Once
    // ended is set, every later word is an operand, a second "--" included.
    if (!scan->ended && scan->dashes_end_options && std::strcmp(word, "--") == 0) {
        scan->ended = true;
        if (scan->next >= scan->argc)
            return {option_event::done, -1, nullptr, nullptr};
        word = scan->argv[scan->next++];
    }
    // A lone "-" is an operand, so short_option can count on a letter at word[1]. "--" gets here
    // as an operand when it does not end the options.
    if (scan->ended || word[0] != '-' || word[1] == '\0' || std::strcmp(word, "--") == 0)
        return operand(word);
    if (word[1] == '-')
        return long_option(scan, word);
    return short_option(scan, word);
}

// Lower is closer: 0 is the same name but for letter case, 3 is not close at all.
int name_closeness(const char* word, const char* name)
{
    if (same_ignoring_case(word, name) != 0)
        return 0;
    if (one_edit_apart(word, name, false) != 0)
        return 1;
    if (one_edit_apart(word, name, true) != 0)
        return 2;
    return 3;
}

std::vector<int> nearest_names(const char* word, const char* const* names, int count)
{
    std::vector<int> nearest;
    // Stops at the first tier with a match, so a weaker match is never listed beside a better one.
    // Tier 3 is not tried, and the result may be empty.
    for (int tier = 0; tier < 3 && nearest.empty(); tier++) {
        for (int i = 0; i < count; i++) {
            if (names[i] != nullptr && name_closeness(word, names[i]) == tier)
                nearest.push_back(i);
        }
    }
    return nearest;
}

std::string option_suggestion(const char* word, const option_def* defs, int num_defs)
{
    std::string given = word;
    std::size_t equals = given.find('=');
    if (equals != std::string::npos)
        given.resize(equals);
    std::vector<std::string> forms;
    std::vector<const char*> names;
    forms.reserve(static_cast<std::size_t>(num_defs));
    names.reserve(static_cast<std::size_t>(num_defs));
    for (int i = 0; i < num_defs; i++) {
        // An option without a long name still gets an empty form, so that an index from
        // nearest_names fits forms and defs alike.
        forms.push_back(defs[i].name != nullptr ? std::string("--") + defs[i].name : std::string());
    }
    // The pointers are taken once forms is complete, as they point into its strings.
    for (const std::string& form : forms)
        names.push_back(form.empty() ? nullptr : form.c_str());
    std::vector<int> near = nearest_names(given.c_str(), names.data(), num_defs);
    std::string text;
    for (std::size_t i = 0; i < near.size(); i++) {
        // Three names read "; did you mean '--a', '--b' or '--c'?", two are joined by "or" alone.
        text += i == 0 ? "; did you mean " : i + 1 == near.size() ? " or " : ", ";
        text += "'" + forms[static_cast<std::size_t>(near[i])] + "'";
    }
    return text.empty() ? text : text + "?";
}
