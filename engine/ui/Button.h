// A tappable control: its onClick calls run when a touch that began on it is
// released over it, while it is interactable.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"
#include "engine/reflect/EventList.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Button : public Component, public PointerHandler {
  public:
    EventList onClick;
    bool interactable = true;
    /// A key that presses the button too (a desktop shortcut); None for none.
    KeyCode shortcut = KeyCode::None;
    int clickCount = 0;  ///< clicks so far (automation reads it)
    bool pressed = false;

    /// Clicks as a tap released over the button would, when it is interactable.
    void Press();

    void OnPointerDown(const Touch& touch) override;
    void OnPointerUp(const Touch& touch, bool over) override;

    static void Reflect(TypeInfo<Button>& t);

  protected:
    void Update() override;
    void OnDisable() override { pressed = false; }
};

}  // namespace engine
