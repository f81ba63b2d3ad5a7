// The main menu's controller: the play button loads the level behind the
// loading screen and the exit button quits. (The volume slider and its label
// join it with the menus' slider and rich-text label.)
#pragma once

#include "engine/core/Component.h"

namespace encore {

class MainMenu : public engine::Component {
  public:
    /// The level scene's name in the build.
    static constexpr const char* kLevelScene = "Level";

    void PlayButton();
    void Exit();

    static void Reflect(engine::TypeInfo<MainMenu>& t);
};

}  // namespace encore
