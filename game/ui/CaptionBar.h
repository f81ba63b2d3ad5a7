// The caption above the banner strip that says who performs what while a
// character performs ("♪ Bramble dances"), for players who play muted. It
// follows the character that performed last, shows while that performance
// lasts and hides when the player has turned captions off.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace encore {

class Character;

class CaptionBar : public Singleton<CaptionBar> {
  public:
    /// From now on the caption is `performer`'s, while it performs.
    void Follow(Character* performer);
    /// Whether the caption shows this frame, and what it says.
    bool showing() const { return isShowing; }
    const std::string& text() const { return shownText; }

    static void Reflect(engine::TypeInfo<CaptionBar>& t);

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    void Show(bool show);

    /// Shown and hidden as a whole: the caption's backing with its text.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Label> label;
    engine::Ref<Character> performer;
    bool isShowing = false;
    std::string shownText;
};

}  // namespace encore
