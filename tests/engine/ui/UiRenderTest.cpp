// The UI pass drawn offscreen: an Image fills its rectangle with its colour
// (its sprite tinted by it), a scaled RectTransform draws bigger around its
// pivot, later elements draw over earlier ones, hidden ones not at all, and
// sprites stay sharp whatever mip limit the scene's textures run under.
// Skipped where no GL context can be made.
#include <memory>

#include <gtest/gtest.h>

#include "engine/model/Texture.h"
#include "tests/engine/ui/OffscreenUiTest.h"
#include "tests/support/TestTextures.h"

namespace engine_tests {
namespace {

class UiRenderTest : public OffscreenUiTest {
  protected:
    /// Where this frame shows `rgb` (within a small tolerance).
    Box Find(glm::ivec3 rgb) {
        return OffscreenUiTest::Find([rgb](const uint8_t* p) {
            return std::abs(p[0] - rgb.r) <= 2 && std::abs(p[1] - rgb.g) <= 2 &&
                   std::abs(p[2] - rgb.b) <= 2;
        });
    }
    static void ExpectBox(const Box& b, int x0, int y0, int width, int height) {
        EXPECT_EQ(b.x0, x0);
        EXPECT_EQ(b.y0, y0);
        EXPECT_EQ(b.x1 - b.x0 + 1, width);
        EXPECT_EQ(b.y1 - b.y0 + 1, height);
        EXPECT_EQ(b.count, width * height);  // filled, not just framed
    }
};

const RectSettings kCentre{
    {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300}};  // 100x50 pixels

TEST_F(UiRenderTest, AnImageFillsItsRectangleWithItsColourAndGrowsWithItsScale) {
    engine::RectTransform& rt = AddElement(*game, "Panel", *canvas, kCentre);
    auto* image = rt.gameObject().AddComponent<engine::Image>();
    image->color = {1, 0, 0, 1};
    ExpectBox(Find({255, 0, 0}), 110, 65, 100, 50);

    rt.transform().localScale = {2, 2, 1};
    ExpectBox(Find({255, 0, 0}), 60, 40, 200, 100);

    rt.pivot = {0, 0};                               // grows from its lower-left corner now
    ExpectBox(Find({255, 0, 0}), 160, 90, 160, 90);  // clipped by the screen's corner
}

TEST_F(UiRenderTest, SpritesAreTintedLaterElementsDrawOverEarlierAndHiddenOnesNot) {
    auto& under =
        *AddElement(*game, "Under", *canvas, kCentre).gameObject().AddComponent<engine::Image>();
    under.color = {0, 0, 1, 1};
    RectSettings right = kCentre;
    right.position = {300, 0};  // 50 pixels to the right: the two overlap by half
    auto& over =
        *AddElement(*game, "Over", *canvas, right).gameObject().AddComponent<engine::Image>();
    over.sprite = engine::Texture::Solid(255, 255, 0);
    over.color = {0, 1, 1, 1};  // yellow tinted cyan: green
    ExpectBox(Find({0, 0, 255}), 110, 65, 50, 50);
    ExpectBox(Find({0, 255, 0}), 160, 65, 100, 50);

    over.SetEnabled(false);
    ExpectBox(Find({0, 0, 255}), 110, 65, 100, 50);
    under.gameObject().SetActive(false);
    EXPECT_EQ(Find({0, 0, 255}).count, 0);
}

TEST_F(UiRenderTest, SpritesKeepTheirFullResolutionUnderAnyMipLimit) {
    // A 64x64 checker of 4x4-texel squares drawn at its own size: level 3 of a
    // mip chain (8x8) would average the squares to one grey.
    auto checker = testing_support::CheckerTexture();
    RectSettings own = kCentre;
    own.size = {384, 384};  // 64x64 pixels on this 320x180 screen
    AddElement(*game, "Checker", *canvas, own).gameObject().AddComponent<engine::Image>()->sprite =
        checker;

    // Set before the sprite's first upload, then changed under a copy already made.
    for (int limit : {3, 0, 2, 9}) {
        SCOPED_TRACE("mip limit " + std::to_string(limit));
        game->app.textureMipLimit = limit;
        const FramePixels frame = DrawFrame();
        EXPECT_EQ(renderer->TextureBaseLevel(checker, engine::TextureUse::Ui), 0);
        EXPECT_EQ(renderer->TextureLevelCount(checker, engine::TextureUse::Ui), 1)
            << "a sprite gets no mip chain";
        int low = 255, high = 0;
        for (int y = 74; y < 106; ++y)
            for (int x = 144; x < 176; ++x) {
                low = std::min<int>(low, frame.At(x, y)[0]);
                high = std::max<int>(high, frame.At(x, y)[0]);
            }
        EXPECT_LT(low, 20) << "the black squares show";
        EXPECT_GT(high, 235) << "the white squares show";
    }
}

}  // namespace
}  // namespace engine_tests
