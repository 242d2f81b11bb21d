// Fuzz target of the decimal conversion: to_int32 on the bytes as a
// terminated text, against a reference worked out here digit by digit.
#include "fuzz_targets.h"

#include <cstdlib>
#include <vector>

namespace {

bool is_white(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The conversion as the settings and the roster columns read it: white
// space, an optional sign, then digits. Past 10 significant digits every
// value is beyond 32 bits, so the count of digits alone decides saturation.
int32_t reference_value(const unsigned char* p)
{
    while (is_white(*p))
        p++;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        p++;
    while (*p == '0')
        p++;
    int64_t magnitude = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; p++, digits++) {
        if (digits < 11)
            magnitude = magnitude * 10 + (*p - '0');
    }
    if (digits > 10)
        magnitude = INT64_C(99999999999);
    int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace

bool check_decimal_input(const uint8_t* data, std::size_t size)
{
    std::vector<unsigned char> text(data, data + size);
    text.push_back('\0');
    int32_t got = to_int32(reinterpret_cast<const char*>(text.data()));
    int32_t want = reference_value(text.data());
    if (got == want)
        return true;
    std::fprintf(stderr, "decimal: to_int32 gave %ld, the reference %ld\n", static_cast<long>(got),
                 static_cast<long>(want));
    return false;
}

#ifndef TEAMSHEET_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (!check_decimal_input(data, size))
        std::abort();
    return 0;
}
#endif
