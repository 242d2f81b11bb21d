// Bounded text handling shared by the readers of rosters, league.dat and
// sheets: a terminating copy, line readers that never cut a line in two,
// UTF-8, and a text from a file as a console may be shown it.
#include "base/base.h"

#include <algorithm>
#include <cstring>
#include <string>

int copy_text(char* dst, std::size_t size, const char* src)
{
    if (size == 0)
        return 0;
    std::size_t length = std::strlen(src);
    if (length < size) {
        std::memcpy(dst, src, length + 1);
        return 1;
    }
    std::memcpy(dst, src, size - 1);
    dst[size - 1] = '\0';
    return 0;
}

int join_text(char* dst, std::size_t size, std::initializer_list<std::string_view> parts)
{
    if (size == 0)
        return 0;
    std::size_t used = 0;
    int whole = 1;
    for (std::string_view part : parts) {
        const std::size_t taken = std::min(part.size(), size - 1 - used);
        std::memcpy(dst + used, part.data(), taken);
        used += taken;
        if (taken < part.size())
            whole = 0;
    }
    dst[used] = '\0';
    return whole;
}

decimal_digits decimal_of(int64_t value)
{
    decimal_digits digits{};
    char backwards[24];
    int n = 0;
    // By the magnitude as unsigned, which holds the lowest value's too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value)
                                   : static_cast<uint64_t>(value);
    do {
        backwards[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int at = 0;
    if (value < 0)
        digits.text[at++] = '-';
    while (n > 0)
        digits.text[at++] = backwards[--n];
    return digits;
}

std::size_t field_length(const char* field, std::size_t size)
{
    if (size == 0)
        return 0;
    const void* end = std::memchr(field, '\0', size);
    return end ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : size - 1;
}

int utf8_character(const unsigned char* text, std::size_t left, uint32_t* code)
{
    unsigned char lead = text[0];
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    int length = lead >= 0xc2 && lead <= 0xdf   ? 2
                 : lead >= 0xe0 && lead <= 0xef ? 3
                 : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                : 0;
    if (length == 0 || left < static_cast<std::size_t>(length))
        return 0;
    uint32_t value = lead & (0x7fu >> length);
    for (int i = 1; i < length; i++) {
        if ((text[i] & 0xc0) != 0x80)
            return 0;
        value = value << 6 | (text[i] & 0x3fu);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return 0;
    *code = value;
    return length;
}

char folded_letter(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

namespace {

bool same_letter(char a, char b, bool ignore_case)
{
    return ignore_case ? folded_letter(a) == folded_letter(b) : a == b;
}

} // namespace

int same_ignoring_case(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; a++, b++) {
        if (folded_letter(*a) != folded_letter(*b))
            return 0;
    }
    return *a == *b ? 1 : 0;
}

int one_edit_apart(const char* a, const char* b, bool ignore_case)
{
    std::size_t la = std::strlen(a);
    std::size_t lb = std::strlen(b);
    if (la > lb + 1 || lb > la + 1)
        return 0;
    std::size_t i = 0;
    std::size_t j = 0;
    int edits = 0;
    while (i < la && j < lb) {
        if (same_letter(a[i], b[j], ignore_case)) {
            i++;
            j++;
            continue;
        }
        if (++edits > 1)
            return 0;
        if (la >= lb)
            i++;
        if (lb >= la)
            j++;
    }
    edits += static_cast<int>((la - i) + (lb - j));
    return edits == 1 ? 1 : 0;
}

void start_line_source(line_source* source, std::FILE* stream)
{
    source->stream = stream;
    source->fill = nullptr;
    source->fill_context = nullptr;
    source->next = 0;
    source->end = 0;
    source->drained = false;
    source->block[0] = '\n';
}

void start_made_line_source(line_source* source,
                            std::size_t (*fill)(void* context, unsigned char* bytes,
                                                std::size_t size),
                            void* context, std::FILE* errors)
{
    start_line_source(source, errors);
    source->fill = fill;
    source->fill_context = context;
}

void return_unread_bytes(line_source* source)
{
    const std::size_t unread = source->end - source->next;
    if (unread == 0 || source->fill != nullptr)
        return;
    if (std::fseek(source->stream, -static_cast<long>(unread), SEEK_CUR) == 0) {
        source->end = source->next;
        source->drained = false;
    }
}

namespace {

// Takes the stream's next block; 0 when it gave no more bytes. A short
// block is the stream's last: its end, or a read error it flagged.
int refill(line_source* source)
{
    source->next = 0;
    source->end = 0;
    if (source->drained)
        return 0;
    source->end = source->fill != nullptr
                      ? source->fill(source->fill_context, source->block, line_block_size)
                      : std::fread(source->block, 1, line_block_size, source->stream);
    source->drained = source->end < line_block_size;
    source->block[source->end] = '\n';
    std::memset(source->block + source->end + 1, 0, 7);
    return source->end > 0 ? 1 : 0;
}

// Splitting state of the line being read; the counts go into the line once
// it is split.
struct splitter {
    char* tokens;
    int max_tokens;
    std::ptrdiff_t width;
    int64_t* full_length;
    bool in_token;
    bool keeping; // the current token has a slot
    char* slot;   // where the current token's next kept byte goes
    int64_t room; // characters its slot still takes
    int64_t tabs; // tabs since the last token, counted once a token was read
    int count;
    int64_t words;
    int64_t nul_bytes;
    int64_t marks;
    int64_t empty_cells;
};

// The bytes from `start` to `end` of a token, the whole of it or a part.
void take_word_bytes(splitter& s, const unsigned char* start, const unsigned char* end)
{
    const int64_t n = end - start;
    if (!s.in_token) {
        // Tabs parting two words, with nothing between them, leave cells
        // empty that a reader by words passes over.
        if (s.tabs > 1)
            s.empty_cells += s.tabs - 1;
        s.tabs = 0;
        s.in_token = true;
        s.words++;
        s.keeping = s.count < s.max_tokens;
        if (!s.keeping)
            return;
        s.slot = s.tokens + s.count * s.width;
        s.room = s.width - 1;
        s.full_length[s.count++] = n;
    } else if (s.keeping) {
        s.full_length[s.count - 1] += n;
    } else {
        return;
    }
    const int64_t taken = n < s.room ? n : s.room;
    // A short word goes in one move of eight bytes, which the slot's room
    // and the block's padding both hold; bytes past the word's terminator
    // are no part of it.
    if (s.room >= 8 && taken <= 8)
        std::memcpy(s.slot, start, 8);
    else
        std::memcpy(s.slot, start, static_cast<std::size_t>(taken));
    s.slot += taken;
    *s.slot = '\0';
    s.room -= taken;
}

// Splits the bytes from `p` up to a line feed, which must stand at the
// block's end or before it; gives where it stopped, at that line feed. It
// works on a copy of the state, which the bytes it stores in the slots
// cannot stand for, so that the state stays in registers.
const unsigned char* split_bytes(splitter& shared, const unsigned char* p)
{
    splitter s = shared;
    for (;;) {
        const unsigned char kind = byte_classes[*p];
        if (kind == byte_blank) {
            s.in_token = false;
            while (byte_classes[*++p] == byte_blank) {
            }
            continue;
        }
        if (kind == byte_line_feed)
            break;
        if (kind == byte_tab) {
            s.in_token = false;
            if (s.words > 0)
                s.tabs++;
            p++;
            continue;
        }
        // A run of a word's bytes, or a NUL byte, which stands in a word
        // too; a mark begins a run of its own, so that each is counted.
        const unsigned char* start = p;
        if (kind == byte_nul) {
            s.nul_bytes++;
            p++;
        } else {
            s.marks += kind == byte_mark ? 1 : 0;
            while (byte_classes[*++p] == byte_word) {
            }
        }
        take_word_bytes(s, start, p);
    }
    shared = s;
    return p;
}

// Skips a byte-order mark at the source's next byte. Bytes that only begin
// like one are split as they are; gives their number.
int64_t skip_byte_order_mark(line_source* source, splitter& s)
{
    static const unsigned char mark[] = {0xEF, 0xBB, 0xBF};
    std::size_t matched = 0;
    while (matched < sizeof mark) {
        if (source->next == source->end && !refill(source))
            break;
        if (source->block[source->next] != mark[matched])
            break;
        source->next++;
        matched++;
    }
    if (matched == sizeof mark || matched == 0)
        return 0;
    unsigned char begun[16] = {0xEF, 0xBB, '\n'}; // with a block's padding
    begun[matched] = '\n';
    split_bytes(s, begun);
    return static_cast<int64_t>(matched);
}

// Whether the source has a byte to give; a read error of the stream makes
// it have none.
bool has_byte(line_source* source)
{
    return source->next < source->end || refill(source) != 0;
}

} // namespace

int read_token_line(line_source* source, char* tokens, int max_tokens, int width, token_line* line,
                    bool at_file_start)
{
    if (max_tokens > max_line_tokens)
        max_tokens = max_line_tokens;
    line->count = 0;
    line->words = 0;
    line->length = 0;
    line->nul_bytes = 0;
    line->marks = 0;
    line->empty_tab_cells = 0;
    for (int i = 0; i < max_tokens; i++) {
        tokens[static_cast<std::ptrdiff_t>(i) * width] = '\0';
        line->full_length[i] = 0;
    }

    if (!has_byte(source))
        return 0;
    splitter s{tokens, max_tokens, width, line->full_length, false, false, nullptr, 0, 0, 0, 0,
               0,      0,          0};
    if (at_file_start)
        line->length += skip_byte_order_mark(source, s);
    unsigned char last = 0;
    for (;;) {
        if (!has_byte(source)) {
            if (std::ferror(source->stream))
                return 0;
            break;
        }
        const unsigned char* start = source->block + source->next;
        const unsigned char* stop = split_bytes(s, start);
        line->length += stop - start;
        if (stop > start)
            last = stop[-1];
        source->next = static_cast<std::size_t>(stop - source->block);
        if (source->next < source->end) {
            source->next++; // the line feed
            break;
        }
    }
    if (last == '\r')
        line->length--;
    line->count = s.count;
    line->words = s.words;
    line->nul_bytes = s.nul_bytes;
    line->marks = s.marks;
    line->empty_tab_cells = s.empty_cells;
    return 1;
}

namespace {

// Whether the byte parts two tokens of a line: byte_classes' white space,
// told by arithmetic rather than a look-up so that a loop of these tests is
// done many bytes at a time.
inline unsigned parts_tokens(unsigned char c)
{
    return static_cast<unsigned>(c == ' ') |
           static_cast<unsigned>(static_cast<unsigned char>(c - '\t') <= '\r' - '\t');
}

// The tokens that begin among the `n` bytes at `p`, which hold no line feed;
// `parted` tells whether the byte before them parts tokens.
int64_t count_token_starts(const unsigned char* p, std::size_t n, bool parted)
{
    if (n == 0)
        return 0;
    int64_t starts = parted && parts_tokens(p[0]) == 0 ? 1 : 0;
    // Counted in runs of at most 255 bytes, one byte a count, which takes
    // the most bytes at a time.
    for (std::size_t i = 1; i < n;) {
        const std::size_t run_end = std::min(n, i + 255);
        unsigned char run = 0;
        for (; i < run_end; i++)
            run = static_cast<unsigned char>(run + (parts_tokens(p[i - 1]) & ~parts_tokens(p[i])));
        starts += run;
    }
    return starts;
}

} // namespace

int count_line_words(line_source* source, int64_t* words)
{
    *words = 0;
    if (!has_byte(source))
        return 0;
    bool parted = true; // a line begins as after white space
    for (;;) {
        if (!has_byte(source)) {
            if (std::ferror(source->stream))
                return 0;
            break;
        }
        const unsigned char* start = source->block + source->next;
        const std::size_t left = source->end - source->next;
        const auto* feed = static_cast<const unsigned char*>(std::memchr(start, '\n', left));
        const std::size_t piece = feed != nullptr ? static_cast<std::size_t>(feed - start) : left;
        *words += count_token_starts(start, piece, parted);
        if (piece > 0)
            parted = parts_tokens(start[piece - 1]) != 0;
        source->next += piece;
        if (feed != nullptr) {
            source->next++;
            break;
        }
    }
    return 1;
}

int read_bounded_line(line_source* source, char* text, std::size_t size, bounded_line* line)
{
    const std::size_t most = size - 2;
    line->length = 0;
    line->too_long = false;
    line->has_nul = false;
    if (!has_byte(source))
        return std::ferror(source->stream) ? -1 : 0;
    // One character past `most` is kept, so that a final CR can still go.
    const std::size_t kept_most = most + 1;
    for (;;) {
        if (!has_byte(source)) {
            if (std::ferror(source->stream))
                return -1;
            break;
        }
        const unsigned char* start = source->block + source->next;
        const std::size_t left = source->end - source->next;
        const auto* feed = static_cast<const unsigned char*>(std::memchr(start, '\n', left));
        const std::size_t piece = feed != nullptr ? static_cast<std::size_t>(feed - start) : left;
        if (std::memchr(start, '\0', piece) != nullptr)
            line->has_nul = true;
        const std::size_t taken = std::min(piece, kept_most - std::min(kept_most, line->length));
        std::memcpy(text + line->length, start, taken);
        line->length += taken;
        if (taken < piece)
            line->too_long = true;
        source->next += piece;
        if (feed != nullptr) {
            source->next++;
            break;
        }
    }
    if (line->length > 0 && text[line->length - 1] == '\r')
        line->length--;
    if (line->length > most) {
        line->too_long = true;
        line->length = most;
    }
    text[line->length] = '\0';
    return 1;
}

bool is_unicode_space(uint32_t code)
{
    return code == 0xA0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x202F ||
           code == 0x205F || code == 0x3000;
}

namespace {

// What a report calls a character that a console would not show as it is,
// or nullptr for one it shows: Unicode spaces look like blanks, controls are
// obeyed, and some characters show nothing at all.
const char* special_name(uint32_t code)
{
    if (code == 0xA0)
        return "no-break space";
    if (is_unicode_space(code))
        return "Unicode space";
    if (code >= 0x80 && code <= 0x9F)
        return "control character";
    if ((code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069))
        return "bidirectional control";
    if (code == 0x200B || code == 0xFEFF)
        return "invisible character";
    // A console or an editor breaks the line there.
    if (code == 0x2028)
        return "line separator";
    if (code == 0x2029)
        return "paragraph separator";
    return nullptr;
}

// The character of a file at `text[0]` as a report shows it; gives the
// bytes it took. Control bytes and bytes that are no UTF-8 come as \xNN, a
// NUL byte and the characters of special_name by name, so that a finding
// stays one line of plain text that shows what the file holds.
int append_shown(std::string& out, const unsigned char* text, int64_t left)
{
    const unsigned char c = text[0];
    if (c == 0) {
        out += "<NUL byte>";
        return 1;
    }
    if (c >= 0x20 && c < 0x7f) {
        out.push_back(static_cast<char>(c));
        return 1;
    }
    uint32_t code = 0;
    int length = c >= 0x80 ? utf8_character(text, static_cast<std::size_t>(left), &code) : 0;
    if (length == 0) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
        out += escaped;
        return 1;
    }
    const char* name = special_name(code);
    if (name == nullptr) {
        out.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
        return length;
    }
    char named[48];
    std::snprintf(named, sizeof named, "<%s U+%04X>", name, static_cast<unsigned>(code));
    out += named;
    return length;
}

} // namespace

std::string quoted_text(const char* text, int64_t length, int64_t most)
{
    std::string out = "'";
    const int64_t shown = std::min(length, most);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (int64_t i = 0; i < shown;)
        i += append_shown(out, bytes + i, shown - i);
    if (length > most)
        out += "...";
    out += "'";
    return out;
}

std::string shown_name(const char* name)
{
    std::string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    const auto length = static_cast<int64_t>(std::strlen(name));
    for (int64_t i = 0; i < length;)
        i += append_shown(out, bytes + i, length - i);
    return out;
}

std::string command_name(const char* name)
{
    std::string shown = shown_name(name);
    if (std::strpbrk(name, " \t") == nullptr)
        return shown;
    std::string quoted(1, '"');
    quoted += shown;
    quoted += '"';
    return quoted;
}
