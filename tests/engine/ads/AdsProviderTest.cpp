// The local adverts on the fixed 1/60 s clock: initialising, the banner, the
// interstitial's load and its failure paths, the game held still and silent
// under a covering advert, its close button and the back key, the rewarded
// video's countdown, and the `ads` automation command. Loads take 0.5 s (30 frames) unless a test
// says otherwise.
#include <algorithm>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/AdsSystem.h"
#include "engine/ads/LocalProvider.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/AutomationCommands.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Gui.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::ads::Ads;
using engine::ads::BannerPosition;
using engine::ads::BannerSize;
using engine::ads::LocalProvider;
using testing_support::TempDir;
using testing_support::TestEngine;

// At 60 frames a second, 0.5 s is 30 frames. Stepping 29 and then one more pins the exact frame on
// which a load ends.
constexpr int kLoadFrames = 30;

// Gives each test its own engine over its own temporary assets folder. Members are destroyed in
// reverse order, so the commands go first, then the engine, and the folder last.
class AdsTest : public ::testing::Test {
  protected:
    // The engine is built here and not in a constructor, so that a derived fixture can write files
    // into the assets folder before calling this.
    void SetUp() override {
        te = std::make_unique<TestEngine>(assets.path());
        engine::RegisterAutomationCommands(**te, commands);
    }

    // The provider is reached through the static `Ads` interface and cast down, because the tests
    // need what the local one adds, such as its counts and its button rectangles.
    LocalProvider& Local() {
        auto* local = dynamic_cast<LocalProvider*>(Ads::provider());
        EXPECT_NE(local, nullptr);
        return *local;
    }
    // Returned by value, so what a test holds is a snapshot: after more frames or a command it has
    // to be asked for again.
    engine::ads::AdCounts Counts() { return Local().Counts(); }
    /// Runs one automation line; returns what it printed (empty when nothing).
    std::string Run(const std::string& line, bool expectOk = true) {
        // A fresh stream and runner for each line, so the returned text belongs to that line
        // alone. With `expectOk` false, the line has to be refused for the test to pass.
        std::ostringstream out;
        engine::ScriptRunner runner(**te, commands, out);
        EXPECT_EQ(runner.RunLine(line), expectOk) << line << ": " << out.str();
        return out.str();
    }
    // `ordered_json` keeps the keys in the order they were printed, which the first test compares;
    // plain `json` would sort them.
    nlohmann::ordered_json Query() { return nlohmann::ordered_json::parse(Run("ads")); }
    // Initialising starts the first interstitial's load by itself, so after these frames one is
    // ready, unless loads were made to fail beforehand.
    void InitializeAndLoad() {
        Local().Initialize();
        te->Frames(kLoadFrames);
    }

    TempDir assets;
    std::unique_ptr<TestEngine> te;
    engine::AutomationCommands commands;
};

TEST_F(AdsTest, InitializeIsCountedOnceAndTheQueryShowsIt) {
    EXPECT_FALSE(Query()["initialized"].get<bool>());
    Local().Initialize();
    Local().Initialize();
    nlohmann::ordered_json q = Query();
    EXPECT_TRUE(q["initialized"].get<bool>());
    // Comparing vectors checks the order of the keys as well as their names, so adding, dropping
    // or moving a key in the command's output fails here.
    const std::vector<std::string> keys = {
        "initialized",        "bannerRequests",      "bannerVisible",   "interstitialRequests",
        "interstitialsShown", "interstitialVisible", "rewardedRequests"};
    std::vector<std::string> seen;
    for (auto& [key, value] : q.items())
        seen.push_back(key);
    EXPECT_EQ(seen, keys);
    EXPECT_TRUE(te->Log().size() == 1) << "one line says the adverts are ready";
}

TEST_F(AdsTest, BannerShowsAfterTheLoadAtTheBottomAndPausesNothing) {
    Local().Initialize();
    Local().ShowBanner(BannerPosition::Bottom, BannerSize::Standard);
    EXPECT_EQ(Counts().bannerRequests, 1);
    // Frame 29 must still show nothing and frame 30 must show the banner, so a load that ends a
    // frame early or late is caught.
    te->Frames(kLoadFrames - 1);
    EXPECT_FALSE(Counts().bannerVisible);
    te->Frames(1);
    EXPECT_TRUE(Counts().bannerVisible);
    EXPECT_FALSE(Ads::coversScreen());

    // Drawn in the headless GUI pass all the same: a strip 8% of the screen's
    // shorter side high, and what it holds (its "Ad" badge) inside it.
    const auto& boxes = engine::Gui::Boxes();
    // At least two boxes: the strip itself, which has to be drawn first because it is read as
    // `boxes[0]`, and something inside it.
    ASSERT_GE(boxes.size(), 2u);
    const float h = static_cast<float>((*te)->app.screenHeight);
    const float shorter = std::min(h, static_cast<float>((*te)->app.screenWidth));
    const engine::GuiRect strip = boxes[0].rect;
    // The pixel of tolerance leaves room for a height rounded to whole pixels: a shorter side of
    // 1080 gives 86.4.
    EXPECT_NEAR(strip.height, shorter * 0.08f, 1.0f);
    // GUI rectangles run y down from the top, so a strip at the bottom ends exactly at the
    // screen's height.
    EXPECT_FLOAT_EQ(strip.y + strip.height, h);
    EXPECT_FLOAT_EQ(strip.width, static_cast<float>((*te)->app.screenWidth));
    for (const engine::GuiBox& b : boxes) {
        EXPECT_GE(b.rect.y, strip.y);
        EXPECT_LE(b.rect.y + b.rect.height, h);
    }
    ASSERT_FALSE(engine::Gui::Labels().empty());
    EXPECT_EQ(engine::Gui::Labels()[0].text, "Test ad") << "the default settings are a test's";

    // Six frames are 6/60 = 0.1 s, and game time must gain all of it: a banner does not hold the
    // game as a covering advert does.
    double before = (*te)->time.time;
    te->Frames(6);
    EXPECT_NEAR((*te)->time.time - before, 0.1, 1e-6);

    Local().HideBanner();
    // The boxes are those of the last GUI pass, so a frame has to run before the strip can be gone
    // from them.
    te->Frames(1);
    EXPECT_FALSE(Counts().bannerVisible);
    EXPECT_TRUE(engine::Gui::Boxes().empty());
}

TEST_F(AdsTest, InterstitialLoadsAfterTheDelayAndThenShows) {
    int loaded = 0;
    Local().interstitialLoaded.Add([&] { ++loaded; });
    // This early call is why two requests but only one shown interstitial are expected further
    // down.
    Local().ShowInterstitial();  // before Initialize: counted, nothing shown
    EXPECT_FALSE(Local().IsInterstitialReady());
    Local().Initialize();
    // No request is made between `Initialize` and the loaded signal: initialising alone must start
    // this load.
    te->Frames(kLoadFrames - 1);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(Local().IsInterstitialReady()) << "still loading";
    te->Frames(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(Local().IsInterstitialReady());

    Local().ShowInterstitial();
    EXPECT_FALSE(Local().IsInterstitialReady()) << "the loaded one is up";
    auto c = Counts();
    EXPECT_EQ(c.interstitialRequests, 2);
    EXPECT_EQ(c.interstitialsShown, 1);
    EXPECT_TRUE(c.interstitialVisible);
    EXPECT_TRUE(Ads::coversScreen());

    // Closing it loads the next one.
    Run("ads close");
    EXPECT_FALSE(Counts().interstitialVisible);
    EXPECT_FALSE(Local().IsInterstitialReady()) << "the next one is loading";
    te->Frames(kLoadFrames);
    EXPECT_EQ(loaded, 2);
    EXPECT_TRUE(Local().IsInterstitialReady());
}

// One way of making loads fail, with a piece of text that the failure message has to contain.
struct FailureCase {
    const char* name;
    const char* line;  ///< automation line that makes loads fail
    const char* message;
};

// `WithParamInterface` adds only the parameter. `TestWithParam` would bring in a second
// `::testing::Test` base beside the one from `AdsTest`.
class AdsFailureTest : public AdsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AdsFailureTest, LoadsFailWithAMessageAndNothingShows) {
    // Loads are made to fail before initialising, so that the very first load fails too.
    Run(GetParam().line);
    std::vector<std::string> failures;
    int loaded = 0;
    Local().interstitialLoaded.Add([&] { ++loaded; });
    Local().interstitialLoadFailed.Add([&](std::string m) { failures.push_back(m); });
    // Asked for before `Initialize`, so the banner's load meets the same failure; the checks below
    // expect no strip and no boxes.
    Local().ShowBanner(BannerPosition::Bottom, BannerSize::Standard);
    std::vector<bool> rewarded;
    InitializeAndLoad();
    Local().ShowRewardedVideo([&](bool watched) { rewarded.push_back(watched); });
    Local().ShowInterstitial();
    te->Frames(kLoadFrames);

    // The first load at Initialize and the one the request started both failed.
    EXPECT_EQ(loaded, 0);
    ASSERT_EQ(failures.size(), 2u);
    for (const std::string& m : failures)
        EXPECT_NE(m.find(GetParam().message), std::string::npos) << m;
    // The comparison covers the length as well: the callback must have run exactly once, with
    // false, so game code waiting for an answer gets one.
    EXPECT_EQ(rewarded, std::vector<bool>{false});
    EXPECT_FALSE(Local().IsInterstitialReady());
    nlohmann::ordered_json q = Query();
    EXPECT_EQ(q["interstitialRequests"], 1);
    EXPECT_EQ(q["interstitialsShown"], 0);
    EXPECT_FALSE(q["interstitialVisible"].get<bool>());
    EXPECT_FALSE(q["bannerVisible"].get<bool>());
    EXPECT_FALSE(Ads::coversScreen());
    EXPECT_TRUE(engine::Gui::Boxes().empty());

    // Back on line, the next request loads one.
    Run("ads offline false");
    // Both switches are cleared because this body runs for both cases, and each case turned on
    // only one of them.
    Run("ads fail false");
    Local().ShowInterstitial();
    te->Frames(kLoadFrames);
    EXPECT_EQ(loaded, 1);
    // Still the two earlier failures: the load that succeeded must not report one as well.
    EXPECT_EQ(failures.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Paths, AdsFailureTest,
                         ::testing::Values(FailureCase{"Offline", "ads offline true", "offline"},
                                           FailureCase{"NoAdvert", "ads fail true", "no advert"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, CoveringAdvertHoldsGameTimeAndAudioUntilClosed) {
    engine::TimeState& t = (*te)->time;
    auto* audio = engine::AudioSystem::Current();
    ASSERT_NE(audio, nullptr);
    // A scale other than 1 shows whether the advert holds time without touching the game's own
    // setting, which must still read 0.5 while the advert is up.
    t.timeScale = 0.5f;
    InitializeAndLoad();
    Local().ShowInterstitial();
    te->Frames(1);
    EXPECT_TRUE(audio->paused());

    // Sixty frames are one second of real time. Game time and fixed time are compared exactly,
    // since not even one step may slip through, while unscaled time must gain the full second.
    const double gameTime = t.time, fixedTime = t.fixedTime, realTime = t.unscaledTime;
    te->Frames(60);
    EXPECT_EQ(t.time, gameTime);
    EXPECT_EQ(t.fixedTime, fixedTime);
    EXPECT_EQ(t.deltaTime, 0.0f);
    EXPECT_NEAR(t.unscaledTime - realTime, 1.0, 1e-6);
    EXPECT_FLOAT_EQ(t.timeScale, 0.5f);

    Run("ads close");
    // Checked with no frame in between: the sound comes back as part of closing, while game time
    // is checked after the next frame.
    EXPECT_FALSE(audio->paused());
    EXPECT_FALSE(Ads::coversScreen());
    te->Frames(1);
    EXPECT_FLOAT_EQ(t.deltaTime, 0.5f / 60.0f);

    // Game code that sets the time scale under the advert keeps what it set.
    te->Frames(kLoadFrames);
    Local().ShowInterstitial();
    te->Frames(1);
    t.timeScale = 1.0f;
    te->Frames(1);
    EXPECT_EQ(t.deltaTime, 0.0f);
    Run("ads close");
    te->Frames(1);
    // An advert that saved the scale on opening and put it back on closing would leave 0.5 here
    // and undo the game's change.
    EXPECT_FLOAT_EQ(t.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(t.deltaTime, 1.0f / 60.0f);
}

// Two things silence the game, lost focus and a covering advert, and sound may return only when
// both are over. The two halves end them in opposite orders.
TEST_F(AdsTest, FocusComingBackUnderAnAdvertLeavesTheSoundOff) {
    auto* audio = engine::AudioSystem::Current();
    ASSERT_NE(audio, nullptr);
    InitializeAndLoad();
    // Away, then an advert, then back: the advert still covers the game, so no sound.
    (*te)->app.SetFocused(false);
    Local().ShowInterstitial();
    te->Frames(1);
    (*te)->app.SetFocused(true);
    te->Frames(1);
    EXPECT_TRUE(audio->paused());
    Run("ads close");
    EXPECT_FALSE(audio->paused());

    // Advert, away, advert closed while away: still silent until the game comes back.
    te->Frames(kLoadFrames);
    Local().ShowInterstitial();
    te->Frames(1);
    (*te)->app.SetFocused(false);
    Run("ads close");
    te->Frames(1);
    EXPECT_TRUE(audio->paused());
    (*te)->app.SetFocused(true);
    EXPECT_FALSE(audio->paused());
}

TEST_F(AdsTest, CloseWithNothingCoveringIsAnError) {
    std::string printed = Run("ads close", false);
    EXPECT_NE(printed.find("no advert covers the screen"), std::string::npos) << printed;
}

enum class TouchAt { CloseButton, CallToAction, Elsewhere };

// One touch and its expected outcome: where it lands, whether it began before the advert was up,
// and whether the advert closes.
struct TouchCase {
    const char* name;
    TouchAt at;
    bool downBeforeTheAdvert;  ///< the finger went down on the game, the advert came up under it
    bool closes;
};

class AdsTouchTest : public AdsTest, public ::testing::WithParamInterface<TouchCase> {
  protected:
    void SetUp() override {
        // Written before the base `SetUp` builds the engine, which reads the settings then. The
        // call to action gives the card the second button that one case taps. The temporary stream
        // closes at the end of the statement, so the file is complete by then.
        std::ofstream(assets.path() + "/ads.json") << R"({"callToAction": "Back to the show"})";
        AdsTest::SetUp();
    }
};

TEST_P(AdsTouchTest, OnlyATapOnTheCloseButtonOrTheCallToActionClosesTheInterstitial) {
    const TouchCase c = GetParam();
    InitializeAndLoad();
    auto* input = engine::InputSystem::Current();
    ASSERT_NE(input, nullptr);
    if (!c.downBeforeTheAdvert) {
        Local().ShowInterstitial();
        te->Frames(1);
    }
    const engine::GuiRect b =
        c.at == TouchAt::CallToAction ? Local().ActionRect() : Local().CloseButtonRect();
    // For a button at y 30 and 160 high on a screen 2400 high, the touch goes to 2400 - (30 + 80)
    // = 2290. The `Elsewhere` point lies one button width left of the button's left edge, at half
    // the screen's height.
    const float h = static_cast<float>((*te)->app.screenHeight);
    // Touches are y up from the bottom; the button's rectangle is y down from the top.
    const glm::vec2 at = c.at == TouchAt::Elsewhere
                             ? glm::vec2(b.x - b.width, h / 2)
                             : glm::vec2(b.x + b.width / 2, h - (b.y + b.height / 2));
    input->InjectDown(0, at);
    te->Frames(1);
    // The advert comes up between the finger's down and its up, so the release lands on a button
    // that was never pressed and must not close it.
    if (c.downBeforeTheAdvert) {
        Local().ShowInterstitial();
        ASSERT_GT(Local().CloseButtonRect().width, 0.0f);
    }
    input->InjectUp(0);
    // Two frames: one to take the release and one after it, whose `deltaTime` the last check
    // reads.
    te->Frames(2);
    EXPECT_EQ(Counts().interstitialVisible, !c.closes);
    EXPECT_EQ(Ads::coversScreen(), !c.closes);
    EXPECT_EQ((*te)->time.deltaTime > 0.0f, c.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Places, AdsTouchTest,
    ::testing::Values(TouchCase{"OnTheButton", TouchAt::CloseButton, false, true},
                      TouchCase{"OnTheCallToAction", TouchAt::CallToAction, false, true},
                      TouchCase{"Elsewhere", TouchAt::Elsewhere, false, false},
                      TouchCase{"ATapThatBroughtItUpOverTheButton", TouchAt::CloseButton, true,
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, TheBackKeyClosesACoveringAdvertAsItsCloseButtonDoes) {
    auto* input = engine::InputSystem::Current();
    ASSERT_NE(input, nullptr);
    // A whole key press, with a frame after the down and another after the up, so each is seen and
    // the next call starts with the key released.
    auto back = [&] {
        input->InjectKeyDown(engine::KeyCode::Escape);
        te->Frames(1);
        input->InjectKeyUp(engine::KeyCode::Escape);
        te->Frames(1);
    };
    InitializeAndLoad();
    Local().ShowBanner(BannerPosition::Bottom, BannerSize::Standard);
    te->Frames(kLoadFrames);
    back();  // nothing covers the game: the banner stays
    EXPECT_TRUE(Counts().bannerVisible);

    Local().ShowInterstitial();
    te->Frames(1);
    ASSERT_TRUE(Ads::coversScreen());
    back();
    EXPECT_FALSE(Counts().interstitialVisible);
    EXPECT_FALSE(Ads::coversScreen());
    EXPECT_GT((*te)->time.deltaTime, 0.0f) << "the game goes on";
    EXPECT_FALSE(engine::AudioSystem::Current()->paused());

    std::vector<bool> results;
    Local().ShowRewardedVideo([&](bool watched) { results.push_back(watched); });
    // The rewarded video is loaded on request, so it too needs 30 frames before it covers the
    // screen.
    te->Frames(kLoadFrames);
    ASSERT_TRUE(Local().rewardedVisible());
    back();
    EXPECT_EQ(results, std::vector<bool>{false}) << "closed early: not watched";
    EXPECT_FALSE(Ads::coversScreen());
    EXPECT_TRUE(Counts().bannerVisible);
}

struct RewardedCase {
    const char* name;
    // Empty means the video plays to its end; 0 means it is closed on the frame it appeared.
    std::optional<int> closeAfterFrames;  ///< frames of the video before `ads close`
    bool watched;
};

class AdsRewardedTest : public AdsTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(AdsRewardedTest, CountsDownThenCallsBackOnce) {
    const RewardedCase c = GetParam();
    auto* audio = engine::AudioSystem::Current();
    InitializeAndLoad();
    std::vector<bool> results;
    Local().ShowRewardedVideo([&](bool watched) { results.push_back(watched); });
    EXPECT_EQ(Counts().rewardedRequests, 1);
    te->Frames(kLoadFrames);
    EXPECT_TRUE(Local().rewardedVisible());
    EXPECT_TRUE(Ads::coversScreen());
    EXPECT_TRUE(audio->paused());

    // Five seconds at 60 frames each: 300 frames, counted from the one on which the video came up.
    const int videoFrames = 5 * 60;
    // Tests whether a value is present, not whether it is nonzero, so the case with 0 frames takes
    // this branch too.
    if (c.closeAfterFrames) {
        te->Frames(*c.closeAfterFrames);
        EXPECT_TRUE(results.empty());
        Run("ads close");
    } else {
        // After 299 frames one frame's worth, 1/60 s, is left and no callback may have run; the
        // 300th ends the video and reports it as watched.
        te->Frames(videoFrames - 1);
        EXPECT_TRUE(results.empty());
        EXPECT_NEAR(Local().rewardedSecondsLeft(), 1.0 / 60.0, 1e-6);
        te->Frames(1);
    }
    EXPECT_EQ(results, std::vector<bool>{c.watched});
    EXPECT_FALSE(Ads::coversScreen());
    // Runs for a whole video's length again, so that a countdown left going after an early close
    // would show up as a second callback.
    te->Frames(videoFrames);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_FALSE(audio->paused());
}

INSTANTIATE_TEST_SUITE_P(Endings, AdsRewardedTest,
                         ::testing::Values(RewardedCase{"WatchedToTheEnd", std::nullopt, true},
                                           RewardedCase{"ClosedEarly", 120, false},
                                           RewardedCase{"ClosedAtOnce", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
