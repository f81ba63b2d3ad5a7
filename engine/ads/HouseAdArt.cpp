/*
 * Lays out and draws the house adverts: a banner in a strip, and a full-screen card whose words
 * change when a countdown is given. The layout functions work out rectangles and text sizes from
 * the screen, the picture's shape and the estimated width of the words, and the draw methods then
 * paint those boxes from back to front. Rounded boxes and the close button are computed pixel by
 * pixel and kept in `shapes`, which Forget empties when the size changes, so the draw methods call
 * it first.
 */
#include "engine/ads/HouseAdArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/model/Texture.h"

namespace engine::ads {
namespace {

// Sizes are fractions of the screen's shorter side, so an advert reads the
// same held either way. The smallest text is 2.5 mm high on a 6-inch phone
// (0.042 of its 1080 pixels).
constexpr float kMargin = 0.03f;
constexpr float kSmallText = 0.042f;
constexpr float kPadding = 0.04f;
constexpr float kHeadlineText = 0.085f;
constexpr float kBodyText = 0.048f;
constexpr float kActionText = 0.05f;
constexpr float kActionHeight = 0.13f;
// A generous average advance of the GUI font, in ems: boxes sized by it hold
// the text as it is drawn.
constexpr float kEm = 0.62f;

constexpr glm::vec4 kBannerColor{0.93f, 0.35f, 0.45f, 1.0f};
constexpr glm::vec4 kBackdropColor{0.10f, 0.07f, 0.20f, 1.0f};
constexpr glm::vec4 kPanelColor{0.20f, 0.14f, 0.38f, 1.0f};
constexpr glm::vec4 kHeadlineColor{1.0f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kInk{0.10f, 0.07f, 0.20f, 1.0f};
constexpr glm::vec4 kActionColor{1.0f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec4 kCountdownColor{1.0f, 1.0f, 1.0f, 0.18f};
constexpr glm::vec4 kBadgeColor{0.99f, 0.84f, 0.3f, 1.0f};
constexpr glm::vec4 kCloseDisc{0.96f, 0.96f, 0.99f, 1.0f};

// The badge's box is measured from one of these two texts, so the layout call and DrawBadge must
// choose by the same `test` flag.
constexpr const char* kBadgeText = "Ad";
constexpr const char* kTestBadgeText = "Test ad";
constexpr const char* kRewardedBody = "Keep watching for your reward";

// Counts UTF-8 characters by skipping continuation bytes, whose top bits are 10. An "é" of two
// bytes counts once, so accented text is not measured too wide.
size_t CodePoints(const std::string& text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// An estimate that needs no font: 10 characters at 50 pixels give 50 * 0.62 * 10 = 310 pixels.
float TextWidth(const std::string& text, float pixels) {
    return pixels * kEm * static_cast<float>(CodePoints(text));
}

float F(int pixels) {
    return static_cast<float>(pixels);
}

// The floor of 8 also catches a zero or negative size, which OneLine can pass when a box has no
// width left.
int Pixels(float size) {
    return std::max(8, static_cast<int>(std::lround(size)));
}

GuiStyle Style(int pixels, TextAnchor anchor, glm::vec4 color) {
    GuiStyle s;
    s.fontSize = pixels;
    s.alignment = anchor;
    s.textColor = color;
    return s;
}

/// The largest rectangle of `aspect` (width / height) inside `box`, centred in it.
GuiRect Fit(const GuiRect& box, float aspect) {
    // Returns a default rectangle rather than divide by a zero aspect; an aspect of 0 is how
    // PictureAspect says there is no picture.
    if (aspect <= 0.0f || box.width <= 0.0f || box.height <= 0.0f) return {};
    float w = box.width, h = box.width / aspect;
    // Full width is tried first. In a 400 by 200 box an aspect of 1 would need a height of 400, so
    // it becomes 200 by 200, moved 100 to the right.
    if (h > box.height) {
        h = box.height;
        w = h * aspect;
    }
    return {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
}

/// A text size no larger than `size` at which `text` takes one line of `width`.
int OneLine(const std::string& text, float size, float width) {
    // For 20 characters in a width of 300 this gives 300 / (0.62 * 20) = 24.2, so a wanted size of
    // 50 comes out as 24.
    const float fits = text.empty() ? size : width / (kEm * static_cast<float>(CodePoints(text)));
    return Pixels(std::min(size, fits));
}

// Here `x` is the left edge but `centreY` the middle. At size 45, "Ad" gets a box 96 wide and 61
// high.
GuiRect Badge(float x, float centreY, int size, const std::string& text) {
    const float h = std::round(F(size) * 1.35f);
    const float w = std::round(TextWidth(text, F(size)) + F(size) * 0.9f);
    return {x, std::round(centreY - h / 2), w, h};
}

bool Empty(const GuiRect& r) {
    return r.width <= 0.0f || r.height <= 0.0f;
}

}  // namespace

namespace {

/// The card with the picture over the words, or beside them.
CardLayout LayOutCardAs(bool sideBySide, float width, float height, const GuiRect& close,
                        float pictureAspect, const std::string& headline,
                        const std::string& bodyText, const std::string& actionText,
                        const std::string& badgeText) {
    // On a 1080 by 1920 screen s is 1080, the margin m is 32, the padding p is 43 and the gap
    // 25.8.
    const float s = std::min(width, height);
    const float m = std::round(s * kMargin), p = std::round(s * kPadding), gap = p * 0.6f;
    CardLayout out;
    out.badgeSize = Pixels(s * kSmallText);
    out.badge = Badge(m, close.y + close.height / 2, out.badgeSize, badgeText);

    // The card stays below the close button's row, a margin from every edge,
    // and no wider than about twice its room's height on a very wide screen.
    const float top = close.y + close.height + m / 2;
    const GuiRect area{m, top, width - 2 * m, height - m - top};
    const float cardWidth = std::min(area.width, area.height * 2.1f);
    const float inner = cardWidth - 2 * p, innerHeight = area.height - 2 * p;
    out.sideBySide = sideBySide;
    // Side by side the picture takes the larger share: it is what catches the eye.
    const float pictureColumn = out.sideBySide ? (inner - p) * 0.58f : inner;
    // Picture, padding and words together fill `inner`: with inner 1043 and p 43 the picture's
    // column is 580 and the words get 420.
    const float column = out.sideBySide ? inner - p - pictureColumn : inner;

    out.headlineSize = OneLine(headline, s * kHeadlineText, column);
    out.bodySize = Pixels(s * kBodyText);
    out.actionSize = OneLine(actionText, s * kActionText, column * 0.8f);
    // A height of 0 marks a missing headline, and the steps below then leave out both its box and
    // the gap after it.
    const float headlineHeight = headline.empty() ? 0 : std::round(F(out.headlineSize) * 1.35f);
    // Wrapping is estimated and capped at four lines. Sixty characters at size 52 measure about
    // 1934 pixels, which in a column of 930 is 2.08 and so counts as 3 lines.
    const float lines =
        bodyText.empty() ? 0
                         : std::min(4.0f, std::ceil(TextWidth(bodyText, F(out.bodySize)) / column));
    const float bodyHeight = std::round(lines * F(out.bodySize) * 1.3f + F(out.bodySize) * 0.3f);
    const float actionHeight = actionText.empty() ? 0 : std::round(s * kActionHeight);
    // The button is as wide as its text plus some room at the sides, but at least 60% of the
    // column and never wider than it.
    const float actionWidth =
        actionText.empty()
            ? 0
            : std::min(column,
                       std::max(TextWidth(actionText, F(out.actionSize)) + F(out.actionSize) * 2.4f,
                                column * 0.6f));
    // The total height of the words. Its gaps must match the steps of `y` at the end of this
    // function, or the words would no longer sit centred beside the picture.
    float words = headlineHeight;
    if (bodyHeight > 0) words += (words > 0 ? gap : 0) + bodyHeight;
    if (actionHeight > 0) words += (words > 0 ? gap * 1.5f : 0) + actionHeight;

    // The picture as large as the room leaves it; the card holds what it shows.
    float pictureHeight = 0;
    if (pictureAspect > 0.0f) {
        // Over the words, the picture gets only the height they leave. That can be negative on a
        // short screen, hence the clamp to 0 below.
        const float room = out.sideBySide ? innerHeight : innerHeight - words - gap * 1.5f;
        pictureHeight = std::max(0.0f, std::min(pictureColumn / pictureAspect, room));
    }
    const float content = out.sideBySide
                              ? std::max(pictureHeight, words)
                              : pictureHeight + (pictureHeight > 0 ? gap * 1.5f : 0) + words;
    // The card shrinks to its content and is then centred in the area, so short texts leave no
    // empty panel.
    const float cardHeight = std::min(area.height, content + 2 * p);
    out.card = {area.x + (area.width - cardWidth) / 2, area.y + (area.height - cardHeight) / 2,
                cardWidth, cardHeight};

    const float left = out.card.x + p;
    float y = out.card.y + p;
    float wordsLeft = left;
    if (out.sideBySide) {
        out.picture = Fit({left, y, pictureColumn, cardHeight - 2 * p}, pictureAspect);
        wordsLeft = left + pictureColumn + p;
        // The words are centred against the height of the card, while Fit centres the picture in
        // its own column.
        y += (cardHeight - 2 * p - words) / 2;
    } else if (pictureHeight > 0) {
        out.picture = Fit({left, y, column, pictureHeight}, pictureAspect);
        y += pictureHeight + gap * 1.5f;
    }
    if (headlineHeight > 0) {
        out.headline = {wordsLeft, y, column, headlineHeight};
        y += headlineHeight + gap;
    }
    if (bodyHeight > 0) {
        out.body = {wordsLeft, y, column, bodyHeight};
        y += bodyHeight + gap * 1.5f;
    }
    if (actionHeight > 0)
        out.action = {wordsLeft + (column - actionWidth) / 2, y, actionWidth, actionHeight};
    return out;
}

}  // namespace

// Lays the card out in full both ways when the screen is wider than tall and there is a picture,
// then compares the picture heights. Otherwise the stacked layout is taken at once.
CardLayout LayOutCard(float width, float height, const GuiRect& close, float pictureAspect,
                      const std::string& headline, const std::string& bodyText,
                      const std::string& actionText, const std::string& badgeText) {
    auto as = [&](bool sideBySide) {
        return LayOutCardAs(sideBySide, width, height, close, pictureAspect, headline, bodyText,
                            actionText, badgeText);
    };
    const CardLayout stacked = as(false);
    if (pictureAspect <= 0.0f || width <= height) return stacked;
    // Held sideways the picture goes beside the words, unless over them it
    // would be clearly larger (a screen not much wider than tall).
    const CardLayout beside = as(true);
    // A stacked picture 600 high wins against 450 beside the words (limit 540), but not against
    // 520 (limit 624).
    return stacked.picture.height > beside.picture.height * 1.2f ? stacked : beside;
}

BannerLayout LayOutBanner(const GuiRect& strip, float shorter, float pictureAspect,
                          const std::string& text, const std::string& badgeText) {
    // A strip 150 high has a pad of 18 and an inner height of 114, and badge, picture and text
    // sizes are all bounded by that inner height.
    const float pad = std::round(strip.height * 0.12f);
    const float inner = strip.height - 2 * pad;
    BannerLayout out;
    // Badge makes its box 1.35 times the text size, so dividing by 1.4 keeps the box within the
    // inner height.
    out.badgeSize = Pixels(std::min(shorter * kSmallText, inner / 1.4f));
    out.badge = Badge(strip.x + pad, strip.y + strip.height / 2, out.badgeSize, badgeText);
    const float left = out.badge.x + out.badge.width + pad;
    const float right = strip.x + strip.width - pad;
    const GuiRect picture =
        pictureAspect > 0.0f
            ? Fit({left, strip.y + pad, inner * pictureAspect, inner}, pictureAspect)
            : GuiRect{};
    // The line at its size beside the picture; where it would have to shrink
    // below the badge's size, the picture makes way.
    auto line = [&](float from) {
        return OneLine(text, std::min(shorter * 0.046f, inner / 1.25f), right - from);
    };
    float from = left;
    // Without a text there is nothing to make room for, so the picture stays. Otherwise the text
    // is measured as if the picture were there, and the picture is dropped if the text would come
    // out smaller than the badge's.
    if (!Empty(picture) && (text.empty() || line(left + picture.width + pad) >= out.badgeSize)) {
        out.picture = picture;
        from = left + picture.width + pad;
    }
    // On a strip too narrow for any text the box is left unset, and DrawBanner skips the label.
    if (!text.empty() && right > from) {
        out.textSize = line(from);
        out.text = {from, strip.y, right - from, strip.height};
    }
    return out;
}

HouseAdArt::HouseAdArt(HouseContent content, bool testMode)
    : what(std::move(content)), test(testMode) {}

// Loads the picture on first use and may return a null pointer. The flag is set before the
// attempt, so a picture that fails to load is reported once and not again on each draw.
const std::shared_ptr<Texture>& HouseAdArt::Picture() {
    if (!pictureTried && !what.picture.empty()) {
        pictureTried = true;
        if (std::string error = Texture::LoadAsset(what.picture, picture); !error.empty())
            Log::Warning("ads: the house adverts show no picture (" + error + ")");
    }
    return picture;
}

// Gives 0 for no picture, which the layout functions take as a reason to leave its box out; the
// height test prevents a division by zero.
float HouseAdArt::PictureAspect() {
    const auto& p = Picture();
    return p && p->height > 0 ? static_cast<float>(p->width) / static_cast<float>(p->height) : 0.0f;
}

void HouseAdArt::Forget(float width, float height) {
    // Shapes are made at their size on the screen: a new screen size makes new ones.
    if (width == shapesWidth && height == shapesHeight) return;
    // Without this the cache would keep the shapes of each size a window passes through while it
    // is being resized.
    shapes.clear();
    shapesWidth = width;
    shapesHeight = height;
}

// Makes a white box whose alpha carries the shape, so one texture serves for any colour given when
// it is drawn. The radius must not exceed half of either side, because std::clamp needs its lower
// bound no higher than its upper one.
std::shared_ptr<Texture> HouseAdArt::Rounded(const GuiRect& r, float radius) {
    const int w = std::max(1, static_cast<int>(std::lround(r.width)));
    const int h = std::max(1, static_cast<int>(std::lround(r.height)));
    const int rad = static_cast<int>(std::lround(radius));
    // The leading 0 keeps these keys apart from CloseFace's, which start with 1. A miss inserts an
    // empty entry that is filled in below.
    auto& made = shapes[{0, w, h, rad}];
    if (made) return made;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance outside the rounded box, from the pixel's centre.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float cx = std::clamp(px, radius, static_cast<float>(w) - radius);
            const float cy = std::clamp(py, radius, static_cast<float>(h) - radius);
            // Negative inside, positive outside. A pixel centre exactly on the curve has d = 0 and
            // gets alpha 128, which smooths the corner, while pixels along the straight edges
            // reach d = -0.5 and stay solid.
            const float d = std::hypot(px - cx, py - cy) - radius;
            rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f));
        }
    made = Texture::FromPixels(w, h, std::move(rgba), "ads: rounded box");
    // With wrapping on, filtering at one edge could blend in pixels from the opposite edge.
    made->repeat = false;
    return made;
}

std::shared_ptr<Texture> HouseAdArt::CloseFace(const GuiRect& r) {
    const int n = std::max(1, static_cast<int>(std::lround(std::min(r.width, r.height))));
    auto& made = shapes[{1, n, n, 0}];
    if (made) return made;
    // The radius stops one pixel short of the edge to leave room for the disc's soft rim.
    const float half = static_cast<float>(n) / 2, radius = half - 1.0f;
    // For n = 100 the radius is 49, `arm` 20.6 and `stroke` 4.4. The stroke is half the line's
    // thickness, and on a small button it stays at 1.5 so that the X remains visible.
    const float arm = radius * 0.42f, stroke = std::max(1.5f, radius * 0.09f);
    std::vector<uint8_t> rgba(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float px = static_cast<float>(x) + 0.5f - half;
            const float py = static_cast<float>(y) + 0.5f - half;
            const float disc = std::clamp(radius - std::hypot(px, py) + 0.5f, 0.0f, 1.0f);
            // The X: two strokes along the diagonals, each `arm` long from the centre.
            float cross = 0.0f;
            for (float sign : {1.0f, -1.0f}) {
                // Finds the nearest point on the diagonal, clamped to the stroke's ends. For the
                // offset (10, 0) and sign 1 it is (5, 5), which is 7.07 away and so outside a
                // stroke of 4.4.
                const float along = std::clamp((px + sign * py) / 2, -arm, arm);
                const float d = std::hypot(px - along, py - sign * along) - stroke;
                cross = std::max(cross, std::clamp(0.5f - d, 0.0f, 1.0f));
            }
            // A `cross` of 0 gives the disc's colour and 1 the ink, with a blend along the
            // strokes' edges. Alpha comes from the disc alone.
            const glm::vec4 colour = kCloseDisc + (kInk - kCloseDisc) * cross;
            uint8_t* out = &rgba[(static_cast<size_t>(y) * n + x) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>(std::lround(colour[c] * 255.0f));
            out[3] = static_cast<uint8_t>(std::lround(disc * 255.0f));
        }
    made = Texture::FromPixels(n, n, std::move(rgba), "ads: close button");
    made->repeat = false;
    return made;
}

void HouseAdArt::DrawBadge(const GuiRect& r, int size) {
    Gui::DrawTexture(r, Rounded(r, r.height * 0.22f), kBadgeColor);
    Gui::Label(r, test ? kTestBadgeText : kBadgeText, Style(size, TextAnchor::MiddleCenter, kInk));
}

void HouseAdArt::DrawBanner(const GuiRect& strip, float shorter) {
    Forget(strip.width, strip.height);
    // Uses the same picture aspect and badge text that are drawn below, so the boxes fit their
    // contents.
    const BannerLayout l = LayOutBanner(strip, shorter, PictureAspect(), what.bannerText,
                                        test ? kTestBadgeText : kBadgeText);
    Gui::DrawRect(strip, kBannerColor);
    DrawBadge(l.badge, l.badgeSize);
    if (!Empty(l.picture)) Gui::DrawTexture(l.picture, Picture());
    if (!Empty(l.text))
        Gui::Label(l.text, what.bannerText, Style(l.textSize, TextAnchor::MiddleCenter, kWhite));
}

// A countdown that is not empty marks a rewarded video: it takes the place of the call to action,
// and a fixed line replaces the body text.
CardLayout HouseAdArt::CardFor(float width, float height, const GuiRect& close,
                               const std::string& countdown) {
    const bool rewarded = !countdown.empty();
    return LayOutCard(width, height, close, PictureAspect(), what.headline,
                      rewarded ? kRewardedBody : what.body,
                      rewarded ? countdown : what.callToAction, test ? kTestBadgeText : kBadgeText);
}

// Paints from back to front: backdrop, panel, picture, words, action, badge. It must choose its
// texts by the same `rewarded` test as CardFor, since the boxes were measured for those.
void HouseAdArt::DrawCard(float width, float height, const GuiRect& close,
                          const std::string& countdown) {
    Forget(width, height);
    const bool rewarded = !countdown.empty();
    const CardLayout l = CardFor(width, height, close, countdown);
    Gui::DrawRect({0, 0, width, height}, kBackdropColor);
    // On a 1080 by 1920 screen this is 1080 * 0.04 * 0.6, rounded to 26 pixels.
    const float corner = std::round(std::min(width, height) * kPadding * 0.6f);
    Gui::DrawTexture(l.card, Rounded(l.card, corner), kPanelColor);
    if (!Empty(l.picture)) Gui::DrawTexture(l.picture, Picture());
    if (!Empty(l.headline))
        Gui::Label(l.headline, what.headline,
                   Style(l.headlineSize, TextAnchor::MiddleCenter, kHeadlineColor));
    if (!Empty(l.body))
        Gui::Label(l.body, rewarded ? kRewardedBody : what.body,
                   Style(l.bodySize, TextAnchor::MiddleCenter, kWhite));
    if (!Empty(l.action)) {
        // A rewarded video's countdown is no button: it sits on a faint pill.
        Gui::DrawTexture(l.action, Rounded(l.action, l.action.height / 2),
                         rewarded ? kCountdownColor : kActionColor);
        Gui::Label(l.action, rewarded ? countdown : what.callToAction,
                   Style(l.actionSize, TextAnchor::MiddleCenter, rewarded ? kWhite : kInk));
    }
    DrawBadge(l.badge, l.badgeSize);
    // Last, over everything: the close button.
    Gui::DrawTexture(close, CloseFace(close));
}

}  // namespace engine::ads
