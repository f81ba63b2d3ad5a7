// The frame-time overlay: smoothing of the unscaled frame time, the label it
// draws in the top strip (2% of the screen's height, in whole pixels rounded
// down), and the global mip limit it sets on its first frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Gui.h"
#include "engine/scene/SceneManager.h"
#include "game/util/FrameTimeOverlay.h"
#include "tests/support/FieldAccess.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace {

using testing_support::TestEngine;

struct Overlay {
    Overlay() : engine(TestEngine::Fixture("game-stage")) {
        EXPECT_TRUE(engine->Start());
        auto o = std::make_unique<engine::GameObject>("Overlay");
        overlay = o->AddComponent<encore::FrameTimeOverlay>();
        testing_support::SpawnObject(std::move(o), engine->scenes.activeScene());
    }
    float Smoothed() const {
        return testing_support::FieldOf(*overlay, "smoothedDeltaTime").get<float>();
    }
    TestEngine engine;
    encore::FrameTimeOverlay* overlay = nullptr;
};

TEST(FrameTimeOverlay, SmoothsTheUnscaledFrameTimeFromZero) {
    Overlay o;
    o.engine->time.timeScale = 0.0f;  // paused: the reading does not care
    o.engine.Frames(1);
    const float dt = 1.0f / 60.0f;
    EXPECT_NEAR(o.Smoothed(), 0.1f * dt, 1e-6f);
    o.engine.Frames(1);
    EXPECT_NEAR(o.Smoothed(), 0.19f * dt, 1e-6f);  // the error shrinks by 0.9 a frame
    o.engine.Frames(200);
    EXPECT_NEAR(o.Smoothed(), dt, 1e-5f);
}

TEST(FrameTimeOverlay, LowersTheMipLimitOnItsFirstFrame) {
    Overlay o;
    EXPECT_EQ(o.engine->app.textureMipLimit, 0);
    o.engine.Frames(1);
    EXPECT_EQ(o.engine->app.textureMipLimit, 2);
}

struct ScreenCase {
    int width, height, fontSize;
};

class OverlayLabel : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(OverlayLabel, SitsInTheTopStripFlushRight) {
    Overlay o;
    o.engine->app.screenWidth = GetParam().width;
    o.engine->app.screenHeight = GetParam().height;
    o.engine.Frames(120);
    const auto& labels = engine::Gui::Labels();
    ASSERT_EQ(labels.size(), 1u);
    const engine::GuiLabel& l = labels[0];
    EXPECT_EQ(l.style.fontSize, GetParam().fontSize);
    EXPECT_EQ(l.style.alignment, engine::TextAnchor::UpperRight);
    EXPECT_EQ(l.style.textColor, glm::vec4(1.0f));
    EXPECT_EQ(l.rect.x, 0.0f);
    EXPECT_EQ(l.rect.y, 0.0f);
    EXPECT_EQ(l.rect.width, static_cast<float>(GetParam().width));
    EXPECT_EQ(l.rect.height, static_cast<float>(GetParam().fontSize));
    // Milliseconds first, then frames per second, near 16.7 and 60 by now.
    EXPECT_NE(l.text.find("16.7"), std::string::npos) << l.text;
    EXPECT_NE(l.text.find("60"), std::string::npos) << l.text;
    EXPECT_LT(l.text.find("16.7"), l.text.find("60")) << l.text;
}

INSTANTIATE_TEST_SUITE_P(Screens, OverlayLabel,
                         ::testing::Values(ScreenCase{1920, 1080, 21}, ScreenCase{1080, 1920, 38},
                                           ScreenCase{1280, 720, 14}, ScreenCase{1080, 2400, 48},
                                           ScreenCase{1153, 649, 12}, ScreenCase{320, 180, 3}));

}  // namespace
