// The advertising interface the game talks to: a banner, interstitials between
// moments of play and rewarded videos. The shipped LocalProvider shows house
// adverts; on a phone a network SDK's adapter implements the same interface and
// is plugged in with Ads::SetProviderFactory (engine/ads/AdsSystem.h).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Callbacks.h"

namespace engine::ads {

enum class BannerPosition { Top, Bottom };
enum class BannerSize { Standard, Large };

/// What a provider was asked for and showed since it was made.
struct AdCounts {
    bool initialized = false;
    int bannerRequests = 0;
    bool bannerVisible = false;
    int interstitialRequests = 0;
    int interstitialsShown = 0;
    bool interstitialVisible = false;
    int rewardedRequests = 0;
};

class Provider {
  public:
    virtual ~Provider() = default;

    /// Starts the provider; the first interstitial starts loading. Calling it again does nothing.
    virtual void Initialize() = 0;
    /// Loads and shows a banner; a banner already up moves to the new place.
    virtual void ShowBanner(BannerPosition position, BannerSize size) = 0;
    virtual void HideBanner() = 0;
    /// Shows the loaded interstitial; without one nothing shows and a load starts.
    virtual void ShowInterstitial() = 0;
    /// True while an interstitial has loaded and is not yet shown: a
    /// ShowInterstitial now would put it up.
    virtual bool IsInterstitialReady() const = 0;
    /// Loads and plays a rewarded video; `onComplete(true)` once it was watched to
    /// the end, `onComplete(false)` when it could not play or was closed early.
    virtual void ShowRewardedVideo(std::function<void(bool)> onComplete) = 0;

    /// True while a full-screen advert (interstitial or rewarded video) covers the game.
    virtual bool CoversScreen() const = 0;
    /// Closes the covering advert as its close button would; false when none covers the game.
    virtual bool CloseCovering() { return false; }
    virtual AdCounts Counts() const { return {}; }

    /// Once a frame after the routines, with the frame's unscaled seconds: loads,
    /// countdowns, and touches and the back key on the provider's own adverts
    /// (back closes a covering one as its close button would).
    virtual void Update(float unscaledDeltaTime) { (void)unscaledDeltaTime; }
    /// Draws the provider's own adverts into the GUI pass, over the game (an SDK
    /// that draws natively does nothing here).
    virtual void OnGUI() {}

    /// An interstitial finished loading and can be shown.
    Callbacks<> interstitialLoaded;
    /// An interstitial could not be loaded; the argument says why.
    Callbacks<std::string> interstitialLoadFailed;
};

}  // namespace engine::ads
