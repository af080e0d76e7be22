#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DictionaryFuzzInput.h"
#include "engine/core/Log.h"
#include "tests/support/CorpusReplay.h"

namespace DTools {
namespace {

// Every input the fuzzer ever kept (or that once crashed it) must keep loading safely.
TEST(DictionaryCorpusReplayTest, EveryCorpusInputLoads) {
    const std::filesystem::path corpus = GW_LOCALIZATION_FUZZ_CORPUS;
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = ::Testing::ReplayCorpus(corpus, LoadDictionaryFromFuzzInput);
    Engine::Log::SetConsoleEnabled(true);
    EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace DTools
