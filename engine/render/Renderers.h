// Components that draw meshes: MeshRenderer (a static mesh) and
// SkinnedMeshRenderer (a mesh deformed by bone transforms on the GPU).
#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/model/Material.h"
#include "engine/model/Mesh.h"

namespace engine {

class Renderer : public Component {
  public:
    /// The materials as assets: shared by every renderer that uses them.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castOutline = true;

    /// This renderer's own copies of its materials, made on the first call;
    /// changing them never changes the shared assets.
    const std::vector<std::shared_ptr<Material>>& materials();
    /// What the renderer draws with: its instances once made, else the shared ones.
    const std::vector<std::shared_ptr<Material>>& drawMaterials() const {
        return instanced ? instances : sharedMaterials;
    }

    static void Reflect(TypeInfo<Renderer>& t);

  private:
    std::vector<std::shared_ptr<Material>> instances;
    bool instanced = false;
};

class MeshRenderer : public Renderer {
  public:
    std::shared_ptr<Mesh> mesh;
    static void Reflect(TypeInfo<MeshRenderer>& t);
};

class SkinnedMeshRenderer : public Renderer {
  public:
    std::shared_ptr<Mesh> sharedMesh;
    /// The transforms that move joint i of the mesh, in joint order.
    std::vector<Ref<Transform>> bones;
    /// Model space of the bind pose to joint space, per joint.
    std::vector<glm::mat4> inverseBindMatrices;

    /// World matrix of each joint times its inverse bind matrix (what the
    /// shader multiplies vertices by).
    std::vector<glm::mat4> JointMatrices() const;
    static void Reflect(TypeInfo<SkinnedMeshRenderer>& t);
};

}  // namespace engine
