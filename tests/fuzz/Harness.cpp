// One libFuzzer harness; FUZZ_TARGET names the reader it drives.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Looked up once, on the first input, and kept for all later ones. An unknown name aborts at
    // once, so no run goes on without a reader.
    static const fuzz_targets::Target* target = [] {
        const fuzz_targets::Target* t = fuzz_targets::Find(FUZZ_TARGET);
        if (!t) {
            std::fprintf(stderr, "no fuzz target named %s\n", FUZZ_TARGET);
            std::abort();
        }
        return t;
    }();
    target->read(data, size);
    return 0;
}
