/*
 * Lets a script query sound, drive adverts and save the last drawn frame. RegisterMediaCommands
 * puts the three handlers into the command table, and each receives the part of the line that
 * follows its name. A handler reads its words first, then acts on the scene or on a subsystem
 * fetched from the engine. It returns JSON text to be printed, or nullopt when there is nothing to
 * say. Failures are thrown as exceptions, which ScriptRunner::RunLine turns into an error line
 * that stops the script.
 */
#include "engine/automation/MediaCommands.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/ads/AdsSystem.h"
#include "engine/ads/LocalProvider.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/automation/AutomationCommands.h"
#include "engine/automation/ScriptWords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Codec.h"
#include "engine/render/gl/RenderSystem.h"
#include "engine/scene/ObjectPath.h"

namespace engine {
namespace {

namespace w = script_words;

/// Every AudioSource in scene order.
std::optional<std::string> AudioCommand(Engine&, std::string_view args) {
    w::NoMore(args);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    ForEachObject([&](GameObject& o) {
        // Components are tested one by one, so an object with two sources gives two entries with
        // the same path. A source without a clip has null in "clip".
        for (auto& c : o.components()) {
            auto* s = dynamic_cast<AudioSource*>(c.get());
            if (!s) continue;
            nlohmann::ordered_json entry;
            entry["path"] = PathOf(o);
            entry["clip"] = s->clip ? nlohmann::ordered_json(s->clip->assetPath) : nullptr;
            entry["isPlaying"] = s->isPlaying();
            entry["isPaused"] = s->isPaused();
            entry["time"] = ShortestDouble(s->time());
            entry["volume"] = ShortestDouble(s->volume());
            entry["loop"] = s->loop;
            list.push_back(std::move(entry));
        }
    });
    return list.dump();
}

// Reads the single true/false word of `ads offline` and `ads fail`. For `ads offline true` the
// first Next takes "true", the second finds nothing left, and the result is true. Other spellings
// such as "1" or "True" are refused.
bool Flag(std::string_view& args, const std::string& command) {
    std::string word = w::Next(args);
    if (!w::Next(args).empty() || (word != "true" && word != "false"))
        throw std::runtime_error("ads " + command + " needs true or false");
    return word == "true";
}

// Dispatches on the word after `ads`; with no word it prints the provider's counts. The forms that
// change something return nullopt, so the script sees no answer line for them unless they fail.
std::optional<std::string> AdsCommand(Engine& engine, std::string_view args) {
    auto* system = engine.GetSubsystem<ads::AdsSystem>();
    if (!system) throw std::runtime_error("ads: there are no adverts");
    ads::Provider& provider = system->provider();
    std::string sub = w::Next(args);
    if (sub.empty()) {
        ads::AdCounts c = provider.Counts();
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
        if (!w::Next(args).empty()) throw std::runtime_error("ads close takes nothing more");
        if (!provider.CloseCovering())
            throw std::runtime_error("ads close: no advert covers the screen");
        // SyncCover comes after the provider call, here and in `show`, so that the system looks at
        // the state the call left behind.
        system->SyncCover();
        return std::nullopt;
    }
    if (sub == "show") {
        // As the game would ask; a provider not yet initialised is initialised first.
        std::string what = w::Next(args);
        // The words are checked before Initialize, so a mistyped line leaves the provider
        // untouched.
        if (!w::Next(args).empty() ||
            (what != "banner" && what != "interstitial" && what != "rewarded"))
            throw std::runtime_error("ads show needs banner, interstitial or rewarded");
        provider.Initialize();
        if (what == "banner")
            provider.ShowBanner(ads::BannerPosition::Bottom, ads::BannerSize::Standard);
        else if (what == "interstitial")
            provider.ShowInterstitial();
        else
            provider.ShowRewardedVideo([](bool watched) {
                // The callback captures nothing, so it stays valid even if the provider runs it
                // after this command has returned. The outcome goes to the log because the
                // command's own answer has been given by then.
                Log::Infof("ads: the rewarded video {}",
                           watched ? "was watched" : "was not watched");
            });
        system->SyncCover();
        return std::nullopt;
    }
    if (sub == "offline" || sub == "fail") {
        // The flag is read before the provider's type is checked, so a bad word is reported first
        // whichever provider is in use.
        bool on = Flag(args, sub);
        auto* local = dynamic_cast<ads::LocalProvider*>(&provider);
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

/// Writes the last drawn frame to a PNG file.
std::optional<std::string> ScreenshotCommand(Engine& engine, std::string_view args) {
    RenderSystem* render = engine.GetSubsystem<RenderSystem>();
    if (!render) throw std::runtime_error("screenshot needs --offscreen or a window");
    // Next ends an unquoted word at a space, so a file name containing spaces has to be in double
    // quotes.
    std::string file = w::Next(args);
    if (file.empty()) throw std::runtime_error("screenshot needs a file name");
    w::NoMore(args);
    // Screenshot reports failure as text, and an empty string means success. NoMore has run by
    // now, so a line with surplus words writes no file.
    std::string error = render->Screenshot(file);
    if (!error.empty()) throw std::runtime_error("screenshot: " + error);
    glm::ivec2 size = render->FrameSize();
    nlohmann::ordered_json out = {
        {"ok", true}, {"file", file}, {"width", size.x}, {"height", size.y}};
    return out.dump();
}

}  // namespace

// The RenderSystem should exist before this is called: without one KeepFrames is skipped, though
// the commands are still registered and `screenshot` looks for the renderer again on each use.
void RegisterMediaCommands(Engine& engine, AutomationCommands& commands) {
    // A script may ask for a screenshot between any two frames: a window
    // keeps each frame readable after showing it.
    if (auto* render = engine.GetSubsystem<RenderSystem>()) render->KeepFrames(true);
    AddCommands(engine, commands,
                {{"audio", AudioCommand}, {"ads", AdsCommand}, {"screenshot", ScreenshotCommand}});
}

}  // namespace engine
