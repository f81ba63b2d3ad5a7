// A prefab: an object tree kept in a file (assets/prefabs/NAME.json) that is
// instantiated at run time as a new root object.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/reflect/Codec.h"

namespace engine {

class Prefab {
  public:
    /// Loads (once) and checks a prefab by asset path ("prefabs/AdsManager.json").
    /// Returns "" or, when the file is wrong, why (with a null `prefab`).
    [[nodiscard]] static std::string Load(std::string_view path, std::shared_ptr<Prefab>& prefab);
    /// Forgets the loaded prefabs (a new engine starts with none).
    static void ClearCache();

    const std::string& path() const { return assetPath; }
    const std::string& rootName() const { return root; }

    Prefab(std::string p, Json doc, std::string rootObjectName)
        : assetPath(std::move(p)), document(std::move(doc)), root(std::move(rootObjectName)) {}

  private:
    friend GameObject* Instantiate(const Prefab& prefab, Transform* parent);
    std::string assetPath;
    Json document;
    std::string root;
};

/// Makes a copy of the prefab's tree as a new root object of the active scene
/// (or under `parent`); Awake and OnEnable run at once. Returns nullptr (with a
/// log line) if it cannot.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

/// Prefabs are referenced from scene files by asset path.
template <>
struct Codec<std::shared_ptr<Prefab>> {
    static Json Write(const std::shared_ptr<Prefab>& p) {
        return p ? Json(p->path()) : Json(nullptr);
    }
    [[nodiscard]] static std::string Read(const Json& j, std::shared_ptr<Prefab>& p,
                                          const ReadContext& ctx) {
        if (j.is_null()) {
            p.reset();
            return {};
        }
        if (!j.is_string()) return "expected a prefab path";
        std::shared_ptr<Prefab> loaded;
        if (ctx.loadPrefab) {
            if (std::string error = ctx.loadPrefab(j.get<std::string>(), loaded); !error.empty())
                return error;
        }
        if (!loaded) return "cannot load " + j.get<std::string>();
        p = loaded;
        return {};
    }
};

}  // namespace engine
