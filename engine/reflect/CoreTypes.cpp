/*
 * Describes Transform to the reflection registry and registers it under the name that data uses
 * for it.
 */
#include "engine/reflect/CoreTypes.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Transform::Reflect(TypeInfo<Transform>& t) {
    // Local position and scale are bound as members; the Euler angles and the world position go
    // through getter and setter pairs, so a write runs Transform's own methods.
    t.Field("localPosition", &Transform::localPosition)
        .Property(
            "localEulerAngles", [](const Transform& x) { return x.localEulerAngles(); },
            [](Transform& x, const glm::vec3& v) { x.SetLocalEulerAngles(v); })
        .Field("localScale", &Transform::localScale)
        .Property(
            "position", [](const Transform& x) { return x.position(); },
            [](Transform& x, const glm::vec3& v) { x.SetPosition(v); })
        .Property(
            "eulerAngles", [](const Transform& x) { return x.eulerAngles(); },
            [](Transform& x, const glm::vec3& v) { x.SetEulerAngles(v); });
}

void RegisterCoreTypes() {
    TypeRegistry::Register<Transform>("Transform");
}

}  // namespace engine
