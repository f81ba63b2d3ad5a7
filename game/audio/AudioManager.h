// Owns the one audio source every character's clip plays through, and applies
// the player's stored volume to it. Starting a clip cuts off whatever played.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/core/Singleton.h"

namespace encore {

class AudioManager : public Singleton<AudioManager> {
  public:
    /// Stops the source, gives it `clip` and plays it from the beginning.
    void PlayClip(std::shared_ptr<engine::AudioClip> clip);
    /// False while paused: a paused clip is held, not over.
    bool IsPlaying() const;
    void StopClip();
    /// Holds the clip where it is (the game is paused); a new PlayClip or
    /// StopClip ends the pause.
    void PauseClip();
    /// Plays a paused clip on from where it was held.
    void ResumeClip();
    bool IsPaused() const;
    /// Volume as a fraction from 0 to 1.
    void SetVolume(float volume);
    /// Applies the stored volume and from then on follows every volume stored.
    void ApplySavedVolume();

    static void Reflect(engine::TypeInfo<AudioManager>& t);

  protected:
    void Awake() override;

  private:
    engine::AudioSource* Source() const;
    engine::Ref<engine::AudioSource> audioSource;
    mutable bool warned = false;
    bool followingVolume = false;
};

}  // namespace encore
