// Position, rotation and scale of a game object relative to its parent, with
// world values derived on demand. Rotations are quaternions; Euler angles are
// degrees applied roll (z), then pitch (x), then yaw (y).
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeInfo;

class Transform : public Component {
  public:
    // The local values are plain fields that anyone may write; the world
    // values below are kept from the last time they were worked out and made
    // again only when these, an ancestor's or the parent itself changed.
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    /// A number that changes whenever this transform's place in the world
    /// changes (its world matrix, rotation or scale), whether through its own
    /// local values, an ancestor's or a new parent, and stays the same while it
    /// does not (rewriting the same values changes nothing). What reads poses
    /// keeps the number it last saw to skip the ones that did not move. Never
    /// 0, and never shared by two transforms.
    std::uint64_t worldVersion() const { return Pose().version; }

    Transform* parent() const;
    /// Moves the object under `newParent` (nullptr: to the root of its scene).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    void Rotate(const glm::vec3& eulerDegrees);
    void Translate(const glm::vec3& worldOffset) { SetPosition(position() + worldOffset); }

    static void Reflect(TypeInfo<Transform>& t);

  private:
    /// The world values and what they were made from.
    struct WorldPose {
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::vec3 fromPosition{0.0f};
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 fromScale{1.0f};
        std::uint64_t fromParent = 0;  // the parent's version (0: a root)
        std::uint64_t version = 0;     // 0: not worked out yet
    };
    /// The world values, checked against the local values up the parent chain
    /// (a few comparisons per ancestor) and made again where they changed.
    const WorldPose& Pose() const;

    mutable WorldPose pose;
};

/// Euler conversion with the engine's convention (degrees, each in [0, 360)).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace engine
