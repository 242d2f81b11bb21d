// Files in a wide encoding, which neither the reader nor the league reads:
// what the first bytes of a file say of UTF-16 or UTF-32 text.
#include "check/check.h"

namespace {

// Whether every group of `width` bytes of the sample has its one non-zero
// byte at `place` and zeros elsewhere: ASCII text in a wide encoding.
bool wide_pattern(const unsigned char* bytes, std::size_t size, std::size_t width,
                  std::size_t place)
{
    std::size_t groups = size / width;
    if (groups < 2)
        return false;
    for (std::size_t g = 0; g < groups; g++) {
        for (std::size_t k = 0; k < width; k++) {
            bool zero = bytes[g * width + k] == 0;
            if (zero == (k == place))
                return false;
        }
    }
    return true;
}

// What the first bytes say of a UTF-16 or UTF-32 file, or empty when they
// say nothing of one.
std::string wide_encoding(const unsigned char* b, std::size_t n)
{
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0)
        return "is UTF-32 text (little-endian, with a byte-order mark)";
    if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
        return "is UTF-32 text (big-endian, with a byte-order mark)";
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return "is UTF-16 text (little-endian, with a byte-order mark)";
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return "is UTF-16 text (big-endian, with a byte-order mark)";
    if (wide_pattern(b, n, 4, 0))
        return "looks like UTF-32 text (little-endian, without a byte-order mark)";
    if (wide_pattern(b, n, 4, 3))
        return "looks like UTF-32 text (big-endian, without a byte-order mark)";
    if (wide_pattern(b, n, 2, 0))
        return "looks like UTF-16 text (little-endian, without a byte-order mark)";
    if (wide_pattern(b, n, 2, 1))
        return "looks like UTF-16 text (big-endian, without a byte-order mark)";
    return std::string();
}

} // namespace

int read_wide_encoding(std::FILE* stream, std::string* what)
{
    std::rewind(stream);
    unsigned char first_bytes[32];
    std::size_t n = std::fread(first_bytes, 1, sizeof first_bytes, stream);
    if (std::ferror(stream))
        return 0;
    std::rewind(stream);
    *what = wide_encoding(first_bytes, n);
    return 1;
}
