/*
 * Builds the Bullet sphere from the radius and the object's scale, and exposes the radius to
 * reflection with a setter that marks the shape changed.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include "engine/reflect/TypeRegistry.h"

namespace engine {

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale) {
    float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // A radius of 0.5 at scale (1, -3, 2) gives 1.5; zero or less becomes 1e-4.
    return std::make_unique<btSphereShape>(std::max(radius * s, 1e-4f));
}

void SphereCollider::Reflect(TypeInfo<SphereCollider>& t) {
    t.Base<Collider>().Property(
        "radius", [](const SphereCollider& c) { return c.radius; },
        [](SphereCollider& c, float v) {
            c.radius = v;
            c.MarkShapeChanged();
        });
}

}  // namespace engine
