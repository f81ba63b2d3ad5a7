// The automation commands that work the UI as a finger would, through the
// real touch routing: `tap`, `slider` and `joystick`; and `layout`, which
// lists where every element the UI draws sits on the screen and whether each
// label's text fits its rectangle (docs/automation.md).
#pragma once

#include "engine/automation/AutomationCommands.h"

namespace engine {

class Engine;

void RegisterUiCommands(Engine& engine, AutomationCommands& commands);

}  // namespace engine
