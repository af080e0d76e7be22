#include <gtest/gtest.h>

#include <filesystem>

#include "DateFuzzInput.h"
#include "tests/support/CorpusReplay.h"

namespace Mirelworks::Calmline::Utility {
namespace {

// Every input the fuzzer ever kept (or that once broke a round trip) must keep reading safely.
TEST(DateCorpusReplayTest, EveryCorpusInputReadsBackAsItWasWritten) {
    const std::filesystem::path corpus = GW_DAILY_FUZZ_CORPUS;
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = Testing::ReplayCorpus(corpus, ParseDatesFromFuzzInput);
    EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace Mirelworks::Calmline::Utility
