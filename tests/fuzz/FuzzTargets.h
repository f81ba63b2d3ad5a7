// The readers the fuzzers drive, one function per file kind or input. The
// libFuzzer harnesses (Harness.cpp) and the replay of the kept inputs that
// once broke a reader (Replay.cpp, run by the test suite) call the same ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz_targets {

struct Target {
    const char* name;  ///< the folder name under tests/fuzz/regressions and seeds
    void (*read)(const uint8_t* data, size_t size);
};

const std::vector<Target>& All();
/// The target of that name, or nullptr.
const Target* Find(std::string_view name);

}  // namespace fuzz_targets
