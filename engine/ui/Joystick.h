// An on-screen stick: a finger that goes down on it and drags gives two axes
// from -1 to 1 (its offset from the centre over the base's radius), and the
// knob follows the finger. On a desktop W A S D and the arrows push the same
// axes. A finger held at the rim can hold a key down as well (the game's
// sprint on a touch screen).
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"
#include "engine/input/KeyHold.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

class Joystick : public Component, public PointerHandler {
  public:
    Ref<RectTransform> knob;  ///< moved within the base while a finger holds it
    float deadZone = 0.1f;    ///< an axis closer to 0 than this reads 0
    /// A key held down while a finger holds the stick at its rim; None for none.
    KeyCode rimKey = KeyCode::None;
    /// Where the rim begins, as a share of the radius from the centre.
    float rimStart = 0.9f;

    /// Left -1 .. right 1, 0 when nothing pushes it.
    float Horizontal() const;
    /// Down -1 .. up 1, 0 when nothing pushes it.
    float Vertical() const;
    /// The finger's part of the axes, dead zone applied.
    glm::vec2 fingerAxes() const;
    bool held() const { return fingerId >= 0; }
    /// A finger holds the stick at its rim now.
    bool atRim() const { return rimHeld; }
    /// Half the base's smaller side on the screen, in pixels.
    float radius() const;
    /// The screen point at which a finger gives these axes.
    glm::vec2 PointFor(glm::vec2 axes) const;

    void OnPointerDown(const Touch& touch) override;
    void OnPointerDrag(const Touch& touch) override;
    void OnPointerUp(const Touch& touch, bool over) override;

    static void Reflect(TypeInfo<Joystick>& t);

    int automationFinger = -1;  ///< the finger `joystick X Y` holds down

  protected:
    void OnDisable() override { Release(); }

  private:
    void Follow(glm::vec2 screenPoint);
    void Release();
    float WithKeys(float finger, float keys) const;
    void HoldRim(bool atRim);

    int fingerId = -1;
    glm::vec2 raw{0.0f};  ///< the finger's offset over the radius, length at most 1
    bool rimHeld = false;
    KeyHold rimHold;
};

}  // namespace engine
