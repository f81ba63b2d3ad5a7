/*
 * Draws every number from one generator, built and seeded from random_device on first use, so
 * InitState restarts the sequence for Value and Range alike.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}

}  // namespace

float Random::Value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(Generator());
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

void Random::InitState(uint32_t seed) {
    Generator().seed(seed);
}

}  // namespace engine
