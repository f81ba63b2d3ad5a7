// OpenAL Soft: a real output device where one opens, otherwise (and always in
// headless and offscreen runs) the loopback device, rendered every frame by
// the unscaled frame time so that clips end on time even in silence (at a low
// rate, as nobody listens to it).
#pragma once

#include <memory>

#include "engine/core/Subsystem.h"
#include "engine/core/World.h"

namespace engine {

struct AudioClip;
class AudioSource;

/// What holds the output still. Each reason holds on its own: the sound plays
/// again only once none holds it (focus coming back leaves an advert's hold).
enum class AudioHold : unsigned {
    Code = 1u << 0,        ///< SetPaused: the game's own code, tests
    Background = 1u << 1,  ///< the app lost focus or went to the background
    Advert = 1u << 2,      ///< a full-screen advert covers the game
};

class AudioSystem : public Subsystem {
  public:
    AudioSystem(World& world, bool loopbackOnly);
    ~AudioSystem() override;

    /// The audio system of the running engine, or nullptr.
    static AudioSystem* Current();

    bool usingLoopback() const;
    /// Pauses or resumes all output for the game's own code (AudioHold::Code).
    void SetPaused(bool paused);
    /// Holds or lets go of all output for one reason.
    void Hold(AudioHold why, bool held);
    /// True while any reason holds the output.
    bool paused() const;
    bool held(AudioHold why) const;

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
    /// Plays on a source that its component had paused; while the output is
    /// held source by source (a device without the pause) it waits for the hold.
    void PlayOn(AudioSource& source);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
