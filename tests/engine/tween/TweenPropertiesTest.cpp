// What each node tween drives: MoveLocalZ only the local z, RotateLocal the
// local rotation, turning the short way round from where the node points now.
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

using engine::Ease;
using engine::GameObject;
using engine::QuatFromEuler;
using engine::Transform;
namespace Tween = engine::Tween;

/// The angle in degrees between two rotations (0 when they are the same, whatever their signs).
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence the abs. Rounding can push the
    // dot product just above 1, where acos gives NaN, hence the min. The dot is the cosine of half
    // the angle: 0.7071 gives 45 degrees, doubled to 90.
    float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

TEST(TweenPropertiesTest, MoveLocalZChangesOnlyTheLocalZ) {
    testing_support::TestEngine te(testing_support::TestEngine::Fixture("engine-life"));
    GameObject camera("Camera");
    Transform& node = camera.transform();
    // No starting value here is a default, so a tween that reset another property would be
    // noticed.
    node.localPosition = {3.0f, 4.0f, -5.0f};
    node.SetLocalEulerAngles({10.0f, 30.0f, 0.0f});
    node.localScale = {2.0f, 2.0f, 2.0f};
    const glm::quat rotation = node.localRotation;

    Tween::MoveLocalZ(node, -2.0f, 0.1f);
    float lastZ = node.localPosition.z;
    for (int frame = 1; frame <= 6; ++frame) {
        te.Frames(1);
        // Compared exactly, since a property that is not driven has no cause to pick up rounding.
        EXPECT_EQ(node.localPosition.x, 3.0f) << "frame " << frame;
        EXPECT_EQ(node.localPosition.y, 4.0f) << "frame " << frame;
        // The z must rise in every one of the six frames, so neither a stall nor a jump straight
        // to the end would pass.
        EXPECT_GT(node.localPosition.z, lastZ) << "frame " << frame;
        EXPECT_EQ(node.localRotation, rotation) << "frame " << frame;
        EXPECT_EQ(node.localScale, glm::vec3(2.0f)) << "frame " << frame;
        lastZ = node.localPosition.z;
    }
    EXPECT_EQ(node.localPosition.z, -2.0f);
}

struct TurnCase {
    const char* name;
    glm::vec3 from, to;
    Ease ease;
    // Taken after easing: out-quad has covered three quarters at half the time, so 20 degrees from
    // 350 gives 350 + 15, which is 5.
    glm::vec3 halfway;  ///< the local Euler angles at half the time
};

// gtest calls this to show the parameter, which would otherwise be printed as bytes.
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class RotateLocalTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(RotateLocalTest, TurnsTheShortWayAndEndsOnTheTarget) {
    const TurnCase& c = GetParam();
    testing_support::TestEngine te(testing_support::TestEngine::Fixture("engine-life"));
    GameObject pivot("Pivot");
    Transform& node = pivot.transform();
    node.SetLocalEulerAngles(c.from);
    // The target goes through the same conversion as the node's own angles, so the last check can
    // ask for exact equality.
    const glm::quat start = node.localRotation, target = QuatFromEuler(c.to);
    const float turn = DegreesBetween(start, target);
    // Guards the table: at exactly 180 degrees neither way round is shorter and the test would
    // mean nothing.
    EXPECT_LT(turn, 180.0f);

    Tween::RotateLocal(node, c.to, 0.1f, {}, c.ease);
    for (int frame = 1; frame <= 6; ++frame) {
        te.Frames(1);
        // Never further from the start than the short turn (the long way passes the far side).
        EXPECT_LE(DegreesBetween(start, node.localRotation), turn + 1e-3f) << "frame " << frame;
        // Three of six frames is half the duration.
        if (frame == 3) {
            EXPECT_LT(DegreesBetween(node.localRotation, QuatFromEuler(c.halfway)), 1e-2f)
                << "halfway at " << node.localEulerAngles().x << ", " << node.localEulerAngles().y
                << ", " << node.localEulerAngles().z;
        }
    }
    EXPECT_EQ(node.localRotation, target);
}

// Each turn covers 20 degrees except ThreeQuartersIsAQuarterBack, where 270 is reached by going
// back 90 and halfway is 315. Plain interpolation of the angles would give 180 for YawAcrossZero,
// on the far side from the expected 0.
INSTANTIATE_TEST_SUITE_P(
    Turns, RotateLocalTest,
    ::testing::Values(
        TurnCase{"YawAcrossZero", {0, 350, 0}, {0, 10, 0}, Ease::Linear, {0, 0, 0}},
        TurnCase{"YawBackAcrossZero", {0, 10, 0}, {0, 350, 0}, Ease::Linear, {0, 0, 0}},
        TurnCase{"ThreeQuartersIsAQuarterBack", {0, 0, 0}, {0, 270, 0}, Ease::Linear, {0, 315, 0}},
        TurnCase{"PitchAcrossZero", {20, 0, 0}, {340, 0, 0}, Ease::Linear, {0, 0, 0}},
        TurnCase{"RollAcrossTheFarSide", {0, 0, 170}, {0, 0, 190}, Ease::Linear, {0, 0, 180}},
        TurnCase{"OutQuadCurve", {0, 350, 0}, {0, 10, 0}, Ease::OutQuad, {0, 5, 0}}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine_tests
