/*
 * Evaluates animation channels at a point in time and finds a named clip inside a model file.
 * Clips are not loaded on their own: the loader gets the whole model through Model::LoadAsset and
 * shares the clip it already holds. An empty string means success, other text is the error.
 */
#include "engine/model/AnimationClip.h"

#include <algorithm>

#include "engine/assets/AssetCache.h"
#include "engine/model/Model.h"

namespace engine {

glm::vec4 AnimationClip::Channel::Sample(float time, std::uint32_t* keyHint) const {
    if (times.empty() || values.empty()) return glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    size_t n = std::min(times.size(), values.size());
    if (time <= times.front() || n == 1) return values.front();
    // Past both end checks `time` lies strictly between the first and last key, so a key after
    // `prev` exists.
    if (time >= times[n - 1]) return values[n - 1];
    // `prev` is the last key at or before `time` (keys are in time order):
    // the hinted key or the one after it when they are, else a search.
    auto isPrev = [&](size_t k) { return k + 1 < n && times[k] <= time && time < times[k + 1]; };
    size_t prev = keyHint ? *keyHint : 0;
    if (!keyHint || (!isPrev(prev) && !isPrev(++prev))) {
        // With keys at 0, 1, 2 and time 1.25, the first later key is index 2, so `prev` is 1 and f
        // becomes 0.25.
        prev = static_cast<size_t>(std::upper_bound(times.begin(),
                                                    times.begin() + static_cast<std::ptrdiff_t>(n),
                                                    time) -
                                   times.begin()) -
               1;
    }
    if (keyHint) *keyHint = static_cast<std::uint32_t>(prev);
    size_t next = prev + 1;
    if (step) return values[prev];
    float span = times[next] - times[prev];
    float f = span > 0.0f ? (time - times[prev]) / span : 1.0f;
    const glm::vec4& a = values[prev];
    const glm::vec4& b = values[next];
    if (path == Path::Rotation) {
        // glm::quat takes w first, while the values are stored as x, y, z, w.
        glm::quat q = glm::slerp(glm::quat(a.w, a.x, a.y, a.z), glm::quat(b.w, b.x, b.y, b.z), f);
        return glm::vec4(q.x, q.y, q.z, q.w);
    }
    return a + (b - a) * f;
}

std::string AnimationClip::LoadAsset(std::string_view path, std::shared_ptr<AnimationClip>& asset) {
    return AssetCache::Get<AnimationClip>(
        path, asset, [&](std::shared_ptr<AnimationClip>& out) -> std::string {
            // The last '#' splits file from clip; a path ending in '#' names no clip and is
            // refused.
            size_t hash = path.rfind('#');
            if (hash == std::string_view::npos || hash + 1 == path.size())
                return std::string(path) + ": expected a clip as models/FILE.glb#CLIP";
            std::shared_ptr<Model> model;
            if (std::string e = Model::LoadAsset(path.substr(0, hash), model); !e.empty()) return e;
            std::string_view clipName = path.substr(hash + 1);
            for (auto& clip : model->clips)
                if (clip->name == clipName) {
                    out = clip;
                    return {};
                }
            return std::string(path) + ": the model has no animation named '" +
                   std::string(clipName) + "'";
        });
}

}  // namespace engine
