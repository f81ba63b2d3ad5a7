// The showcase's walker and its loops: which one a speed picks (with the gap
// between starting and stopping), how fast the walk plays, and the robot in
// the real showcase scene walking with the stick and standing when let go.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/ObjectPath.h"
#include "game/player/Gait.h"
#include "game/player/ShowcaseDriver.h"
#include "tests/support/FieldAccess.h"
#include "tests/support/TestEngine.h"

namespace {

using encore::Gait;
using encore::GaitSpeeds;
using encore::PickGait;
using testing_support::TestEngine;

TEST(Gait, WalksAboveTheStartSpeedStandsBelowTheStopSpeedAndHoldsBetween) {
    const GaitSpeeds speeds{0.6f, 0.3f};
    struct Case {
        Gait shown;
        float speed;
        Gait picked;
    };
    const Case cases[] = {
        {Gait::Idle, 0.0f, Gait::Idle},  {Gait::Idle, 0.45f, Gait::Idle},
        {Gait::Idle, 0.6f, Gait::Walk},  {Gait::Idle, 2.5f, Gait::Walk},
        {Gait::Walk, 2.5f, Gait::Walk},  {Gait::Walk, 0.45f, Gait::Walk},
        {Gait::Walk, 0.29f, Gait::Idle}, {Gait::Walk, 0.0f, Gait::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + (c.shown == Gait::Walk ? " walking" : " standing"));
        EXPECT_EQ(PickGait(c.shown, c.speed, speeds), c.picked);
    }
}

TEST(Gait, TheWalkPlaysInStepWithTheGroundWithinLimits) {
    EXPECT_FLOAT_EQ(encore::WalkPlaybackSpeed(2.5f, 2.5f), 1.0f);
    EXPECT_FLOAT_EQ(encore::WalkPlaybackSpeed(1.5f, 2.5f), 0.6f);
    EXPECT_FLOAT_EQ(encore::WalkPlaybackSpeed(0.2f, 2.5f), 0.5f) << "no slower than half";
    EXPECT_FLOAT_EQ(encore::WalkPlaybackSpeed(9.0f, 2.5f), 1.6f) << "no sprint";
    EXPECT_FLOAT_EQ(encore::WalkPlaybackSpeed(1.0f, 0.0f), 1.0f) << "no stride given";
}

class ShowcaseWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game->Start());
        game.Frames(1);  // past the boot scene
        ASSERT_TRUE(game->scenes.LoadSceneNow(game->scenes.BuildIndexOf("Showcase")));
        game.Frames(30);  // the robot settles on the floor
        engine::GameObject* robot = engine::FindByPath("Cast/Rivet");
        ASSERT_NE(robot, nullptr);
        animator = robot->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        driver = engine::FindObjectOfType<encore::ShowcaseDriver>();
        ASSERT_NE(driver, nullptr);
        input = engine::InputSystem::Current();
        game.LogLines();  // what loading said
    }
    /// This run's warnings and errors since the last call.
    std::vector<engine::LogLine> Problems() {
        std::vector<engine::LogLine> out;
        for (engine::LogLine& line : game.LogLines())
            if (line.level != engine::LogLevel::Info) out.push_back(std::move(line));
        return out;
    }
    void Seconds(float s) { game.Frames(static_cast<int>(std::lround(s * 60.0f))); }
    bool Walking() const { return testing_support::FieldOf(*driver, "walking").get<bool>(); }

    TestEngine game{TestEngine::GameAssets()};
    engine::Animator* animator = nullptr;
    encore::ShowcaseDriver* driver = nullptr;
    engine::InputSystem* input = nullptr;
};

TEST_F(ShowcaseWalk, TheRobotWalksWhileItMovesAndStandsWhenLetGo) {
    EXPECT_FALSE(Walking());
    EXPECT_EQ(animator->currentStateName(), "Idle");

    input->InjectKeyDown(engine::KeyCode::W);
    game.Frames(3);
    EXPECT_TRUE(Walking());
    EXPECT_EQ(animator->transitionTargetName(), "Walk") << "it blends into the walk";
    Seconds(0.5f);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_FALSE(animator->isInTransition());
    // At the walker's full speed the clip plays at its own pace.
    EXPECT_NEAR(animator->speed, driver->walkSpeed / driver->walkClipSpeed, 0.05f);

    input->InjectKeyUp(engine::KeyCode::W);
    game.Frames(3);
    EXPECT_FALSE(Walking());
    EXPECT_EQ(animator->transitionTargetName(), "Idle");
    EXPECT_EQ(animator->speed, 1.0f);
    Seconds(0.5f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(Problems(), std::vector<engine::LogLine>{});
}

}  // namespace
