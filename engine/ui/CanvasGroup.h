// Fades a part of the UI: every picture at or below its object is drawn with
// its opacity multiplied by the group's alpha (nested groups multiply).
#pragma once

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
  public:
    float alpha() const { return alphaValue; }
    /// Kept within 0 (invisible) and 1 (as drawn).
    void SetAlpha(float value);

    static void Reflect(TypeInfo<CanvasGroup>& t);

  private:
    float alphaValue = 1.0f;
};

}  // namespace engine
