/*
 * Keeps alpha within range on each write, reflected ones included, since the property goes through
 * SetAlpha().
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeRegistry.h"

namespace engine {

void CanvasGroup::SetAlpha(float value) {
    // NaN would pass through the clamp unchanged, as its comparisons are false.
    alphaValue = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void CanvasGroup::Reflect(TypeInfo<CanvasGroup>& t) {
    t.Property(
         "alpha", [](const CanvasGroup& g) { return g.alpha(); },
         [](CanvasGroup& g, float v) { g.SetAlpha(v); })
        .Field("interactable", &CanvasGroup::interactable);
}

}  // namespace engine
