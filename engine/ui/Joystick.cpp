/*
 * Turns one finger's position into two axes and adds the keyboard when they are read. A press
 * claims the stick by storing its finger id; that finger's press and drags go through Follow(),
 * which updates the raw offset, the rim key and the knob together. Lifting it, or disabling the
 * component, goes through Release(), which resets them all. The stored offset has no dead zone or
 * keys in it.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Opposite keys held together cancel to 0, and a letter held with its arrow counts once.
float KeyAxis(KeyCode minus, KeyCode minusArrow, KeyCode plus, KeyCode plusArrow) {
    float v = 0.0f;
    if (Input::GetKey(minus) || Input::GetKey(minusArrow)) v -= 1.0f;
    if (Input::GetKey(plus) || Input::GetKey(plusArrow)) v += 1.0f;
    return v;
}

}  // namespace

float Joystick::radius() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return 0.0f;
    glm::vec2 size = rt->GetScreenRect().size;
    return 0.5f * std::min(size.x, size.y);
}

// The inverse of Follow() for axes of length up to 1; longer ones give a point beyond the rim,
// which Follow() would pull back.
glm::vec2 Joystick::PointFor(glm::vec2 axes) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return glm::vec2(0.0f);
    ScreenRect rect = rt->GetScreenRect();
    glm::vec2 at = rect.center() + axes * radius();
    // The right and top edges are outside the rectangle: stay just within.
    if (!rect.Contains(at)) at = rect.center() + axes * radius() * 0.999f;
    return at;
}

glm::vec2 Joystick::fingerAxes() const {
    glm::vec2 a = raw;
    // Each axis is cut on its own and the rest is not rescaled: with a dead zone of 0.1, (0.05,
    // 0.8) reads (0, 0.8), and an axis jumps from 0 to 0.1 as it leaves the zone.
    if (std::abs(a.x) < deadZone) a.x = 0.0f;
    if (std::abs(a.y) < deadZone) a.y = 0.0f;
    return a;
}

float Joystick::WithKeys(float finger, float keys) const {
    // Keys add to the finger instead of replacing it: a finger at 0.6 with the opposite key gives
    // -0.4, and with the same key stops at 1.
    return std::clamp(finger + keys, -1.0f, 1.0f);
}

float Joystick::Horizontal() const {
    return WithKeys(fingerAxes().x,
                    KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow));
}

float Joystick::Vertical() const {
    return WithKeys(fingerAxes().y,
                    KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow));
}

void Joystick::Follow(glm::vec2 screenPoint) {
    const RectTransform* rt = GetComponent<RectTransform>();
    float r = radius();
    // Without a rectangle or with a zero radius there is nothing to divide by, so the previous
    // axes stay.
    if (!rt || r <= 0.0f) return;
    glm::vec2 offset = screenPoint - rt->GetScreenRect().center();
    // Beyond the rim only the length is cut, not the direction: with a radius of 100, an offset of
    // (150, 0) becomes (100, 0) and the axes (1, 0).
    if (glm::length(offset) > r) offset *= r / glm::length(offset);
    raw = offset / r;
    HoldRim(glm::length(raw) >= rimStart);
    if (RectTransform* k = knob.Get()) {
        // The knob lays out in the base's frame: back to reference pixels.
        UiFrame frame = UiFrameOf(gameObject());
        glm::vec2 scale = frame.scale * frame.localScale;
        // A zero scale on either axis would divide by zero, so the knob then stays where it was.
        if (scale.x != 0.0f && scale.y != 0.0f) k->anchoredPosition = offset / scale;
    }
}

void Joystick::HoldRim(bool at) {
    rimHeld = at;
    rimHold.Set(at, rimKey, this);
}

// Also runs on disable, where no lift may follow, so the rim key is let go and the next finger can
// claim the stick.
void Joystick::Release() {
    fingerId = -1;
    raw = glm::vec2(0.0f);
    HoldRim(false);
    if (RectTransform* k = knob.Get()) k->anchoredPosition = glm::vec2(0.0f);
}

void Joystick::OnPointerDown(const Touch& touch) {
    if (held()) return;  // one finger at a time
    fingerId = touch.fingerId;
    Follow(touch.position);
}

void Joystick::OnPointerDrag(const Touch& touch) {
    if (touch.fingerId == fingerId) Follow(touch.position);
}

void Joystick::OnPointerUp(const Touch& touch, bool) {
    // Another finger's lift must not free a stick this one still holds.
    if (touch.fingerId == fingerId) Release();
}

void Joystick::Reflect(TypeInfo<Joystick>& t) {
    t.Field("knob", &Joystick::knob)
        .Field("deadZone", &Joystick::deadZone)
        .Field("rimKey", &Joystick::rimKey)
        .Field("rimStart", &Joystick::rimStart)
        .ReadOnly("horizontal", [](const Joystick& j) { return j.Horizontal(); })
        .ReadOnly("vertical", [](const Joystick& j) { return j.Vertical(); })
        .ReadOnly("held", [](const Joystick& j) { return j.held(); })
        .ReadOnly("atRim", [](const Joystick& j) { return j.atRim(); });
}

}  // namespace engine
