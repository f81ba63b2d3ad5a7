#include "game/util/FrameTimeOverlay.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Gui.h"

namespace encore {
namespace {

/// The label's font size and strip height: a small diagnostic strip, 2% of
/// the screen's height in whole pixels, rounded down (21 on a 1080-high screen).
int FontSize(int screenHeight) {
    return screenHeight * 2 / 100;
}

}  // namespace

void FrameTimeOverlay::Reflect(engine::TypeInfo<FrameTimeOverlay>& t) {
    t.State("smoothedDeltaTime", &FrameTimeOverlay::smoothedDeltaTime);
}

void FrameTimeOverlay::Start() {
    engine::Application().textureMipLimit = kTextureMipLimit;
}

void FrameTimeOverlay::Update() {
    // Unscaled, so pause and slow motion do not change the reading.
    smoothedDeltaTime += (engine::Time().unscaledDeltaTime - smoothedDeltaTime) * kSmoothing;
}

void FrameTimeOverlay::OnGUI() {
    const engine::ApplicationState& app = engine::Application();
    int w = app.screenWidth;
    int h = app.screenHeight;
    engine::GuiStyle style;
    style.alignment = engine::TextAnchor::UpperRight;
    style.fontSize = FontSize(h);
    style.textColor = {1.0f, 1.0f, 1.0f, 1.0f};
    float milliseconds = smoothedDeltaTime * 1000.0f;
    float framesPerSecond = 1.0f / smoothedDeltaTime;
    std::string text = fmt::format("{:.1f} ms ({:.0f} fps)", milliseconds, framesPerSecond);
    engine::Gui::Label({0.0f, 0.0f, static_cast<float>(w), static_cast<float>(style.fontSize)},
                       text, style);
}

}  // namespace encore
