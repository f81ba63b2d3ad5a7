// Transform: world values through a parent chain, the Euler convention and
// re-parenting with or without keeping the world placement.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine_tests {
namespace {

using engine::GameObject;
using engine::Transform;

constexpr float kEps = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what,
                float eps = kEps) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], eps) << what << " [" << i << "]";
}

/// Two rotations are the same when their quaternions are equal up to sign.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b, const std::string& what) {
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, 1e-5f) << what;
}

/// A child placed under `parent` (which owns it), with local values.
GameObject* AddChild(GameObject& parent, const char* name, glm::vec3 pos, glm::vec3 euler,
                     glm::vec3 scale) {
    auto* child = new GameObject(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().localPosition = pos;
    child->transform().SetLocalEulerAngles(euler);
    child->transform().localScale = scale;
    return child;
}

TEST(TransformTest, WorldValuesComposeThroughTheParentChain) {
    // Root at (10,0,0) turned 90 degrees towards +x and scaled by 2; its child
    // one unit along its own x; the grandchild one unit along the child's z.
    GameObject root("Root");
    root.transform().localPosition = {10, 0, 0};
    root.transform().SetLocalEulerAngles({0, 90, 0});
    root.transform().localScale = glm::vec3(2.0f);
    GameObject* mid = AddChild(root, "Mid", {1, 0, 0}, {0, 0, 0}, glm::vec3(1.0f));
    GameObject* leaf = AddChild(*mid, "Leaf", {0, 0, 1}, {0, 0, 0}, {1, 3, 1});
    Transform& t = leaf->transform();

    // Turning +z towards +x turns +x towards -z.
    ExpectNear(mid->transform().position(), {10, 0, -2}, "mid position");
    ExpectNear(t.position(), {12, 0, -2}, "leaf position");
    ExpectNear(t.forward(), {1, 0, 0}, "leaf forward");
    ExpectNear(t.right(), {0, 0, -1}, "leaf right");
    ExpectNear(t.lossyScale(), {2, 6, 2}, "leaf scale");
    ExpectNear(t.eulerAngles(), {0, 90, 0}, "leaf world angles");
    EXPECT_EQ(t.parent(), &mid->transform());
    EXPECT_EQ(root.transform().childCount(), 1);
    EXPECT_EQ(root.transform().GetChild(0), &mid->transform());
    EXPECT_EQ(root.transform().GetChild(1), nullptr);

    // Setting world values writes local ones that give them back.
    t.SetPosition({3, 4, 5});
    ExpectNear(t.position(), {3, 4, 5}, "set position");
    ExpectNear(t.localPosition, {-3.5f, 2, -3.5f}, "local after set position");
    t.SetEulerAngles({0, 180, 0});
    ExpectNear(t.eulerAngles(), {0, 180, 0}, "set world angles");
    ExpectNear(t.localEulerAngles(), {0, 90, 0}, "local after set world angles");

    glm::vec3 p{0.5f, -1, 2};
    ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p, "point round trip");
    t.Translate({1, 0, 0});
    ExpectNear(t.position(), {4, 4, 5}, "translate is in world space");
}

struct Facing {
    glm::vec3 euler;
    glm::vec3 forward;
};

TEST(TransformTest, ZIsForwardYawTurnsTowardsXPitchTiltsDown) {
    const float s = std::sqrt(0.5f);
    const Facing cases[] = {
        {{0, 0, 0}, {0, 0, 1}},    {{0, 90, 0}, {1, 0, 0}},   {{0, -90, 0}, {-1, 0, 0}},
        {{0, 180, 0}, {0, 0, -1}}, {{45, 0, 0}, {0, -s, s}},  {{-45, 0, 0}, {0, s, s}},
        {{90, 0, 0}, {0, -1, 0}},  {{45, 90, 0}, {s, -s, 0}}, {{0, 0, 90}, {0, 0, 1}},
    };
    for (const Facing& c : cases) {
        GameObject o;
        o.transform().SetEulerAngles(c.euler);
        std::string what = "euler " + std::to_string(c.euler.x) + "," + std::to_string(c.euler.y) +
                           "," + std::to_string(c.euler.z);
        ExpectNear(o.transform().forward(), c.forward, what);
    }
}

struct Angles {
    glm::vec3 in;
    glm::vec3 reported;
};

TEST(TransformTest, EulerAnglesRoundTripAndAreReportedBetween0And360) {
    const Angles cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 370, 0}, {45, 10, 0}},
        {{0, 720, -360}, {0, 0, 0}},
        {{80, 200, 300}, {80, 200, 300}},
        {{-89, 1, 359}, {271, 1, 359}},
        {{0, -0.001f, 0}, {0, 359.999f, 0}},
    };
    for (const Angles& c : cases) {
        GameObject o;
        o.transform().SetLocalEulerAngles(c.in);
        glm::vec3 got = o.transform().localEulerAngles();
        std::string what = "in " + std::to_string(c.in.x) + "," + std::to_string(c.in.y) + "," +
                           std::to_string(c.in.z);
        ExpectNear(got, c.reported, what, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0f) << what;
            EXPECT_LT(got[i], 360.0f) << what;
        }
    }
    // Past the vertical, or at it, the angles differ but name the same rotation.
    const glm::vec3 odd[] = {{120, 30, 10}, {90, 30, 40}, {-90, 10, 20}, {200, -50, 70}};
    for (const glm::vec3& in : odd) {
        glm::quat q = engine::QuatFromEuler(in);
        glm::vec3 back = engine::EulerFromQuat(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectSameRotation(engine::QuatFromEuler(back), q, "odd " + std::to_string(in.x));
    }
}

TEST(TransformTest, SetParentKeepsTheWorldPlacementOnlyWhenAsked) {
    for (bool stays : {true, false}) {
        GameObject scene("Scene");
        GameObject* mover = AddChild(scene, "Mover", {1, 2, 3}, {0, 30, 0}, {1, 1, 1});
        GameObject* holder = AddChild(scene, "Holder", {5, 0, 0}, {0, 90, 0}, {2, 2, 2});
        Transform& t = mover->transform();
        const glm::vec3 worldPos = t.position();
        const glm::quat worldRot = t.rotation();
        const glm::vec3 localPos = t.localPosition;

        t.SetParent(&holder->transform(), stays);
        std::string what = stays ? "stays" : "moves";
        EXPECT_EQ(t.parent(), &holder->transform());
        EXPECT_EQ(scene.transform().childCount(), 1) << what;
        if (stays) {
            ExpectNear(t.position(), worldPos, what);
            ExpectSameRotation(t.rotation(), worldRot, what);
            ExpectNear(t.lossyScale(), {1, 1, 1}, what);
            ExpectNear(t.localEulerAngles(), {0, 300, 0}, what);
        } else {
            ExpectNear(t.localPosition, localPos, what);
            ExpectNear(t.localEulerAngles(), {0, 30, 0}, what);
            ExpectNear(t.position(), {5 + 6, 4, -2}, what);
            ExpectNear(t.lossyScale(), {2, 2, 2}, what);
        }

        // Back under the first parent, whose placement is plain: the same world place.
        glm::vec3 before = t.position();
        t.SetParent(&scene.transform(), true);
        ExpectNear(t.position(), before, what + " back");
        EXPECT_EQ(scene.transform().childCount(), 2) << what;
        EXPECT_EQ(holder->transform().childCount(), 0) << what;
    }
}

TEST(TransformTest, AnObjectCannotMoveUnderItsOwnChild) {
    GameObject root("Root");
    GameObject* child = AddChild(root, "Child", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    GameObject* grandchild = AddChild(*child, "Grandchild", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    engine::Debug::SetEcho(false);
    engine::Debug::TakeLines();
    child->transform().SetParent(&grandchild->transform());
    auto lines = engine::Debug::TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning) << lines[0].text;
    EXPECT_NE(lines[0].text.find("'Child'"), std::string::npos) << lines[0].text;
    EXPECT_EQ(child->parent(), &root);
    EXPECT_EQ(grandchild->parent(), child);
}

}  // namespace
}  // namespace engine_tests
