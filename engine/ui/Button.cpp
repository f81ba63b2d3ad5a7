#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerDown(const Touch&) {
    pressed = interactable;
}

void Button::OnPointerUp(const Touch&, bool over) {
    bool click = pressed && over && interactable && isActiveAndEnabled();
    pressed = false;
    if (click) Press();
}

void Button::Press() {
    if (!interactable) return;
    ++clickCount;
    onClick.Invoke();
}

}  // namespace engine
