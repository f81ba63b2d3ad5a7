/*
 * Turns a .glb asset into a Model through AssetCache, or builds a substitute box. LoadAsset reads
 * the bytes, imports them and gives back a finished model or an error that starts with the path.
 * It does not fall back to Placeholder itself; that choice is left to the caller.
 */
#include "engine/model/Model.h"

#include <iterator>

#include "engine/assets/AssetCache.h"
#include "engine/model/AnimationClip.h"
#include "engine/model/GltfImport.h"

namespace engine {
namespace {

[[nodiscard]] std::string ReadFile(std::string_view path, std::vector<unsigned char>& bytes) {
    if (std::string e = ReadAssetBytes(path, bytes); !e.empty()) return e;
    if (bytes.empty()) return "the file is empty";
    return {};
}

}  // namespace

std::string Model::LoadAsset(std::string_view path, std::shared_ptr<Model>& asset) {
    return AssetCache::Get<Model>(path, asset, [&](std::shared_ptr<Model>& out) -> std::string {
        std::string name(path);
        std::vector<unsigned char> bytes;
        std::string what = name.empty() ? "no model file named" : ReadFile(name, bytes);
        auto model = std::make_shared<Model>();
        model->assetPath = name;
        // Skipped when the read already failed. The import fills a local model, so a half-filled
        // one never reaches out.
        if (what.empty()) what = ImportGlb(bytes, name, *model);
        if (!what.empty()) return name + ": " + what;
        out = std::move(model);
        return {};
    });
}

std::shared_ptr<Model> Model::Placeholder(const std::string& path) {
    auto model = std::make_shared<Model>();
    model->assetPath = path;
    model->placeholder = true;
    Node box;
    box.name = "Placeholder";
    // Index of the cube pushed below; the cube has one sub-mesh, so its entry in meshMaterials
    // holds one material.
    box.mesh = 0;
    model->nodes.push_back(box);
    model->meshes.push_back(Mesh::Cube());
    auto magenta = std::make_shared<Material>();
    magenta->name = "Placeholder";
    magenta->shader = "Unlit";
    magenta->colors[MaterialProperty::kBaseColor] = glm::vec4(1.0f, 0.0f, 1.0f, 1.0f);
    model->meshMaterials.push_back({magenta});
    return model;
}

}  // namespace engine
