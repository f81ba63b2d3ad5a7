// The interaction loop in the real level: the camera's ray picks the character
// in view, the manager highlights it and raises its state events, and the
// interact button counts presses, shows every fourth one an interstitial and
// makes the target perform.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/ads/AdsSystem.h"
#include "engine/ads/LocalProvider.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderers.h"
#include "engine/scene/ObjectPath.h"
#include "engine/ui/Image.h"
#include "game/core/DataManager.h"
#include "game/interaction/InteractButton.h"
#include "game/interaction/InteractionManager.h"
#include "game/player/FirstPersonController.h"
#include "game/ui/AdsManager.h"
#include "tests/support/FieldAccess.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace {

using namespace encore;
using testing_support::Contains;
using testing_support::TestEngine;

// Counts the state events it is wired to.
class EventProbe : public engine::Component {
  public:
    int canInteract = 0;
    int nothing = 0;
    void CanInteract() { ++canInteract; }
    void Nothing() { ++nothing; }
    // Event lists call their targets by type name and operation name, so a method that is not
    // registered here cannot be wired to an event by the lambda in Level.
    static void Reflect(engine::TypeInfo<EventProbe>& t) {
        t.Operation("CanInteract", &EventProbe::CanInteract)
            .Operation("Nothing", &EventProbe::Nothing);
    }
};

// Boots the real game assets, moves to the level scene and leaves the view on the empty sky, so
// that each test starts with nothing targeted, both probe counts at 0 and an emptied log.
struct Level {
    Level() : engine(TestEngine::GameAssets()) {
        // The wiring further down refers to the probe by this string, so the name here and the one
        // in the call entries must match.
        engine::TypeRegistry::Register<EventProbe>("EventProbe");
        EXPECT_TRUE(engine->Start());
        engine.Frames(1);  // the boot scene moves on to the menu
        // A returning player: the tutorial panel would hide the button.
        DataManager::Instance()->gameDataSave.isTutorialFinished = true;
        EXPECT_TRUE(engine->scenes.LoadSceneNow(engine->scenes.BuildIndexOf("Level")));
        player = engine::FindByPath("Player");
        camera = &engine::FindByPath("Player/Joint/Main Camera")->transform();
        interaction = InteractionManager::Instance();
        button = engine::FindByPath("Canvas/InteractButton")->GetComponent<InteractButton>();
        probe = testing_support::SpawnObject("Probe")->AddComponent<EventProbe>();
        // Appends to the list, so calls that the scene itself has wired to the event stay in place
        // and still run.
        auto wire = [&](engine::EventList& list, const char* op) {
            list.calls.push_back({engine::Ref<engine::GameObject>(&probe->gameObject()),
                                  "EventProbe", op, false, nullptr});
        };
        wire(interaction->OnCanInteract, "CanInteract");
        wire(interaction->OnNothing, "Nothing");
        // Two frames on the sky settle the state at None. Reading the log then empties it, so that
        // later reads return just the lines a test causes.
        LookAt(nullptr);
        engine.Frames(2);
        engine.Log();
    }

    Character* Cast(const char* name) {
        return engine::FindByPath(std::string("Cast/") + name)->GetComponent<Character>();
    }
    // Stands the player 4 m in front of a character and aims the view at its
    // chest, or turns the view up to the empty sky.
    void LookAt(Character* c) {
        // Negative pitch looks up: -50 degrees from eye height clears the characters. Null is
        // therefore the way to say "nothing in view".
        if (!c) {
            Aim({0.0f, 1.6f, 0.0f}, 0.0f, -50.0f);
            return;
        }
        // The eye stands 4 m back along z, so yaw 0 faces the character and the pitch alone does
        // the aiming. For a character at y 0 the target is at 1.0 and the eye at 1.6, which gives
        // atan2(0.6, 4), about 8.5 degrees down.
        glm::vec3 target = c->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
        glm::vec3 eye(target.x, 1.6f, target.z - 4.0f);
        Aim(eye, 0.0f, glm::degrees(std::atan2(eye.y - target.y, 4.0f)));
    }
    // The controller rebuilds the view every frame from the body's yaw and its
    // own pitch, so aiming goes through those rather than the camera.
    void Aim(glm::vec3 eye, float yaw, float pitch) {
        // Callers think in eye positions, while the body is what gets placed: an eye at 1.6 puts
        // the body's centre at 1.0.
        player->transform().SetPosition(eye - glm::vec3(0.0f, kEyeHeight, 0.0f));
        player->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        // Any speed left from falling or walking would carry the body off its new place during the
        // frames that follow.
        player->GetComponent<engine::Rigidbody>()->SetVelocity(glm::vec3(0.0f));
        testing_support::SetFieldOf(*player->GetComponent<FirstPersonController>(), "pitchAngle",
                                    pitch);
    }
    // Reads the first material of the first skinned mesh under the character. A highlighted
    // character gives kWhite, a released one kBlack.
    glm::vec4 Highlight(Character* c) {
        auto* mesh = c->gameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>();
        return mesh->drawMaterials()[0]->GetColor(Character::kHighlightColorProperty);
    }
    // Returns the counts as they are now, so a test has to call it again after each press rather
    // than keep the result.
    engine::ads::AdCounts Ads() { return engine::ads::Ads::provider()->Counts(); }
    engine::AudioSource* Source() {
        return engine::FindByPath("Audio")->GetComponent<engine::AudioSource>();
    }

    // The pointers below do not own anything. They refer to objects of the level scene, which live
    // inside this engine, and are good for as long as those objects are.
    TestEngine engine;
    static constexpr float kEyeHeight = 0.6f;  // the camera's joint above the body's centre
    engine::GameObject* player = nullptr;
    engine::Transform* camera = nullptr;
    InteractionManager* interaction = nullptr;
    InteractButton* button = nullptr;
    EventProbe* probe = nullptr;
};

const glm::vec4 kWhite{1.0f}, kBlack{0.0f, 0.0f, 0.0f, 1.0f};

TEST(Targeting, LookingAtACharacterHighlightsItAndRaisesOneEvent) {
    Level l;
    Character* bear = l.Cast("Bramble");
    l.LookAt(bear);
    // Three frames with the same target in view still give one event, since it is raised when the
    // state changes and not on each frame the ray hits.
    l.engine.Frames(3);
    EXPECT_EQ(l.interaction->CurrentState(), InteractionState::CanInteract);
    EXPECT_EQ(l.interaction->CurrentTarget(), bear);
    EXPECT_EQ(l.Highlight(bear), kWhite);
    EXPECT_EQ(l.probe->canInteract, 1);
    EXPECT_EQ(l.probe->nothing, 0);
}

TEST(Targeting, TurningStraightToAnotherKeepsTheStateAndBothHighlights) {
    Level l;
    Character* bear = l.Cast("Bramble");
    Character* bird = l.Cast("Trill");
    l.LookAt(bear);
    l.engine.Frames(2);
    // There is no frame with an empty view between the two, so the state never leaves CanInteract
    // and neither event is raised again. The former target is not released either: the next two
    // tests show the highlight going black when the target becomes null, not when another
    // character replaces it.
    l.LookAt(bird);
    l.engine.Frames(2);
    EXPECT_EQ(l.interaction->CurrentTarget(), bird);
    EXPECT_EQ(l.probe->canInteract, 1);
    EXPECT_EQ(l.probe->nothing, 0);
    EXPECT_EQ(l.Highlight(bird), kWhite);
    EXPECT_EQ(l.Highlight(bear), kWhite);  // the former target keeps its highlight
}

TEST(Targeting, TurningAwayReleasesOnceAndLogsEveryMissedFrame) {
    Level l;
    Character* bear = l.Cast("Bramble");
    l.LookAt(bear);
    l.engine.Frames(2);
    // Empties the log, so that the count below covers just the three frames spent looking at the
    // sky.
    l.engine.Log();
    l.LookAt(nullptr);
    l.engine.Frames(3);
    EXPECT_EQ(l.interaction->CurrentState(), InteractionState::None);
    EXPECT_EQ(l.interaction->CurrentTarget(), nullptr);
    EXPECT_EQ(l.Highlight(bear), kBlack);
    EXPECT_EQ(l.probe->nothing, 1);
    auto lines = l.engine.Log();
    // Compares whole lines, so the wording of the message is part of the test. Three missed frames
    // give three lines, while the event for the same turn was raised once.
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "PlayerManager: the interaction ray hit nothing"),
        3);
}

TEST(Targeting, AColliderWithoutACharacterMeansCanInteractWithNoTarget) {
    Level l;
    Character* bear = l.Cast("Bramble");
    l.LookAt(bear);
    l.engine.Frames(2);
    // The post is on the characters' layer but has no Character component, so the ray hits
    // something that can't be a target.
    engine::GameObject* post = testing_support::SpawnObject("Post");
    post->layer = engine::LayerMask::NameToLayer("Character");
    // Placed 1.5 m ahead, it hides the bear 4 m away. The ray drops 0.6 m over those 4 m, so about
    // 0.22 m at the post, and still meets a box centred at camera height.
    post->transform().SetPosition(l.camera->position() + glm::vec3(0.0f, 0.0f, 1.5f));
    post->AddComponent<engine::BoxCollider>();
    l.engine.Frames(2);
    EXPECT_EQ(l.interaction->CurrentState(), InteractionState::CanInteract);
    EXPECT_EQ(l.interaction->CurrentTarget(), nullptr);
    EXPECT_EQ(l.Highlight(bear), kBlack);
    // A press then counts and resets everyone, but no one performs.
    l.button->Interact();
    EXPECT_EQ(testing_support::FieldOf(*l.button, "pressCount"), 1);
    EXPECT_FALSE(l.Source()->isPlaying());
}

TEST(Targeting, ADestroyedTargetCountsAsAbsent) {
    Level l;
    Character* bear = l.Cast("Bramble");
    l.LookAt(bear);
    l.engine.Frames(2);
    // The frame that follows carries out the destruction, and the bear pointer must not be used
    // after it.
    engine::Destroy(&bear->gameObject());
    l.engine.Frames(1);
    // Turning away now runs the release path with a target that no longer exists. The manager has
    // to treat it as null instead of reaching for its materials.
    l.LookAt(nullptr);
    l.engine.Frames(2);
    EXPECT_EQ(l.interaction->CurrentTarget(), nullptr);
    EXPECT_EQ(l.interaction->CurrentState(), InteractionState::None);
}

TEST(InteractButton, EveryFourthAcceptedPressShowsAnInterstitial) {
    Level l;
    l.button->Interact();  // nothing in view: ignored
    l.button->Interact();
    EXPECT_EQ(testing_support::FieldOf(*l.button, "pressCount"), 0);
    EXPECT_EQ(l.Ads().interstitialRequests, 0);
    Character* bear = l.Cast("Bramble");
    l.LookAt(bear);
    l.engine.Frames(2);
    // The count returns to 0 on the fourth press: presses 1 to 4 give 1, 2, 3, 0, and the advert
    // total rises to 1 at that same press. The eighth press repeats it and brings the total to 2.
    const int expectedCount[] = {1, 2, 3, 0, 1, 2, 3, 0};
    const int expectedAdverts[] = {0, 0, 0, 1, 1, 1, 1, 2};
    for (int press = 0; press < 8; ++press) {
        l.button->Interact();
        EXPECT_EQ(testing_support::FieldOf(*l.button, "pressCount"), expectedCount[press])
            << press + 1;
        // Requests are counted, not adverts on screen, so this holds even when no interstitial has
        // loaded yet.
        EXPECT_EQ(l.Ads().interstitialRequests, expectedAdverts[press]) << press + 1;
        EXPECT_TRUE(testing_support::FieldOf(*bear, "isPerforming").get<bool>());
        EXPECT_EQ(l.Source()->clip, bear->clip);
        // Seven frames pass between the first press and the eighth, about 0.12 s, so a clip that
        // simply played on would be past this limit by the end.
        EXPECT_LT(l.Source()->time(), 0.05f);  // each press starts the clip again
        // Whether an advert really opened depends on one having loaded. If it did, it is closed
        // here so that it does not cover the next press.
        if (engine::ads::Ads::coversScreen()) engine::ads::Ads::provider()->CloseCovering();
        l.engine.Frames(1);
    }
}

TEST(InteractButton, ThePulseSettlesAtRestScaleAndColoursTheButton) {
    Level l;
    l.LookAt(l.Cast("Bramble"));
    l.engine.Frames(1);
    engine::Transform& t = l.button->transform();
    l.engine.Frames(5);  // about 0.1 s: the first stage is reached
    // The peak may fall between two frames, hence the tolerance. The rest scale further down is
    // compared exactly, because the pulse has to finish on it and not merely near it.
    EXPECT_NEAR(t.localScale.x, 1.2f, 0.03f);
    l.engine.Frames(20);
    EXPECT_EQ(t.localScale, glm::vec3(1.0f));
    // The state colours the face that holds the note; the backing keeps its rounded tile.
    auto* backing = l.button->GetComponent<engine::Image>();
    auto* image = engine::FindByPath("Canvas/InteractButton/Face")->GetComponent<engine::Image>();
    // The colour checks below mean something only if this is the very image the button colours, so
    // the test ends here if it isn't.
    ASSERT_EQ(l.button->face.Get(), image);
    const glm::vec4 backingColor = backing->color;
    EXPECT_EQ(image->color, l.button->playButtonColor);
    EXPECT_TRUE(image->sprite);
    l.LookAt(nullptr);
    l.engine.Frames(1);
    EXPECT_EQ(image->color, glm::vec4(1.0f));
    EXPECT_FALSE(image->sprite);  // from now on a plain rectangle inside the backing
    EXPECT_TRUE(backing->sprite);
    EXPECT_EQ(backing->color, backingColor);
}

TEST(AdsManager, TheBannerIsRequestedOnceAboutASecondAfterStartUp) {
    TestEngine game(TestEngine::GameAssets());
    ASSERT_TRUE(game->Start());
    // Asks for the provider on each call, so it can be used both before and after the scene
    // change.
    auto banners = [] { return engine::ads::Ads::provider()->Counts().bannerRequests; };
    // The two checks enclose the one-second delay: 55 frames are 0.92 s, and 10 more make 1.08 s.
    game.Frames(55);  // 0.92 s
    EXPECT_EQ(banners(), 0);
    game.Frames(10);
    EXPECT_EQ(banners(), 1);
    EXPECT_TRUE(AdsManager::HasInstance());
    AdsManager* ads = AdsManager::Instance();
    game->scenes.LoadSceneNow(game->scenes.BuildIndexOf("Level"));
    // Five more seconds in another scene would be ample for a second request if the load had
    // started the delay again.
    game.Frames(300);
    EXPECT_EQ(banners(), 1);
    EXPECT_EQ(AdsManager::Instance(), ads);  // it survived the load
}

TEST(AdsManager, TheLoadedFlagStaysSetOnceAnInterstitialHasLoaded) {
    TestEngine game(TestEngine::GameAssets());
    ASSERT_TRUE(game->Start());
    game.Frames(2);
    AdsManager* ads = AdsManager::Instance();
    engine::ads::Provider* provider = engine::ads::Ads::provider();
    EXPECT_FALSE(ads->isInterstitialLoaded);
    AdsManager::Instance()->ShowInterstitial();  // passed on before any has loaded
    EXPECT_EQ(provider->Counts().interstitialRequests, 1);
    EXPECT_FALSE(engine::ads::Ads::coversScreen());
    game.Frames(60);
    ASSERT_TRUE(ads->isInterstitialLoaded);
    // The two members part ways from here on: the flag records that a load has happened at some
    // time, while IsInterstitialReady tells whether one can be shown now.
    EXPECT_TRUE(ads->IsInterstitialReady());
    // Shown and closed, then shown again: the flag is never cleared.
    for (int round = 0; round < 2; ++round) {
        ads->ShowInterstitial();
        EXPECT_TRUE(engine::ads::Ads::coversScreen()) << round;
        EXPECT_FALSE(ads->IsInterstitialReady()) << round;
        EXPECT_TRUE(ads->isInterstitialLoaded) << round;
        provider->CloseCovering();
        game.Frames(1);
        EXPECT_TRUE(ads->isInterstitialLoaded) << round;
        // One second lets the next interstitial load. Without this wait the second round would
        // have nothing to show and its first check would fail.
        game.Frames(60);
    }
}

TEST(AdsManager, AnInterstitialThatFailsToLoadResumesThePausedGame) {
    TestEngine game(TestEngine::GameAssets());
    ASSERT_TRUE(game->Start());
    game.Frames(2);
    // Making loads fail is an ability of the local provider alone, so the test needs that type and
    // stops if another one is in use.
    auto* local = dynamic_cast<engine::ads::LocalProvider*>(engine::ads::Ads::provider());
    ASSERT_NE(local, nullptr);
    local->SetFailLoads(true);
    // With the scale at 0 game time stands still, so the failed load must be reported and the
    // scale set back to 1 without any help from scaled time.
    game->time.timeScale = 0.0f;
    AdsManager::Instance()->ShowInterstitial();
    game.Frames(120);
    EXPECT_EQ(game->time.timeScale, 1.0f);
    EXPECT_FALSE(engine::ads::Ads::coversScreen());
}

}  // namespace
