/*
 * Passes each libFuzzer input to the dictionary load and lookups.
 */
#include <cstddef>
#include <cstdint>

#include "DictionaryFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DTools::LoadDictionaryFromFuzzInput(data, size);
    return 0;
}
