// The shipped advert provider: house adverts the game draws itself (a banner
// strip, a full-screen interstitial with a close button, a rewarded video with
// a countdown), loaded after a short delay and failing to load when offline.
// Its settings and what its adverts say and show come from assets/ads.json
// (AdsSettings); HouseAdArt draws them.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/ads/AdsSettings.h"
#include "engine/ads/HouseAdArt.h"
#include "engine/ads/Provider.h"
#include "engine/render/Gui.h"

namespace engine {
struct ApplicationState;
}

namespace engine::ads {

class LocalProvider : public Provider {
  public:
    LocalProvider(const ApplicationState& app, AdsSettings settings);

    void Initialize() override;
    void ShowBanner(BannerPosition position, BannerSize size) override;
    void HideBanner() override;
    void ShowInterstitial() override;
    bool IsInterstitialReady() const override { return interstitial == Stage::Ready; }
    void ShowRewardedVideo(std::function<void(bool)> onComplete) override;

    bool CoversScreen() const override;
    bool CloseCovering() override;
    AdCounts Counts() const override { return counts; }

    void Update(float unscaledDeltaTime) override;
    void OnGUI() override;

    const AdsSettings& settings() const { return config; }
    void SetOffline(bool offline) { config.offline = offline; }
    void SetFailLoads(bool fail) { config.failLoads = fail; }
    /// True while a rewarded video plays.
    bool rewardedVisible() const { return rewarded == Stage::Showing; }
    /// Unscaled seconds left on the rewarded video's countdown.
    double rewardedSecondsLeft() const { return rewardedLeft; }

    /// Where the banner sits on the screen (pixels from the top-left): a strip
    /// 8% of the screen's shorter side high (12% for the large size).
    GuiRect BannerRect() const;
    /// The close button of the covering advert.
    GuiRect CloseButtonRect() const;
    /// The interstitial's call to action (a tap there closes it too); empty
    /// when no interstitial shows or it has none.
    GuiRect ActionRect();

  private:
    enum class Stage { Idle, Loading, Ready, Showing };

    float ShorterSide() const;
    /// Why a load fails now, or "" when it succeeds.
    [[nodiscard]] std::string LoadFailure() const;
    void FinishRewarded(bool watched);
    void CloseInterstitial();
    /// A tap on the close button, or the back key, closes the covering advert.
    void HandleTouches();

    const ApplicationState& app;
    AdsSettings config;
    AdCounts counts;
    HouseAdArt art;
    std::set<int> advertTouches;  ///< fingers that went down on the covering advert

    BannerPosition bannerPosition = BannerPosition::Bottom;
    BannerSize bannerSize = BannerSize::Standard;
    bool bannerWanted = false;
    Stage banner = Stage::Idle;
    double bannerLeft = 0;

    Stage interstitial = Stage::Idle;
    double interstitialLeft = 0;

    Stage rewarded = Stage::Idle;
    double rewardedLeft = 0;
    std::function<void(bool)> rewardedDone;
};

}  // namespace engine::ads
