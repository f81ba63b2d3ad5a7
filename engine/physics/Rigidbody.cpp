/*
 * Holds a rigidbody's velocities and forces and registers it with PhysicsSystem while enabled.
 * While `body` is set, Bullet's object holds the velocities; otherwise the stored values do, and
 * PhysicsSystem copies them over when the body is added or removed.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

}  // namespace

// Remove ignores a body that is not registered, so this may follow an OnDisable that already took
// it out.
Rigidbody::~Rigidbody() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->Remove(*this);
}

glm::vec3 Rigidbody::velocity() const {
    return body ? ToGlm(body->getLinearVelocity()) : storedVelocity;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (body)
        body->setLinearVelocity(ToBt(v));
    else
        storedVelocity = v;
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body ? ToGlm(body->getAngularVelocity()) : storedAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& v) {
    if (body)
        body->setAngularVelocity(ToBt(v));
    else
        storedAngularVelocity = v;
}

// Force and Acceleration gather in Bullet until the next step and are lost without a `body`; the
// other modes change the velocity at once, stored or live. With mass 2, a force of 10 and a step
// of 0.02, the speed gained before drag is 0.1 for Force, 0.2 for Acceleration, 5 for Impulse and
// 10 for VelocityChange.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    // The same floor PhysicsSystem gives Bullet, so Acceleration cancels out the mass exactly and
    // Impulse does not divide by zero.
    float m = mass > 1e-4f ? mass : 1e-4f;
    switch (mode) {
        case ForceMode::Force:
            if (body) body->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            if (body) body->applyCentralForce(ToBt(force * m));
            break;
        case ForceMode::Impulse:
            SetVelocity(velocity() + force / m);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    // The next step carries the moved Transform into the world; a kinematic
    // body gets the speed of that move and pushes what it meets.
    transform().SetPosition(position);
}

void Rigidbody::OnEnable() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->Add(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->Remove(*this);
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

// The velocities go through their accessors, since the current value may live in Bullet and not in
// a field.
void Rigidbody::Reflect(TypeInfo<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotationX", &Rigidbody::freezeRotationX)
        .Field("freezeRotationY", &Rigidbody::freezeRotationY)
        .Field("freezeRotationZ", &Rigidbody::freezeRotationZ)
        .Property(
            "velocity", [](const Rigidbody& r) { return r.velocity(); },
            [](Rigidbody& r, const glm::vec3& v) { r.SetVelocity(v); }, false)
        .Property(
            "angularVelocity", [](const Rigidbody& r) { return r.angularVelocity(); },
            [](Rigidbody& r, const glm::vec3& v) { r.SetAngularVelocity(v); }, false);
}

}  // namespace engine
