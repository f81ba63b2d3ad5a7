// The house adverts' settings, read from assets/ads.json: the advert units,
// test mode, the switches that make loads fail, the load and video times, and
// what the adverts say and show.
#pragma once

#include <string>

#include "engine/ads/HouseAdArt.h"

namespace engine::ads {

/// The provider's settings; the defaults hold when assets/ads.json is absent.
struct AdsSettings {
    std::string bannerUnit;
    std::string interstitialUnit;
    std::string rewardedUnit;
    bool testMode = true;
    bool offline = false;       ///< every load fails as without a network
    bool failLoads = false;     ///< every load fails as with no advert to show
    float loadDelay = 0.5f;     ///< unscaled seconds an advert takes to load
    float rewardedSeconds = 5;  ///< unscaled seconds a rewarded video plays
    /// What the adverts say and show: "headline", "body", "callToAction",
    /// "bannerText" and "picture" (an image asset) in the file.
    HouseContent house;

    /// The settings file, in the asset folder.
    static constexpr const char* kFileName = "ads.json";

    /// Reads the settings file of an asset folder into `settings`. An absent
    /// file gives the defaults and ""; a file that cannot be used gives the
    /// defaults and one line naming it.
    [[nodiscard]] static std::string Load(const std::string& assetsFolder, AdsSettings& settings);
};

}  // namespace engine::ads
