// The game's front to the advertising package: initialises it once, shows the
// banner a second after start-up, and shows interstitials and rewarded videos.
// It keeps its object alive across scene loads.
#pragma once

#include <functional>
#include <string>

#include "game/core/Singleton.h"

namespace encore {

class AdsManager : public Singleton<AdsManager> {
  public:
    static constexpr float kBannerDelay = 1.0f;

    /// Set once the package has loaded an interstitial, and never cleared,
    /// also after it was shown; whether one is ready now is IsInterstitialReady.
    bool isInterstitialLoaded = false;

    void ShowBannerAd();
    /// Passed on to the package, whether or not one has loaded.
    void ShowInterstitial();
    /// Asks the package whether an interstitial is loaded and not yet shown.
    bool IsInterstitialReady() const;
    void ShowRewardedVideo(std::function<void(bool)> onComplete);
    void MarkInterstitialLoaded();
    /// An interstitial that failed to load must not leave the game paused.
    void RestoreTimeScale(std::string message);

    static void Reflect(engine::TypeInfo<AdsManager>& t);

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace encore
