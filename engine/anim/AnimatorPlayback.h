// What an Animator plays and shows: the state playing, the one a cross-fade is
// leaving, and the pose sampled from their clips and blended per node, written
// to the nodes below the animator that the clips name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

/// One value per animated node.
struct AnimatorPose {
    std::vector<glm::vec3> translation;
    std::vector<glm::quat> rotation;
    std::vector<glm::vec3> scale;
};

/// `a` mixed into `b` by `w`, per node: rotations slerped, translations and
/// scales lerped.
void BlendPoses(const AnimatorPose& a, const AnimatorPose& b, float w, AnimatorPose& out);

/// The length in seconds of a state's clip (0 without a state or a clip).
float StateLength(const AnimatorController::State* s);

struct AnimatorPlayback {
    using State = AnimatorController::State;
    struct Run {
        const State* state = nullptr;
        float time = 0.0f;  ///< seconds since the state was entered
    };

    /// The nodes the controller's clips name, not yet bound, at rest, and no
    /// state entered.
    explicit AnimatorPlayback(std::shared_ptr<AnimatorController> controller);

    std::shared_ptr<AnimatorController> controller;  // the states below point into it
    Run current;                                     ///< the state playing, or being blended into
    Run from;                                        ///< the state being left while `fading`
    bool fading = false;
    bool fromFrozen = false;  ///< the fade starts from `frozen`, not from `from`'s clip
    AnimatorPose frozen;
    // Kept between frames so that posing allocates nothing once warmed up.
    mutable AnimatorPose scratchSource, scratchTarget;
    AnimatorPose shown;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;

    // The nodes the controller's clips animate, found by name below the animator.
    std::vector<std::string> names;
    std::vector<Ref<Transform>> targets;
    std::vector<bool> found;
    AnimatorPose rest;
    bool bound = false;
    std::vector<std::vector<int>> channelTargets;  ///< per state, per channel: index in names
    /// Per state, per channel: the key sampled last, where the next search starts.
    mutable std::vector<std::vector<std::uint32_t>> keyHints;

    /// Where in its clip a run is: wrapped when it loops, held at the ends when not.
    float LocalTime(const Run& run) const;
    /// The rest pose with what the run's clip animates at its time.
    void Sample(const Run& run, AnimatorPose& out) const;
    /// How far the cross-fade is, 0 to 1.
    float Weight() const;
    /// The pose showing now: the current run's, or the cross-fade's blend.
    void Showing(AnimatorPose& out) const;
    /// Whether the nodes must be looked for again (never bound, one destroyed,
    /// or none found yet).
    bool NeedsBinding() const;
    /// Finds each node by name below `root` (the first in tree order); what a
    /// newly found node shows is its rest pose.
    void Bind(const GameObject& root);
    /// The state automation calls current: the one being left during a blend.
    const Run& Shown() const { return fading ? from : current; }
    /// Plays `state` from its start, ending any cross-fade.
    void Enter(const State* state);
};

}  // namespace engine
