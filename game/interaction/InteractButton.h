// The on-screen interact button: a press makes the character in view perform
// (every fourth accepted press shows an interstitial first); its look follows
// the interaction state with a short pulse and the designer's colour. The
// state colours its face, the picture holding the note; the button's own
// picture behind it (its rounded backing) keeps its shape whatever the state.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/interaction/LevelManager.h"

namespace encore {

class InteractButton : public engine::Component {
  public:
    static constexpr int kPressesPerAdvert = 3;  ///< the press after this many shows one
    static constexpr float kPulseStageSeconds = 0.1f;

    glm::vec4 playButtonColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// The picture the state colours (and whose sprite the dim state clears);
    /// the button's own Image when the scene leaves it empty.
    engine::Ref<engine::Image> face;

    void Interact();
    void ChangeColor();
    void ShrinkButton();
    void RestoreButtonScale();

    static void Reflect(engine::TypeInfo<InteractButton>& t);

  protected:
    void OnEnable() override;

  private:
    engine::Ref<engine::Image> image;
    engine::Ref<LevelManager> levelManager;
    int pressCount = 0;
    bool warnedNoInteraction = false;
};

}  // namespace encore
