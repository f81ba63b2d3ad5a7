// OpenAL Soft: a real output device where one opens, otherwise (and always in
// headless and offscreen runs) the loopback device, rendered every frame by
// the unscaled frame time so that clips end on time even in silence.
#pragma once

#include <memory>

#include "engine/Engine.h"

namespace engine {

class AudioSystem : public Subsystem {
  public:
    AudioSystem(Engine& engine, bool loopbackOnly);
    ~AudioSystem() override;

    bool usingLoopback() const;
    /// Pauses or resumes all output (the app going to the background, an advert covering the game).
    void SetPaused(bool paused);

    void EndFrame() override;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
