// An animator controller file: the states an Animator plays, each with its
// clip, whether it loops and the state it moves on to when it ends.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/AnimationClip.h"

namespace engine {

/// A controller file (assets/animators/NAME.json):
/// {"default": "Idle", "states": [{"name": "Idle", "clip": "models/a.glb#Idle", "loop": true},
///                                {"name": "Dance", "clip": "models/a.glb#Dance", "exit": "Idle"}]}
/// "loop" is false and "exit" empty when left out. A file with bad JSON, an
/// unknown key, a clip that cannot be loaded, a missing or unknown default
/// or an exit to an unknown state is refused whole, with one line naming it.
struct AnimatorController {
    std::string assetPath;
    struct State {
        std::string name;
        int hash = 0;
        std::shared_ptr<AnimationClip> clip;
        bool loop = false;
        std::string exit;  ///< state to cross-fade to when a non-looping clip ends ("" = hold)
    };
    std::vector<State> states;
    std::string defaultState;

    const State* Find(int hash) const;
    [[nodiscard]] static std::string LoadAsset(std::string_view path,
                                               std::shared_ptr<AnimatorController>& asset);
    /// Fills `out` from a controller file's text; returns "" or what is wrong.
    static std::string Read(std::string_view text, AnimatorController& out);
};

}  // namespace engine
