// Registers the render facility's component types with the reflection registry.
#pragma once

namespace engine {

/// Safe to call more than once.
void RegisterRenderTypes();

}  // namespace engine
