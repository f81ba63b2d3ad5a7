// Between Bullet's values and ours: vectors and poses each way, the collider
// behind a shape and the body behind a collision object. For the physics
// system's own files: nothing outside engine/physics sees Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsSystem.h"

namespace engine {

class Collider;
class Rigidbody;

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btTransform ToBt(const PhysicsSystem::Pose& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                       ToBt(p.position));
}
inline PhysicsSystem::Pose ToPose(const btTransform& t) {
    btQuaternion q = t.getRotation();
    return {ToGlm(t.getOrigin()), glm::quat(q.w(), q.x(), q.y(), q.z())};
}

/// The collider behind a shape of a collision object (child `child` of a compound).
inline const Collider* ColliderOf(const btCollisionObject* object, int child) {
    const btCollisionShape* shape = object ? object->getCollisionShape() : nullptr;
    if (shape && shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(child);
    }
    return shape ? static_cast<const Collider*>(shape->getUserPointer()) : nullptr;
}

inline Rigidbody* BodyOfObject(const btCollisionObject* object) {
    return static_cast<Rigidbody*>(object->getUserPointer());
}

}  // namespace engine
