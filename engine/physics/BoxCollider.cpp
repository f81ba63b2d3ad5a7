#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

#include <btBulletCollisionCommon.h>
#include "engine/reflect/TypeRegistry.h"

namespace engine {

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale) {
    glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(1e-4f));
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps the margin inside a box; a thin box must not lose its faces.
    shape->setMargin(std::min(0.04f, 0.5f * std::min(half.x, std::min(half.y, half.z))));
    return shape;
}

void BoxCollider::Reflect(TypeInfo<BoxCollider>& t) {
    t.Base<Collider>().Property(
        "size", [](const BoxCollider& c) { return c.size; },
        [](BoxCollider& c, const glm::vec3& v) {
            c.size = v;
            c.MarkShapeChanged();
        });
}

}  // namespace engine
