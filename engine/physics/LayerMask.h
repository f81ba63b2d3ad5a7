// A set of layers as bits (layer n is bit n), used to choose what a ray or
// sphere cast may hit. Scene files give it as a list of layer names from
// assets/project.json (["Character"]) or as a number.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Codec.h"

namespace engine {

struct LayerMask {
    int value = 0;

    /// Objects on this layer are never hit by ray and sphere casts.
    static constexpr int kIgnoreRaycastLayer = 2;

    static LayerMask Everything() { return LayerMask{-1}; }
    /// The mask of the named layers; names the project lacks add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static LayerMask GetMask(const std::vector<std::string>& names);
    /// The layer number of a name in the running project, or -1.
    static int NameToLayer(std::string_view name);

    bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer & 1u) != 0;
    }
    friend bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }
};

/// Written as the list of layer names when every set bit has a name, else as
/// the number; read from either.
template <>
struct Codec<LayerMask> {
    static Json Write(const LayerMask& mask);
    [[nodiscard]] static std::string Read(const Json& j, LayerMask& mask, const ReadContext& ctx);
};

}  // namespace engine
