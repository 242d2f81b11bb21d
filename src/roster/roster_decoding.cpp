// Decoding a roster file's bytes into lines of UTF-8 text: the wide
// encodings by their byte-order mark or their NUL bytes, Unicode spaces as
// blanks, line ends. What the lenient reader makes of the lines is its own.
#include <algorithm>

#include "base/base.h"
#include "roster/roster.h"

namespace {

// Whether every group of `width` bytes of the first ones has its one
// non-zero byte at `place`: ASCII text in a wide encoding.
bool wide_pattern(const unsigned char* bytes, std::size_t size, std::size_t width,
                  std::size_t place)
{
    // Only whole groups count, so 7 bytes at width 2 give 3 groups and the last byte is not looked
    // at.
    std::size_t groups = std::min<std::size_t>(size, 32) / width;
    // A single group is too little to tell text from chance, so UTF-16 needs 4 bytes here and
    // UTF-32 needs 8.
    if (groups < 2)
        return false;
    for (std::size_t g = 0; g < groups; g++) {
        for (std::size_t k = 0; k < width; k++) {
            bool zero = bytes[g * width + k] == 0;
            // Fails when the byte at `place` is zero or another byte is not: at width 2 and place
            // 0, 41 00 42 00 passes and 41 00 00 42 fails.
            if (zero == (k == place))
                return false;
        }
    }
    return true;
}

// Takes a code point of at most 0x10FFFF that is no surrogate, which decode_wide_bytes sees to
// first. 0xE9 takes two bytes: 0xC0 | 3 and 0x80 | 0x29, so C3 A9.
void put_utf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

constexpr uint32_t replacement_character = 0xFFFD;

uint32_t unit_at(const unsigned char* b, std::size_t width, bool big_endian)
{
    uint32_t value = 0;
    for (std::size_t k = 0; k < width; k++) {
        // The most significant byte is taken first in either order: little-endian 41 00 is read
        // from index 1 down to 0 and gives 0x0041.
        std::size_t at = big_endian ? k : width - 1 - k;
        value = value << 8 | b[at];
    }
    return value;
}

// Bytes of a Unicode space at `at`, or 0 when none starts there.
std::size_t unicode_space_at(const std::string& s, std::size_t at)
{
    const auto* text = reinterpret_cast<const unsigned char*>(s.data()) + at;
    // Reads a byte without a check, so `at` must lie inside the string.
    if (text[0] < 0x80)
        return 0;
    uint32_t code = 0;
    int length = utf8_character(text, s.size() - at, &code);
    return length > 0 && is_unicode_space(code) ? static_cast<std::size_t>(length) : 0;
}

} // namespace

wide_encoding find_wide_encoding(const unsigned char* bytes, std::size_t size)
{
    const unsigned char* b = bytes;
    const std::size_t n = size;
    // Has to come before the UTF-16 test, because this mark begins with the same FF FE and would
    // otherwise be taken for UTF-16.
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0)
        return {wide_kind::utf32le, 4, "UTF-32 text (little-endian, with a byte-order mark)"};
    if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
        return {wide_kind::utf32be, 4, "UTF-32 text (big-endian, with a byte-order mark)"};
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return {wide_kind::utf16le, 2, "UTF-16 text (little-endian, with a byte-order mark)"};
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return {wide_kind::utf16be, 2, "UTF-16 text (big-endian, with a byte-order mark)"};
    // Without a mark, one character above U+00FF among the first 32 bytes breaks the pattern, and
    // the text counts as not wide.
    if (wide_pattern(b, n, 4, 0))
        return {wide_kind::utf32le, 0, "UTF-32 text (little-endian, without a byte-order mark)"};
    if (wide_pattern(b, n, 4, 3))
        return {wide_kind::utf32be, 0, "UTF-32 text (big-endian, without a byte-order mark)"};
    if (wide_pattern(b, n, 2, 0))
        return {wide_kind::utf16le, 0, "UTF-16 text (little-endian, without a byte-order mark)"};
    if (wide_pattern(b, n, 2, 1))
        return {wide_kind::utf16be, 0, "UTF-16 text (big-endian, without a byte-order mark)"};
    return {wide_kind::none, 0, nullptr};
}

void start_wide_decoder(wide_decoder* decoder, const wide_encoding& encoding)
{
    decoder->encoding = encoding;
    decoder->to_skip = encoding.mark;
    decoder->pending.clear();
}

void decode_wide_bytes(wide_decoder* decoder, const unsigned char* bytes, std::size_t size,
                       bool last, std::string* out, int* bad)
{
    // The mark may be split over blocks: with 4 bytes to skip and a block of 3, one is left for
    // the next call.
    const std::size_t skipped = std::min(size, decoder->to_skip);
    decoder->to_skip -= skipped;
    std::string& pending = decoder->pending;
    pending.append(reinterpret_cast<const char*>(bytes) + skipped, size - skipped);
    // Points into `pending`, which must not change until the erase at the end.
    const auto* b = reinterpret_cast<const unsigned char*>(pending.data());
    const std::size_t n = pending.size();
    const wide_kind kind = decoder->encoding.kind;
    const bool wide32 = kind == wide_kind::utf32le || kind == wide_kind::utf32be;
    const bool big = kind == wide_kind::utf16be || kind == wide_kind::utf32be;
    const std::size_t width = wide32 ? 4 : 2;
    std::size_t i = 0;
    for (; i + width <= n; i += width) {
        uint32_t c = unit_at(b + i, width, big);
        if (!wide32 && c >= 0xD800 && c <= 0xDBFF) {
            if (i + 2 * width <= n) {
                uint32_t low = unit_at(b + i + width, width, big);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step
                    // below passes the low half, the loop's own step the high one.
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    i += width;
                }
            } else if (!last) {
                // Leaving `i` on the high half keeps it in `pending` for the next call.
                break; // its low half may come with the next bytes
            }
        }
        // A high half without its partner ends up here alone; the unit after it is then decoded on
        // its own.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            c = replacement_character;
            ++*bad;
        }
        put_utf8(*out, c);
    }
    // Fewer bytes than a unit remain here, and they count as one bad unit however many they are.
    if (last && i < n) {
        put_utf8(*out, replacement_character);
        ++*bad;
        i = n;
    }
    // Carries over at most 3 bytes: part of a unit, or a UTF-16 high half with one byte of the
    // next unit.
    pending.erase(0, i);
}

std::string wide_text_as_utf8(const unsigned char* bytes, std::size_t size,
                              const wide_encoding& encoding, int* bad)
{
    wide_decoder decoder;
    start_wide_decoder(&decoder, encoding);
    std::string out;
    // The whole text goes in as one last block, so nothing stays pending.
    decode_wide_bytes(&decoder, bytes, size, true, &out, bad);
    return out;
}

int blank_unicode_spaces(std::string& line)
{
    if (std::none_of(line.begin(), line.end(), [](char c) { return (c & 0x80) != 0; }))
        return 0; // ASCII has no other spaces

    std::string out;
    int count = 0;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = unicode_space_at(line, i);
        if (n == 0) {
            out.push_back(line[i++]);
            continue;
        }
        // One blank replaces all bytes of the space, so the line can get shorter.
        out.push_back(' ');
        count++;
        i += n;
    }
    line = std::move(out);
    return count;
}

std::vector<std::string> text_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // Drops one CR at most, also from a last line that has no LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        // After a last line without LF this lies past the size and ends the loop. "a\n\nb" gives
        // "a", an empty line and "b".
        at = end + 1;
    }
    return lines;
}
