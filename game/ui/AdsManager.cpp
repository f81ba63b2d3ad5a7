/*
 * Passes advert requests on to the provider the ads system has at that moment, looked up on each
 * call and not kept. Awake makes the object permanent and subscribes to the load results, which
 * set the loaded flag or put the time scale back; Start then schedules the banner. With no
 * provider, a request logs a warning and does nothing.
 */
#include "game/ui/AdsManager.h"

#include "engine/Engine.h"
#include "engine/ads/AdsSystem.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace encore {
namespace {

// May return null, so callers check the result.
engine::ads::Provider* Package() {
    engine::ads::Provider* p = engine::ads::Ads::provider();
    if (!p) engine::Log::Warning("AdsManager: no advertising package is running");
    return p;
}

}  // namespace

void AdsManager::Reflect(engine::TypeInfo<AdsManager>& t) {
    t.State("isInterstitialLoaded", &AdsManager::isInterstitialLoaded)
        .Operation("ShowBannerAd", &AdsManager::ShowBannerAd)
        .Operation("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Operation("IsInterstitialReady", &AdsManager::IsInterstitialReady)
        .Operation("MarkInterstitialLoaded", &AdsManager::MarkInterstitialLoaded)
        .Operation("RestoreTimeScale", &AdsManager::RestoreTimeScale);
}

void AdsManager::Awake() {
    Singleton::Awake();
    engine::Scenes().DontDestroyOnLoad(gameObject());
    // Cleared before the listeners are added, so it can't wipe out a load they report.
    isInterstitialLoaded = false;
    engine::ads::Provider* package = Package();
    // With no package here the load events stay without listeners, though later requests look for
    // one again.
    if (!package) return;
    package->Initialize();
    package->interstitialLoadFailed.Add(
        this, [this](std::string message) { RestoreTimeScale(std::move(message)); });
    package->interstitialLoaded.Add(this, [this] { MarkInterstitialLoaded(); });
}

void AdsManager::Start() {
    // The name is the one registered in Reflect, so a rename has to change both.
    Invoke("ShowBannerAd", kBannerDelay);
}

void AdsManager::ShowBannerAd() {
    if (engine::ads::Provider* package = Package())
        package->ShowBanner(engine::ads::BannerPosition::Bottom, engine::ads::BannerSize::Standard);
}

void AdsManager::ShowInterstitial() {
    engine::ads::Provider* package = Package();
    if (!package) return;
    package->ShowInterstitial();
}

bool AdsManager::IsInterstitialReady() const {
    engine::ads::Provider* package = Package();
    return package && package->IsInterstitialReady();
}

void AdsManager::ShowRewardedVideo(std::function<void(bool)> onComplete) {
    if (engine::ads::Provider* package = Package())
        package->ShowRewardedVideo(std::move(onComplete));
}

void AdsManager::MarkInterstitialLoaded() {
    isInterstitialLoaded = true;
}

// The parameter is unnamed because the message isn't used; the scale becomes 1 whatever it was
// before.
void AdsManager::RestoreTimeScale(std::string) {
    engine::Time().timeScale = 1.0f;
}

}  // namespace encore
