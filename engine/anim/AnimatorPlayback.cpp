/*
 * Works out the pose an animator shows at a given moment. The constructor gathers the distinct
 * node names of all clips into one list, and poses, targets and rest values are all indexed by
 * position in it. Binding finds those nodes in the object tree and records their rest pose;
 * sampling starts from that rest pose and overwrites what the clip animates. During a cross-fade
 * two such poses, or a frozen one and a sampled one, are blended by the elapsed share of the fade.
 */
#include "engine/anim/AnimatorPlayback.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Walks depth first, a child before its own children, and never tests root itself. found must be
// null on entry: once set, it stops the loops at every level.
void FindByName(const GameObject& root, const std::string& name, Transform*& found) {
    for (auto& child : root.children()) {
        if (found) return;
        if (child->name == name) {
            found = &child->transform();
            return;
        }
        FindByName(*child, name, found);
    }
}

}  // namespace

// The node count comes from a, so b must hold at least as many nodes.
void BlendPoses(const AnimatorPose& a, const AnimatorPose& b, float w, AnimatorPose& out) {
    size_t n = a.translation.size();
    out.translation.resize(n);
    out.rotation.resize(n);
    out.scale.resize(n);
    for (size_t i = 0; i < n; ++i) {
        out.translation[i] = glm::mix(a.translation[i], b.translation[i], w);
        out.rotation[i] = glm::slerp(a.rotation[i], b.rotation[i], w);
        out.scale[i] = glm::mix(a.scale[i], b.scale[i], w);
    }
}

float StateLength(const AnimatorController::State* s) {
    return s && s->clip ? s->clip->length : 0.0f;
}

AnimatorPlayback::AnimatorPlayback(std::shared_ptr<AnimatorController> played)
    : controller(std::move(played)) {
    channelTargets.resize(controller->states.size());
    keyHints.resize(controller->states.size());
    for (size_t s = 0; s < controller->states.size(); ++s) {
        const State& state = controller->states[s];
        // A state without a clip keeps its empty entry, so that the outer index still matches the
        // state's index.
        if (!state.clip) continue;
        for (const AnimationClip::Channel& c : state.clip->channels) {
            // Channels on the same node share one index: if the first state animates Hip and Knee
            // and the second only Knee, the lists are {0, 1} and {1}.
            auto it = std::find(names.begin(), names.end(), c.node);
            if (it == names.end()) it = names.insert(names.end(), c.node);
            channelTargets[s].push_back(static_cast<int>(it - names.begin()));
        }
        keyHints[s].assign(channelTargets[s].size(), 0u);
    }
    size_t n = names.size();
    rest.translation.assign(n, glm::vec3(0.0f));
    rest.rotation.assign(n, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    rest.scale.assign(n, glm::vec3(1.0f));
}

float AnimatorPlayback::LocalTime(const Run& run) const {
    float length = StateLength(run.state);
    if (length <= 0.0f) return 0.0f;
    if (!run.state->loop) return std::clamp(run.time, 0.0f, length);
    // With a length of 2, a looping time of 5 gives 1, and -0.5 gives -0.5 from fmod, then 1.5. A
    // non-looping 5 is clamped to 2 above.
    float t = std::fmod(run.time, length);
    return t < 0.0f ? t + length : t;
}

void AnimatorPlayback::Sample(const Run& run, AnimatorPose& out) const {
    out = rest;
    if (!run.state || !run.state->clip) return;
    float t = LocalTime(run);
    // The state's index is its distance from the start of the vector, so run.state must point into
    // this controller's states, not to a copy.
    const size_t stateIndex = static_cast<size_t>(run.state - controller->states.data());
    const auto& targetsOf = channelTargets[stateIndex];
    auto& hints = keyHints[stateIndex];
    const auto& channels = run.state->clip->channels;
    for (size_t c = 0; c < channels.size(); ++c) {
        int i = targetsOf[c];
        glm::vec4 v = channels[c].Sample(t, &hints[c]);
        switch (channels[c].path) {
            case AnimationClip::Channel::Path::Translation:
                out.translation[i] = glm::vec3(v);
                break;
            case AnimationClip::Channel::Path::Rotation:
                // The channel holds x, y, z, w, while this glm constructor takes w first.
                out.rotation[i] = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
                break;
            case AnimationClip::Channel::Path::Scale:
                out.scale[i] = glm::vec3(v);
                break;
        }
    }
}

float AnimatorPlayback::Weight() const {
    // A fade of no duration counts as complete, which also avoids dividing by zero.
    return fadeDuration > 0.0f ? std::clamp(fadeElapsed / fadeDuration, 0.0f, 1.0f) : 1.0f;
}

void AnimatorPlayback::Showing(AnimatorPose& out) const {
    if (!fading) {
        Sample(current, out);
        return;
    }
    if (!fromFrozen) Sample(from, scratchSource);
    Sample(current, scratchTarget);
    BlendPoses(fromFrozen ? frozen : scratchSource, scratchTarget, Weight(), out);
}

bool AnimatorPlayback::NeedsBinding() const {
    if (!bound) return true;
    bool any = false;
    // One found node is enough to stop searching: names that matched nothing are not looked for
    // again unless a found node is destroyed.
    for (size_t i = 0; i < targets.size(); ++i) {
        if (found[i] && !targets[i]) return true;  // that node was destroyed
        any = any || found[i];
    }
    return !any && !names.empty();  // nothing found yet: the model may come later
}

void AnimatorPlayback::Bind(const GameObject& root) {
    targets.resize(names.size());
    found.resize(names.size(), false);
    for (size_t i = 0; i < names.size(); ++i) {
        Transform* t = nullptr;
        FindByName(root, names[i], t);
        // A node that was already bound keeps its old rest pose, since its transform may now hold
        // an animated pose.
        if (t && t != targets[i].Get()) {
            // A node newly found: what it shows now is its rest pose.
            rest.translation[i] = t->localPosition;
            rest.rotation[i] = t->localRotation;
            rest.scale[i] = t->localScale;
        }
        targets[i] = Ref<Transform>(t);
        found[i] = t != nullptr;
    }
    bound = true;
}

void AnimatorPlayback::Enter(const State* state) {
    current = Run{state, 0.0f};
    fading = false;
    fromFrozen = false;
}

}  // namespace engine
