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

/// Raises (or, negative, lowers) the bar's opacity; the group holds it within 0 to 1.
void FadeSprintBar(engine::CanvasGroup* group, float amount);

}  // namespace encore
