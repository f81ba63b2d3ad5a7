// How the house adverts look: a banner strip (the "Ad" badge, the picture
// where there is room, a line) and a full-screen card (the
// picture, a headline, a line or two, a call to action) with the badge and a
// round close button, laid out with margins by the screen's shape: stacked
// on an upright screen, the picture beside the words on a wide one. What an
// advert says and shows comes from the provider's settings (assets/ads.json);
// the layouts are plain rectangles (GUI pass: pixels from the top-left), so
// they can be checked without drawing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <glm/vec4.hpp>

#include "engine/render/Gui.h"

namespace engine {
struct Texture;
}

namespace engine::ads {

/// What a house advert says and shows; an empty part is left out.
struct HouseContent {
    std::string headline;      ///< the full-screen card's title
    std::string body;          ///< a line or two under it
    std::string callToAction;  ///< the words on its button
    std::string bannerText;    ///< the banner's one line
    std::string picture;       ///< an image asset shown on both ("textures/ads/cast.png")
};

/// Where a full-screen card's parts go. Text parts carry their font size.
struct CardLayout {
    GuiRect card;     ///< the panel behind the parts
    GuiRect picture;  ///< fitted to the picture's shape; empty without one
    GuiRect headline, body, action;
    int headlineSize = 0, bodySize = 0, actionSize = 0;
    GuiRect badge;  ///< the "Ad" badge, top left
    int badgeSize = 0;
    bool sideBySide = false;  ///< the picture left of the words (a wide screen)
};

/// Where a banner's parts go inside its strip; a part left out for lack of room is empty.
struct BannerLayout {
    GuiRect badge, picture, text;
    int badgeSize = 0, textSize = 0;
};

/// The card for a screen of `width` x `height` pixels whose close button sits
/// at `close` (top right). `pictureAspect` is the picture's width / height, 0
/// for none; the texts size their boxes (an empty one is left out).
CardLayout LayOutCard(float width, float height, const GuiRect& close, float pictureAspect,
                      const std::string& headline, const std::string& bodyText,
                      const std::string& actionText, const std::string& badgeText);
/// The banner's parts in `strip`, on a screen whose shorter side is `shorter`
/// pixels: the picture makes way for the line where both do not fit.
BannerLayout LayOutBanner(const GuiRect& strip, float shorter, float pictureAspect,
                          const std::string& text, const std::string& badgeText);

/// Draws the house adverts into the GUI pass; holds their picture and the
/// shapes it makes for them (remade when the screen changes size).
class HouseAdArt {
  public:
    explicit HouseAdArt(HouseContent content, bool testMode);

    /// The banner in `strip`.
    void DrawBanner(const GuiRect& strip, float shorter);
    /// The full-screen card over a `width` x `height` screen. A rewarded video
    /// shows `countdown` where the call to action goes ("" for an interstitial).
    void DrawCard(float width, float height, const GuiRect& close, const std::string& countdown);
    /// The card as DrawCard lays it out now: the provider reads where its call
    /// to action is (a tap there takes the player back to the game).
    CardLayout CardFor(float width, float height, const GuiRect& close,
                       const std::string& countdown);

    const HouseContent& content() const { return what; }

  private:
    /// The picture, read on first use; null (after one log line) when it cannot be.
    const std::shared_ptr<Texture>& Picture();
    float PictureAspect();
    /// A white rounded box of exactly this many pixels (the draw tints it).
    std::shared_ptr<Texture> Rounded(const GuiRect& r, float radius);
    /// The close button's face: a disc with an X.
    std::shared_ptr<Texture> CloseFace(const GuiRect& r);
    void DrawBadge(const GuiRect& r, int size);
    void Forget(float width, float height);

    HouseContent what;
    bool test = false;
    std::shared_ptr<Texture> picture;
    bool pictureTried = false;
    float shapesWidth = 0, shapesHeight = 0;
    std::map<std::tuple<int, int, int, int>, std::shared_ptr<Texture>> shapes;
};

}  // namespace engine::ads
