/*
 * Passes each libFuzzer input to the date round-trip check.
 */
#include <cstddef>
#include <cstdint>

#include "DateFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Mirelworks::Calmline::Utility::ParseDatesFromFuzzInput(data, size);
    return 0;
}
