// Collision and trigger notifications: once per pair when contact starts, on
// every component of both objects, the other party named by its body's
// object; triggers tell the entering collider and push nothing.
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine_tests {
namespace {

using Names = std::vector<std::string>;

class PhysicsNotificationTest : public PhysicsTest {
  protected:
    /// A tagged body whose only collider sits on an untagged child.
    engine::Rigidbody* BodyWithShell(const std::string& name, glm::vec3 position) {
        auto body = Object(name, position);
        body->tag = "Player";
        auto shell = Object(name + "Shell", {0, 0, 0});
        AddBox(*shell);
        shell.release()->transform().SetParent(&body->transform(), false);  // the body owns it
        auto* rb = body->AddComponent<engine::Rigidbody>();
        Live(std::move(body));
        return rb;
    }
    /// The frame in which a falling body first reaches the floor, from the log.
    static std::string FrameOf(const std::string& entry) { return entry.substr(entry.find('@')); }
};

TEST_F(PhysicsNotificationTest, ContactStartIsToldOnceToBothObjectsNamingTheOtherBody) {
    engine::GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    auto* floorSecond = floor->AddComponent<ContactLog>();
    engine::Rigidbody* crate = BodyWithShell("Crate", {0, 1.0f, 0});
    auto* crateLog = crate->gameObject().AddComponent<ContactLog>();

    te->Frames(120);  // lands within a few frames, then rests
    ASSERT_EQ(floorLog->collisions.size(), 1u);
    EXPECT_EQ(floorLog->collisions[0].substr(0, 6), "Crate@");
    EXPECT_EQ(floorSecond->collisions, floorLog->collisions);
    ASSERT_EQ(crateLog->collisions.size(), 1u);
    EXPECT_EQ(crateLog->collisions[0], "Floor" + FrameOf(floorLog->collisions[0]));

    const engine::Collision& seenByFloor = floorLog->details[0];
    EXPECT_EQ(seenByFloor.rigidbody, crate);
    EXPECT_EQ(seenByFloor.collider->gameObject().name, "CrateShell");
    EXPECT_TRUE(seenByFloor.gameObject->CompareTag("Player"));
    EXPECT_LT(seenByFloor.relativeVelocity.y, -1.0f);  // the crate came down onto it
    EXPECT_NEAR(seenByFloor.point.y, 0.0f, 0.05f);
    EXPECT_EQ(crateLog->details[0].rigidbody, nullptr);
}

TEST_F(PhysicsNotificationTest, ATriggerIsToldTheEnteringColliderAndPushesNothing) {
    engine::GameObject* zone = Box("Zone", {0, 2, 0}, {4, 1, 4}, 0, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    engine::Rigidbody* ball = BodyWithShell("Ball", {0, 4, 0});
    auto* ballLog = ball->gameObject().AddComponent<ContactLog>();

    te->Frames(60);
    ASSERT_EQ(zoneLog->triggers.size(), 1u);
    EXPECT_EQ(zoneLog->triggers[0].substr(0, 10), "BallShell@");
    EXPECT_TRUE(zoneLog->collisions.empty());
    EXPECT_TRUE(ballLog->collisions.empty());
    EXPECT_LT(ball->transform().position().y, 0.0f);  // fell straight through
}

TEST_F(PhysicsNotificationTest, TwoBodiesLandingInOneStepGiveTwoNotifications) {
    engine::GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    Body("Left", {-3, 2, 0});
    Body("Right", {3, 2, 0});
    te->Frames(90);
    ASSERT_EQ(floorLog->collisions.size(), 2u);
    Names landed = floorLog->collisions;
    std::sort(landed.begin(), landed.end());
    EXPECT_EQ(landed[0].substr(0, 5), "Left@");
    EXPECT_EQ(landed[1].substr(0, 6), "Right@");
    EXPECT_EQ(FrameOf(landed[0]), FrameOf(landed[1]));
}

}  // namespace
}  // namespace engine_tests
