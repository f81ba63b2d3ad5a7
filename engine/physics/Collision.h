// What OnCollisionEnter tells a component about the other party of a contact
// that has just started.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    /// The other party: the object of its rigid body when it has one, else
    /// the object of its collider.
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;    ///< the other party's collider that touched
    Rigidbody* rigidbody = nullptr;  ///< the other party's body, or nullptr when static
    glm::vec3 point{0.0f};           ///< a contact point in world space
    /// The other party's velocity relative to ours, just before the contact.
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace engine
