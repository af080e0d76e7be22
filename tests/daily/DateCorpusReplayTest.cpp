#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "DateFuzzInput.h"

namespace Mirelworks::Calmline::Utility {
namespace {

// Every input the fuzzer ever kept (or that once broke a round trip) must keep reading safely.
TEST(DateCorpusReplayTest, EveryCorpusInputReadsBackAsItWasWritten) {
    const std::filesystem::path corpus = GW_DAILY_FUZZ_CORPUS;
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(entry.path().filename().string());
        ParseDatesFromFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace Mirelworks::Calmline::Utility
