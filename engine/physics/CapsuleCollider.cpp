/*
 * Sizes a Bullet capsule from the collider's radius, height and axis at the object's scale, and
 * exposes those three values to reflection. The reflected setters store the value first and then
 * call MarkShapeChanged, so the rebuilt shape uses it.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale) {
    int axis = direction;
    if (axis < 0 || axis > 2) {
        Log::Warningf("CapsuleCollider on '{}': direction {} is not 0, 1 or 2 (x, y, z); using y",
                      gameObject().name, direction);
        axis = 1;
    }
    glm::vec3 s = glm::abs(scale);
    // The cross-section stays round, so the larger scale across the axis sets the radius. With
    // direction 1 and scale (2, 1, 3) the indices wrap to z and x: radius 0.5 becomes 1.5, and
    // height 2 leaves 2 - 3, clamped to 0, which is a sphere.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(radius * across, 1e-4f);
    // Bullet measures the straight part only; ours includes both caps.
    float straight = std::max(height * s[axis] - 2.0f * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

void CapsuleCollider::Reflect(TypeInfo<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Property(
            "radius", [](const CapsuleCollider& c) { return c.radius; },
            [](CapsuleCollider& c, float v) {
                c.radius = v;
                c.MarkShapeChanged();
            })
        .Property(
            "height", [](const CapsuleCollider& c) { return c.height; },
            [](CapsuleCollider& c, float v) {
                c.height = v;
                c.MarkShapeChanged();
            })
        .Property(
            "direction", [](const CapsuleCollider& c) { return c.direction; },
            [](CapsuleCollider& c, int v) {
                c.direction = v;
                c.MarkShapeChanged();
            });
}

}  // namespace engine
