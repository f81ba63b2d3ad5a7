// Plays the states of an animator controller file on the object tree below
// it: each state names a clip, whether it loops, and optionally the state to
// move to when it ends. CrossFade blends from the current pose to a new state.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

/// A controller file (assets/animators/NAME.json):
/// {"default": "Idle", "states": [{"name": "Idle", "clip": "models/a.glb#Idle", "loop": true},
///                                {"name": "Dance", "clip": "models/a.glb#Dance", "exit": "Idle"}]}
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
    static std::shared_ptr<AnimatorController> LoadAsset(std::string_view path, std::string& error);
};

class Animator : public Component {
  public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;

    /// The fixed string hash state names are looked up by.
    static int StringToHash(std::string_view name);
    /// Blends from the current pose into the state over normalizedDuration x
    /// the current state's length.
    void CrossFade(int stateHash, float normalizedDuration);
    void Play(int stateHash);

    /// Working state, readable by automation.
    std::string currentStateName() const;
    float normalizedTime() const;
    bool isInTransition() const;
    std::string transitionTargetName() const;

    static void Reflect(TypeInfo<Animator>& t);

  protected:
    void Start() override;

  private:
    friend class AnimationSystem;
    struct Playback;
    std::shared_ptr<Playback> playback;
};

}  // namespace engine
