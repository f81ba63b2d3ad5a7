#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Ids are never reused, not even by a later engine, so a stale handle names nothing.
std::uint64_t nextTweenId = 1;

void RunCompletion(const std::function<void()>& onComplete, const Ref<Transform>& node) {
    std::string what = "unknown exception";
    try {
        onComplete();
        return;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Errorf("Tween on '{}': completion failed: {}",
                node ? node->gameObject().name : std::string("(destroyed)"), what);
}

}  // namespace

TweenHandle TweenSystem::Start(Transform& node, float seconds, Apply apply,
                               std::function<void()> onComplete) {
    Running t;
    t.id = nextTweenId++;
    t.node = Ref<Transform>(&node);
    t.duration = seconds > 0.0f ? seconds : 0.0f;  // NaN too: it ends at once
    t.apply = std::move(apply);
    t.onComplete = std::move(onComplete);
    tweens.push_back(std::move(t));
    return TweenHandle(tweens.back().id);
}

void TweenSystem::AfterUpdate() {
    const double dt = Time().deltaTime;
    // Tweens started from here on (by a completion) take their first step next frame.
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& t = tweens[i];
        if (t.ended) continue;
        Transform* node = t.node.Get();
        if (!node) {  // the node was destroyed: end quietly
            t.ended = true;
            continue;
        }
        t.elapsed += dt;
        const bool done = t.duration <= 0.0f || t.elapsed >= t.duration - kTimeSlack;
        const float progress =
            done ? 1.0f : std::min(static_cast<float>(t.elapsed / t.duration), 1.0f);
        t.apply(*node, progress);
        if (!done) continue;
        t.ended = true;
        // The completion may start tweens (growing the list) or kill others: `t` is
        // not touched after it.
        std::function<void()> onComplete = std::move(t.onComplete);
        if (onComplete) RunCompletion(onComplete, Ref<Transform>(node));
    }
    std::erase_if(tweens, [](const Running& t) { return t.ended; });
}

bool TweenSystem::Kill(std::uint64_t id) {
    for (Running& t : tweens) {
        if (t.id != id) continue;
        bool wasRunning = !t.ended && t.node;
        t.ended = true;
        return wasRunning;
    }
    return false;
}

int TweenSystem::KillAll(const Transform& node) {
    int killed = 0;
    for (Running& t : tweens) {
        if (t.ended || t.node.Get() != &node) continue;
        t.ended = true;
        ++killed;
    }
    return killed;
}

bool TweenSystem::IsRunning(std::uint64_t id) const {
    return std::any_of(tweens.begin(), tweens.end(),
                       [&](const Running& t) { return t.id == id && !t.ended && t.node; });
}

std::size_t TweenSystem::Count() const {
    return static_cast<std::size_t>(std::count_if(
        tweens.begin(), tweens.end(), [](const Running& t) { return !t.ended && t.node; }));
}

}  // namespace engine
