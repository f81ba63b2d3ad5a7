#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Button::OnPointerDown(const Touch&) {
    pressed = fingerOver = IsInteractable();
    if (pressed) {
        hold.Set(true, holdKey, this);
        if (UiSystem* ui = UiSystem::Current()) ui->buttonPressed.Invoke(*this);
    }
}

void Button::OnPointerDrag(const Touch& touch) {
    // Over it as a release would count it: the button is what a touch there reaches.
    const UiSystem* ui = UiSystem::Current();
    fingerOver = pressed && ui && ui->HandlerAt(touch.position) == this;
}

void Button::OnPointerUp(const Touch&, bool over) {
    bool click = pressed && over && IsInteractable() && isActiveAndEnabled();
    pressed = fingerOver = false;
    hold.Set(false, holdKey, this);
    if (click) Press();
}

void Button::OnDisable() {
    // A hidden or destroyed button lets its key go: nothing else would.
    pressed = fingerOver = false;
    hold.Set(false, holdKey, this);
}

bool Button::ShowsPressed() const {
    return pressed && fingerOver && IsInteractable();
}

bool Button::IsInteractable() const {
    if (!interactable) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (const CanvasGroup* group = o->GetComponent<CanvasGroup>();
            group && group->enabled() && !group->interactable)
            return false;
    return true;
}

bool Button::CanBePressedByKey() const {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    // An advert over the game takes every press.
    if (Input::modalCaptured()) return false;
    const TimeState& time = World::Current().time;
    if (time.paused || time.timeScale == 0.0f) return false;
    // A panel, a card or a higher canvas over the button takes the tap: then
    // the key must not reach past it either.
    const UiSystem* ui = UiSystem::Current();
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!ui || !rect) return false;
    return ui->HandlerAt(rect->GetScreenRect().center()) == this;
}

void Button::Update() {
    if (shortcut == KeyCode::None || !Input::GetKeyDown(shortcut) || !CanBePressedByKey()) return;
    if (UiSystem* ui = UiSystem::Current()) ui->buttonPressed.Invoke(*this);
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    ++clickCount;
    onClick.Invoke();
}

void Button::Reflect(TypeInfo<Button>& t) {
    t.Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Field("shortcut", &Button::shortcut)
        .Field("holdKey", &Button::holdKey)
        .Field("pressedScale", &Button::pressedScale)
        .Field("pressedShade", &Button::pressedShade)
        .State("clickCount", &Button::clickCount)
        .ReadOnly("pressed", [](const Button& b) { return b.pressed; })
        .ReadOnly("showsPressed", [](const Button& b) { return b.ShowsPressed(); })
        .Operation("Press", &Button::Press);
}

}  // namespace engine
