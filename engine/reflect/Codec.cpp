#include "engine/reflect/Codec.h"

#include "engine/core/FloatText.h"

namespace engine {

double ShortestDouble(float v) {
    double d = v;
    if (!ParseFloat(FloatText(v), d)) d = v;
    return d;
}

}  // namespace engine
