/*
 * Runs one character's performance across the shared audio source, its animator and the caption
 * bar. Start caches the components, lengths and state hashes that the rest relies on.
 * PlayInteraction starts the clip, the cross-fade and the caption, and sets isPerforming, which
 * lets Update act. Update then steps in only when the lengths differ by more than the tolerance:
 * it ends the performance with a longer clip, or repeats a shorter one under the animation.
 */
#include "game/interaction/Character.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/AssetCache.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/AudioManager.h"
#include "game/ui/CaptionBar.h"

namespace encore {

void Character::Reflect(engine::TypeInfo<Character>& t) {
    t.Field("clip", &Character::clip)
        .Field("interactionAnimation", &Character::interactionAnimation)
        .Field("performance", &Character::performance)
        .State("animator", &Character::animator)
        .State("skinnedMesh", &Character::skinnedMesh)
        .State("animationLength", &Character::animationLength)
        .State("clipLength", &Character::clipLength)
        .State("clipOutlastsAnimation", &Character::clipOutlastsAnimation)
        .ReadOnly("lengthTolerance", [](const Character& c) { return c.lengthTolerance; })
        .State("performanceTime", &Character::performanceTime)
        .State("isPerforming", &Character::isPerforming)
        .State("idleStateHash", &Character::idleStateHash)
        .State("interactionStateHash", &Character::interactionStateHash)
        .Operation("PlayInteraction", &Character::PlayInteraction)
        .Operation("PlayInteractionAnimation", &Character::PlayInteractionAnimation)
        .Operation("Reset", &Character::Reset)
        .Operation("SetHighlightColor", &Character::SetHighlightColor)
        .Operation("CaptionText", &Character::CaptionText)
        .Operation("ShowsPerformance", &Character::ShowsPerformance);
}

// Until this has run there is no animator or mesh and both hashes are 0. The lengths are read
// once, so a clip or animation assigned later does not change what Update compares.
void Character::Start() {
    animator =
        engine::Ref<engine::Animator>(gameObject().GetComponentInChildren<engine::Animator>());
    skinnedMesh = engine::Ref<engine::SkinnedMeshRenderer>(
        gameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>());
    animationLength = interactionAnimation ? interactionAnimation->length : 0.0f;
    clipLength = clip ? clip->length : 0.0f;
    // A missing clip or animation counts as 0 seconds. Equal lengths give false here, which has no
    // effect because Update leaves them alone.
    clipOutlastsAnimation = animationLength < clipLength;
    idleStateHash = engine::Animator::StringToHash(kIdleState);
    interactionStateHash = engine::Animator::StringToHash(kInteractionState);
}

void Character::Update() {
    // The audio source is shared, so an idle character must not touch it: another one may be
    // playing.
    if (!isPerforming) return;
    // Lengths within the tolerance need no managing.
    if (!(lengthTolerance < std::fabs(clipLength - animationLength))) return;
    // The flag limits the missing-manager warning to one per character, though this asks every
    // frame.
    AudioManager* audio = AudioManager::InstanceFor("Character", &warnedNoAudio);
    if (!audio) return;
    // A paused game holds the clip where it is: not over, so neither replayed nor ended.
    if (audio->IsPaused()) return;
    bool playing = audio->IsPlaying();
    if (clipOutlastsAnimation) {
        // The performance lasts as long as the clip.
        if (!playing) Reset();
        return;
    }
    // The animation is the longer one: keep the clip going until it has played.
    if (!playing && performanceTime < animationLength) audio->PlayClip(clip);
    // Time counts only on this path and not while paused. With a 2 s clip and a 6 s animation, the
    // clip starts again at about 2 s and 4 s and is stopped at about 6 s.
    performanceTime += engine::Time().deltaTime;
    if (performanceTime >= animationLength) audio->StopClip();
}

// Without an audio manager the character still animates and gets its caption.
void Character::PlayInteraction() {
    if (AudioManager* audio = AudioManager::InstanceFor("Character", &warnedNoAudio))
        audio->PlayClip(clip);
    PlayInteractionAnimation();
    // A scene without a caption bar (the showcase) simply has no captions.
    if (CaptionBar* captions = CaptionBar::Instance()) captions->Follow(this);
}

std::string Character::CaptionText() const {
    return std::string(kCaptionMark) + " " + gameObject().name + " " + performance;
}

// Looks the manager up with Instance, not InstanceFor, because running without audio is a normal
// case here and the animator can answer instead.
bool Character::ShowsPerformance() const {
    if (!isPerforming) return false;
    // One performer at a time: the shared source plays the last one's clip.
    if (const AudioManager* audio = AudioManager::Instance();
        audio && (audio->IsPlaying() || audio->IsPaused()))
        return true;
    const engine::Animator* a = animator.Get();
    if (!a) return false;
    // During a blend the target state decides: fading from idle into the interaction counts as
    // showing, fading back does not. An empty target means no blend is under way, so the current
    // state decides.
    const std::string target = a->transitionTargetName();
    return target.empty() ? a->currentStateName() == kInteractionState
                          : target == kInteractionState;
}

// Starts no clip itself. If the clip outlasts the animation by more than the tolerance and nothing
// is playing, the next unpaused Update sends the character back to idle.
void Character::PlayInteractionAnimation() {
    CrossFade(interactionStateHash, kInteractionFade);
    isPerforming = true;
}

// Clearing the time lets the next performance count its animation from zero.
void Character::Reset() {
    CrossFade(idleStateHash, kIdleFade);
    performanceTime = 0.0f;
    isPerforming = false;
}

// A missing animator is not an error for the callers: they still update their own state, so the
// sound and timing go on, and the warning is logged once per character.
void Character::CrossFade(int stateHash, float normalizedDuration) {
    if (engine::Animator* a = animator.Get()) {
        a->CrossFade(stateHash, normalizedDuration);
    } else if (!warnedNoAnimator) {
        engine::Log::Warningf("Character '{}': no animator below it, so it performs without moving",
                              gameObject().name);
        warnedNoAnimator = true;
    }
}

// Does nothing before Start or for a character without a skinned mesh.
void Character::SetHighlightColor(glm::vec4 colour) {
    engine::SkinnedMeshRenderer* mesh = skinnedMesh.Get();
    if (!mesh) return;
    for (const auto& material : mesh->materials())
        material->SetColor(kHighlightColorProperty, colour);
}

}  // namespace encore
