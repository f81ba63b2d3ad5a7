/*
 * Builds programs on demand and keeps even a failed build's entry, with id 0, so later calls
 * neither compile nor log again until Clear empties the map.
 */
#include "engine/render/gl/ShaderPrograms.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

const ShaderProgram& ShaderPrograms::Get(ShaderKind kind, bool skinned) {
    // An existing entry is left as it is.
    auto [it, added] = built.try_emplace({kind, skinned});
    if (added) {
        if (std::string error = BuildProgram(kind, skinned, it->second); !error.empty()) {
            it->second = {};
            Log::Error("RenderSystem: shader does not build, its draws are left out: " + error);
        }
    }
    return it->second;
}

void ShaderPrograms::Clear() {
    for (auto& [key, program] : built)
        if (program.id) glDeleteProgram(program.id);
    built.clear();
}

}  // namespace engine
