/*
 * Writes the look of the crosshair and the sprint bar into UI components the caller passes in, and
 * keeps no state of its own. SprintBarPixels turns shares of the screen into the size
 * ShowSprintBar takes; after that the fill is scaled by the time left, and the fades move the
 * group's opacity a step at a time. A missing image or group is passed over.
 */
#include "game/player/SprintHud.h"

#include "engine/core/GameObject.h"
#include "engine/model/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace encore {

namespace {

void SetActive(const engine::Ref<engine::Image>& image, bool active) {
    if (engine::Image* i = image.Get()) i->gameObject().SetActive(active);
}

/// Sizes an image in screen pixels: its size is kept in its canvas's
/// reference pixels, which are screen pixels only at the reference resolution.
void SetRectSize(const engine::Ref<engine::Image>& image, float width, float height) {
    engine::Image* i = image.Get();
    if (!i) return;
    auto* rect = i->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Canvas* canvas = rect->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // At a scale factor of 2, a width of 200 screen pixels is stored as 100. No canvas, or a scale
    // of zero or less, counts as 1, which also keeps the division valid.
    rect->sizeDelta = glm::vec2(width, height) / (scale > 0.0f ? scale : 1.0f);
}

}  // namespace

void ShowCrosshair(engine::Image* graphic, bool shown,
                   const std::shared_ptr<engine::Texture>& sprite, glm::vec4 color) {
    if (!graphic) return;
    if (shown) {
        graphic->sprite = sprite;
        graphic->color = color;
    } else {
        graphic->gameObject().SetActive(false);
    }
}

SprintBarSize SprintBarPixels(float widthShare, float heightShare, int screenWidth,
                              int screenHeight) {
    // A share of 0.3 on a screen 1920 wide gives 576 pixels.
    return {widthShare * static_cast<float>(screenWidth),
            heightShare * static_cast<float>(screenHeight)};
}

void ShowSprintBar(const engine::Ref<engine::Image>& background,
                   const engine::Ref<engine::Image>& fill, bool shown, SprintBarSize size) {
    SetActive(background, shown);
    SetActive(fill, shown);
    // A hidden bar keeps its old size until it is shown again.
    if (!shown) return;
    SetRectSize(background, size.width, size.height);
    // One pixel on each side takes two off each dimension: 576 by 16 leaves 574 by 14.
    SetRectSize(fill, size.width - 2.0f, size.height - 2.0f);
}

void ShowSprintTimeLeft(engine::Image* fill, float timeLeft, float duration) {
    // 2 s left of 5 gives a scale of 0.4; duration has to be above zero.
    if (fill) fill->transform().localScale = {timeLeft / duration, 1.0f, 1.0f};
}

void FadeSprintBarIn(engine::CanvasGroup* group, float stepTime) {
    // A step of 0.02 s adds 0.1, so a clear bar is opaque after ten steps.
    if (group) group->SetAlpha(group->alpha() + kSprintBarFadeInRate * stepTime);
}

void FadeSprintBarOut(engine::CanvasGroup* group, float stepTime) {
    if (group) group->SetAlpha(group->alpha() - kSprintBarFadeOutRate * stepTime);
}

}  // namespace encore
