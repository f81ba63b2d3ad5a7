// Mesh references in scene files: the built-in shapes by name
// ("builtin:cube", "builtin:plane", "builtin:sphere", "builtin:cylinder").
// Meshes from models are made by their ModelInstance and are written by name only.
#pragma once

#include <memory>
#include <string>

#include "engine/model/Mesh.h"
#include "engine/reflect/Codec.h"

namespace engine {

/// The shared built-in mesh of that name, or nullptr for another name.
std::shared_ptr<Mesh> BuiltinMesh(std::string_view name);

template <>
struct Codec<std::shared_ptr<Mesh>> {
    static Json Write(const std::shared_ptr<Mesh>& m) { return m ? Json(m->name) : Json(nullptr); }
    [[nodiscard]] static std::string Read(const Json& j, std::shared_ptr<Mesh>& m,
                                          const ReadContext&) {
        if (j.is_null()) {
            m.reset();
            return {};
        }
        if (!j.is_string()) return "expected a built-in mesh name";
        auto builtin = BuiltinMesh(j.get<std::string>());
        if (!builtin)
            return "unknown mesh '" + j.get<std::string>() +
                   "' (builtin:cube, builtin:plane, builtin:sphere or builtin:cylinder)";
        m = std::move(builtin);
        return {};
    }
};

}  // namespace engine
