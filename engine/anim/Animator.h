// Plays the states of an animator controller file on the object tree below
// it: each state names a clip, whether it loops, and optionally the state to
// move to when it ends. CrossFade blends from the current pose to a new state.
//
// Each frame the AnimationSystem advances time by the scaled frame time x
// speed and writes the pose to the transforms of the nodes that the clips
// name, found by name among the animator's descendants (the first one in tree
// order wins). Properties a clip does not animate keep the value the node had
// when the animator first found it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimatorPlayback;

class Animator : public Component {
  public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;

    /// The fixed string hash state names are looked up by (FNV-1a, 32 bits):
    /// the same name gives the same number on every run and platform.
    static int StringToHash(std::string_view name);
    /// Blends from the pose now showing (a blend under way included) into the
    /// state, which plays from its start, over normalizedDuration x the
    /// current state's length in seconds. Rotations are slerped, translations
    /// and scales lerped, per node. While a single state plays, it goes on
    /// playing under the blend; an interrupted blend is held as it was.
    /// An unknown hash logs one line and changes nothing.
    void CrossFade(int stateHash, float normalizedDuration);
    /// CrossFade over a duration in seconds, whatever the states' lengths
    /// (a blend between loops of very different lengths, idle and walk).
    void CrossFadeInFixedTime(int stateHash, float seconds);
    /// Switches to the state at once, from its start.
    void Play(int stateHash);

    /// Working state, readable by automation. During a transition the current
    /// state is the one being left and the target is the one blended into.
    std::string currentStateName() const;
    /// Time in the current state / its clip's length. It keeps growing past 1:
    /// a looping state at 2.5 is half-way through its third loop, a
    /// non-looping one past 1 holds its last pose.
    float normalizedTime() const;
    bool isInTransition() const;
    /// The state being blended into, or "" when no transition is under way.
    std::string transitionTargetName() const;

    static void Reflect(TypeInfo<Animator>& t);

  protected:
    /// Plays the default state (unless a call before Start chose one).
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AnimationSystem;
    /// Makes the playback for the controller (entering its default state);
    /// false when there is no controller.
    bool EnsurePlayback();
    /// Starts a blend into the state over `duration` seconds, or that many
    /// lengths of the current state when `normalized`.
    void FadeTo(int stateHash, float duration, bool normalized);
    /// Moves time on by `seconds` (the AnimationSystem, once a frame).
    void Advance(float seconds);
    /// Writes the pose now showing to the nodes' transforms.
    void ApplyPose();
    std::shared_ptr<AnimatorPlayback> playback;
};

}  // namespace engine
