/*
 * Registers AudioSource with the type registry, under its own name.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace engine
