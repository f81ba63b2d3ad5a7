// Labels and sliders drawn offscreen: a label's glyphs land in its rectangle
// in its colour (and a colour tag's), placed by its alignment; labels draw in
// the canvas's order with the pictures and fade with a canvas group; text
// grows with the canvas, the objects' scale and the player's text size, and
// its laid-out ink is where its glyphs land; bold is heavier and italic
// leans; a glyph beyond Latin-1 draws once baked; a slider's handle moves
// with its value. Skipped where no GL context can be made.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/UiTextLayout.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/OffscreenUiTest.h"

namespace engine_tests {
namespace {

bool Reddish(const uint8_t* p) {
    return p[0] > 128 && p[1] < 40 && p[2] < 40;
}
bool Greenish(const uint8_t* p) {
    return p[1] > 128 && p[0] < 40 && p[2] < 40;
}

// The canvas is 1920x1080 reference pixels; at 320x180 one screen pixel is six.
const RectSettings kFull{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
const RectSettings kTextBox{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 300}};
// ... which shows at x 60..260, y 65..115.
constexpr int kLeft = 60, kRight = 259, kBottom = 65, kTop = 114;

class LabelRenderTest : public OffscreenUiTest {
  protected:
    void SetUp() override { Start(320, 180); }

    void Start(int width, int height) {
        OffscreenUiTest::Start(width, height);
        if (!canvas) return;
        // A black backdrop, so text edges blend with a known colour.
        AddElement(*game, "Backdrop", *canvas, kFull)
            .gameObject()
            .AddComponent<engine::Image>()
            ->color = {0, 0, 0, 1};
    }

    engine::Label& AddLabel(const std::string& name, engine::GameObject& parent,
                            const std::string& text, const RectSettings& at = kTextBox) {
        auto* label =
            AddElement(*game, name, parent, at).gameObject().AddComponent<engine::Label>();
        label->text = text;
        label->fontSize = 180;  // 30 pixels here
        label->color = {1, 0, 0, 1};
        label->alignment = engine::TextAnchor::MiddleCenter;
        return *label;
    }
};

TEST_F(LabelRenderTest, GlyphsLandInTheRectangleInTheLabelsAndTheTagsColours) {
    engine::Label& label = AddLabel("Title", *canvas, "Hello");
    Box red = Find(Reddish);
    EXPECT_GT(red.count, 80);
    EXPECT_GE(red.x0, kLeft);
    EXPECT_LE(red.x1, kRight);
    EXPECT_GE(red.y0, kBottom);
    EXPECT_LE(red.y1, kTop);
    EXPECT_NEAR(red.centerX(), 160, 3);  // centred
    EXPECT_EQ(Find(Greenish).count, 0);

    label.text = "<color=#00ff00>He</color>llo";
    Box green = Find(Greenish), rest = Find(Reddish);
    EXPECT_GT(green.count, 20);
    EXPECT_GT(rest.count, 20);
    EXPECT_LT(green.x1, rest.x0);  // "He" before "llo"
    EXPECT_NEAR((green.x0 + rest.x1) * 0.5f, 160, 3);

    label.text = "";
    EXPECT_EQ(Find(Reddish).count, 0);
}

TEST_F(LabelRenderTest, GlyphsBeyondLatin1AreBakedAndDrawnWhenFirstShown) {
    engine::Label& label = AddLabel("Caption", *canvas, "\xE2\x99\xAA");  // ♪
    Box note = Find(Reddish);
    EXPECT_GT(note.count, 40);
    EXPECT_GE(note.x0, kLeft);
    EXPECT_LE(note.x1, kRight);
    EXPECT_NEAR(note.centerX(), 160, 4);

    // Next to Latin text the note takes its own room: "A♪" is wider than "A".
    label.text = "A";
    Box a = Find(Reddish);
    label.text = "A\xE2\x99\xAA";
    Box both = Find(Reddish);
    EXPECT_GT(both.x1 - both.x0, (a.x1 - a.x0) + (note.x1 - note.x0) / 2);
    EXPECT_GT(both.count, a.count + note.count / 2);
}

TEST_F(LabelRenderTest, TheAlignmentPlacesTheTextInTheRectangle) {
    engine::Label& label = AddLabel("Title", *canvas, "Hi");
    struct Case {
        engine::TextAnchor anchor;
        int column, row;  ///< 0 left/bottom, 1 centre, 2 right/top
    };
    const std::vector<Case> cases = {
        {engine::TextAnchor::UpperLeft, 0, 2},  {engine::TextAnchor::UpperRight, 2, 2},
        {engine::TextAnchor::MiddleLeft, 0, 1}, {engine::TextAnchor::LowerCenter, 1, 0},
        {engine::TextAnchor::LowerRight, 2, 0}, {engine::TextAnchor::MiddleCenter, 1, 1},
    };
    for (const Case& c : cases) {
        label.alignment = c.anchor;
        Box b = Find(Reddish);
        int anchor = static_cast<int>(c.anchor);
        ASSERT_GT(b.count, 20) << anchor;
        // Glyphs sit a few pixels inside the edge they are set against (side bearings,
        // the space kept for accents above and tails below).
        const float x[] = {static_cast<float>(b.x0), b.centerX(), static_cast<float>(b.x1)};
        const float wantX[] = {kLeft, 160, kRight};
        EXPECT_NEAR(x[c.column], wantX[c.column], c.column == 1 ? 3 : 4) << anchor;
        const float y[] = {static_cast<float>(b.y0), (b.y0 + b.y1) * 0.5f,
                           static_cast<float>(b.y1)};
        const float wantY[] = {kBottom, 90, kTop};
        EXPECT_NEAR(y[c.row], wantY[c.row], c.row == 1 ? 4 : 9) << anchor;
        // Off the middle row the text has moved well away from the centre.
        EXPECT_EQ(std::abs((b.y0 + b.y1) * 0.5f - 90) > 6, c.row != 1) << anchor;
    }
}

TEST_F(LabelRenderTest, LabelsDrawInCanvasOrderAndFadeWithTheirGroup) {
    // A picture before the label is under it; one after it covers it.
    AddElement(*game, "Under", *canvas, kTextBox)
        .gameObject()
        .AddComponent<engine::Image>()
        ->color = {0, 0, 1, 1};
    engine::GameObject& group = AddElement(*game, "Group", *canvas, kFull).gameObject();
    AddLabel("Text", group, "Hello");
    ASSERT_GT(Find(Reddish).count, 80);
    auto* cover =
        AddElement(*game, "Cover", *canvas, kTextBox).gameObject().AddComponent<engine::Image>();
    cover->color = {0, 0, 1, 1};
    EXPECT_EQ(Find(Reddish).count, 0);
    cover->gameObject().SetActive(false);
    EXPECT_GT(Find(Reddish).count, 80);

    // Half faded, the glyphs blend with the blue under them; fully faded they are gone.
    auto* fade = group.AddComponent<engine::CanvasGroup>();
    fade->SetAlpha(0.5f);
    EXPECT_EQ(Find(Reddish).count, 0);
    Box blended = Find([](const uint8_t* p) { return p[0] > 100 && p[0] < 160 && p[2] > 100; });
    EXPECT_GT(blended.count, 40);
    fade->SetAlpha(0.0f);
    EXPECT_EQ(Find([](const uint8_t* p) { return p[0] > 20; }).count, 0);
    EXPECT_GT(Find([](const uint8_t* p) { return p[2] > 250; }).count, 1000);  // the blue stays
}

TEST_F(LabelRenderTest, TextGrowsWithTheCanvasAndTheObjectsScale) {
    AddLabel("Text", *canvas, "Hello");
    Box small = Find(Reddish);
    Start(640, 360);
    if (!canvas) return;
    engine::Label& label = AddLabel("Text", *canvas, "Hello");
    Box large = Find(Reddish);
    ASSERT_GT(small.count, 0);
    EXPECT_NEAR(static_cast<float>(large.height()) / small.height(), 2.0f, 0.2f);
    EXPECT_NEAR(static_cast<float>(large.x1 - large.x0) / (small.x1 - small.x0), 2.0f, 0.2f);
    EXPECT_NEAR(large.centerX(), 320, 3);

    // Scaled from its pivot, as a picture would be.
    label.transform().localScale = {0.5f, 0.5f, 1};
    Box half = Find(Reddish);
    EXPECT_NEAR(static_cast<float>(half.height()) / large.height(), 0.5f, 0.1f);
    EXPECT_NEAR(half.centerX(), 320, 3);
}

TEST_F(LabelRenderTest, TheTextSizeScalesTheTextAndItsInkIsWhereItsGlyphsLand) {
    engine::Label& label = AddLabel("Text", *canvas, "Hello <b>you</b>");
    Box designed = Find(Reddish);
    ASSERT_GT(designed.count, 0);
    engine::TextAtlas regular, bold;
    ASSERT_EQ(regular.Load(game->app.assetsPath, engine::kRegularFontFile), "");
    ASSERT_EQ(bold.Load(game->app.assetsPath, engine::kBoldFontFile), "");
    struct Case {
        float textScale, objectScale, grows;
    };
    // A size that is not a positive number draws the text as designed.
    const Case cases[] = {{1.5f, 1.0f, 1.5f},
                          {1.25f, 0.5f, 0.625f},
                          {0.0f, 1.0f, 1.0f},
                          {-2.0f, 1.0f, 1.0f},
                          {1.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textScale);
        game->app.textScale = c.textScale;
        label.transform().localScale = {c.objectScale, c.objectScale, 1};
        Box drawn = Find(Reddish);
        EXPECT_NEAR(static_cast<float>(drawn.height()) / designed.height(), c.grows, 0.12f);
        EXPECT_NEAR(drawn.centerX(), 160, 3);

        std::vector<engine::UiQuad> quads;
        engine::CollectUiQuads(quads);
        auto q =
            std::find_if(quads.begin(), quads.end(), [&](auto& u) { return u.label == &label; });
        ASSERT_NE(q, quads.end());
        const engine::UiDrawItem item = engine::DrawItemFor(*q);
        std::optional<engine::UiTextLayout::Box> ink =
            engine::LayoutUiText(regular, bold, item, 180.0f).Ink();
        ASSERT_TRUE(ink);
        // The glyph boxes hold every pixel the text covers by half or more, to a pixel's edge.
        EXPECT_NEAR(ink->min.x, drawn.x0, 1.5f);
        EXPECT_NEAR(ink->max.x, drawn.x1 + 1, 1.5f);
        EXPECT_NEAR(180.0f - ink->max.y, drawn.y0, 1.5f);
        EXPECT_NEAR(180.0f - ink->min.y, drawn.y1 + 1, 1.5f);
    }
}

TEST_F(LabelRenderTest, BoldIsHeavierAndItalicLeans) {
    engine::Label& label = AddLabel("Text", *canvas, "lllll");
    label.fontSize = 300;
    Box regular = Find(Reddish);
    label.text = "<b>lllll</b>";
    Box bold = Find(Reddish);
    EXPECT_GT(bold.count, regular.count * 1.3f);
    EXPECT_GT(bold.x1 - bold.x0, regular.x1 - regular.x0);

    // One upright stroke: its rows' middles line up, or climb to the right in italics.
    label.text = "l";
    std::vector<float> rows;
    Box upright = Find(Reddish, &rows);
    float lean = rows[upright.y1 - 2] - rows[upright.y0 + 2];
    EXPECT_NEAR(lean, 0.0f, 0.6f);
    label.text = "<i>l</i>";
    Box italic = Find(Reddish, &rows);
    lean = rows[italic.y1 - 2] - rows[italic.y0 + 2];
    EXPECT_NEAR(lean, 0.2f * (italic.height() - 4), 1.5f);
}

TEST_F(LabelRenderTest, ASlidersHandleMovesWithItsValue) {
    // 1200x120 reference pixels: x 60..260 on the screen, the handle 10 pixels wide.
    RectSettings track{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 120}};
    engine::RectTransform& bar = AddElement(*game, "Volume", *canvas, track);
    bar.gameObject().AddComponent<engine::Image>()->color = {0, 0, 1, 1};
    RectSettings knob{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 180}};
    engine::RectTransform& handle = AddElement(*game, "Handle", bar.gameObject(), knob);
    handle.gameObject().AddComponent<engine::Image>()->color = {0, 1, 0, 1};
    auto* slider = bar.gameObject().AddComponent<engine::Slider>();
    slider->maxValue = 10;
    slider->handleRect = engine::Ref<engine::RectTransform>(&handle);
    for (float v : {0.0f, 2.5f, 5.0f, 10.0f}) {
        slider->SetValue(v);
        Box h = Find(Greenish);
        EXPECT_EQ(h.x1 - h.x0 + 1, 10) << v;
        EXPECT_NEAR(h.centerX() + 0.5f, 60 + 20 * v, 0.6f) << v;
        EXPECT_EQ(h.height(), 30) << v;
    }
}

}  // namespace
}  // namespace engine_tests
