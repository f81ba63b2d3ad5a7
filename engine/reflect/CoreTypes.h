// Registers core's component types with the reflection registry. Core sits
// below reflection, so its types are described here rather than beside them.
#pragma once

namespace engine {

/// Safe to call more than once.
void RegisterCoreTypes();

}  // namespace engine
