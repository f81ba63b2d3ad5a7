// Fades a part of the UI: every picture at or below its object is drawn with
// its opacity multiplied by the group's alpha (nested groups multiply). A
// group that is not interactable turns off the controls at or below it.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
  public:
    /// False: no button at or below the group can be pressed, by touch or by key.
    bool interactable = true;

    float alpha() const { return alphaValue; }
    /// Kept within 0 (invisible) and 1 (as drawn).
    void SetAlpha(float value);

    static void Reflect(TypeInfo<CanvasGroup>& t);

  private:
    float alphaValue = 1.0f;
};

}  // namespace engine
