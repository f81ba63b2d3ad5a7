// OpenAL Soft: a real output device where one opens, otherwise (and always in
// headless and offscreen runs) the loopback device, rendered every frame by
// the unscaled frame time so that clips end on time even in silence.
#pragma once

#include <memory>

#include "engine/core/Subsystem.h"
#include "engine/core/World.h"

namespace engine {

struct AudioClip;
class AudioSource;

class AudioSystem : public Subsystem {
  public:
    AudioSystem(World& engine, bool loopbackOnly);
    ~AudioSystem() override;

    /// The audio system of the running engine, or nullptr.
    static AudioSystem* Current();

    bool usingLoopback() const;
    /// Pauses or resumes all output (the app going to the background, an advert covering the game).
    void SetPaused(bool paused);
    bool paused() const;

    /// Renders the loopback device by the frame's unscaled time.
    void EndFrame() override;

    // For AudioSource. Every OpenAL call on a source or buffer comes after Bind().
    /// Makes this system's OpenAL context current; false when the game has no audio at all.
    bool Bind();
    /// The component's OpenAL source, made on first use; 0 when there is no audio.
    unsigned int SourceFor(AudioSource& source);
    /// The OpenAL buffer holding a clip, made on first use and kept until the
    /// system goes; 0 for an empty clip or when OpenAL refuses it.
    unsigned int BufferFor(const std::shared_ptr<AudioClip>& clip);
    /// Deletes the component's source (it is going away).
    void ReleaseSource(AudioSource& source);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
