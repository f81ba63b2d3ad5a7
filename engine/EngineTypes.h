// Registers the engine's own component types with the reflection registry:
// each facility lists its types, and this calls every list.
#pragma once

namespace engine {

/// Safe to call more than once.
void RegisterEngineTypes();

}  // namespace engine
