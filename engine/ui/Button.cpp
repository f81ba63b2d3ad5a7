#include "engine/ui/Button.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Button::OnPointerDown(const Touch&) {
    pressed = interactable;
}

void Button::OnPointerUp(const Touch&, bool over) {
    bool click = pressed && over && interactable && isActiveAndEnabled();
    pressed = false;
    if (click) Press();
}

void Button::Update() {
    // Not while an advert covers the game: it takes every press.
    if (shortcut != KeyCode::None && Input::GetKeyDown(shortcut) && !Input::modalCaptured())
        Press();
}

void Button::Press() {
    if (!interactable) return;
    ++clickCount;
    onClick.Invoke();
}

void Button::Reflect(TypeInfo<Button>& t) {
    t.Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Field("shortcut", &Button::shortcut)
        .State("clickCount", &Button::clickCount)
        .ReadOnly("pressed", [](const Button& b) { return b.pressed; })
        .Operation("Press", &Button::Press);
}

}  // namespace engine
