#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Gigglewick::Fuzz {

/// One reader of outside input, fed a fuzz input. The libFuzzer targets and the corpus replay
/// of the test run share these, so a crash the fuzzer found stays fixed.
struct Target {
    const char* name;  ///< also the corpus folder: fuzz/content/corpus/NAME
    void (*run)(const uint8_t* data, size_t size);
};

const std::vector<Target>& Targets();
const Target* FindTarget(const char* name);

}  // namespace Gigglewick::Fuzz
