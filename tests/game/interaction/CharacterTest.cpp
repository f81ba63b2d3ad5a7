// Characters performing: the clip through the shared source, the animator's
// cross-fades, and the per-frame reconciliation of clip and animation lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/interaction/Character.h"
#include "game/interaction/LevelManager.h"
#include "tests/support/FieldAccess.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace {

using namespace encore;
using testing_support::TestEngine;

constexpr int kRate = 8000;

std::shared_ptr<engine::AudioClip> SilentClip(float seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate), 0);
    return engine::AudioClip::FromSamples(std::move(samples), 1, kRate, "test-clip");
}

std::shared_ptr<engine::AnimationClip> EmptyAnimation(const std::string& name, float seconds) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->assetPath = "test#" + name;
    clip->length = seconds;
    return clip;
}

std::shared_ptr<engine::AnimatorController> Controller(float idleLength, float interactLength) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->defaultState = Character::kIdleState;
    engine::AnimatorController::State idle;
    idle.name = Character::kIdleState;
    idle.hash = engine::Animator::StringToHash(idle.name);
    idle.clip = EmptyAnimation("Idle", idleLength);
    idle.loop = true;
    engine::AnimatorController::State interact;
    interact.name = Character::kInteractionState;
    interact.hash = engine::Animator::StringToHash(interact.name);
    interact.clip = EmptyAnimation("Interact", interactLength);
    c->states = {idle, interact};
    return c;
}

// A level in code: settings, the shared source, one character, a level manager.
struct Stage {
    Stage(float clipSeconds, float animationSeconds) : engine(TestEngine::Fixture("game-stage")) {
        EXPECT_TRUE(engine->Start());
        // Each object is wired before it goes live, so that it wakes complete.
        auto audioObject = std::make_unique<engine::GameObject>("Audio");
        source = audioObject->AddComponent<engine::AudioSource>();
        audio = audioObject->AddComponent<AudioManager>();
        auto performer = std::make_unique<engine::GameObject>("Performer");
        animator = performer->AddComponent<engine::Animator>();
        animator->controller = Controller(2.0f, animationSeconds);
        character = performer->AddComponent<Character>();
        character->clip = SilentClip(clipSeconds);
        character->interactionAnimation = animator->controller->states[1].clip;
        auto levelObject = std::make_unique<engine::GameObject>("LevelManager");
        level = levelObject->AddComponent<LevelManager>();
        level->characters = {engine::Ref<Character>(character)};
        for (auto* o : {&audioObject, &performer, &levelObject})
            testing_support::SpawnObject(std::move(*o), engine->scenes.activeScene());
        engine.Frames(1);  // first frame: lengths and hashes are read
    }

    // Working state, read the way automation reads it.
    engine::Json State(const char* field) const {
        return testing_support::FieldOf(*character, field);
    }
    bool Performing() const { return State("isPerforming").get<bool>(); }
    float PerformanceTime() const { return State("performanceTime").get<float>(); }
    /// Runs frames until `seconds` of unscaled time have passed.
    void Run(double seconds) {
        double end = engine->time.unscaledTime + seconds - 1e-9;
        while (engine->time.unscaledTime < end)
            engine->Frame();
    }

    TestEngine engine;
    engine::AudioSource* source = nullptr;
    AudioManager* audio = nullptr;
    engine::Animator* animator = nullptr;
    Character* character = nullptr;
    LevelManager* level = nullptr;
};

}  // namespace

TEST(Character, ReadsLengthsAndHashesOnItsFirstFrame) {
    Stage s(3.0f, 6.0f);
    EXPECT_FLOAT_EQ(s.State("clipLength").get<float>(), 3.0f);
    EXPECT_FLOAT_EQ(s.State("animationLength").get<float>(), 6.0f);
    EXPECT_FALSE(s.State("clipOutlastsAnimation").get<bool>());
    EXPECT_EQ(s.State("idleStateHash").get<int>(), engine::Animator::StringToHash("Idle"));
    EXPECT_EQ(s.State("interactionStateHash").get<int>(),
              engine::Animator::StringToHash("Interact"));
    EXPECT_FALSE(s.Performing());
}

TEST(Character, EqualLengthsDoNotCountAsOutlasting) {
    Stage s(4.0f, 4.0f);
    EXPECT_FALSE(s.State("clipOutlastsAnimation").get<bool>());
}

TEST(Character, PerformingPlaysTheClipAndCrossFadesIntoTheInteraction) {
    Stage s(3.0f, 6.0f);
    s.character->PlayInteraction();
    EXPECT_TRUE(s.Performing());
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_EQ(s.source->clip, s.character->clip);
    s.engine.Frames(1);
    EXPECT_EQ(s.animator->transitionTargetName(), "Interact");
}

// What the per-frame reconciliation does with each pair of lengths.
struct LengthCase {
    const char* name;
    float clip;
    float animation;
    double at;        // seconds after the performance started
    bool playing;     // the shared source at that moment
    bool performing;  // the character at that moment
};

class Reconciliation : public ::testing::TestWithParam<LengthCase> {};

TEST_P(Reconciliation, FollowsTheLongerOfClipAndAnimation) {
    const LengthCase& c = GetParam();
    Stage s(c.clip, c.animation);
    s.character->PlayInteraction();
    s.Run(c.at);
    EXPECT_EQ(s.source->isPlaying(), c.playing) << c.name;
    EXPECT_EQ(s.Performing(), c.performing) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reconciliation,
    ::testing::Values(
        // A short clip loops under a long animation and is stopped at its end.
        LengthCase{"short clip, restarted", 3.0f, 6.0f, 4.0, true, true},
        LengthCase{"short clip, stopped at the animation's end", 3.0f, 6.0f, 6.2, false, true},
        LengthCase{"short clip, stays stopped", 3.0f, 6.0f, 9.5, false, true},
        // A long clip keeps the character performing until it ends.
        LengthCase{"long clip, still performing", 6.0f, 3.0f, 5.5, true, true},
        LengthCase{"long clip, back to idle when it ends", 6.0f, 3.0f, 6.3, false, false},
        // Within a second: the clip plays once and nothing is managed.
        LengthCase{"within tolerance, played once", 4.0f, 4.4f, 4.3, false, true},
        LengthCase{"exactly one second apart, played once", 3.0f, 4.0f, 3.5, false, true}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Character, ARestartedClipBeginsAgainFromItsStart) {
    Stage s(3.0f, 6.0f);
    s.character->PlayInteraction();
    s.Run(3.2);  // the clip ended near 3 s and was found stopped
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_LT(s.source->time(), 0.3f);
}

TEST(Character, PausedTimeKeepsRestartingAShortClip) {
    Stage s(3.0f, 6.0f);
    s.character->PlayInteraction();
    s.Run(0.5);
    float before = s.PerformanceTime();
    s.engine->time.timeScale = 0.0f;
    s.Run(7.0);  // audio runs on, game time stands still
    EXPECT_FLOAT_EQ(s.PerformanceTime(), before);
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_TRUE(s.Performing());
}

TEST(Character, ResetReturnsToIdleAndLeavesTheAudioAlone) {
    Stage s(3.0f, 6.0f);
    s.character->PlayInteraction();
    s.Run(1.0);
    s.character->Reset();
    EXPECT_FALSE(s.Performing());
    EXPECT_EQ(s.PerformanceTime(), 0.0f);
    EXPECT_TRUE(s.source->isPlaying());
    s.engine.Frames(1);
    EXPECT_EQ(s.animator->transitionTargetName(), "Idle");
}

TEST(LevelManager, ResetsEveryCharacterThenStopsTheSharedSource) {
    Stage s(6.0f, 3.0f);
    s.character->PlayInteraction();
    s.Run(0.5);
    s.level->ResetAllCharacters();
    EXPECT_FALSE(s.Performing());
    EXPECT_FALSE(s.source->isPlaying());
    s.level->characters.clear();
    s.audio->PlayClip(s.character->clip);
    s.level->ResetAllCharacters();  // no characters: the audio still stops
    EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioManager, PlaysAtTheStoredVolumeAndCutsOffTheLastClip) {
    Stage s(3.0f, 6.0f);
    EXPECT_FLOAT_EQ(s.source->volume(), 0.7f);  // the default setting
    auto other = SilentClip(2.0f);
    s.audio->PlayClip(s.character->clip);
    s.Run(1.0);
    s.audio->PlayClip(other);
    EXPECT_EQ(s.source->clip, other);
    EXPECT_LT(s.source->time(), 0.1f);
    s.audio->PlayClip(other);  // the same clip again starts over
    EXPECT_LT(s.source->time(), 0.1f);
    s.audio->StopClip();
    s.audio->StopClip();  // stopping a silent source changes nothing
    EXPECT_FALSE(s.audio->IsPlaying());
    s.audio->SetVolume(0.4f);
    EXPECT_FLOAT_EQ(s.source->volume(), 0.4f);
}
