// The automation commands that look at and work what the player sees and
// hears: `audio`, `ads` and `screenshot` (docs/automation.md).
#pragma once

namespace engine {

class Engine;

void RegisterMediaCommands(Engine& engine);

}  // namespace engine
