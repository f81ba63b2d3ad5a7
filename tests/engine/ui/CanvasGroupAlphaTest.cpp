// A canvas group keeps its alpha within 0 and 1 and multiplies the opacity
// of the pictures below it (nested groups multiply); drawn offscreen, a
// half-transparent picture blends with what is behind it. Images sized and
// scaled from code draw at that size.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/OffscreenUiTest.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

// Anchors at opposite corners with no extra size stretch the element over its whole parent.
const RectSettings kFull{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
// With both anchors at the middle the last pair is the size itself: 600 canvas units across, which
// the render tests below see as 100 pixels.
const RectSettings kCentre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300}};

TEST(CanvasGroupAlpha, KeptWithinZeroAndOne) {
    struct Case {
        float set, read;
    };
    // NaN needs its own case because every ordered comparison with it is false, so a plain clamp
    // could hand it straight through; here it must read as 0.
    const std::vector<Case> cases = {{0.4f, 0.4f}, {1.5f, 1}, {-0.2f, 0}, {0, 0}, {1, 1}, {NAN, 0}};
    for (const Case& c : cases) {
        engine::CanvasGroup group;
        group.SetAlpha(c.set);
        EXPECT_EQ(group.alpha(), c.read) << c.set;
    }
}

TEST(CanvasGroupAlpha, NestedGroupsMultiplyThePicturesOpacity) {
    testing_support::TestEngine game{testing_support::TestEngine::Fixture("engine-life")};
    engine::GameObject& canvas = AddCanvas(*game, "Canvas").gameObject();
    engine::GameObject& outer = AddElement(*game, "Outer", canvas, kFull).gameObject();
    engine::GameObject& inner = AddElement(*game, "Inner", outer, kFull).gameObject();
    // A starts at 0.8 and not 1, so a group that replaced the picture's own alpha instead of
    // multiplying it would show up.
    AddElement(*game, "A", outer, kCentre).gameObject().AddComponent<engine::Image>()->color = {
        1, 0, 0, 0.8f};
    AddElement(*game, "B", inner, kCentre).gameObject().AddComponent<engine::Image>()->color = {
        0, 1, 0, 1};
    auto* outerGroup = outer.AddComponent<engine::CanvasGroup>();
    auto* innerGroup = inner.AddComponent<engine::CanvasGroup>();
    struct Case {
        float outer, inner, a, b;
    };
    // A lies under Outer alone and B under both groups: with 0.5 and 0.5, A gets 0.8 * 0.5 = 0.4
    // and B gets 1 * 0.5 * 0.5 = 0.25.
    for (const Case& c : std::vector<Case>{
             {1, 1, 0.8f, 1}, {0.5f, 1, 0.4f, 0.5f}, {0.5f, 0.5f, 0.4f, 0.25f}, {0, 1, 0, 0}}) {
        outerGroup->SetAlpha(c.outer);
        innerGroup->SetAlpha(c.inner);
        std::vector<engine::UiQuad> quads;
        engine::CollectUiQuads(quads);
        // Both pictures stay in the list even at opacity 0, and the groups' own objects, having no
        // image, add nothing to it.
        ASSERT_EQ(quads.size(), 2u);
        // Inner (holding B) is the earlier child of Outer: B draws first.
        EXPECT_NEAR(quads[0].color.a, c.b, 1e-5f) << c.outer << " " << c.inner;
        EXPECT_NEAR(quads[1].color.a, c.a, 1e-5f) << c.outer << " " << c.inner;
        EXPECT_EQ(quads[0].color.g, 1.0f);  // only the opacity changes
    }
}

TEST(CanvasGroupAlpha, AlphaIsAPropertyThatClamps) {
    testing_support::TestEngine game{testing_support::TestEngine::Fixture("engine-life")};
    engine::GameObject& canvas = AddCanvas(*game, "Canvas").gameObject();
    auto* group = canvas.AddComponent<engine::CanvasGroup>();
    const engine::TypeDesc* type = engine::TypeRegistry::Find("CanvasGroup");
    ASSERT_NE(type, nullptr);
    const engine::FieldDesc* alpha = type->FindField("alpha");
    ASSERT_NE(alpha, nullptr);
    engine::ReadContext ctx;
    EXPECT_EQ(alpha->set(group, engine::Json(3.0), ctx), "");
    // The value set through reflection meets the same limit as SetAlpha: 3 is stored as 1.
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(alpha->set(group, engine::Json(0.25), ctx), "");
    // 0.25 is exact in binary, so it survives the trip through a float and compares equal; 0.4
    // would not.
    EXPECT_EQ(alpha->get(group), engine::Json(0.25));
}

class CanvasGroupRender : public OffscreenUiTest {
  protected:
    /// The colour drawn at a pixel (bottom-left origin) this frame.
    glm::ivec3 At(int x, int y) {
        // Draws anew on each call, so a change made just before it is already in the pixels read.
        const FramePixels frame = DrawFrame();
        const uint8_t* p = frame.At(x, y);
        return {p[0], p[1], p[2]};
    }
    /// How many pixels of the row through the centre are red.
    int RedWidth() {
        const FramePixels frame = DrawFrame();
        int n = 0;
        for (int x = 0; x < frame.width; ++x) {
            // Rows count from the bottom; at a height of 180 this is row 89, just under the
            // middle.
            const uint8_t* p = frame.At(x, frame.height - 1 - frame.height / 2);
            // Adds 1 for a pixel that is strongly red with little blue, so a half-blended one is
            // not counted.
            n += p[0] > 200 && p[2] < 50;
        }
        return n;
    }
};

TEST_F(CanvasGroupRender, AHalfTransparentPictureBlendsWithTheBackground) {
    // Added first, so it draws beneath the faded picture.
    AddElement(*game, "Back", *canvas, kFull).gameObject().AddComponent<engine::Image>()->color = {
        0, 0, 1, 1};
    engine::GameObject& faded = AddElement(*game, "Faded", *canvas, kCentre).gameObject();
    faded.AddComponent<engine::Image>()->color = {1, 0, 0, 1};
    // The group sits on the image's own object, so this also shows that a group fades the picture
    // beside it and not just its children.
    auto* group = faded.AddComponent<engine::CanvasGroup>();
    struct Case {
        float alpha;
        glm::ivec3 centre;
    };
    // Each colour is red * alpha + blue * (1 - alpha): at 0.25, 255 * 0.25 is about 64 and 255 *
    // 0.75 about 191. The tolerance of 3 below leaves room for rounding.
    for (const Case& c : std::vector<Case>{
             {1, {255, 0, 0}}, {0.5f, {128, 0, 128}}, {0.25f, {64, 0, 191}}, {0, {0, 0, 255}}}) {
        group->SetAlpha(c.alpha);
        glm::ivec3 got = At(160, 90);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], c.centre[i], 3) << "alpha " << c.alpha << " channel " << i;
        // A pixel near the corner, clear of the centred picture, must stay pure blue whatever the
        // group's alpha.
        glm::ivec3 outside = At(5, 5);
        EXPECT_EQ(outside, glm::ivec3(0, 0, 255)) << "alpha " << c.alpha;
    }
}

TEST_F(CanvasGroupRender, SizeAndScaleSetFromCodeDrawAtThatSize) {
    engine::RectTransform& bar = AddElement(*game, "Bar", *canvas, kCentre);
    bar.gameObject().AddComponent<engine::Image>()->color = {1, 0, 0, 1};
    EXPECT_EQ(RedWidth(), 100);
    bar.sizeDelta = {1200, 300};
    EXPECT_EQ(RedWidth(), 200);
    // The scale multiplies the size set above: 1200 * 0.25 = 300 units, half the first width,
    // hence 50 pixels.
    bar.gameObject().transform().localScale.x = 0.25f;
    EXPECT_EQ(RedWidth(), 50);
}

}  // namespace
}  // namespace engine_tests
