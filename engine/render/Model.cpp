/*
 * Loads a .glb through the asset cache and turns the resulting Model into live objects. LoadAsset
 * reads and imports the bytes; when it fails, Awake logs the error and takes the placeholder
 * instead, so the building code has one path for both. Meshes and materials are shared by pointer
 * between the model and its renderers, while objects and renderers are made anew for each
 * instance.
 */
#include "engine/render/Model.h"

#include <fstream>
#include <iterator>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/GltfImport.h"
#include "engine/render/Renderers.h"

namespace engine {
namespace {

// Returns an empty string on success, otherwise the reason, which LoadAsset puts after the asset's
// name.
[[nodiscard]] std::string ReadFile(const std::string& file, std::vector<unsigned char>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot open the file";
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return "cannot read the file";
    if (bytes.empty()) return "the file is empty";
    return {};
}

}  // namespace

std::shared_ptr<Model> Model::LoadAsset(std::string_view path, std::string& error) {
    return AssetCache::Get<Model>(path, error, [&](std::string& err) -> std::shared_ptr<Model> {
        std::string name(path);
        std::vector<unsigned char> bytes;
        // `what` carries the first failure along: once it is non-empty the import is skipped and
        // it becomes the error.
        std::string what = name.empty() ? "no model file named" : ReadFile(AssetFile(name), bytes);
        auto model = std::make_shared<Model>();
        model->assetPath = name;
        if (what.empty()) what = ImportGlb(bytes, name, *model);
        if (!what.empty()) {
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
    // meshMaterials is indexed by mesh, so the cube at index 0 needs its own entry here.
    model->meshMaterials.push_back({magenta});
    return model;
}

void ModelInstance::Reflect(TypeInfo<ModelInstance>& t) {
    t.Field("model", &ModelInstance::model).Field("castOutline", &ModelInstance::castOutline);
}

void ModelInstance::Awake() {
    std::string error;
    std::shared_ptr<Model> loaded = Model::LoadAsset(model, error);
    if (!loaded) {
        Debug::Errorf("{} (ModelInstance on '{}' shows a placeholder box)", error,
                      gameObject().name);
        loaded = Model::Placeholder(model);
    }

    // The tree is built detached, then each root node goes under our object
    // and is made live, so its renderers awake like any added component.
    std::vector<GameObject*> objects;
    std::vector<GameObject*> roots;
    for (const Model::Node& node : loaded->nodes) {
        auto* object = new GameObject(node.name);
        object->layer = gameObject().layer;
        Transform& t = object->transform();
        t.localPosition = node.translation;
        t.localRotation = node.rotation;
        t.localScale = node.scale;
        // Parents come before their children in the node list, so the parent's object already
        // exists: a node at index 5 with parent 2 finds objects[2].
        if (node.parent >= 0)
            t.SetParent(&objects[node.parent]->transform(), false);
        else
            roots.push_back(object);
        // Every node adds one object, roots included, so objects[i] belongs to nodes[i]. The joint
        // and mesh lookups below count on this.
        objects.push_back(object);
    }
    // Renderers need a second loop, because a skin's joints may be nodes listed after the node
    // that carries the mesh.
    for (size_t i = 0; i < loaded->nodes.size(); ++i) {
        const Model::Node& node = loaded->nodes[i];
        if (node.mesh < 0) continue;
        const auto& mesh = loaded->meshes[node.mesh];
        const auto& materials = loaded->meshMaterials[node.mesh];
        if (node.skin >= 0) {
            const Model::Skin& skin = loaded->skins[node.skin];
            auto renderer = std::make_unique<SkinnedMeshRenderer>();
            renderer->sharedMesh = mesh;
            renderer->sharedMaterials = materials;
            for (int joint : skin.joints)
                renderer->bones.emplace_back(&objects[joint]->transform());
            // Matrix k belongs to bone k, so the bones above are added in the order of
            // skin.joints.
            renderer->inverseBindMatrices = skin.inverseBindMatrices;
            renderer->castOutline = castOutline;
            objects[i]->AddComponent(std::move(renderer));
        } else {
            auto renderer = std::make_unique<MeshRenderer>();
            renderer->mesh = mesh;
            renderer->sharedMaterials = materials;
            renderer->castOutline = castOutline;
            objects[i]->AddComponent(std::move(renderer));
        }
    }
    for (GameObject* root : roots) {
        root->transform().SetParent(&transform(), false);
        Lifecycle::MakeLive(*root);
    }
}

}  // namespace engine
