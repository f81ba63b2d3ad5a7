/*
 * Connects the game to one advert provider and holds the game still while an advert covers the
 * screen. The constructor takes the provider from the registered factory or falls back to the
 * LocalProvider, and game code reaches it through the Ads statics by way of the current World.
 * AfterUpdate advances the provider, then SyncCover compares what it shows with `holding` and
 * saves or restores the pause state on a change. The "ads" command drives the same provider and
 * calls SyncCover itself after showing or closing an advert.
 */
#include "engine/ads/Ads.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ads/LocalProvider.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine::ads {
namespace {

// The static is built on first use, so a factory can be registered even while other statics are
// still being initialised.
Ads::Factory& RegisteredFactory() {
    static Ads::Factory factory;
    return factory;
}

// Takes the first word off `rest` along with the blanks after it, so an empty `rest` afterwards
// means nothing more was given. From "show banner\r" it returns "show" and leaves "banner\r"; the
// next call returns "banner" and leaves nothing. The result points into the caller's text.
std::string_view Word(std::string_view& rest) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t' && rest[end] != '\r')
        ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r'))
        rest.remove_prefix(1);
    return word;
}

bool Flag(std::string_view& rest, const std::string& command) {
    std::string_view word = Word(rest);
    if (!rest.empty() || (word != "true" && word != "false"))
        throw std::runtime_error("ads " + command + " needs true or false");
    return word == "true";
}

}  // namespace

// The pointer belongs to the AdsSystem and dies with it, so ask again rather than keep it.
Provider* Ads::provider() {
    if (!World::HasCurrent()) return nullptr;
    auto* system = World::Current().Find<AdsSystem>();
    return system ? &system->provider() : nullptr;
}

bool Ads::coversScreen() {
    Provider* p = provider();
    return p && p->CoversScreen();
}

void Ads::SetProviderFactory(Factory factory) {
    RegisteredFactory() = std::move(factory);
}

AdsSystem::AdsSystem(World& e) : engine(e) {
    // The factory is tested first because calling an empty std::function throws. One that returns
    // null ends up with the LocalProvider as well.
    if (RegisteredFactory()) current = RegisteredFactory()(engine);
    if (!current) {
        std::string error;
        AdsSettings settings = AdsSettings::Load(engine.app.assetsPath + "/ads.json", error);
        if (!error.empty()) Debug::Error(error);
        current = std::make_unique<LocalProvider>(engine.app, std::move(settings));
    }
    // Both this handler and the modal capture below hold `this`, so the destructor has to take
    // them back.
    engine.automationCommands["ads"] = [this](std::string_view args) { return Command(args); };
    // While an advert covers the screen the touches are its own.
    if (auto* input = engine.Find<InputSystem>())
        input->SetModalCapture([this] { return current->CoversScreen(); });
}

AdsSystem::~AdsSystem() {
    if (auto* input = engine.Find<InputSystem>()) input->SetModalCapture(nullptr);
    engine.automationCommands.erase("ads");
    // The game goes on without its advert: give back what the advert held.
    if (holding) {
        engine.time.paused = timeWasPaused;
        if (AudioSystem* audio = engine.Find<AudioSystem>()) audio->SetPaused(audioWasPaused);
    }
}

// Acts only when the cover begins or ends. Without the early return, a second call during an
// advert would save the pause that the first one set, and the game would stay paused after the
// advert closed.
void AdsSystem::SyncCover() {
    const bool covers = current->CoversScreen();
    if (covers == holding) return;
    holding = covers;
    AudioSystem* audio = engine.Find<AudioSystem>();
    if (covers) {
        // As a phone pauses an app that an advert covers: no game time, no sound.
        timeWasPaused = engine.time.paused;
        engine.time.paused = true;
        audioWasPaused = audio && audio->paused();
        if (audio) audio->SetPaused(true);
    } else {
        engine.time.paused = timeWasPaused;
        if (audio) audio->SetPaused(audioWasPaused);
    }
}

void AdsSystem::AfterUpdate() {
    // Update goes first, so an advert that ends in this step releases the game in the same call.
    current->Update(engine.time.unscaledDeltaTime);
    SyncCover();
}

void AdsSystem::OnGUI() {
    current->OnGUI();
}

void AdsSystem::EndFrame() {
    // An advert shown after the routines (from LateUpdate, say) holds the next frame.
    SyncCover();
}

// Returns text for a query, nothing for an action that succeeded, and throws std::runtime_error
// for a bad command. With no words it reports the provider's counts as JSON.
std::optional<std::string> AdsSystem::Command(std::string_view args) {
    std::string sub(Word(args));
    if (sub.empty()) {
        AdCounts c = current->Counts();
        // An ordered_json keeps the keys in the order written here instead of sorting them.
        nlohmann::ordered_json j = {{"initialized", c.initialized},
                                    {"bannerRequests", c.bannerRequests},
                                    {"bannerVisible", c.bannerVisible},
                                    {"interstitialRequests", c.interstitialRequests},
                                    {"interstitialsShown", c.interstitialsShown},
                                    {"interstitialVisible", c.interstitialVisible},
                                    {"rewardedRequests", c.rewardedRequests}};
        return j.dump();
    }
    if (sub == "close") {
        if (!args.empty()) throw std::runtime_error("ads close takes nothing more");
        if (!current->CloseCovering())
            throw std::runtime_error("ads close: no advert covers the screen");
        SyncCover();
        return std::nullopt;
    }
    if (sub == "show") {
        // As the game would ask; a provider not yet initialised is initialised first.
        std::string what(Word(args));
        if (!args.empty() || (what != "banner" && what != "interstitial" && what != "rewarded"))
            throw std::runtime_error("ads show needs banner, interstitial or rewarded");
        current->Initialize();
        if (what == "banner")
            current->ShowBanner(BannerPosition::Bottom, BannerSize::Standard);
        else if (what == "interstitial")
            current->ShowInterstitial();
        else
            current->ShowRewardedVideo([](bool watched) {
                Debug::Logf("ads: the rewarded video {}",
                            watched ? "was watched" : "was not watched");
            });
        // Holds the game at once if the advert already covers the screen; one that still has to
        // load is picked up by a later SyncCover.
        SyncCover();
        return std::nullopt;
    }
    if (sub == "offline" || sub == "fail") {
        bool on = Flag(args, sub);
        // The two failure switches belong to the LocalProvider, so a provider of another type gets
        // an error rather than being ignored.
        auto* local = dynamic_cast<LocalProvider*>(current.get());
        if (!local)
            throw std::runtime_error("ads " + sub + ": only the local adverts can be told so");
        if (sub == "offline")
            local->SetOffline(on);
        else
            local->SetFailLoads(on);
        return std::nullopt;
    }
    throw std::runtime_error("ads: unknown command '" + sub + "' (close, show, offline, fail)");
}

}  // namespace engine::ads
