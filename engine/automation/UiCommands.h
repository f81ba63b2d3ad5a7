// The automation commands that work the UI as a finger would, through the
// real touch routing: `tap`, `slider` and `joystick` (docs/automation.md).
#pragma once

namespace engine {

class Engine;

void RegisterUiCommands(Engine& engine);

}  // namespace engine
