/*
 * Gets a float's JSON double by way of its text, and dumps numbers for error messages.
 */
#include "engine/reflect/Codec.h"

#include "engine/core/FloatText.h"

namespace engine {

double ShortestDouble(float v) {
    double d = v;
    if (!ParseFloat(FloatText(v), d)) d = v;
    return d;
}

namespace detail {

std::string NumberText(const Json& j) {
    return j.dump();
}

}  // namespace detail

}  // namespace engine
