#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

float Slider::ClampValue(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
        // A range with fractional ends keeps the whole numbers inside it.
        if (v > hi) v = std::floor(hi);
        if (v < lo) v = std::ceil(lo);
        v = std::clamp(v, lo, hi);
    }
    return v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((currentValue - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    float next = ClampValue(v);
    if (next == currentValue) {
        Layout();
        return;
    }
    currentValue = next;
    Layout();
    if (!notify) return;
    Json argument = ShortestDouble(next);
    onValueChangedCalls.Invoke(&argument);
    onValueChanged.Invoke(next);
}

ScreenRect Slider::Track() const {
    for (const Ref<RectTransform>& part : {handleRect, fillRect})
        if (const RectTransform* rt = part.Get())
            if (const GameObject* parent = rt->gameObject().parent())
                return UiFrameOf(*parent).rect;
    if (const RectTransform* own = GetComponent<RectTransform>()) return own->GetScreenRect();
    return {};
}

glm::vec2 Slider::ScreenPointFor(float v) const {
    ScreenRect track = Track();
    float t = 0.0f;
    if (maxValue != minValue) t = std::clamp((v - minValue) / (maxValue - minValue), 0.0f, 1.0f);
    float y = track.center().y;
    if (const RectTransform* handle = handleRect.Get()) y = handle->GetScreenRect().center().y;
    return {track.min.x + t * track.size.x, y};
}

void Slider::SetFromScreenX(float x) {
    ScreenRect track = Track();
    if (track.size.x <= 0.0f) return;
    float t = std::clamp((x - track.min.x) / track.size.x, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::Layout() {
    float t = normalizedValue();
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = handle->anchorMax.x = t;
        handle->anchoredPosition.x = 0.0f;
    }
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
}

void Slider::Awake() {
    // A scene's value may come before its range: settle it now.
    awake = true;
    currentValue = ClampValue(currentValue);
    Layout();
}

void Slider::Update() {
    // The range may have been changed from outside; keep value and handle in step.
    currentValue = ClampValue(currentValue);
    Layout();
}

void Slider::OnPointerDown(const Touch& touch) {
    if (!interactable || dragging()) return;
    fingerId = touch.fingerId;
    grabOffset = 0.0f;
    // Taking hold of the handle does not make it jump to the finger; a touch
    // anywhere else on the slider sets the value there.
    const RectTransform* handle = handleRect.Get();
    if (handle && handle->gameObject().activeInHierarchy() &&
        handle->RectangleContainsScreenPoint(touch.position)) {
        grabOffset = touch.position.x - ScreenPointFor(currentValue).x;
        return;
    }
    SetFromScreenX(touch.position.x);
}

void Slider::OnPointerDrag(const Touch& touch) {
    if (touch.fingerId != fingerId || !interactable) return;
    SetFromScreenX(touch.position.x - grabOffset);
}

void Slider::OnPointerUp(const Touch& touch, bool) {
    if (touch.fingerId != fingerId) return;
    // A finger may move and lift within one frame: where it lifted counts.
    if (interactable && touch.phase == TouchPhase::Ended)
        SetFromScreenX(touch.position.x - grabOffset);
    fingerId = -1;
}

void Slider::Reflect(TypeInfo<Slider>& t) {
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Property(
            "value", [](const Slider& s) { return s.value(); },
            [](Slider& s, float v) {
                // As an inspector sets it: no listeners. Before the slider wakes
                // the range may not be read yet, so it is settled at Awake.
                if (std::isnan(v)) return;
                s.currentValue = s.awake ? s.ClampValue(v) : v;
                s.Layout();
            })
        .Field("handleRect", &Slider::handleRect)
        .Field("fillRect", &Slider::fillRect)
        .Field("interactable", &Slider::interactable)
        .Field("onValueChangedCalls", &Slider::onValueChangedCalls)
        .ReadOnly("onValueChanged",
                  [](const Slider& s) { return static_cast<int>(s.onValueChanged.size()); })
        .ReadOnly("normalizedValue", [](const Slider& s) { return s.normalizedValue(); })
        .ReadOnly("dragging", [](const Slider& s) { return s.dragging(); })
        .Operation("SetValue", &Slider::SetValue)
        .Operation("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

}  // namespace engine
