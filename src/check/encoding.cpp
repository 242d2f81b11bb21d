// Files in a wide encoding, which neither the reader nor the league reads,
// as the roster module tells them by their first bytes.
#include "check/check.h"

int read_wide_encoding(std::FILE* stream, std::string* what)
{
    std::rewind(stream);
    unsigned char first_bytes[32];
    std::size_t n = std::fread(first_bytes, 1, sizeof first_bytes, stream);
    if (std::ferror(stream))
        return 0;
    std::rewind(stream);
    *what = wide_encoding_text(first_bytes, n);
    return 1;
}

std::string wide_encoding_text(const unsigned char* first_bytes, std::size_t n)
{
    const wide_encoding found = find_wide_encoding(first_bytes, n);
    return found.kind == wide_kind::none
               ? std::string()
               : std::string(found.mark > 0 ? "is " : "looks like ") + found.name;
}
