// How teamsheet-roster --fix says a note that a broken file gives again and
// again, and the notes it has no room left to say.
#include "check/check.h"

std::string said_on_more_lines(const std::string& text, int64_t more, int64_t last_line)
{
    return text + " (the same on " + number(more) + (more == 1 ? " more line" : " more lines") +
           ", up to line " + number(last_line) + ")";
}

std::string unsaid_notes(int64_t count, int64_t last_line)
{
    return number(count) + (count == 1 ? " more note is" : " more notes are") +
           " not shown, up to line " + number(last_line);
}
