// Makes an object move under physics: gravity, forces, contacts. The body's
// shape is made of the colliders on its object and its children. A kinematic
// body follows its Transform and pushes dynamic bodies out of its way.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class btRigidBody;

namespace engine {

enum class ForceMode {
    Force,           ///< mass x distance / s^2, over the next step
    Acceleration,    ///< distance / s^2, over the next step, whatever the mass
    Impulse,         ///< mass x distance / s, at once
    VelocityChange,  ///< distance / s, at once, whatever the mass
};

class Rigidbody : public Component {
  public:
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;          ///< slows movement: the share of velocity lost per second
    float angularDrag = 0.05f;  ///< the same for turning
    bool useGravity = true;
    bool isKinematic = false;  ///< moved by its Transform only, never by forces
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  ///< radians per second about world axes
    void SetAngularVelocity(const glm::vec3& v);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Moves the body to a world position at the next physics step (a
    /// kinematic body pushes what is in its way).
    void MovePosition(const glm::vec3& position);

    static void Reflect(TypeInfo<Rigidbody>& t);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsSystem;
    btRigidBody* body = nullptr;  // set while the physics system holds the body
    glm::vec3 storedVelocity{0.0f};
    glm::vec3 storedAngularVelocity{0.0f};
};

}  // namespace engine
