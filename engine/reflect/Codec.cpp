#include "engine/reflect/Codec.h"

#include "engine/core/FloatChars.h"

namespace engine {

double ShortestDouble(float v) {
    char buf[32];
    auto [end, ec] = ToChars(buf, buf + sizeof buf, v);
    double d = v;
    if (ec == std::errc()) FromChars(buf, end, d);
    return d;
}

}  // namespace engine
