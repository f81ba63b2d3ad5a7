// The local adverts' settings file, assets/ads.json: read whole, absent gives
// the defaults, and a file that cannot be used is refused with one log line
// naming it while the game goes on with the defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/ads/AdsSettings.h"
#include "engine/ads/AdsSystem.h"
#include "engine/ads/LocalProvider.h"
#include "engine/core/Log.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::ads::AdsSettings;
using engine::ads::LocalProvider;
using testing_support::TempDir;
using testing_support::TestEngine;

// Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of the
// statement, so the file is complete before an engine reads it.
void Write(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(AdsSettings, FileIsReadAndUsedByTheEngine) {
    TempDir assets;
    // The file has to be there before the engine is made. Its delay and video length differ from
    // the 0.5 s and 5 s the provider tests run with, so a field left unread shows.
    Write(assets.path() + "/ads.json",
          R"({"bannerUnit": "house-banner", "interstitialUnit": "house-break",
              "rewardedUnit": "house-reward", "testMode": false, "offline": true,
              "failLoads": true, "loadDelay": 0.25, "rewardedSeconds": 2})");
    TestEngine te(assets.path());
    auto* local = dynamic_cast<LocalProvider*>(engine::ads::Ads::provider());
    ASSERT_NE(local, nullptr);
    const AdsSettings& s = local->settings();
    EXPECT_EQ(s.bannerUnit, "house-banner");
    EXPECT_EQ(s.interstitialUnit, "house-break");
    EXPECT_EQ(s.rewardedUnit, "house-reward");
    EXPECT_FALSE(s.testMode);
    EXPECT_TRUE(s.offline);
    EXPECT_TRUE(s.failLoads);
    EXPECT_FLOAT_EQ(s.loadDelay, 0.25f);
    EXPECT_FLOAT_EQ(s.rewardedSeconds, 2.0f);
}

TEST(AdsSettings, AbsentFileGivesTheDefaultsQuietly) {
    TempDir assets;
    AdsSettings s;
    // `Load` returns its error as text, so an empty string means that a missing file is no error.
    EXPECT_EQ(AdsSettings::Load(assets.path(), s), "");
    const AdsSettings defaults;
    EXPECT_EQ(s.bannerUnit, defaults.bannerUnit);
    EXPECT_EQ(s.testMode, defaults.testMode);
    EXPECT_EQ(s.offline, defaults.offline);
    EXPECT_FLOAT_EQ(s.loadDelay, defaults.loadDelay);
}

// The parameter is the whole text of a settings file.
class AdsBadSettings : public ::testing::TestWithParam<const char*> {};

TEST_P(AdsBadSettings, AreRefusedWithOneLineNamingTheFile) {
    TempDir assets;
    const std::string file = assets.path() + "/ads.json";
    Write(file, GetParam());
    engine::Log::SetEcho(false);
    // Drops lines left from earlier, so that the single line counted below can only come from
    // making this engine.
    engine::Log::TakeLines();
    {
        engine::EngineOptions options;
        options.assetsPath = assets.path();
        options.dataPath = assets.path() + "/data";
        options.logToFile = false;
        engine::Engine e(options);
        auto lines = engine::Log::TakeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << lines[0].text;
        EXPECT_NE(lines[0].text.find(file), std::string::npos) << lines[0].text;
        EXPECT_EQ(lines[0].text.find('\n'), std::string::npos);
        auto* local = dynamic_cast<LocalProvider*>(engine::ads::Ads::provider());
        ASSERT_NE(local, nullptr);
        EXPECT_FLOAT_EQ(local->settings().loadDelay, AdsSettings{}.loadDelay);
        // Several of the files hold a valid `bannerUnit` of "a" beside the bad part. Finding it
        // empty shows that nothing is kept from a refused file.
        EXPECT_EQ(local->settings().bannerUnit, "");
        e.Frame();
    }
    // The engine is gone by now, so this also clears whatever it logged while shutting down.
    engine::Log::TakeLines();
}

// In order: JSON cut short, an array instead of an object, two values of the wrong type, a
// negative delay, and an unknown key.
INSTANTIATE_TEST_SUITE_P(Files, AdsBadSettings,
                         ::testing::Values(R"({"bannerUnit": "a",)", R"(["bannerUnit"])",
                                           R"({"bannerUnit": 7})", R"({"testMode": "yes"})",
                                           R"({"bannerUnit": "a", "loadDelay": -1})",
                                           R"({"bannerUnit": "a", "bannerUnitt": "b"})"));

}  // namespace
