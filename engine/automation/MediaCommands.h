// The automation commands that look at and work what the player sees and
// hears: `audio`, `ads` and `screenshot` (docs/automation.md).
#pragma once

#include "engine/automation/AutomationCommands.h"

namespace engine {

class Engine;

void RegisterMediaCommands(Engine& engine, AutomationCommands& commands);

}  // namespace engine
