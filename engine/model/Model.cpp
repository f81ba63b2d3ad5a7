#include "engine/model/Model.h"

#include "engine/assets/Asset.h"
#include "engine/model/AnimationClip.h"
#include "engine/model/GltfImport.h"

namespace engine {
namespace {

// "" or the line that says why the model cannot be read, naming the file.
[[nodiscard]] std::string ReadModelFile(const std::string& name,
                                        std::vector<unsigned char>& bytes) {
    if (name.empty()) return ": no model file named";
    if (std::string error = ReadAssetBytes(name, bytes); !error.empty()) return error;
    if (bytes.empty()) return name + ": the file is empty";
    return {};
}

}  // namespace

std::shared_ptr<Model> Model::LoadAsset(std::string_view path, std::string& error) {
    return AssetCache::Get<Model>(path, error, [&](std::string& err) -> std::shared_ptr<Model> {
        std::string name(path);
        std::vector<unsigned char> bytes;
        if (std::string unread = ReadModelFile(name, bytes); !unread.empty()) {
            err = unread;
            return nullptr;
        }
        auto model = std::make_shared<Model>();
        model->assetPath = name;
        if (std::string what = ImportGlb(bytes, name, *model); !what.empty()) {
            err = name + ": " + what;
            return nullptr;
        }
        return model;
    });
}

std::shared_ptr<Model> Model::Placeholder(const std::string& path) {
    auto model = std::make_shared<Model>();
    model->assetPath = path;
    model->placeholder = true;
    Node box;
    box.name = "Placeholder";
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
