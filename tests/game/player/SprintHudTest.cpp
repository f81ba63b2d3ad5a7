// The crosshair and the sprint bar on a canvas drawn at twice its reference
// size: the bar is sized in screen pixels whatever the canvas's scale, its
// fill sits inside a one-pixel border and shows the share of sprint time left,
// and hidden pieces are switched off.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/SprintHud.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace {

using testing_support::TestEngine;

// One canvas with the HUD pieces the tests pass to the sprint HUD functions. Each test builds its
// own, so a fade or a switched-off piece can't carry over into the next. The pointers are plain
// references to scene objects that this struct never deletes.
struct Hud {
    Hud() : engine(TestEngine::Fixture("game-stage")) {
        // A gtest ASSERT can't be used in a constructor, so a failed start is only recorded here
        // and the set-up carries on.
        EXPECT_TRUE(engine->Start());
        engine::GameObject* canvas = testing_support::SpawnObject("Hud");
        // Half the 1920 x 1080 screen: every reference pixel is two screen pixels.
        canvas->AddComponent<engine::Canvas>()->referenceResolution = {960.0f, 540.0f};
        engine::GameObject* bar = Child(canvas, "Bar");
        group = bar->AddComponent<engine::CanvasGroup>();
        // The crosshair hangs directly on the canvas, outside the bar's group, while both bar
        // images sit under the object that carries it.
        crosshair = Picture(canvas, "Crosshair");
        background = Picture(bar, "BarBG");
        fill = Picture(bar, "BarFill");
    }
    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* o = testing_support::SpawnObject(name);
        o->transform().SetParent(&parent->transform(), false);
        return o;
    }
    // The RectTransform added here is what Size reads back later; Size doesn't check for it, so it
    // should only be given images made this way.
    static engine::Image* Picture(engine::GameObject* parent, const char* name) {
        engine::GameObject* o = Child(parent, name);
        o->AddComponent<engine::RectTransform>();
        return o->AddComponent<engine::Image>();
    }
    static glm::vec2 Size(engine::Image* image) {
        return image->GetComponent<engine::RectTransform>()->sizeDelta;
    }

    TestEngine engine;
    engine::CanvasGroup* group = nullptr;
    engine::Image* crosshair = nullptr;
    engine::Image* background = nullptr;
    engine::Image* fill = nullptr;
};

TEST(SprintHud, TheBarIsSizedInScreenPixelsWithItsFillInsideAOnePixelBorder) {
    Hud hud;
    // Shares of the screen: 0.3 * 1920 = 576 wide and 0.015 * 1080 = 16.2 high.
    const encore::SprintBarSize size = encore::SprintBarPixels(0.3f, 0.015f, 1920, 1080);
    EXPECT_FLOAT_EQ(size.width, 576.0f);
    EXPECT_FLOAT_EQ(size.height, 16.2f);
    encore::ShowSprintBar(engine::Ref<engine::Image>(hud.background),
                          engine::Ref<engine::Image>(hud.fill), true, size);
    EXPECT_TRUE(hud.background->gameObject().activeSelf());
    EXPECT_TRUE(hud.fill->gameObject().activeSelf());
    // In the canvas's reference pixels, half the screen pixels.
    EXPECT_FLOAT_EQ(Hud::Size(hud.background).x, 288.0f);
    EXPECT_FLOAT_EQ(Hud::Size(hud.background).y, 8.1f);
    // The border comes off in screen pixels before the scaling: (576 - 2) / 2 = 287 and (16.2 - 2)
    // / 2 = 7.1. Taking two reference pixels off instead would give 286 and 6.1.
    EXPECT_FLOAT_EQ(Hud::Size(hud.fill).x, 287.0f);
    EXPECT_FLOAT_EQ(Hud::Size(hud.fill).y, 7.1f);

    // 1.25 of 5 seconds is a quarter, carried by the x scale alone, so the sizes checked above
    // stay as they are.
    encore::ShowSprintTimeLeft(hud.fill, 1.25f, 5.0f);
    EXPECT_EQ(hud.fill->transform().localScale, glm::vec3(0.25f, 1.0f, 1.0f));
}

TEST(SprintHud, HiddenPiecesAreSwitchedOffAndAShownCrosshairTakesItsLook) {
    Hud hud;
    encore::ShowSprintBar(engine::Ref<engine::Image>(hud.background),
                          engine::Ref<engine::Image>(hud.fill), false, {});
    EXPECT_FALSE(hud.background->gameObject().activeSelf());
    EXPECT_FALSE(hud.fill->gameObject().activeSelf());

    const glm::vec4 green{0.0f, 1.0f, 0.0f, 0.5f};
    encore::ShowCrosshair(hud.crosshair, true, nullptr, green);
    EXPECT_EQ(hud.crosshair->color, green);
    EXPECT_TRUE(hud.crosshair->gameObject().activeSelf());
    encore::ShowCrosshair(hud.crosshair, false, nullptr, green);
    EXPECT_FALSE(hud.crosshair->gameObject().activeSelf());
}

TEST(SprintHud, TheBarFadesInFasterThanItFadesOutAndStaysWithinItsRange) {
    Hud hud;
    // Starting halfway keeps both short steps clear of the limits, so the rates show: in at 5 per
    // second (0.5 + 0.02 * 5 = 0.6), out at 3 per second (0.6 - 0.02 * 3 = 0.54).
    hud.group->SetAlpha(0.5f);
    encore::FadeSprintBarIn(hud.group, 0.02f);
    EXPECT_FLOAT_EQ(hud.group->alpha(), 0.6f);
    encore::FadeSprintBarOut(hud.group, 0.02f);
    EXPECT_FLOAT_EQ(hud.group->alpha(), 0.54f);
    // A whole second overshoots either end, 0.54 + 5 and then 1 - 3, so exact 1 and 0 prove the
    // clamping.
    encore::FadeSprintBarIn(hud.group, 1.0f);
    EXPECT_EQ(hud.group->alpha(), 1.0f);
    encore::FadeSprintBarOut(hud.group, 1.0f);
    EXPECT_EQ(hud.group->alpha(), 0.0f);
}

}  // namespace
