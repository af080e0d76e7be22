/*
 * Finds the reader named at build time on the first input and passes that input and later ones to
 * it; an unknown name aborts before anything is read.
 */
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ContentFuzzInputs.h"

// Built once per target; GW_FUZZ_TARGET names the reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Gigglewick::Fuzz::Target* target = [] {
        const auto* t = Gigglewick::Fuzz::FindTarget(GW_FUZZ_TARGET);
        if (!t) {
            std::fprintf(stderr, "no fuzz target %s\n", GW_FUZZ_TARGET);
            std::abort();
        }
        return t;
    }();
    target->run(data, size);
    return 0;
}
