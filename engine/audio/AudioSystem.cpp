#include "engine/audio/AudioSystem.h"

namespace engine {

struct AudioSystem::Impl {};

AudioSystem::AudioSystem(Engine&, bool) : impl(std::make_unique<Impl>()) {}
AudioSystem::~AudioSystem() = default;
bool AudioSystem::usingLoopback() const {
    return true;
}
void AudioSystem::SetPaused(bool) {}
void AudioSystem::EndFrame() {}

}  // namespace engine
