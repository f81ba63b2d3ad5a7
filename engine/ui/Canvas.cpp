/*
 * Computes the single factor that takes reference pixels to screen pixels. scaleFactor() passes
 * the running World's screen size to ScaleFactor(), which depends only on its argument and the
 * canvas's fields.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

float Canvas::ScaleFactor(glm::vec2 screenSize) const {
    // Keeps zero and negative sizes out of the divisions and logarithms below. ScreenSize() gives
    // 0 by 0 without a World, so the scale is then 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    if (scaleMode == CanvasScaleMode::ShorterSide)
        return std::min(screenSize.x, screenSize.y) /
               std::min(referenceResolution.x, referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at a
    // match of 0.5 give 1 and -1, so a scale of 1, where a plain average would give 1.25.
    float logWidth = std::log2(screenSize.x / referenceResolution.x);
    float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::scaleFactor() const {
    return ScaleFactor(ScreenSize());
}

glm::vec2 ScreenSize() {
    if (!World::HasCurrent()) return {0.0f, 0.0f};
    const ApplicationState& app = World::Current().app;
    return {static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)};
}

void Canvas::Reflect(TypeInfo<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace engine
