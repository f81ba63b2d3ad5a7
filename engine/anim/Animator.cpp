#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "engine/anim/AnimationSystem.h"
#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/JsonText.h"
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

namespace {

using State = AnimatorController::State;

/// One value per animated node.
struct Pose {
    std::vector<glm::vec3> translation;
    std::vector<glm::quat> rotation;
    std::vector<glm::vec3> scale;
};

float Length(const State* s) {
    return s && s->clip ? s->clip->length : 0.0f;
}

void Blend(const Pose& a, const Pose& b, float w, Pose& out) {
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

std::string AnimatorController::Read(std::string_view text, AnimatorController& c) {
    Json j;
    if (std::string e = ParseJsonText(text, j); !e.empty()) return e;
    if (!j.is_object()) return "expected an object";
    for (auto& [key, value] : j.items()) {
        (void)value;
        if (key != "default" && key != "states") return "unknown key '" + key + "'";
    }
    if (!j.contains("default")) return "no \"default\" state";
    if (!j["default"].is_string()) return "\"default\" should be a state name";
    c.defaultState = j["default"].get<std::string>();
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        return "\"states\" should be a list of states";
    std::set<std::string> names;
    for (const Json& s : j["states"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            s["name"].get<std::string>().empty())
            return "every state needs a \"name\"";
        State state;
        state.name = s["name"].get<std::string>();
        std::string where = "state '" + state.name + "': ";
        if (!names.insert(state.name).second) return where + "named twice";
        state.hash = Animator::StringToHash(state.name);
        for (auto& [key, value] : s.items()) {
            if (key == "name") continue;
            if (key == "loop") {
                if (!value.is_boolean()) return where + "\"loop\" should be true or false";
                state.loop = value.get<bool>();
            } else if (key == "exit") {
                if (!value.is_string()) return where + "\"exit\" should be a state name";
                state.exit = value.get<std::string>();
            } else if (key == "clip") {
                if (!value.is_string()) return where + "\"clip\" should be a clip path";
                std::string error;
                state.clip = AnimationClip::LoadAsset(value.get<std::string>(), error);
                if (!state.clip) return where + error;
            } else {
                return where + "unknown key '" + key + "'";
            }
        }
        if (!state.clip) return where + "no \"clip\"";
        c.states.push_back(std::move(state));
    }
    if (!names.count(c.defaultState))
        return "the default state '" + c.defaultState + "' is not one of the states";
    for (const State& s : c.states)
        if (!s.exit.empty() && !names.count(s.exit))
            return "state '" + s.name + "': its exit '" + s.exit + "' is not one of the states";
    return {};
}

const AnimatorController::State* AnimatorController::Find(int hash) const {
    for (const State& s : states)
        if (s.hash == hash) return &s;
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadAsset(std::string_view path,
                                                                  std::string& error) {
    return AssetCache::Get<AnimatorController>(
        path, error, [&](std::string& err) -> std::shared_ptr<AnimatorController> {
            auto c = std::make_shared<AnimatorController>();
            c->assetPath = std::string(path);
            std::vector<unsigned char> bytes;
            std::string what = ReadAssetBytes(path, bytes);
            if (what.empty())
                what = Read(
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    *c);
            if (!what.empty()) {
                err = c->assetPath + ": " + what;
                return nullptr;
            }
            return c;
        });
}

struct Animator::Playback {
    struct Run {
        const State* state = nullptr;
        float time = 0.0f;  ///< seconds since the state was entered
    };
    std::shared_ptr<AnimatorController> controller;  // the states below point into it
    Run current;                                     ///< the state playing, or being blended into
    Run from;                                        ///< the state being left while `fading`
    bool fading = false;
    bool fromFrozen = false;  ///< the fade starts from `frozen`, not from `from`'s clip
    Pose frozen;
    // Kept between frames so that posing allocates nothing once warmed up.
    mutable Pose scratchSource, scratchTarget;
    Pose shown;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;

    // The nodes the controller's clips animate, found by name below the animator.
    std::vector<std::string> names;
    std::vector<Ref<Transform>> targets;
    std::vector<bool> found;
    Pose rest;
    bool bound = false;
    std::vector<std::vector<int>> channelTargets;  ///< per state, per channel: index in names
    /// Per state, per channel: the key sampled last, where the next search starts.
    mutable std::vector<std::vector<std::uint32_t>> keyHints;

    float LocalTime(const Run& run) const {
        float length = Length(run.state);
        if (length <= 0.0f) return 0.0f;
        if (!run.state->loop) return std::clamp(run.time, 0.0f, length);
        float t = std::fmod(run.time, length);
        return t < 0.0f ? t + length : t;
    }

    void Sample(const Run& run, Pose& out) const {
        out = rest;
        if (!run.state || !run.state->clip) return;
        float t = LocalTime(run);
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
                    out.rotation[i] = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
                    break;
                case AnimationClip::Channel::Path::Scale:
                    out.scale[i] = glm::vec3(v);
                    break;
            }
        }
    }

    float Weight() const {
        return fadeDuration > 0.0f ? std::clamp(fadeElapsed / fadeDuration, 0.0f, 1.0f) : 1.0f;
    }

    void Showing(Pose& out) const {
        if (!fading) {
            Sample(current, out);
            return;
        }
        if (!fromFrozen) Sample(from, scratchSource);
        Sample(current, scratchTarget);
        Blend(fromFrozen ? frozen : scratchSource, scratchTarget, Weight(), out);
    }

    bool NeedsBinding() const {
        if (!bound) return true;
        bool any = false;
        for (size_t i = 0; i < targets.size(); ++i) {
            if (found[i] && !targets[i]) return true;  // that node was destroyed
            any = any || found[i];
        }
        return !any && !names.empty();  // nothing found yet: the model may come later
    }

    void Bind(const GameObject& root) {
        targets.resize(names.size());
        found.resize(names.size(), false);
        for (size_t i = 0; i < names.size(); ++i) {
            Transform* t = nullptr;
            FindByName(root, names[i], t);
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

    /// The state automation calls current: the one being left during a blend.
    const Run& Shown() const { return fading ? from : current; }

    void Enter(const State* state) {
        current = Run{state, 0.0f};
        fading = false;
        fromFrozen = false;
    }
};

int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool Animator::EnsurePlayback() {
    if (!controller) return false;
    if (playback && playback->controller == controller) return true;
    auto p = std::make_shared<Playback>();
    p->controller = controller;
    p->channelTargets.resize(controller->states.size());
    p->keyHints.resize(controller->states.size());
    for (size_t s = 0; s < controller->states.size(); ++s) {
        const State& state = controller->states[s];
        if (!state.clip) continue;
        for (const AnimationClip::Channel& c : state.clip->channels) {
            auto it = std::find(p->names.begin(), p->names.end(), c.node);
            if (it == p->names.end()) it = p->names.insert(p->names.end(), c.node);
            p->channelTargets[s].push_back(static_cast<int>(it - p->names.begin()));
        }
        p->keyHints[s].assign(p->channelTargets[s].size(), 0u);
    }
    size_t n = p->names.size();
    p->rest.translation.assign(n, glm::vec3(0.0f));
    p->rest.rotation.assign(n, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    p->rest.scale.assign(n, glm::vec3(1.0f));
    p->Enter(controller->Find(StringToHash(controller->defaultState)));
    playback = std::move(p);
    return true;
}

void Animator::Start() {
    if (!EnsurePlayback()) Debug::Warningf("Animator on '{}': no controller", gameObject().name);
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
        Debug::Warningf("Animator on '{}': no controller to cross-fade in", gameObject().name);
        return;
    }
    Playback& p = *playback;
    const State* target = controller->Find(stateHash);
    if (!target) {
        Debug::Warningf("Animator on '{}': no state with hash {} in {}", gameObject().name,
                        stateHash, controller->assetPath);
        return;
    }
    if (normalized) duration *= Length(p.Shown().state);
    if (!(duration > 0.0f)) {
        p.Enter(target);
        return;
    }
    if (p.fading) {
        // Whatever the interrupted blend shows now is where the new one starts.
        if (p.NeedsBinding()) p.Bind(gameObject());
        p.Showing(p.frozen);
        p.fromFrozen = true;
    } else {
        p.fromFrozen = false;
    }
    p.from = p.current;
    p.current = Playback::Run{target, 0.0f};
    p.fading = true;
    p.fadeDuration = duration;
    p.fadeElapsed = 0.0f;
}

void Animator::Play(int stateHash) {
    if (!EnsurePlayback()) {
        Debug::Warningf("Animator on '{}': no controller to play in", gameObject().name);
        return;
    }
    const State* target = controller->Find(stateHash);
    if (!target) {
        Debug::Warningf("Animator on '{}': no state with hash {} in {}", gameObject().name,
                        stateHash, controller->assetPath);
        return;
    }
    playback->Enter(target);
}

void Animator::Advance(float seconds) {
    if (!playback || !EnsurePlayback()) return;  // not started yet
    Playback& p = *playback;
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
    float length = Length(s);
    if (!s->loop && !s->exit.empty() && p.current.time >= length) {
        // The time past the end already counts in the exit blend.
        float over = p.current.time - length;
        CrossFade(StringToHash(s->exit), 0.25f);
        if (p.current.state != s) step(over);
    }
}

void Animator::ApplyPose() {
    if (!playback || !playback->current.state) return;
    Playback& p = *playback;
    if (p.NeedsBinding()) p.Bind(gameObject());
    Pose& pose = p.shown;
    p.Showing(pose);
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
    const Playback::Run& run = playback->Shown();
    float length = Length(run.state);
    return length > 0.0f ? run.time / length : 0.0f;
}

bool Animator::isInTransition() const {
    return playback && playback->fading;
}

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
