// The house adverts' look: at every phone and tablet shape, held either way,
// the full-screen card and its parts keep a margin from the screen's edges and
// from the close button, do not overlap, and show the picture in its own
// shape; the banner's parts stay in the strip, apart, its line no smaller than
// its badge. Drawn with the shipped settings, the adverts say and show what
// assets/ads.json says (no advert unit's name), the badge reads "Ad" and the
// close button is a disc with an X on it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/AdsSystem.h"
#include "engine/ads/HouseAdArt.h"
#include "engine/ads/LocalProvider.h"
#include "engine/core/Application.h"
#include "engine/model/Texture.h"
#include "engine/render/Gui.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::GuiRect;
using engine::ads::LocalProvider;

constexpr float kSlack = 0.5f;

struct Shape {
    int width, height;
};

std::string Name(const Shape& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

bool Within(const GuiRect& inner, const GuiRect& outer, float margin = 0.0f) {
    return inner.x >= outer.x + margin - kSlack && inner.y >= outer.y + margin - kSlack &&
           inner.x + inner.width <= outer.x + outer.width - margin + kSlack &&
           inner.y + inner.height <= outer.y + outer.height - margin + kSlack;
}

bool Overlap(const GuiRect& a, const GuiRect& b) {
    return a.x < b.x + b.width - kSlack && b.x < a.x + a.width - kSlack &&
           a.y < b.y + b.height - kSlack && b.y < a.y + a.height - kSlack;
}

bool Shown(const GuiRect& r) {
    return r.width > 0.0f && r.height > 0.0f;
}

// Phones and tablets, upright and sideways, 9:21 to 21:9.
const std::vector<Shape> kShapes = {{1080, 2400}, {2400, 1080}, {1080, 2340}, {1080, 2520},
                                    {720, 1600},  {720, 1280},  {1536, 2048}, {2048, 1536},
                                    {1440, 1080}, {1920, 1080}, {2520, 1080}, {1080, 1920}};
const float kPictureAspect = 1024.0f / 323.0f;  // the shipped picture's shape

class HouseCardTest : public ::testing::TestWithParam<Shape> {};

TEST_P(HouseCardTest, TheCardAndItsPartsKeepTheirMarginsApartAndInShape) {
    const Shape s = GetParam();
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const float shorter = std::min(w, h);
    const float margin = std::round(shorter * 0.03f);
    const GuiRect close{w - margin - 162, margin, 162, 162};
    for (bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        const engine::ads::CardLayout l = engine::ads::LayOutCard(
            w, h, close, kPictureAspect, "Encore", "New songs and dances are on their way!",
            rewarded ? "Reward in 5" : "Keep playing", "Ad");
        EXPECT_TRUE(Within(l.card, {0, 0, w, h}, margin)) << "the card keeps a margin";
        EXPECT_GE(l.card.y, close.y + close.height) << "the card stays below the close button";
        const std::vector<GuiRect> parts = {l.picture, l.headline, l.body, l.action};
        for (size_t i = 0; i < parts.size(); ++i) {
            ASSERT_TRUE(Shown(parts[i])) << "part " << i;
            EXPECT_TRUE(Within(parts[i], l.card, shorter * 0.04f - 1.0f)) << "part " << i;
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Overlap(parts[i], parts[j])) << "parts " << i << " and " << j;
        }
        EXPECT_NEAR(l.picture.width / l.picture.height, kPictureAspect, 0.01f);
        if (h > w) {
            EXPECT_FALSE(l.sideBySide) << "upright, the picture over the words";
        } else if (w >= 2 * h) {
            EXPECT_TRUE(l.sideBySide) << "on a wide screen, the picture beside the words";
        }
        EXPECT_TRUE(Within(l.badge, {0, 0, w, h}, margin - 1.0f));
        EXPECT_FALSE(Overlap(l.badge, close));
        EXPECT_FALSE(Overlap(l.badge, l.card));
        // Readable: no text smaller than the badge's, itself 2.5 mm on a 6-inch phone.
        EXPECT_GE(l.badgeSize, std::lround(shorter * 0.042f));
        for (int size : {l.headlineSize, l.bodySize, l.actionSize})
            EXPECT_GE(size, l.badgeSize);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HouseCardTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return Name(info.param); });

TEST(HouseCardTest, WithoutAPictureOrTextsThePartsAreLeftOut) {
    const GuiRect close{1886, 32, 162, 162};
    const engine::ads::CardLayout l =
        engine::ads::LayOutCard(1080, 2400, close, 0.0f, "", "Only a line", "", "Ad");
    EXPECT_FALSE(Shown(l.picture));
    EXPECT_FALSE(Shown(l.headline));
    EXPECT_FALSE(Shown(l.action));
    EXPECT_TRUE(Shown(l.body));
    EXPECT_TRUE(Within(l.body, l.card));
}

class HouseBannerTest : public ::testing::TestWithParam<Shape> {};

TEST_P(HouseBannerTest, TheBannersPartsStayInTheStripApartAndReadable) {
    const Shape s = GetParam();
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const float shorter = std::min(w, h);
    const float height = std::round(shorter * 0.08f);
    const GuiRect strip{0, h - height, w, height};
    for (const std::string text :
         {"New songs soon!", "A line far too long to sit beside a picture"}) {
        SCOPED_TRACE(text);
        const engine::ads::BannerLayout l =
            engine::ads::LayOutBanner(strip, shorter, kPictureAspect, text, "Ad");
        ASSERT_TRUE(Shown(l.badge) && Shown(l.text));
        for (const GuiRect& r : {l.badge, l.text, l.picture})
            if (Shown(r)) {
                EXPECT_TRUE(Within(r, strip));
            }
        EXPECT_FALSE(Overlap(l.badge, l.text));
        EXPECT_FALSE(Overlap(l.badge, l.picture));
        EXPECT_FALSE(Overlap(l.picture, l.text));
        EXPECT_GE(l.badgeSize, std::lround(std::min(shorter * 0.042f, (height * 0.76f) / 1.4f)));
        // The short line has room beside the picture everywhere; the long one
        // takes the picture's room where it must, and keeps its size.
        if (text.size() < 20) {
            EXPECT_TRUE(Shown(l.picture));
        }
        if (Shown(l.picture)) {
            EXPECT_GE(l.textSize, l.badgeSize);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HouseBannerTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return Name(info.param); });

/// The shipped adverts on a 6-inch phone held upright.
class ShippedAdvertsTest : public ::testing::Test {
  protected:
    ShippedAdvertsTest() {
        te->app.screenWidth = 1080;
        te->app.screenHeight = 2400;
        local = dynamic_cast<LocalProvider*>(engine::ads::Ads::provider());
        local->Initialize();
        te.Frames(31);  // loads take half a second
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const engine::GuiLabel& l : engine::Gui::Labels())
            out.push_back(l.text);
        return out;
    }

    testing_support::TestEngine te{testing_support::TestEngine::GameAssets()};
    LocalProvider* local = nullptr;
};

TEST_F(ShippedAdvertsTest, SayWhatTheSettingsSayWithABadgeAndNoUnitNames) {
    const engine::ads::HouseContent& house = local->settings().house;
    ASSERT_FALSE(house.headline.empty() || house.callToAction.empty() || house.picture.empty());
    local->ShowBanner(engine::ads::BannerPosition::Bottom, engine::ads::BannerSize::Standard);
    te.Frames(31);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Ad", house.bannerText}));

    local->ShowInterstitial();
    te.Frames(1);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{house.headline, house.body, house.callToAction, "Ad"}));
    for (const std::string& unit :
         {local->settings().bannerUnit, local->settings().interstitialUnit})
        for (const std::string& text : Texts())
            EXPECT_EQ(text.find(unit), std::string::npos) << text;
    const auto& boxes = engine::Gui::Boxes();
    const bool picture = std::any_of(boxes.begin(), boxes.end(), [&](const engine::GuiBox& b) {
        return b.texture && b.texture->assetPath == house.picture;
    });
    EXPECT_TRUE(picture) << "the card shows the picture";
    EXPECT_TRUE(testing_support::Problems(te.LogLines()).empty());

    // The close button, drawn last: a disc (clear corners, solid rim and
    // middle), an X of ink across its middle, at least 9 mm on this phone.
    const engine::GuiBox& close = boxes.back();
    ASSERT_TRUE(close.texture);
    const engine::Texture& face = *close.texture;
    const float pxPerMm = std::hypot(1080.0f, 2400.0f) / (6.0f * 25.4f);
    EXPECT_GE(close.rect.width, 9.0f * pxPerMm);
    EXPECT_EQ(face.width, static_cast<int>(close.rect.width));
    auto at = [&](float u, float v) {
        const int x = static_cast<int>(u * static_cast<float>(face.width - 1));
        const int y = static_cast<int>(v * static_cast<float>(face.height - 1));
        return &face.rgba[(static_cast<size_t>(y) * face.width + x) * 4];
    };
    EXPECT_EQ(at(0.02f, 0.02f)[3], 0) << "a clear corner";
    EXPECT_EQ(at(0.5f, 0.04f)[3], 255) << "the rim";
    EXPECT_LT(at(0.5f, 0.5f)[0], 60) << "ink where the strokes cross";
    EXPECT_LT(at(0.35f, 0.35f)[0], 60) << "and along a diagonal";
    EXPECT_GT(at(0.5f, 0.3f)[0], 200) << "the disc between the strokes";
}

}  // namespace
