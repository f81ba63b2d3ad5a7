// A character the player can make perform: its clip plays through the shared
// audio source, its animator cross-fades into the interaction animation and
// the caption bar says who performs what.
// Every frame it reconciles the clip with the animation when their lengths
// differ by more than a second.
#pragma once

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/model/AnimationClip.h"
#include "engine/render/Renderers.h"

namespace encore {

class Character : public engine::Component {
  public:
    /// State names of the characters' animator controllers.
    static constexpr const char* kIdleState = "Idle";
    static constexpr const char* kInteractionState = "Interact";
    /// The colour property of the characters' materials that the look-at highlight sets.
    static constexpr const char* kHighlightColorProperty = "_OutlineColor";
    static constexpr float kInteractionFade = 0.15f;
    static constexpr float kIdleFade = 0.25f;

    /// The note that starts every caption.
    static constexpr const char* kCaptionMark = "\u266A";

    std::shared_ptr<engine::AudioClip> clip;
    std::shared_ptr<engine::AnimationClip> interactionAnimation;
    /// What the character does when it performs, as the caption says it ("dances").
    std::string performance = "performs";

    /// "♪ Bramble dances": the mark, the object's name and its performance.
    std::string CaptionText() const;
    /// True from PlayInteraction while the clip plays or the interaction
    /// animation shows (not once it blends back to idle), until Reset.
    bool ShowsPerformance() const;

    std::shared_ptr<engine::AudioClip> Clip() const { return clip; }
    /// Plays the clip through the shared source, then starts the interaction
    /// animation, and has the caption bar follow this character.
    void PlayInteraction();
    void PlayInteractionAnimation();
    /// Back to idle; the audio is left alone.
    void Reset();
    /// Sets the highlight colour on every material of the character's skinned mesh.
    void SetHighlightColor(glm::vec4 colour);

    static void Reflect(engine::TypeInfo<Character>& t);

  protected:
    void Start() override;
    void Update() override;

  private:
    void CrossFade(int stateHash, float normalizedDuration);

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMesh;
    float animationLength = 0.0f;
    float clipLength = 0.0f;
    bool clipOutlastsAnimation = false;
    float lengthTolerance = 1.0f;
    float performanceTime = 0.0f;
    bool isPerforming = false;
    int idleStateHash = 0;
    int interactionStateHash = 0;
    bool warnedNoAudio = false;
    bool warnedNoAnimator = false;
};

}  // namespace encore
