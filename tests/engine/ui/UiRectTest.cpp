// RectTransform rectangles on the screen: anchors, pivots, offsets, sizes and
// scales, at two screen sizes and with the canvas scaled from its reference
// resolution; the half-open point test at the edges.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

// One layout: the screen, how the canvas scales to it, the element and the panel it may sit in,
// and the rectangle expected in screen pixels from the bottom-left corner.
struct RectCase {
    std::string name;
    glm::vec2 screen;
    // How the two screen ratios to the 1920x1080 reference are blended: 0 takes the width's, 1 the
    // height's. Between them the blend is by powers, not an average: at 3840x1080 the ratios are 2
    // and 1, and 0.5 gives the square root of 2, so 200 becomes 282.84.
    float match;
    // Left empty, the element sits directly on the canvas.
    std::optional<RectSettings> parent;
    RectSettings element;
    glm::vec2 min, size;
};

class UiRectTest : public ::testing::TestWithParam<RectCase> {
  protected:
    testing_support::TestEngine game{testing_support::TestEngine::Fixture("engine-life")};
};

// The screen size is set before the canvas is built, and the rectangle is read without running a
// frame, so it has to be worked out on request.
TEST_P(UiRectTest, ScreenRectangle) {
    const RectCase& c = GetParam();
    game->app.screenWidth = static_cast<int>(c.screen.x);
    game->app.screenHeight = static_cast<int>(c.screen.y);
    engine::GameObject* parent = &AddCanvas(*game, "Canvas", c.match).gameObject();
    if (c.parent) parent = &AddElement(*game, "Panel", *parent, *c.parent).gameObject();
    engine::ScreenRect r = AddElement(*game, "Element", *parent, c.element).GetScreenRect();
    // The margin allows for scales such as 2/3 and for expected values rounded to four places.
    EXPECT_NEAR(r.min.x, c.min.x, 0.01f);
    EXPECT_NEAR(r.min.y, c.min.y, 0.01f);
    EXPECT_NEAR(r.size.x, c.size.x, 0.01f);
    EXPECT_NEAR(r.size.y, c.size.y, 0.01f);
}

// At the reference size the left edge is (1920 - 200) / 2 = 860 and the bottom (1080 - 100) / 2 =
// 490.
const RectSettings kCentred{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};
// Anchor and pivot are both the bottom-right corner, so the offset places that corner: the right
// edge is at 1920 - 40 = 1880 and the left at 1880 - 220 = 1660.
const RectSettings kCorner{{1, 0}, {1, 0}, {1, 0}, {-40, 40}, {220, 220}};
// With the anchors at opposite corners the size is added to the parent's, and a negative one
// leaves a margin. At half scale 1920 - 100 = 1820 units become 910 pixels, with 25 to spare on
// either side.
const RectSettings kStretched{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -50}};
// Scale works around the pivot: the corner stays at 10, 10 and the size doubles to 200x100.
const RectSettings kScaledFromCorner{{0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50}, {2, 2}};
// At half scale this is 200 * 1.5 * 0.5 = 150 wide about the screen's centre at 480, so it starts
// at 405.
const RectSettings kScaledFromCentre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                     {0, 0},       {200, 100},   {1.5f, 1.5f}};
// Its own top-right corner sits on its parent's, so an error in the parent's rectangle shows up
// directly in the child's.
const RectSettings kTopRightChild{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}};
const RectSettings kPanel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}};
// The panel's scale also applies to what is inside it. At half scale the panel is 400x200 pixels
// and ends at 680, 370; the child's 50 units double and halve to 50 pixels, so it starts at 630,
// 320.
const RectSettings kDoubledPanel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {0, 0},       {400, 200},   {2, 2}};

INSTANTIATE_TEST_SUITE_P(
    Layouts, UiRectTest,
    ::testing::Values(
        RectCase{"CentredAtReference", {1920, 1080}, 0, {}, kCentred, {860, 490}, {200, 100}},
        RectCase{"CentredAtHalf", {960, 540}, 0, {}, kCentred, {430, 245}, {100, 50}},
        RectCase{"CornerAtReference", {1920, 1080}, 0, {}, kCorner, {1660, 40}, {220, 220}},
        RectCase{"CornerAtHalf", {960, 540}, 0, {}, kCorner, {830, 20}, {110, 110}},
        RectCase{"StretchedAtHalf", {960, 540}, 0, {}, kStretched, {25, 12.5f}, {910, 515}},
        RectCase{"ScaledAroundItsCornerPivot",
                 {1920, 1080},
                 0,
                 {},
                 kScaledFromCorner,
                 {10, 10},
                 {200, 100}},
        RectCase{"ScaledAroundItsCentrePivot",
                 {960, 540},
                 0,
                 {},
                 kScaledFromCentre,
                 {405, 232.5f},
                 {150, 75}},
        RectCase{"NarrowScreenMatchingWidth",
                 {1280, 1080},
                 0,
                 {},
                 kCentred,
                 {640 - 200 / 3.0f, 540 - 100 / 3.0f},
                 {400 / 3.0f, 200 / 3.0f}},
        RectCase{
            "NarrowScreenMatchingHeight", {1280, 1080}, 1, {}, kCentred, {540, 490}, {200, 100}},
        RectCase{"WideScreenMatchingHalfway",
                 {3840, 1080},
                 0.5f,
                 {},
                 kCentred,
                 {1920 - 141.4214f, 540 - 70.7107f},
                 {282.8427f, 141.4214f}},
        RectCase{"ChildInTheCornerOfAPanel",
                 {960, 540},
                 0,
                 kPanel,
                 kTopRightChild,
                 {555, 295},
                 {25, 25}},
        RectCase{"ChildOfADoubledPanel",
                 {960, 540},
                 0,
                 kDoubledPanel,
                 kTopRightChild,
                 {630, 320},
                 {50, 50}}),
    [](const auto& info) { return info.param.name; });

// A canvas scaled by the shorter side shows the same sizes held either way;
// a stretched panel with a largest size stops growing there, around its pivot.
struct ShorterSideCase {
    std::string name;
    glm::vec2 screen;
    RectSettings element;
    glm::vec2 min, size;
};

class UiShorterSideTest : public ::testing::TestWithParam<ShorterSideCase> {
  protected:
    testing_support::TestEngine game{testing_support::TestEngine::Fixture("engine-life")};
};

// The scale is the screen's shorter side over the reference's 1080: 2400x1080 and 1080x2400 both
// give 1, and 540x960 gives 0.5.
TEST_P(UiShorterSideTest, ScreenRectangle) {
    const ShorterSideCase& c = GetParam();
    game->app.screenWidth = static_cast<int>(c.screen.x);
    game->app.screenHeight = static_cast<int>(c.screen.y);
    engine::Canvas& canvas = AddCanvas(*game, "Canvas");
    // Switched before the element is measured, since the rectangle depends on the mode.
    canvas.scaleMode = engine::CanvasScaleMode::ShorterSide;
    engine::ScreenRect r =
        AddElement(*game, "Element", canvas.gameObject(), c.element).GetScreenRect();
    EXPECT_NEAR(r.min.x, c.min.x, 0.01f);
    EXPECT_NEAR(r.min.y, c.min.y, 0.01f);
    EXPECT_NEAR(r.size.x, c.size.x, 0.01f);
    EXPECT_NEAR(r.size.y, c.size.y, 0.01f);
}

// Each side is limited separately. On 1080x2400 the width is 1080 - 80 = 1000, under its limit,
// while the height of 2180 is cut to 900 about a centre at 1200 + 50, so the bottom is at 800. On
// 2520x1080 the width is cut to 1500 and the height stays 860.
const RectSettings kCappedCard{{0, 0},      {1, 1}, {0.5f, 0.5f}, {0, 50},
                               {-80, -220}, {1, 1}, {1500, 900}};
// The limit of 0 on the height means no limit, so the 100 is kept. The width stops at 600 and,
// with the pivot on the left, the cut comes off the right end.
const RectSettings kCappedLeftEdge{{0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 100}, {1, 1}, {600, 0}};

// The largest size is in canvas units, not pixels: at half scale the card's 1500 stops it at 750
// pixels.
INSTANTIATE_TEST_SUITE_P(
    Layouts, UiShorterSideTest,
    ::testing::Values(
        ShorterSideCase{"CornerOnALandscapePhone", {2400, 1080}, kCorner, {2140, 40}, {220, 220}},
        ShorterSideCase{"CornerOnAPortraitPhone", {1080, 2400}, kCorner, {820, 40}, {220, 220}},
        ShorterSideCase{"CornerAtHalfUpright", {540, 960}, kCorner, {410, 20}, {110, 110}},
        ShorterSideCase{"CornerAtHalfSideways", {960, 540}, kCorner, {830, 20}, {110, 110}},
        // The card fills a narrow screen less its margins...
        ShorterSideCase{"CardOnAPortraitPhone", {1080, 2400}, kCappedCard, {40, 800}, {1000, 900}},
        // ... and stops at 1500 wide on a wide one, centred.
        ShorterSideCase{"CardOnAWidePhone", {2520, 1080}, kCappedCard, {510, 160}, {1500, 860}},
        ShorterSideCase{"CardAtHalfOnAWidePhone", {1260, 540}, kCappedCard, {255, 80}, {750, 430}},
        ShorterSideCase{
            "CappedFromItsLeftPivot", {1920, 1080}, kCappedLeftEdge, {0, 0}, {600, 100}}),
    [](const auto& info) { return info.param.name; });

// Leaving out the top and right edges means two elements side by side do not both claim a point on
// the line they share.
TEST(UiRectEdges, ContainsTheBottomLeftEdgesButNotTheTopRight) {
    testing_support::TestEngine game{testing_support::TestEngine::Fixture("engine-life")};
    game->app.screenWidth = 1920;
    game->app.screenHeight = 1080;
    engine::GameObject& canvas = AddCanvas(*game, "Canvas").gameObject();
    engine::RectTransform& rt = AddElement(*game, "Element", canvas, kCentred);  // 860,490 200x100
    struct Point {
        glm::vec2 at;
        bool inside;
    };
    // The right edge is 860 + 200 = 1060 and the top 490 + 100 = 590. Points exactly on them are
    // outside, while a tenth of a pixel less is still inside.
    for (Point p : {Point{{860, 490}, true}, Point{{1059.9f, 589.9f}, true},
                    Point{{960, 540}, true}, Point{{1060, 540}, false}, Point{{960, 590}, false},
                    Point{{859.9f, 540}, false}, Point{{960, 489.9f}, false}})
        EXPECT_EQ(rt.RectangleContainsScreenPoint(p.at), p.inside) << p.at.x << "," << p.at.y;
}

}  // namespace
}  // namespace engine_tests
