// Short messages on labels: a notice puts its text up for real seconds (a
// paused game included) and then what was there before; the advert button
// says "Loading..." while no advert is ready; a failed save is told once.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ads/AdsSystem.h"
#include "engine/scene/ObjectPath.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/DataManager.h"
#include "game/ui/AdsManager.h"
#include "game/ui/TimedNotice.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace {

using encore::DataManager;
using encore::TimedNotice;
using testing_support::TestEngine;

struct Notice {
    Notice() : engine(TestEngine::Fixture("game-core-bare")) {
        EXPECT_TRUE(engine->Start());
        engine::GameObject* holder = testing_support::SpawnObject("Holder");
        label = holder->AddComponent<engine::Label>();
        label->text = "AD";
        label->fontSize = 58.0f;
        card = testing_support::SpawnObject("Card", nullptr, holder);
        card->SetActive(false);
        notice = holder->AddComponent<TimedNotice>();
        notice->label = engine::Ref<engine::Label>(label);
        notice->card = engine::Ref<engine::GameObject>(card);
        notice->seconds = 1.0f;
        notice->fontSize = 26.0f;
    }
    TestEngine engine;
    engine::Label* label = nullptr;
    engine::GameObject* card = nullptr;
    TimedNotice* notice = nullptr;
};

TEST(TimedNotice, ShowsForItsRealSecondsThenPutsBackWhatWasThere) {
    Notice n;
    engine::Time().timeScale = 0.0f;  // a paused game still sees it go
    n.notice->Show("Loading...");
    EXPECT_EQ(n.label->text, "Loading...");
    EXPECT_EQ(n.label->fontSize, 26.0f);
    EXPECT_TRUE(n.card->activeSelf());
    n.engine.Frames(30);
    // Shown again halfway: up for its full time from then, with the first text kept to restore.
    n.notice->Show("Loading...");
    n.engine.Frames(45);
    EXPECT_TRUE(n.notice->showing());
    n.engine.Frames(20);
    EXPECT_FALSE(n.notice->showing());
    EXPECT_EQ(n.label->text, "AD");
    EXPECT_EQ(n.label->fontSize, 58.0f);
    EXPECT_FALSE(n.card->activeSelf());
}

TEST(TimedNotice, HiddenWithItsObjectItTakesItsMessageDownAtOnce) {
    Notice n;
    n.notice->Show("Loading...");
    n.notice->gameObject().SetActive(false);
    EXPECT_EQ(n.label->text, "AD");
    EXPECT_FALSE(n.card->activeSelf());
    n.notice->gameObject().SetActive(true);
    n.engine.Frames(90);
    EXPECT_EQ(n.label->text, "AD");
}

struct GameRun {
    GameRun() : engine(TestEngine::GameAssets()) {
        EXPECT_TRUE(engine->Start());
        engine.Frames(3);  // boot, then the menu's first frame
    }
    engine::Label* LabelAt(const char* path) {
        engine::GameObject* o = engine::FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<engine::Label>() : nullptr;
    }
    TestEngine engine;
};

TEST(TimedNotice, TheAdvertButtonSaysLoadingOnlyWhileTheProviderHasNoAdvertReady) {
    GameRun game;
    DataManager::Instance()->gameDataSave.isTutorialFinished = true;
    ASSERT_TRUE(game.engine->scenes.LoadSceneNow(game.engine->scenes.BuildIndexOf("Level")));
    game.engine.Frames(2);
    engine::ads::Provider* provider = engine::ads::Ads::provider();
    encore::AdsManager* ads = encore::AdsManager::Instance();
    engine::Label* text = game.LabelAt("Canvas/AdButton/Notice/Text");
    auto* button = engine::FindByPath("Canvas/AdButton")->GetComponent<engine::Button>();
    const std::string resting = text->text;
    ASSERT_FALSE(provider->IsInterstitialReady()) << "the first one is still loading";
    button->Press();
    EXPECT_EQ(text->text, "Loading...");
    game.engine.Frames(100);
    EXPECT_EQ(text->text, resting);

    // With one ready, the press shows it and says nothing.
    ASSERT_TRUE(provider->IsInterstitialReady());
    button->Press();
    EXPECT_EQ(text->text, resting);
    EXPECT_TRUE(engine::ads::Ads::coversScreen());

    // Closed, the next one is loading: the press says so, though an
    // interstitial has loaded before (the manager's flag stays set).
    provider->CloseCovering();
    game.engine.Frames(1);
    ASSERT_TRUE(ads->isInterstitialLoaded);
    ASSERT_FALSE(provider->IsInterstitialReady());
    button->Press();
    EXPECT_EQ(text->text, "Loading...");
    EXPECT_FALSE(engine::ads::Ads::coversScreen());
}

TEST(TimedNotice, AFailedSaveIsToldOnceARun) {
    GameRun game;
    // A folder where the save's lock file goes: no save can be written.
    std::filesystem::create_directory(DataManager::Instance()->SavePath() + ".lock");
    engine::Label* text = game.LabelAt("Systems/SaveNotice/Card/Text");
    engine::GameObject* card = engine::FindByPath("Systems/SaveNotice/Card");
    ASSERT_FALSE(card->activeSelf());
    game.engine.Log();
    DataManager::Instance()->SaveData();
    EXPECT_TRUE(card->activeSelf());
    EXPECT_EQ(text->text, "Settings can't be saved");
    game.engine.Frames(200);
    EXPECT_FALSE(card->activeSelf());
    DataManager::Instance()->SaveData();
    EXPECT_FALSE(card->activeSelf()) << "told once";
    EXPECT_EQ(game.engine.LogLines().size(), 2u) << "each failure is still logged";
}

TEST(TimedNotice, AFailedSaveOfThePlayerSettingsIsToldToo) {
    GameRun game;
    // Only the settings file is blocked: the progress save still works.
    std::filesystem::create_directory(DataManager::Instance()->SettingsPath() + ".lock");
    engine::GameObject* card = engine::FindByPath("Systems/SaveNotice/Card");
    DataManager::Instance()->SaveData();
    EXPECT_FALSE(card->activeSelf()) << "the progress was saved";
    DataManager::Instance()->SaveSettings();
    EXPECT_TRUE(card->activeSelf());
    game.engine.Frames(200);
    DataManager::Instance()->SaveSettings();
    DataManager::Instance()->SaveData();
    EXPECT_FALSE(card->activeSelf()) << "told once a run, whichever file failed";
}

}  // namespace
