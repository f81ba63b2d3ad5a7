/*
 * Enters the collider types and Rigidbody in the TypeRegistry under fixed names; a new collider
 * type needs a line of its own in RegisterPhysicsTypes, placed after Collider.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterPhysicsTypes() {
    // A base before the types that take over its fields.
    TypeRegistry::Register<Collider>("Collider");
    TypeRegistry::Register<BoxCollider>("BoxCollider");
    TypeRegistry::Register<SphereCollider>("SphereCollider");
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::Register<Rigidbody>("Rigidbody");
}

}  // namespace engine
