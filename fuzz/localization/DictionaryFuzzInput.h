#pragma once

#include <cstddef>
#include <cstdint>

namespace DTools {

/// Loads one fuzz input as the dictionary and looks texts up in it. Shared by the libFuzzer
/// target and the corpus replay of the test run.
void LoadDictionaryFromFuzzInput(const uint8_t* data, size_t size);

}  // namespace DTools
