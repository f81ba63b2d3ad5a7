/*
 * Translates between layer names and mask bits through the current project's layers. Name lookups
 * go through NameToLayer, but GetMask drops an unknown name where the codec's Read fails on it.
 * Without a project no name resolves.
 */
#include "engine/physics/LayerMask.h"

#include <cstdint>

#include "engine/scene/Project.h"

namespace engine {
namespace {

const ProjectSettings* Project() {
    return CurrentProject();
}

template <class Names>
LayerMask MaskOf(const Names& names) {
    LayerMask mask;
    for (const auto& name : names) {
        int layer = LayerMask::NameToLayer(name);
        // Shifts an unsigned one because layer 31 lands on the sign bit of an int.
        if (layer >= 0) mask.value |= static_cast<int>(1u << layer);
    }
    return mask;
}

}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    return MaskOf(names);
}

LayerMask LayerMask::GetMask(const std::vector<std::string>& names) {
    return MaskOf(names);
}

int LayerMask::NameToLayer(std::string_view name) {
    const ProjectSettings* project = Project();
    return project ? project->LayerIndex(name) : -1;
}

Json Codec<LayerMask>::Write(const LayerMask& mask) {
    const ProjectSettings* project = Project();
    Json names = Json::array();
    for (int layer = 0; layer < 32; ++layer) {
        if (!mask.Contains(layer)) continue;
        // One set bit without a name turns the whole mask into a number, so no layer is lost: bits
        // 0 and 5 with layer 5 unnamed give 33. An empty mask still gives an empty list.
        if (!project || project->layers[layer].empty()) return mask.value;
        names.push_back(project->layers[layer]);
    }
    return names;
}

std::string Codec<LayerMask>::Read(const Json& j, LayerMask& mask, const ReadContext&) {
    if (j.is_number_integer()) {
        // Past the largest long long the number is unsigned: far outside 32 bits.
        long long v = j.is_number_unsigned() && j.get<unsigned long long>() > UINT32_MAX
                          ? INT64_MAX
                          : j.get<long long>();
        if (v < INT32_MIN || v > static_cast<long long>(UINT32_MAX))
            return "a layer mask number must fit in 32 bits";
        // Signed and unsigned spellings meet here: -1 and 4294967295 both set all 32 bits.
        mask.value = static_cast<int>(static_cast<unsigned>(v));
        return {};
    }
    if (!j.is_array()) return "expected a list of layer names or a number";
    // Names collect in a local mask, so a failure partway leaves the caller's `mask` as it was.
    LayerMask read;
    for (const Json& name : j) {
        if (!name.is_string()) return "expected a list of layer names";
        int layer = LayerMask::NameToLayer(name.get<std::string>());
        if (layer < 0) return "no layer named '" + name.get<std::string>() + "'";
        read.value |= static_cast<int>(1u << layer);
    }
    mask = read;
    return {};
}

}  // namespace engine
