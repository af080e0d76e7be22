#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DictionaryFuzzInput.h"
#include "engine/core/Log.h"

namespace DTools {
namespace {

// Every input the fuzzer ever kept (or that once crashed it) must keep loading safely.
TEST(DictionaryCorpusReplayTest, EveryCorpusInputLoads) {
    const std::filesystem::path corpus = GW_LOCALIZATION_FUZZ_CORPUS;
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(entry.path().filename().string());
        LoadDictionaryFromFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    Engine::Log::SetConsoleEnabled(true);
    EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace DTools
