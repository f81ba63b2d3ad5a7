// Random floats for gameplay variety (one seeded generator for the whole game).
#pragma once

#include <cstdint>

namespace engine {

class Random {
  public:
    /// A float in [min, max]; with min > max the two swap roles.
    static float Range(float min, float max);
    /// A float in [0, 1].
    static float Value();
    static void InitState(uint32_t seed);
};

}  // namespace engine
