#pragma once

#include <cstddef>
#include <cstdint>

namespace Mirelworks::Calmline::Utility {

/// Reads one fuzz input as a `date` header and as a stored reward date, and checks that what
/// reads back is what was written. Traps on a broken round trip. Shared by the libFuzzer target
/// and the corpus replay of the test run.
void ParseDatesFromFuzzInput(const uint8_t* data, size_t size);

}  // namespace Mirelworks::Calmline::Utility
