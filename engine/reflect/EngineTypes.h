// Registers the engine's own component types with the reflection registry.
#pragma once

namespace engine {

/// Safe to call more than once.
void RegisterEngineTypes();

}  // namespace engine
