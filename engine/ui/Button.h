// A tappable control: its onClick calls run when a touch that began on it is
// released over it, while it and its canvas groups are interactable. Its
// shortcut key presses it only when a finger could: nothing covers it and the
// game is not paused. A button with a hold key is that key on the screen: the
// key is held while a finger holds the button.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"
#include "engine/input/KeyHold.h"
#include "engine/reflect/EventList.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Button : public Component, public PointerHandler {
  public:
    EventList onClick;
    bool interactable = true;
    /// A key that presses the button too (a desktop shortcut); None for none.
    KeyCode shortcut = KeyCode::None;
    /// A key held down while a finger holds the button, so the game reads the
    /// button as it reads that key (jump, crouch on a touch screen); None for none.
    KeyCode holdKey = KeyCode::None;
    int clickCount = 0;  ///< clicks so far (automation reads it)
    bool pressed = false;

    /// Clicks as a tap released over the button would, when it is interactable.
    void Press();
    /// Its own flag and those of the canvas groups at or above it all allow presses.
    bool IsInteractable() const;
    /// What a tap in its middle would reach now: true when that is this button,
    /// interactable, with no advert over the game and the game not paused (time
    /// stands still or its scale is 0). The shortcut key presses only then.
    bool CanBePressedByKey() const;

    void OnPointerDown(const Touch& touch) override;
    void OnPointerUp(const Touch& touch, bool over) override;

    static void Reflect(TypeInfo<Button>& t);

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    KeyHold hold;
};

}  // namespace engine
