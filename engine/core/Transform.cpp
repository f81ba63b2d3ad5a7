/*
 * Keeps each object's local pose and works out its world pose from the parent chain when asked.
 * World rotation, scale and matrix come from Pose(), which reuses its stored result while the
 * local values and the parent's version are unchanged; world values that are set are turned into
 * local ones through the parent. SetParent moves ownership of the object between parents and
 * scenes, can restore its world pose, and reports a change of activity to Lifecycle.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RunnableList.h"
#include "engine/core/SceneRoots.h"

namespace engine {
namespace {

// Every world pose made gets a number of its own, so that a child can tell its
// parent's pose from any earlier one, even of another parent.
std::uint64_t lastPoseVersion = 0;

// Compares storage, so T must have no padding. 0 and -0 count as different, which costs Pose() at
// most a rebuild and a new version.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

float NormalizeDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Rounding can leave 359.99998 for what is really 0.
    if (d > 360.0f - 1e-4f || d < 1e-4f) d = 0.0f;
    return d;
}

}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Reads the angles back from the matrix with pitch kept between -90 and 90 degrees, so a rotation
// may return as other numbers for the same pose: (120, 0, 0) comes back as (60, 180, 180).
glm::vec3 EulerFromQuat(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the sine just past 1, where asin gives NaN.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of 90 or -90 degrees yaw and roll turn about the same axis and the terms
        // used above shrink towards 0, so roll is set to 0 and yaw takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {NormalizeDegrees(d.x), NormalizeDegrees(d.y), NormalizeDegrees(d.z)};
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const {
    return static_cast<int>(gameObject().children().size());
}

Transform* Transform::GetChild(int index) const {
    auto& kids = gameObject().children();
    if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
    return &kids[index]->transform();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    if (newParent == parent()) return;
    // Walks up from the new parent; meeting this transform on the way would close a loop, and the
    // recursion in Pose() would never end.
    for (Transform* t = newParent; t; t = t->parent()) {
        if (t == this) {
            Log::Warningf("Transform: cannot parent '{}' under its own child", self.name);
            return;
        }
    }
    // Read before detaching, while the world values still come from the old parent.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    bool wasActive = self.activeInHierarchy();
    SceneRoots* scene = self.Roots();

    std::unique_ptr<GameObject> owned;
    if (GameObject* p = self.parentObject) {
        auto& siblings = p->childObjects;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](auto& s) { return s.get() == &self; });
        owned = std::move(*it);
        siblings.erase(it);
    } else if (scene) {
        owned = scene->TakeRoot(&self);
    } else {
        owned.reset(&self);
    }
    self.parentObject = nullptr;
    self.rootScene = nullptr;

    if (newParent) {
        GameObject& p = newParent->gameObject();
        self.parentObject = &p;
        p.childObjects.push_back(std::move(owned));
    } else if (scene) {
        scene->AddRoot(std::move(owned));
    } else {
        // The old parent was in no scene, so there is no owner to pass the object to: it must be
        // owned from outside until it is attached again.
        owned.release();
    }
    self.RefreshActiveInHierarchy();
    RunnableList::Changed();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        // Divides the parent's world scale out, sign included: world 3 under parent -2 gives 3 / 2
        // * -1 = -1.5. The floor of 1e-6 prevents a division by zero, and an axis with parent
        // scale 0 gets 0.
        localScale = worldScale / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps);
    }
    if (self.live) {
        bool nowActive = self.activeInHierarchy();
        if (!wasActive && nowActive) Lifecycle::OnActivated(self);
        if (wasActive && !nowActive) Lifecycle::OnDeactivated(self);
    }
}

// Asks the parent first, so an ancestor's change shows up as a new parent version. If the parent
// goes from version 7 to 12, a child with fromParent 7 rebuilds on its next read.
const Transform::WorldPose& Transform::Pose() const {
    const Transform* p = parent();
    const WorldPose* above = p ? &p->Pose() : nullptr;
    std::uint64_t parentVersion = above ? above->version : 0;
    // Compared bit for bit: the same bits make the same matrix, and a NaN
    // written again is no change.
    if (pose.version != 0 && pose.fromParent == parentVersion &&
        SameBits(pose.fromPosition, localPosition) && SameBits(pose.fromRotation, localRotation) &&
        SameBits(pose.fromScale, localScale))
        return pose;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) *
                      glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1.0f), localScale);
    glm::mat4 matrix = above ? above->matrix * local : local;
    glm::quat rotation = above ? above->rotation * localRotation : localRotation;
    // Multiplied axis by axis, so skew from an uneven scale above a rotated child shows only in
    // the matrix.
    glm::vec3 scale = above ? above->scale * localScale : localScale;
    // A rebuild that gives the same bits keeps its number, so children and other readers see no
    // move.
    if (pose.version == 0 || !SameBits(pose.matrix, matrix) || !SameBits(pose.rotation, rotation) ||
        !SameBits(pose.scale, scale))
        pose.version = ++lastPoseVersion;
    pose.matrix = matrix;
    pose.rotation = rotation;
    pose.scale = scale;
    pose.fromPosition = localPosition;
    pose.fromRotation = localRotation;
    pose.fromScale = localScale;
    pose.fromParent = parentVersion;
    return pose;
}

glm::mat4 Transform::localToWorldMatrix() const {
    return Pose().matrix;
}

glm::vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    return Pose().rotation;
}

void Transform::SetRotation(const glm::quat& world) {
    Transform* p = parent();
    localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::localEulerAngles() const {
    return EulerFromQuat(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    localRotation = QuatFromEuler(d);
}
glm::vec3 Transform::eulerAngles() const {
    return EulerFromQuat(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(QuatFromEuler(d));
}

glm::vec3 Transform::lossyScale() const {
    return Pose().scale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplied on the right, so the turn is about the object's own axes.
    localRotation = glm::normalize(localRotation * QuatFromEuler(eulerDegrees));
}

}  // namespace engine
