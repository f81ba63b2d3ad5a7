// A sphere-shaped collider of `radius` around `center`, scaled by the largest
// axis of the object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) override;
    static void Reflect(TypeInfo<SphereCollider>& t);
};

}  // namespace engine
