// The run's pseudo-random generator, the white-space test, the decimal
// conversion, the settings reader, the console's word and Enter, the
// --version text and finish_run: the runtime that every other part uses.
// Holds prompt_to_finish.
#include "base/base.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

int32_t prompt_to_finish;

namespace {

uint32_t random_state; // the one generator of the run

} // namespace

void random_seed(uint32_t seed)
{
    random_state = seed;
}

int32_t random_next()
{
    random_state = random_state * 214013u + 2531011u; // unsigned: wraps modulo 2^32
    return static_cast<int32_t>((random_state >> 16) & 32767u);
}

namespace {

constexpr std::array<unsigned char, 256> classes_of_bytes() noexcept
{
    std::array<unsigned char, 256> classes{};
    classes['\0'] = byte_nul;
    classes[','] = byte_mark;
    classes[';'] = byte_mark;
    for (char c : {' ', '\r', '\v', '\f'})
        classes[static_cast<unsigned char>(c)] = byte_blank;
    classes['\t'] = byte_tab;
    classes['\n'] = byte_line_feed;
    return classes;
}

} // namespace

// Constant-initialised, so that no reader can run before it is filled.
constinit const std::array<unsigned char, 256> byte_classes = classes_of_bytes();

int is_white_space(int c)
{
    return c >= 0 && c <= 255 && byte_classes[static_cast<unsigned char>(c)] >= byte_blank ? 1 : 0;
}

namespace {

// The conversion of to_int32, in one pass over the text; `end` is put after
// the last digit taken and `saturated` tells whether the digits ran past the
// limit.
int32_t convert(const char* text, const char** end, bool* saturated)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (byte_classes[*p] >= byte_blank)
        p++;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // Stop growing at the limit, so that any run of digits saturates
    // instead of overflowing.
    const uint64_t limit = negative ? 2147483648u : 2147483647u;
    uint64_t value = 0;
    const unsigned char* digits = p;
    bool over = false;
    for (uint32_t digit = *p - 48u; digit <= 9; digit = *++p - 48u) {
        value = value * 10 + digit;
        if (value > limit) {
            value = limit;
            over = true;
        }
    }
    *saturated = over;
    *end = p == digits ? text : reinterpret_cast<const char*>(p);
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(value)
                                         : static_cast<int64_t>(value));
}

} // namespace

int32_t to_int32(const char* text)
{
    const char* end = nullptr;
    bool saturated = false;
    return convert(text, &end, &saturated);
}

int32_t to_int32_of(const char* text, std::size_t length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    // A short word of a line, a roster's every number: nine digits at most,
    // which stay below the limit, and no white space in front.
    if (length > 0 && length <= 9 && byte_classes[*p] < byte_blank) {
        const unsigned char* const end = p + length;
        const bool negative = *p == '-';
        p += *p == '-' || *p == '+' ? 1 : 0;
        uint32_t value = 0;
        for (; p < end; p++) {
            const uint32_t digit = *p - 48u;
            if (digit > 9)
                break;
            value = value * 10 + digit;
        }
        return negative ? -static_cast<int32_t>(value) : static_cast<int32_t>(value);
    }
    // Else the whole conversion, which stops at the text's end.
    const unsigned char* const end = p + length;
    while (p < end && byte_classes[*p] >= byte_blank)
        p++;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    const uint64_t limit = negative ? 2147483648u : 2147483647u;
    uint64_t value = 0;
    for (; p < end; p++) {
        const uint32_t digit = *p - 48u;
        if (digit > 9)
            break;
        value = std::min<uint64_t>(value * 10 + digit, limit);
    }
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(value)
                                         : static_cast<int64_t>(value));
}

int has_leading_number(const char* text)
{
    const char* end = nullptr;
    bool saturated = false;
    convert(text, &end, &saturated);
    return end != text ? 1 : 0;
}

int32_t to_int32_form(const char* text, std::size_t length, number_form* form)
{
    const char* end = nullptr;
    bool saturated = false;
    int32_t value = convert(text, &end, &saturated);
    if (end == text || end != text + length)
        *form = number_form::not_whole;
    else
        *form = saturated ? number_form::beyond_range : number_form::whole;
    return value;
}

int32_t read_setting(const char* name, int32_t fallback, bool* present)
{
    const char* value = std::getenv(name);
    if (present != nullptr)
        *present = value != nullptr;
    return value == nullptr ? fallback : to_int32(value);
}

#ifndef TEAMSHEET_VERSION
#error "TEAMSHEET_VERSION must hold the version, from the build"
#endif

int write_version(std::FILE* out, const char* program)
{
    std::fprintf(out,
                 "%s " TEAMSHEET_VERSION "\n"
                 "Copyright (C) 2026 the teamsheet authors\n"
                 "License MIT: see the file LICENSE that comes with the programs.\n"
                 "This is free software: you are free to change and redistribute it.\n"
                 "There is NO WARRANTY, to the extent permitted by law.\n",
                 program);
    return std::fflush(out) == 0 && std::ferror(out) == 0 ? 1 : 0;
}

int write_help(std::FILE* out, const char* usage, const char* details)
{
    std::fputs(usage, out);
    std::fputs(details, out);
    return std::fflush(out) == 0 && std::ferror(out) == 0 ? 1 : 0;
}

int read_word(char* word, std::size_t size, bool* too_long, bool* found)
{
    int c = std::getchar();
    while (c != EOF && is_white_space(c))
        c = std::getchar();
    *found = c != EOF;
    *too_long = false;
    std::size_t length = 0;
    for (; c != EOF && !is_white_space(c); c = std::getchar()) {
        if (length + 1 < size)
            word[length++] = static_cast<char>(c);
        else
            *too_long = true; // the rest of the word is read and dropped
    }
    word[length] = '\0';
    return c;
}

void wait_for_enter()
{
    std::fputs("\nPress Enter.", stdout);
    std::fflush(stdout);
    std::getchar(); // any character, or the end of input, ends the wait
}

void finish_run(int32_t code)
{
    if (prompt_to_finish != 0)
        wait_for_enter();
    // What did not reach standard output whole makes a failed run, as a
    // script that reads it must learn.
    const bool written = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    std::exit(written ? code : 1);
}
