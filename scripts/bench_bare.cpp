// The yardstick of make bench: the least a program of this kind can do. It
// opens the file, reads it in blocks of 4 kB, looks at every byte (it counts
// the line feeds) and writes a one-line file of the count.
#include <cstddef>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: bench_bare INPUT OUTPUT\n", stderr);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (in == nullptr)
        return 1;
    static unsigned char block[4096];
    unsigned long lines = 0;
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0) {
        for (std::size_t i = 0; i < got; i++)
            lines += block[i] == '\n' ? 1 : 0;
    }
    std::fclose(in);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr)
        return 1;
    std::fprintf(out, "%lu\n", lines);
    return std::fclose(out) == 0 ? 0 : 1;
}
