// The player's heads-up pieces: the crosshair in the middle of the view, and
// the sprint bar, sized from the screen, that shows the sprint time left and
// fades in while a sprint pushes the body. FirstPersonController drives them.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace engine {
class CanvasGroup;
struct Texture;
}  // namespace engine

namespace encore {

/// The crosshair given its picture and colour, or hidden.
void ShowCrosshair(engine::Image* graphic, bool shown,
                   const std::shared_ptr<engine::Texture>& sprite, glm::vec4 color);

/// The bar's background size in screen pixels, from its shares of the screen.
struct SprintBarSize {
    float width = 0.0f;
    float height = 0.0f;
};
SprintBarSize SprintBarPixels(float widthShare, float heightShare, int screenWidth,
                              int screenHeight);

/// Shows the bar at `size`, its fill inside the background with a one-pixel
/// border all round; or hides both.
void ShowSprintBar(const engine::Ref<engine::Image>& background,
                   const engine::Ref<engine::Image>& fill, bool shown, SprintBarSize size);

/// The fill's width as the share of the sprint time left.
void ShowSprintTimeLeft(engine::Image* fill, float timeLeft, float duration);

/// Opacity per second the bar gains while a sprint pushes the body, and loses once full.
inline constexpr float kSprintBarFadeInRate = 5.0f;
inline constexpr float kSprintBarFadeOutRate = 3.0f;

/// The bar's opacity over one physics step of a sprint, or of standing with a
/// full bar; the group holds it within 0 to 1.
void FadeSprintBarIn(engine::CanvasGroup* group, float stepTime);
void FadeSprintBarOut(engine::CanvasGroup* group, float stepTime);

}  // namespace encore
