// Replays saved inputs through the checks of the fuzz targets: every input a
// fuzz campaign once failed on and the edge cases a fault would fail on
// (tests/fuzz-regressions/<target>/), and the seed corpora
// (fuzz/corpus/<target>/). Under the sanitizer build a memory
// fault in any of them fails here as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

struct fuzz_target {
    const char* name;
    bool (*check)(const uint8_t*, std::size_t);
};

const fuzz_target targets[] = {
    {"roster", check_roster_input},   {"league", check_league_input},
    {"decimal", check_decimal_input}, {"roundtrip", check_roundtrip_input},
    {"check", check_check_input},     {"lenient", check_lenient_input},
};

// Names the target in test listings instead of dumping its bytes.
void PrintTo(const fuzz_target& target, std::ostream* out)
{
    *out << target.name;
}

std::vector<fs::path> files_in(const fs::path& dir)
{
    std::vector<fs::path> files;
    if (!fs::is_directory(dir))
        return files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string bytes_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads every input first: the league check works in a directory of its own.
void replay(const fuzz_target& target, const std::vector<fs::path>& files)
{
    std::vector<std::string> inputs;
    inputs.reserve(files.size());
    for (const fs::path& file : files)
        inputs.push_back(bytes_of(file));
    for (std::size_t i = 0; i < files.size(); i++) {
        const auto* data = reinterpret_cast<const uint8_t*>(inputs[i].data());
        EXPECT_TRUE(target.check(data, inputs[i].size())) << files[i];
    }
}

class FuzzReplay : public ::testing::TestWithParam<fuzz_target> {};

TEST_P(FuzzReplay, SeedCorpusPasses)
{
    const char* name = GetParam().name;
    std::vector<fs::path> files = files_in(fs::path(TEAMSHEET_FUZZ_CORPUS) / name);
    ASSERT_FALSE(files.empty()) << "no seed corpus for " << name;
    replay(GetParam(), files);
}

TEST_P(FuzzReplay, SavedFailuresPass)
{
    const char* name = GetParam().name;
    std::vector<fs::path> files = files_in(fs::path(TEAMSHEET_FUZZ_REGRESSIONS) / name);
    ASSERT_FALSE(files.empty()) << "no saved input for the " << name << " target";
    replay(GetParam(), files);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(targets),
                         [](const ::testing::TestParamInfo<fuzz_target>& param_info) {
                             return std::string(param_info.param.name);
                         });

} // namespace
