/*
 * Keeps the physics system's record of a collider in step with the component: enabling adds it,
 * disabling or destroying removes it, and a changed shape is reported. Without a current
 * PhysicsSystem these calls do nothing.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Remove may already have run through OnDisable or OnDestroy, so it has to accept a collider it no
// longer holds.
Collider::~Collider() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object and climbs; a disabled Rigidbody is passed over and the
    // search goes on above it.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

void Collider::MarkShapeChanged() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->ShapeChanged(*this);
}

void Collider::OnEnable() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->Remove(*this);
}

void Collider::OnDestroy() {
    OnDisable();
}

void Collider::Reflect(TypeInfo<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Property(
            "center", [](const Collider& c) { return c.center; },
            [](Collider& c, const glm::vec3& v) {
                c.center = v;
                c.MarkShapeChanged();
            });
}

}  // namespace engine
