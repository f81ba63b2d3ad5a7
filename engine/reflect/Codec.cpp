#include "engine/reflect/Codec.h"

#include <charconv>

namespace engine {

double ShortestDouble(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    double d = v;
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return d;
}

namespace detail {

std::string NumberText(const Json& j) {
    return j.dump();
}

}  // namespace detail

}  // namespace engine
