#include "engine/ads/LocalProvider.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine::ads {
namespace {

/// Runs game code that a provider calls back; what it throws is one log line.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Errorf("ads: {} threw: {}", what, e.what());
    } catch (...) {
        Log::Errorf("ads: {} threw", what);
    }
}

bool Inside(const GuiRect& r, float x, float y) {
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

}  // namespace

LocalProvider::LocalProvider(const ApplicationState& application, AdsSettings settings)
    : app(application), config(std::move(settings)), art(config.house, config.testMode) {}

void LocalProvider::Initialize() {
    if (counts.initialized) return;
    counts.initialized = true;
    Log::Infof("ads: local adverts ready{}", config.testMode ? " (test mode)" : "");
    interstitial = Stage::Loading;
    interstitialLeft = config.loadDelay;
    if (bannerWanted && banner == Stage::Idle) {
        banner = Stage::Loading;
        bannerLeft = config.loadDelay;
    }
}

std::string LocalProvider::LoadFailure() const {
    if (config.offline) return "offline: no network connection";
    if (config.failLoads) return "no advert to show";
    return {};
}

void LocalProvider::ShowBanner(BannerPosition position, BannerSize size) {
    ++counts.bannerRequests;
    bannerPosition = position;
    bannerSize = size;
    bannerWanted = true;
    if (counts.initialized && banner == Stage::Idle) {
        banner = Stage::Loading;
        bannerLeft = config.loadDelay;
    }
}

void LocalProvider::HideBanner() {
    bannerWanted = false;
    banner = Stage::Idle;
    counts.bannerVisible = false;
}

void LocalProvider::ShowInterstitial() {
    ++counts.interstitialRequests;
    if (!counts.initialized || CoversScreen()) return;
    if (interstitial == Stage::Ready) {
        interstitial = Stage::Showing;
        counts.interstitialVisible = true;
        ++counts.interstitialsShown;
    } else if (interstitial == Stage::Idle) {
        // Nothing loaded (the last load failed): try again for the next time.
        interstitial = Stage::Loading;
        interstitialLeft = config.loadDelay;
    }
}

void LocalProvider::ShowRewardedVideo(std::function<void(bool)> onComplete) {
    ++counts.rewardedRequests;
    if (!counts.initialized || rewarded != Stage::Idle || CoversScreen()) {
        if (onComplete) Guarded("the rewarded video's callback", [&] { onComplete(false); });
        return;
    }
    rewardedDone = std::move(onComplete);
    rewarded = Stage::Loading;
    rewardedLeft = config.loadDelay;
}

bool LocalProvider::CoversScreen() const {
    return interstitial == Stage::Showing || rewarded == Stage::Showing;
}

bool LocalProvider::CloseCovering() {
    if (rewarded == Stage::Showing) {
        FinishRewarded(false);
        return true;
    }
    if (interstitial == Stage::Showing) {
        CloseInterstitial();
        return true;
    }
    return false;
}

void LocalProvider::CloseInterstitial() {
    counts.interstitialVisible = false;
    // The next one loads at once, so it is ready for the next break in play.
    interstitial = Stage::Loading;
    interstitialLeft = config.loadDelay;
}

void LocalProvider::FinishRewarded(bool watched) {
    rewarded = Stage::Idle;
    rewardedLeft = 0;
    auto done = std::move(rewardedDone);
    rewardedDone = nullptr;
    if (done) Guarded("the rewarded video's callback", [&] { done(watched); });
}

void LocalProvider::Update(float unscaledDeltaTime) {
    const double dt = unscaledDeltaTime;
    if (banner == Stage::Loading && (bannerLeft -= dt) <= kTimeSlack) {
        std::string failure = LoadFailure();
        if (failure.empty()) {
            banner = Stage::Showing;
            counts.bannerVisible = true;
        } else {
            banner = Stage::Idle;
            bannerWanted = false;
            Log::Warning("ads: the banner did not load: " + failure);
        }
    }
    if (interstitial == Stage::Loading && (interstitialLeft -= dt) <= kTimeSlack) {
        std::string failure = LoadFailure();
        if (failure.empty()) {
            interstitial = Stage::Ready;
            Guarded("interstitialLoaded", [&] { interstitialLoaded.Invoke(); });
        } else {
            interstitial = Stage::Idle;
            Guarded("interstitialLoadFailed", [&] { interstitialLoadFailed.Invoke(failure); });
        }
    }
    if (rewarded == Stage::Loading && (rewardedLeft -= dt) <= kTimeSlack) {
        std::string failure = LoadFailure();
        if (failure.empty()) {
            rewarded = Stage::Showing;
            rewardedLeft = config.rewardedSeconds;
        } else {
            Log::Warning("ads: the rewarded video did not load: " + failure);
            FinishRewarded(false);
        }
    } else if (rewarded == Stage::Showing && (rewardedLeft -= dt) <= kTimeSlack) {
        FinishRewarded(true);
    }
    HandleTouches();
}

void LocalProvider::HandleTouches() {
    if (!CoversScreen()) {
        advertTouches.clear();
        return;
    }
    // Back closes a full-screen advert as its close button does: a phone's
    // advert screen takes the back key, and the game behind it never sees it.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        CloseCovering();
        return;
    }
    const GuiRect button = CloseButtonRect();
    const GuiRect action = ActionRect();
    for (const Touch& t : Input::touches()) {
        // Only a finger that went down on the advert presses its buttons: the
        // tap that brought it up must not close it as it lifts.
        if (t.phase == TouchPhase::Began) advertTouches.insert(t.fingerId);
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
        const bool own = advertTouches.erase(t.fingerId) > 0;
        // Touches are y up from the bottom; the GUI pass is y down from the top.
        const float x = t.position.x, y = static_cast<float>(app.screenHeight) - t.position.y;
        if (own && t.phase == TouchPhase::Ended && (Inside(button, x, y) || Inside(action, x, y))) {
            CloseCovering();
            return;
        }
    }
}

float LocalProvider::ShorterSide() const {
    return static_cast<float>(std::min(app.screenWidth, app.screenHeight));
}

GuiRect LocalProvider::BannerRect() const {
    const float w = static_cast<float>(app.screenWidth), h = static_cast<float>(app.screenHeight);
    // By the shorter side, as a phone's banner keeps its height when the phone
    // turns: a game's layout can keep clear of it in its own units.
    const float height =
        std::round(ShorterSide() * (bannerSize == BannerSize::Large ? 0.12f : 0.08f));
    return {0, bannerPosition == BannerPosition::Top ? 0 : h - height, w, height};
}

GuiRect LocalProvider::CloseButtonRect() const {
    const float w = static_cast<float>(app.screenWidth);
    // A finger-sized button either way the phone is held.
    const float size = std::max(40.0f, std::round(ShorterSide() * 0.15f));
    const float margin = std::round(ShorterSide() * 0.03f);
    return {w - size - margin, margin, size, size};
}

GuiRect LocalProvider::ActionRect() {
    if (interstitial != Stage::Showing || rewarded == Stage::Showing) return {};
    const float w = static_cast<float>(app.screenWidth), h = static_cast<float>(app.screenHeight);
    return art.CardFor(w, h, CloseButtonRect(), "").action;
}

void LocalProvider::OnGUI() {
    const float w = static_cast<float>(app.screenWidth), h = static_cast<float>(app.screenHeight);
    if (counts.bannerVisible && !CoversScreen()) art.DrawBanner(BannerRect(), ShorterSide());
    if (!CoversScreen()) return;
    std::string countdown;
    if (rewarded == Stage::Showing) {
        const int left = std::max(0, static_cast<int>(std::ceil(rewardedLeft - kTimeSlack)));
        countdown = "Reward in " + std::to_string(left);
    }
    art.DrawCard(w, h, CloseButtonRect(), countdown);
}

}  // namespace engine::ads
