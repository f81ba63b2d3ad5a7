#include "engine/render/Renderers.h"

#include <algorithm>

#include "engine/assets/AssetCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/model/MeshCodec.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

/// What a material draws with: its colours and floats by property, its
/// textures by asset path (null for one made in code).
Json MaterialValues(const Material& m) {
    Json colors = Json::object(), floats = Json::object(), textures = Json::object();
    for (const auto& [property, color] : m.colors)
        colors[property] = Codec<glm::vec4>::Write(color);
    for (const auto& [property, value] : m.floats)
        floats[property] = ShortestDouble(value);
    for (const auto& [property, texture] : m.textures)
        textures[property] =
            texture && !texture->assetPath.empty() ? Json(texture->assetPath) : Json(nullptr);
    return {{"name", m.name},
            {"asset", m.assetPath.empty() ? Json(nullptr) : Json(m.assetPath)},
            {"shader", m.shader},
            {"colors", std::move(colors)},
            {"floats", std::move(floats)},
            {"textures", std::move(textures)}};
}

}  // namespace

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (!instanced) {
        instances.clear();
        for (const auto& shared : sharedMaterials)
            instances.push_back(shared ? shared->Instance() : nullptr);
        instanced = true;
    }
    return instances;
}

std::vector<glm::mat4> SkinnedMeshRenderer::JointMatrices() const {
    std::vector<glm::mat4> out(std::max(bones.size(), inverseBindMatrices.size()));
    // A joint whose bone is gone holds its bind pose at the renderer's own
    // object, so the mesh stays in place instead of collapsing to the origin.
    glm::mat4 fallback = transform().localToWorldMatrix();
    for (size_t i = 0; i < out.size(); ++i) {
        Transform* bone = i < bones.size() ? bones[i].Get() : nullptr;
        glm::mat4 inverseBind =
            i < inverseBindMatrices.size() ? inverseBindMatrices[i] : glm::mat4(1.0f);
        out[i] = bone ? bone->localToWorldMatrix() * inverseBind : fallback;
    }
    return out;
}

void Renderer::Reflect(TypeInfo<Renderer>& t) {
    // The values are what is drawn: the renderer's own copies once it made
    // them (a highlight set through them shows there), else the assets.
    t.Field("materials", &Renderer::sharedMaterials)
        .Field("castOutline", &Renderer::castOutline)
        .ReadOnly("materialValues", [](const Renderer& r) {
            Json values = Json::array();
            for (const auto& m : r.drawMaterials())
                values.push_back(m ? MaterialValues(*m) : Json(nullptr));
            return values;
        });
}

void MeshRenderer::Reflect(TypeInfo<MeshRenderer>& t) {
    t.Base<Renderer>().Field("mesh", &MeshRenderer::mesh);
}

void SkinnedMeshRenderer::Reflect(TypeInfo<SkinnedMeshRenderer>& t) {
    // The mesh and bones come from the model that builds the renderer.
    t.Base<Renderer>()
        .ReadOnly("sharedMesh", [](const SkinnedMeshRenderer& r) { return r.sharedMesh; })
        .State("bones", &SkinnedMeshRenderer::bones);
}

}  // namespace engine
