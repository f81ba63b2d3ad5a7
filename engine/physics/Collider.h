// Base of the collision shapes placed on objects. A collider on an object or
// under an object with a Rigidbody moves with that body; any other collider
// is static and follows its Transform. Triggers report what enters them and
// push nothing.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class btCollisionShape;

namespace engine {

class Rigidbody;

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0.0f};  ///< in the object's local space

    /// The nearest enabled Rigidbody on this object or above it, or nullptr.
    Rigidbody* attachedRigidbody() const;
    /// Rebuilds the shape at the next physics update (after changing a size).
    void MarkShapeChanged();

    static void Reflect(TypeInfo<Collider>& t);

    /// The Bullet shape for the given lossy scale (nullptr: nothing to collide
    /// with, said in one log line). Called by the physics system.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) = 0;
    /// A concave shape that can only stay static (triangle meshes).
    virtual bool staticOnly() const { return false; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
