#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace Testing {

/// Feeds every file of a fuzzer's corpus folder to `run`, as the fuzzer would, with the file's
/// name on any failure; returns how many were fed.
inline int ReplayCorpus(const std::filesystem::path& corpus,
                        const std::function<void(const uint8_t*, size_t)>& run) {
    int replayed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(corpus, ec)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(entry.path().filename().string());
        run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    return replayed;
}

}  // namespace Testing
