// A capsule-shaped collider: `height` end to end (caps included) along one
// local axis (`direction` 0 = x, 1 = y, 2 = z), `radius` around it.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) override;
    static void Reflect(TypeInfo<CapsuleCollider>& t);
};

}  // namespace engine
