// Plays one audio clip at a time on an OpenAL source: volume, loop, Play,
// Pause and UnPause, Stop, isPlaying. A clip that does not loop ends by itself
// after its length.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
  public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volumeValue; }
    void SetVolume(float v);  ///< kept within 0 to 1
    void Play();              ///< from the start of the clip
    /// Holds a playing clip where it is until UnPause; Play and Stop end the pause.
    void Pause();
    /// Plays a paused clip on from where it was held (later, if the whole
    /// output is held then); nothing when this source was not paused.
    void UnPause();
    void Stop();
    /// False while paused: a paused clip is neither playing nor over.
    bool isPlaying() const;
    bool isPaused() const;
    /// Seconds into the clip.
    float time() const;

    static void Reflect(TypeInfo<AudioSource>& t);

  protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    float volumeValue = 1.0f;
    bool pausedHere = false;    ///< Pause held it (not a hold of the whole output)
    unsigned int sourceId = 0;  ///< the OpenAL source, made on first use
    /// The system that made the source; it clears this when it goes first.
    AudioSystem* system = nullptr;
};

}  // namespace engine
