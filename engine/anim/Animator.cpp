/*
 * Plays a controller's states on the transforms below a game object. Play, the cross-fades and the
 * exit rule in Advance only change the runs held in the playback; ApplyPose then samples them and
 * writes local transforms, so Advance has to come first for a frame to show its own time.
 * EnsurePlayback makes the playback on first need, in Start or in an earlier Play or cross-fade;
 * until then Advance and ApplyPose do nothing and the queries return empty values.
 */
#include "engine/anim/Animator.h"

#include <cstdint>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorPlayback.h"
#include "engine/assets/AssetCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

/// A state name in automation, or null.
struct OptionalName {
    std::string name;
};

}  // namespace

template <>
struct Codec<OptionalName> {
    static Json Write(const OptionalName& v) {
        return v.name.empty() ? Json(nullptr) : Json(v.name);
    }
    [[nodiscard]] static std::string Read(const Json&, OptionalName&, const ReadContext&) {
        return "is read-only";
    }
};

using State = AnimatorController::State;

// 32-bit FNV-1a. The cast to int can give a negative hash: an empty name's 2166136261 becomes
// -2128831035.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        // Through uint8_t, so a non-ASCII byte hashes alike whether char is signed or not.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool Animator::EnsurePlayback() {
    if (!controller) return false;
    // A controller swapped since the last call fails this test, so the old playback, with any fade
    // in it, gives way to one starting in the new default state.
    if (playback && playback->controller == controller) return true;
    auto p = std::make_shared<AnimatorPlayback>(controller);
    p->Enter(controller->Find(StringToHash(controller->defaultState)));
    playback = std::move(p);
    return true;
}

void Animator::Start() {
    if (!EnsurePlayback()) Log::Warningf("Animator on '{}': no controller", gameObject().name);
}

void Animator::OnEnable() {
    if (auto* system = World::Current().Find<AnimationSystem>()) system->Add(this);
}

void Animator::OnDisable() {
    if (auto* system = World::Current().Find<AnimationSystem>()) system->Remove(this);
}

void Animator::CrossFade(int stateHash, float normalizedDuration) {
    // The current state is the one being left while a blend is under way.
    FadeTo(stateHash, normalizedDuration, true);
}

void Animator::CrossFadeInFixedTime(int stateHash, float seconds) {
    FadeTo(stateHash, seconds, false);
}

void Animator::FadeTo(int stateHash, float duration, bool normalized) {
    if (!EnsurePlayback()) {
        Log::Warningf("Animator on '{}': no controller to cross-fade in", gameObject().name);
        return;
    }
    AnimatorPlayback& p = *playback;
    const State* target = controller->Find(stateHash);
    if (!target) {
        Log::Warningf("Animator on '{}': no state with hash {} in {}", gameObject().name, stateHash,
                      controller->assetPath);
        return;
    }
    // A fraction of the shown state's length: 0.25 of a 2 second state blends for 0.5 seconds.
    if (normalized) duration *= StateLength(p.Shown().state);
    // Negated so that NaN also switches at once, as zero and negative durations do.
    if (!(duration > 0.0f)) {
        p.Enter(target);
        return;
    }
    if (p.fading) {
        // Whatever the interrupted blend shows now is where the new one starts.
        if (p.NeedsBinding()) p.Bind(gameObject());
        // Captured before from and current are overwritten below, while they still describe the
        // interrupted blend.
        p.Showing(p.frozen);
        p.fromFrozen = true;
    } else {
        p.fromFrozen = false;
    }
    p.from = p.current;
    p.current = AnimatorPlayback::Run{target, 0.0f};
    p.fading = true;
    p.fadeDuration = duration;
    p.fadeElapsed = 0.0f;
}

void Animator::Play(int stateHash) {
    if (!EnsurePlayback()) {
        Log::Warningf("Animator on '{}': no controller to play in", gameObject().name);
        return;
    }
    const State* target = controller->Find(stateHash);
    if (!target) {
        Log::Warningf("Animator on '{}': no state with hash {} in {}", gameObject().name, stateHash,
                      controller->assetPath);
        return;
    }
    playback->Enter(target);
}

void Animator::Advance(float seconds) {
    // The playback is tested first because EnsurePlayback would otherwise create one here.
    if (!playback || !EnsurePlayback()) return;  // not started yet
    AnimatorPlayback& p = *playback;
    if (!p.current.state) return;
    auto step = [&p](float dt) {
        p.current.time += dt;
        if (p.fading) {
            p.from.time += dt;
            p.fadeElapsed += dt;
            if (p.fadeElapsed >= p.fadeDuration) p.fading = false;
        }
    };
    step(seconds);
    const State* s = p.current.state;
    float length = StateLength(s);
    if (!s->loop && !s->exit.empty() && p.current.time >= length) {
        // The time past the end already counts in the exit blend.
        float over = p.current.time - length;
        CrossFade(StringToHash(s->exit), 0.25f);
        // With a length of 2 and a time of 2.1, the exit state starts 0.1 seconds in. If the exit
        // name was not found, the state is still s and stepping again would count that time twice.
        if (p.current.state != s) step(over);
    }
}

void Animator::ApplyPose() {
    if (!playback || !playback->current.state) return;
    AnimatorPlayback& p = *playback;
    if (p.NeedsBinding()) p.Bind(gameObject());
    AnimatorPose& pose = p.shown;
    p.Showing(pose);
    // The targets and the pose's arrays share one index; a transform destroyed since binding is
    // skipped.
    for (size_t i = 0; i < p.targets.size(); ++i) {
        Transform* t = p.targets[i].Get();
        if (!t) continue;
        t->localPosition = pose.translation[i];
        t->localRotation = pose.rotation[i];
        t->localScale = pose.scale[i];
    }
}

std::string Animator::currentStateName() const {
    if (!playback) return {};
    const State* s = playback->Shown().state;
    return s ? s->name : std::string();
}

float Animator::normalizedTime() const {
    if (!playback) return 0.0f;
    const AnimatorPlayback::Run& run = playback->Shown();
    float length = StateLength(run.state);
    // Not wrapped here: 3 seconds into a looping state of length 2 gives 1.5. A zero length gives
    // 0 rather than a division by zero.
    return length > 0.0f ? run.time / length : 0.0f;
}

bool Animator::isInTransition() const {
    return playback && playback->fading;
}

// Empty outside a fade, which OptionalName writes as null in automation.
std::string Animator::transitionTargetName() const {
    if (!playback || !playback->fading || !playback->current.state) return {};
    return playback->current.state->name;
}

void Animator::Reflect(TypeInfo<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .ReadOnly("currentState", [](const Animator& a) { return a.currentStateName(); })
        .ReadOnly("normalizedTime", [](const Animator& a) { return a.normalizedTime(); })
        .ReadOnly("inTransition", [](const Animator& a) { return a.isInTransition(); })
        .ReadOnly("transitionTarget",
                  [](const Animator& a) { return OptionalName{a.transitionTargetName()}; });
}

}  // namespace engine
