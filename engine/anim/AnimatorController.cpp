/*
 * Turns a controller file's JSON into states that playback can run, refusing the whole file at the
 * first problem. Loading goes through the asset cache: the bytes are read, parsed into a fresh
 * controller, and handed out only when every check has passed. Parsing loads each state's clip on
 * the way, so a cached controller has its clips ready. State names are hashed once here, and later
 * lookups compare only those hashes.
 */
#include "engine/anim/AnimatorController.h"

#include <set>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetCache.h"
#include "engine/reflect/JsonText.h"

namespace engine {

using State = AnimatorController::State;

// Appends to c.states without clearing it, and leaves c partly filled when it returns an error, so
// pass a fresh controller and drop it on failure, as LoadAsset does.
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
        // insert reports false for a name already in the set, which also serves the default and
        // exit checks below.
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
                if (std::string e = AnimationClip::LoadAsset(value.get<std::string>(), state.clip);
                    !e.empty())
                    return where + e;
            } else {
                return where + "unknown key '" + key + "'";
            }
        }
        // Catches a state whose "clip" key was left out; one that failed to load has already
        // returned above.
        if (!state.clip) return where + "no \"clip\"";
        c.states.push_back(std::move(state));
    }
    if (!names.count(c.defaultState))
        return "the default state '" + c.defaultState + "' is not one of the states";
    // Exits are checked only after all states are read, because a state may exit to one listed
    // later in the file.
    for (const State& s : c.states)
        if (!s.exit.empty() && !names.count(s.exit))
            return "state '" + s.name + "': its exit '" + s.exit + "' is not one of the states";
    return {};
}

// Searches in file order. The pointer points into states, so it stays valid only while that vector
// is left unchanged.
const AnimatorController::State* AnimatorController::Find(int hash) const {
    for (const State& s : states)
        if (s.hash == hash) return &s;
    return nullptr;
}

std::string AnimatorController::LoadAsset(std::string_view path,
                                          std::shared_ptr<AnimatorController>& asset) {
    return AssetCache::Get<AnimatorController>(
        path, asset, [&](std::shared_ptr<AnimatorController>& out) -> std::string {
            auto c = std::make_shared<AnimatorController>();
            c->assetPath = std::string(path);
            std::vector<unsigned char> bytes;
            std::string what = ReadAssetBytes(path, bytes);
            if (what.empty())
                what = Read(
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    *c);
            // Returning before out is set leaves the cache without an entry, so a later request
            // reads the file again.
            if (!what.empty()) return c->assetPath + ": " + what;
            out = std::move(c);
            return {};
        });
}

}  // namespace engine
