#include <gtest/gtest.h>

#include <filesystem>

#include "ContentFuzzInputs.h"
#include "engine/core/Log.h"
#include "tests/support/CorpusReplay.h"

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
    int replayed = Testing::ReplayCorpus(corpus, GetParam().run);
    Engine::Log::SetConsoleEnabled(true);
    EXPECT_GT(replayed, 0);
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCorpusReplayTest, ::testing::ValuesIn(Targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Gigglewick::Fuzz
