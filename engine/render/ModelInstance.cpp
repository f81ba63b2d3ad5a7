/*
 * Builds the objects that show a model when the component awakes, in three steps: an object for
 * each node, a renderer for each node with a mesh, then the roots are attached and made live. The
 * steps share one index, as a node and its object have the same position in their lists.
 */
#include "engine/render/ModelInstance.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/model/Model.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderers.h"

namespace engine {

void ModelInstance::Reflect(TypeInfo<ModelInstance>& t) {
    t.Field("model", &ModelInstance::model).Field("castOutline", &ModelInstance::castOutline);
}

void ModelInstance::Awake() {
    std::shared_ptr<Model> loaded;
    // An empty error means `loaded` was filled. On failure the placeholder takes its place, so the
    // code below always has a model to build.
    if (std::string error = Model::LoadAsset(model, loaded); !error.empty()) {
        Log::Errorf("{} (ModelInstance on '{}' shows a placeholder box)", error, gameObject().name);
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
        // A parent of -1 marks a root, which is only noted here and joins our object at the end.
        if (node.parent >= 0)
            t.SetParent(&objects[node.parent]->transform(), false);
        else
            roots.push_back(object);
        objects.push_back(object);
    }
    for (size_t i = 0; i < loaded->nodes.size(); ++i) {
        const Model::Node& node = loaded->nodes[i];
        if (node.mesh < 0) continue;
        const auto& mesh = loaded->meshes[node.mesh];
        const auto& materials = loaded->meshMaterials[node.mesh];
        // Only a node with a skin gets bones; they point at the transforms of the joint objects,
        // so moving those objects deforms the mesh.
        if (node.skin >= 0) {
            const Model::Skin& skin = loaded->skins[node.skin];
            auto renderer = std::make_unique<SkinnedMeshRenderer>();
            renderer->sharedMesh = mesh;
            renderer->sharedMaterials = materials;
            for (int joint : skin.joints)
                renderer->bones.emplace_back(&objects[joint]->transform());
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
    // Roots go live last, when the renderers below them already have their mesh, materials and
    // bones.
    for (GameObject* root : roots) {
        root->transform().SetParent(&transform(), false);
        Lifecycle::MakeLive(*root);
    }
}

}  // namespace engine
