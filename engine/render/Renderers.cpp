#include "engine/render/Renderers.h"

#include <algorithm>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/model/MeshCodec.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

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
    t.Field("materials", &Renderer::sharedMaterials).Field("castOutline", &Renderer::castOutline);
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
