// A tappable control: its onClick calls run when a touch that began on it is
// released over it, while it and its canvas groups are interactable. Its
// shortcut key presses it only when a finger could: nothing covers it and the
// game is not paused. A button with a hold key is that key on the screen: the
// key is held while a finger holds the button. While a finger holds it the UI
// draws it pressed (a little smaller and darker), and the UI system tells its
// listeners the moment a finger or the shortcut key presses it.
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
    /// How it is drawn while held: its size (about its centre) and its colours multiplied by these.
    float pressedScale = 0.94f;
    float pressedShade = 0.8f;
    int clickCount = 0;  ///< clicks so far (automation reads it)
    /// A finger that went down on it still holds it (it clicks if lifted over it).
    bool pressed = false;

    /// True while a finger holds it and is over it: it is drawn pressed. Its
    /// rectangle stays where it lays out, so touches and layouts never see it move.
    bool ShowsPressed() const;

    /// Clicks as a tap released over the button would, when it is interactable.
    void Press();
    /// Its own flag and those of the canvas groups at or above it all allow presses.
    bool IsInteractable() const;
    /// What a tap in its middle would reach now: true when that is this button,
    /// interactable, with no advert over the game and the game not paused (time
    /// stands still or its scale is 0). The shortcut key presses only then.
    bool CanBePressedByKey() const;

    void OnPointerDown(const Touch& touch) override;
    void OnPointerDrag(const Touch& touch) override;
    void OnPointerUp(const Touch& touch, bool over) override;

    static void Reflect(TypeInfo<Button>& t);

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    KeyHold hold;
    bool fingerOver = false;  ///< the holding finger is over the button now
};

}  // namespace engine
