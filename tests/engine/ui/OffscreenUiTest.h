// The UI drawing tests' fixture: an offscreen engine with one canvas, and the
// frames it draws read back as pixels with a bottom-left origin. Skipped where
// no GL context can be made.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/gl/RenderSystem.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {

/// Where some pixels lie: their bounds (inclusive, bottom-left origin) and count.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int count = 0;
    float centerX() const { return (x0 + x1) * 0.5f; }
    int height() const { return y1 - y0 + 1; }
};

using PixelTest = std::function<bool(const uint8_t* rgba)>;

/// One drawn frame.
struct FramePixels {
    std::vector<uint8_t> rgba;  ///< top row first, as the renderer reads it back
    int width = 0, height = 0;
    /// The pixel at x, y counted from the bottom-left corner.
    const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    }
};

class OffscreenUiTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(320, 180); }

    /// A fresh engine at this screen size with an empty canvas; leaves `canvas`
    /// null (and the test skipped) where no GL context can be made.
    void Start(int width, int height) {
        engine::Log::SetEcho(false);
        canvas = nullptr;
        game.reset();
        engine::EngineOptions options =
            OffscreenUiOptions(dir.path(), testing_support::TestEngine::GameAssets());
        options.screenWidth = width;
        options.screenHeight = height;
        game = std::make_unique<engine::Engine>(options);
        renderer = game->GetSubsystem<engine::RenderSystem>();
        if (!renderer || !renderer->ok()) GTEST_SKIP() << "no offscreen GL context here";
        canvas = &AddCanvas(*game, "Canvas").gameObject();
    }

    /// Runs a frame and reads back what it drew.
    FramePixels DrawFrame() {
        game->Frame();
        FramePixels frame;
        EXPECT_TRUE(renderer->ReadFrame(frame.rgba, frame.width, frame.height));
        return frame;
    }

    /// Where this frame's pixels pass `test`; with `rows`, each row's mean x
    /// too (bottom row first, NaN where none passes).
    Box Find(const PixelTest& test, std::vector<float>* rows = nullptr) {
        const FramePixels frame = DrawFrame();
        Box b;
        if (rows) rows->assign(frame.height, NAN);
        for (int y = 0; y < frame.height; ++y) {
            float sum = 0;
            int n = 0;
            for (int x = 0; x < frame.width; ++x) {
                if (!test(frame.At(x, y))) continue;
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y),
                     b.count + 1};
                sum += x;
                ++n;
            }
            if (rows && n) (*rows)[y] = sum / n;
        }
        return b;
    }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> game;
    engine::RenderSystem* renderer = nullptr;
    engine::GameObject* canvas = nullptr;
};

}  // namespace engine_tests
