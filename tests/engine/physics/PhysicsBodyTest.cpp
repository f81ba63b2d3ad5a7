// Rigid bodies: falling under gravity step by step, landing on a static box,
// frozen rotation axes, and what each force mode does to the velocity.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine_tests {
namespace {

using engine::ForceMode;

constexpr float kG = 9.81f;

using PhysicsBodyTest = PhysicsTest;

TEST_F(PhysicsBodyTest, ADroppedBodyFallsUnderGravityAndLandsOnAStaticBox) {
    Floor();
    engine::Rigidbody* crate = Body("Crate", {0, 5, 0});
    const int n = 30;
    te->Frames(n);
    // Each step adds g dt to the speed, then moves by the new speed.
    float fallen = kG * kDt * kDt * n * (n + 1) / 2.0f;
    EXPECT_NEAR(crate->transform().position().y, 5.0f - fallen, 1e-3f);
    EXPECT_NEAR(crate->velocity().y, -kG * kDt * n, 1e-3f);

    te->Frames(180);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);  // resting on the floor's top
    EXPECT_NEAR(crate->velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsBodyTest, FrozenAxesKeepTheirRotationWhenABodyLandsOnACorner) {
    struct Case {
        bool freezeX, freezeY, freezeZ;
        bool turns;
    };
    // The tilt is about z, so freezing z alone already has to stop the turn. The first case shows
    // that a free crate does turn, without which the other two would prove nothing.
    for (const Case& c : {Case{false, false, false, true}, Case{false, false, true, false},
                          Case{true, true, true, false}}) {
        Floor();
        engine::Rigidbody* crate = Body("Crate", {0, 1.5f, 0});
        crate->freezeRotationX = c.freezeX;
        crate->freezeRotationY = c.freezeY;
        crate->freezeRotationZ = c.freezeZ;
        // The crate starts tilted by 30 degrees, so it lands off balance and the impact turns it.
        const glm::quat start = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
        crate->transform().SetRotation(start);
        te->Frames(120);
        // The angle of the rotation that leads from the start to the present pose, whatever its
        // axis.
        float turned =
            glm::degrees(glm::angle(crate->transform().rotation() * glm::inverse(start)));
        if (c.turns)
            EXPECT_GT(turned, 10.0f);
        else
            EXPECT_LT(turned, 0.01f) << "frozen z " << c.freezeZ << ", all " << c.freezeX;
        engine::Destroy(&crate->gameObject());
        // The floor was made before the crate, so it is the first root. Anything put into that
        // scene earlier would be destroyed in its place.
        engine::Destroy(engine::Engine::Current().scenes.persistentScene().roots()[0].get());
        // Gives both removals a frame to take effect before the next case builds its own floor and
        // crate.
        te->Frames(1);
    }
}

TEST_F(PhysicsBodyTest, EachForceModeChangesTheVelocityByItsOwnMeasure) {
    struct Case {
        ForceMode mode;
        float amount;
        float mass;
        float velocity;  // after one step
    };
    // A mass of 2 tells the modes apart. An impulse of 2 is divided by it and gives 1, while a
    // velocity change of 2 stays 2. A force of 120 and an acceleration of 60 both give 60 dt,
    // because only the force is divided by the mass.
    for (const Case& c : {Case{ForceMode::Impulse, 2.0f, 2.0f, 1.0f},
                          Case{ForceMode::VelocityChange, 2.0f, 2.0f, 2.0f},
                          Case{ForceMode::Force, 120.0f, 2.0f, 120.0f / 2.0f * kDt},
                          Case{ForceMode::Acceleration, 60.0f, 2.0f, 60.0f * kDt}}) {
        engine::Rigidbody* puck = Body("Puck", {0, 0, 0}, c.mass);
        puck->useGravity = false;
        te->Frames(1);
        puck->AddForce({c.amount, 0, 0}, c.mode);
        te->Frames(1);
        EXPECT_NEAR(puck->velocity().x, c.velocity, 1e-4f) << "mode " << static_cast<int>(c.mode);
        te->Frames(1);  // forces last one step only
        EXPECT_NEAR(puck->velocity().x, c.velocity, 1e-4f) << "mode " << static_cast<int>(c.mode);
        engine::Destroy(&puck->gameObject());
        te->Frames(1);
    }
}

}  // namespace
}  // namespace engine_tests
