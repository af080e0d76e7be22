#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ContentFuzzInputs.h"
#include "engine/core/Log.h"

namespace Gigglewick::Fuzz {

void PrintTo(const Target& target, std::ostream* os) {
    *os << target.name;
}

namespace {

class FuzzCorpusReplayTest : public ::testing::TestWithParam<Target> {};

// Every input a content fuzzer kept, or that once broke it, must keep going through its reader.
TEST_P(FuzzCorpusReplayTest, EveryCorpusInputIsRead) {
    const std::filesystem::path corpus = std::filesystem::path(GW_FUZZ_CORPUS) / GetParam().name;
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(entry.path().filename().string());
        GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    Engine::Log::SetConsoleEnabled(true);
    EXPECT_GT(replayed, 0);
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCorpusReplayTest, ::testing::ValuesIn(Targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Gigglewick::Fuzz
