// Registers the game's components with the engine's reflection registry.
#pragma once

namespace encore {

/// Registers the engine's types too. Safe to call more than once.
void RegisterGameTypes();

}  // namespace encore
