// A static collider made of triangles: those of a model asset ("model":
// "models/props/stage.glb"), or, when no model is named, the mesh of the
// MeshRenderer on the same object. It never moves with a Rigidbody.
#pragma once

#include <string>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
  public:
    std::string model;  ///< asset path of a .glb file; empty: the object's MeshRenderer

    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) override;
    bool staticOnly() const override { return true; }
    static void Reflect(TypeInfo<MeshCollider>& t);
};

}  // namespace engine
