// A horizontal slider: a value within a range that a finger sets by dragging
// along it, shown by a handle that moves along the slider's width and an
// optional fill stretched up to the value. Code listens to `onValueChanged`;
// scenes wire `onValueChangedCalls`.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/EventList.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Slider : public Component, public PointerHandler {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// Values are rounded to whole numbers (a 0 to 10 volume moves in steps of 1).
    bool wholeNumbers = false;
    /// Placed at the value along its parent's width (anchors x = the value's
    /// fraction); the finger's x maps through the same rectangle.
    Ref<RectTransform> handleRect;
    /// Stretched from its parent's left edge to the value; optional.
    Ref<RectTransform> fillRect;
    /// False: touches leave the value alone (code can still set it).
    bool interactable = true;

    /// Code's listeners, called with the new value after every change.
    Callbacks<float> onValueChanged;
    /// The scene's calls, made before the code's listeners; an operation that
    /// takes an argument gets the new value.
    EventList onValueChangedCalls;

    float value() const { return currentValue; }
    /// Where the value lies in the range: 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    /// Sets the value (kept in the range, rounded for whole numbers) and, when
    /// that changes it, tells the listeners, as a drag would.
    void SetValue(float v);
    /// The same without telling anyone: for setting up what a slider shows.
    void SetValueWithoutNotify(float v);
    /// `v` kept within the range and rounded as the slider would store it.
    float ClampValue(float v) const;

    /// The screen point whose x gives this value (on the handle's line), in pixels.
    glm::vec2 ScreenPointFor(float v) const;
    bool dragging() const { return fingerId >= 0; }

    void OnPointerDown(const Touch& touch) override;
    void OnPointerDrag(const Touch& touch) override;
    void OnPointerUp(const Touch& touch, bool over) override;

    static void Reflect(TypeInfo<Slider>& t);

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override { fingerId = -1; }

  private:
    void Set(float v, bool notify);
    void SetFromScreenX(float x);
    /// The rectangle the handle (or else the fill, or else the slider) moves in.
    ScreenRect Track() const;
    void Layout();

    float currentValue = 0.0f;
    bool awake = false;
    int fingerId = -1;
    float grabOffset = 0.0f;  ///< finger x minus the value's x when the handle was grabbed
};

}  // namespace engine
