// Transform: world values through a parent chain, the Euler convention,
// re-parenting with or without keeping the world placement, and world values
// kept between reads that follow every change up the chain.
#include <cmath>
#include <functional>
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine_tests {
namespace {

using engine::GameObject;
using engine::Transform;

// Tolerance for positions, directions, scales and matrix cells, which go through several float
// products.
constexpr float kEps = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what,
                float eps = kEps) {
    // Compares one component at a time, so a failure names the axis that is off.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], eps) << what << " [" << i << "]";
}

/// Two rotations are the same when their quaternions are equal up to sign.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b, const std::string& what) {
    // For unit quaternions the dot product is 1 or -1 when they give the same rotation; `abs`
    // folds the two together. Normalizing first keeps a drifted length from looking like a turn.
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, 1e-5f) << what;
}

/// A child placed under `parent` (which owns it), with local values.
GameObject* AddChild(GameObject& parent, const char* name, glm::vec3 pos, glm::vec3 euler,
                     glm::vec3 scale) {
    // The raw pointer is handed over to the parent by SetParent, so callers use the result without
    // deleting it while it stays attached.
    auto* child = new GameObject(name);
    // Parented first with `false`, so no world placement is kept and the values written next are
    // read relative to the parent.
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
    // The mid sits at (10,0,-2): its (1,0,0) doubles to (2,0,0) and turns to (0,0,-2) before the
    // root's position is added. The leaf's (0,0,1) becomes (2,0,0) in the same way, which gives
    // (12,0,-2).
    ExpectNear(t.position(), {12, 0, -2}, "leaf position");
    ExpectNear(t.forward(), {1, 0, 0}, "leaf forward");
    ExpectNear(t.right(), {0, 0, -1}, "leaf right");
    // Scales multiply per axis down the chain: (1,3,1) times 1 times 2.
    ExpectNear(t.lossyScale(), {2, 6, 2}, "leaf scale");
    ExpectNear(t.eulerAngles(), {0, 90, 0}, "leaf world angles");
    EXPECT_EQ(t.parent(), &mid->transform());
    EXPECT_EQ(root.transform().childCount(), 1);
    EXPECT_EQ(root.transform().GetChild(0), &mid->transform());
    // An index past the last child gives null instead of failing.
    EXPECT_EQ(root.transform().GetChild(1), nullptr);

    // Setting world values writes local ones that give them back.
    t.SetPosition({3, 4, 5});
    ExpectNear(t.position(), {3, 4, 5}, "set position");
    // Relative to the mid at (10,0,-2), the target is (-7,4,7). Undoing the 90 degree yaw gives
    // (-7,4,-7), and dividing by the inherited scale of 2 gives (-3.5,2,-3.5).
    ExpectNear(t.localPosition, {-3.5f, 2, -3.5f}, "local after set position");
    t.SetEulerAngles({0, 180, 0});
    ExpectNear(t.eulerAngles(), {0, 180, 0}, "set world angles");
    // The chain above already turns by 90 degrees, so a world yaw of 180 leaves 90 for the leaf
    // itself.
    ExpectNear(t.localEulerAngles(), {0, 90, 0}, "local after set world angles");

    glm::vec3 p{0.5f, -1, 2};
    // The leaf's scale of (2,6,2) differs per axis, so the inverse has to undo scale and rotation
    // in the right order to give the point back.
    ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p, "point round trip");
    t.Translate({1, 0, 0});
    // With a yaw of 180 the leaf's own +x points to world -x, so a move along its own axis would
    // have lowered x instead of raising it to 4.
    ExpectNear(t.position(), {4, 4, 5}, "translate is in world space");
}

// World angles in degrees and the unit forward vector they must give.
struct Facing {
    glm::vec3 euler;
    glm::vec3 forward;
};

TEST(TransformTest, ZIsForwardYawTurnsTowardsXPitchTiltsDown) {
    // Sine and cosine of 45 degrees, the length of each part of a unit vector tilted halfway.
    const float s = std::sqrt(0.5f);
    // The {45, 90, 0} row fixes the order: pitch first tilts +z to (0,-s,s), then yaw swings the z
    // part to +x, giving (s,-s,0). Yaw first would leave the forward on the pitch axis with no
    // tilt at all. The roll row shows that turning about z leaves the forward alone.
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

// Angles as written and as they must read back.
struct Angles {
    glm::vec3 in;
    glm::vec3 reported;
};

TEST(TransformTest, EulerAnglesRoundTripAndAreReportedBetween0And360) {
    // Each pitch here stays within 90 degrees of level, so the angles have one reading apart from
    // whole turns: -10 comes back as 350, 370 as 10. The -0.001 row must wrap to 359.999 and not
    // collapse to 0 or reach 360.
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
        // The tolerance is looser than kEps because angles rebuilt from a float quaternion lose
        // precision, above all at a pitch near 90 such as the 89 degree row.
        ExpectNear(got, c.reported, what, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            // The range is half open: a full turn must read as 0, not as 360.
            EXPECT_GE(got[i], 0.0f) << what;
            EXPECT_LT(got[i], 360.0f) << what;
        }
    }
    // Past the vertical, or at it, the angles differ but name the same rotation.
    const glm::vec3 odd[] = {{120, 30, 10}, {90, 30, 40}, {-90, 10, 20}, {200, -50, 70}};
    // Pitch 120 with yaw 30 and roll 10 is the same rotation as pitch 60 with yaw 210 and roll
    // 190. At a pitch of 90, yaw and roll turn about one axis, so many pairs fit. That is why
    // rotations are compared here and not angles.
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
        // Taken by value before the move, since the same calls answer differently afterwards if
        // the mover is not kept in place.
        const glm::vec3 worldPos = t.position();
        const glm::quat worldRot = t.rotation();
        const glm::vec3 localPos = t.localPosition;

        t.SetParent(&holder->transform(), stays);
        std::string what = stays ? "stays" : "moves";
        EXPECT_EQ(t.parent(), &holder->transform());
        // The mover has left the scene's list of children, and the holder is the one that remains.
        EXPECT_EQ(scene.transform().childCount(), 1) << what;
        if (stays) {
            ExpectNear(t.position(), worldPos, what);
            ExpectSameRotation(t.rotation(), worldRot, what);
            ExpectNear(t.lossyScale(), {1, 1, 1}, what);
            // The world yaw of 30 under a holder turned by 90 needs a local yaw of -60, which is
            // reported as 300.
            ExpectNear(t.localEulerAngles(), {0, 300, 0}, what);
        } else {
            ExpectNear(t.localPosition, localPos, what);
            ExpectNear(t.localEulerAngles(), {0, 30, 0}, what);
            // Local (1,2,3) doubles to (2,4,6), the holder's yaw turns that to (6,4,-2), and its
            // position adds 5 to x.
            ExpectNear(t.position(), {5 + 6, 4, -2}, what);
            ExpectNear(t.lossyScale(), {2, 2, 2}, what);
        }

        // Back under the first parent, whose placement is plain: the same world place.
        glm::vec3 before = t.position();
        // The scene has no offset, turn or scale of its own, so this must hold for both values of
        // `stays`. It also checks that both child lists follow a second move.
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
    engine::Log::SetEcho(false);
    // Empties the log first, so that the lines taken after the call come from SetParent alone.
    engine::Log::TakeLines();
    // Accepting this would close a loop of parents, and a walk up the chain such as
    // ComposedFromScratch would never reach a null parent.
    child->transform().SetParent(&grandchild->transform());
    auto lines = engine::Log::TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning) << lines[0].text;
    EXPECT_NE(lines[0].text.find("'Child'"), std::string::npos) << lines[0].text;
    // The refusal must leave both links as they were, with no half-made move.
    EXPECT_EQ(child->parent(), &root);
    EXPECT_EQ(grandchild->parent(), child);
}

/// The world matrix made from scratch from the local values up the chain.
glm::mat4 ComposedFromScratch(const Transform& t) {
    // Scale applies first, then rotation, then translation, as the rightmost matrix acts first on
    // a point. The local fields are read directly, so the result does not lean on the kept world
    // values under test.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition) *
                      glm::mat4_cast(t.localRotation) * glm::scale(glm::mat4(1.0f), t.localScale);
    // The parent's matrix goes on the left, so the local placement is applied inside the parent's
    // space. The recursion ends at the transform without a parent.
    return t.parent() ? ComposedFromScratch(*t.parent()) * local : local;
}

/// Every world value `t` answers matches the chain's local values as they are now.
void ExpectCurrentWorld(const Transform& t, const std::string& what) {
    glm::mat4 m = ComposedFromScratch(t);
    glm::mat4 got = t.localToWorldMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(got[c][r], m[c][r], kEps) << what << " matrix [" << c << "][" << r << "]";
    // The fourth column of the matrix holds the translation.
    ExpectNear(t.position(), glm::vec3(m[3]), what + ": position");
    // The last component of 1 makes the translation count, as it must for a point and not for a
    // direction.
    ExpectNear(t.TransformPoint({0, 0, 1}), glm::vec3(m * glm::vec4(0, 0, 1, 1)), what + ": point");
    glm::vec3 scale{1.0f};
    glm::quat rotation{1, 0, 0, 0};
    // Scale and rotation are gathered apart from the matrix, from `t` up to the root. An uneven
    // scale above a turned child shears the matrix, and it could then not be split back into these
    // two values.
    for (const Transform* a = &t; a; a = a->parent()) {
        scale = a->localScale * scale;
        rotation = a->localRotation * rotation;
    }
    ExpectNear(t.lossyScale(), scale, what + ": scale");
    ExpectSameRotation(t.rotation(), rotation, what + ": rotation");
}

TEST(TransformTest, KeptWorldValuesFollowEveryChangeUpTheChain) {
    // Root -> Mid -> Leaf, and Side beside Mid. Every world value is read
    // before each change, so what is read after it must not be the kept one.
    GameObject root("Root");
    root.transform().localPosition = {1, 2, 3};
    root.transform().SetLocalEulerAngles({10, 20, 0});
    GameObject* mid = AddChild(root, "Mid", {0, 1, 0}, {0, 45, 0}, {2, 2, 2});
    GameObject* leaf = AddChild(*mid, "Leaf", {1, 0, 1}, {0, 0, 30}, {1, 1, 1});
    // Side shares the root with Mid but is not on Leaf's chain, so changing it must not touch Leaf
    // until Leaf is moved under it.
    GameObject* side = AddChild(root, "Side", {-1, 0, 0}, {0, 0, 0}, {1, 1, 1});
    Transform& r = root.transform();
    Transform& m = mid->transform();
    Transform& l = leaf->transform();

    // Moves expects a new world version on the leaf, Stays expects the same one.
    enum class Leaf { Moves, Stays, Either };  // Either: kept in place up to rounding
    struct Change {
        const char* what;
        std::function<void()> apply;
        Leaf leaf;
    };
    // The changes run in this order on the same objects, each starting from what the last one
    // left, so a row cannot be moved freely: the later rows count on where the leaf hangs by then.
    // Several write a local field directly, with no call on the transform, so the kept values must
    // notice the new numbers by themselves.
    const Change changes[] = {
        {"root position written", [&] { r.localPosition.x += 5; }, Leaf::Moves},
        {"root rotation written",
         [&] {
             r.localRotation = engine::QuatFromEuler({0, 90, 0});
         },
         Leaf::Moves},
        {"root scale written",
         [&] {
             // Uneven on purpose: with the mid turned beneath it, the leaf's matrix is sheared
             // from here on.
             r.localScale = {1, 3, 1};
         },
         Leaf::Moves},
        {"mid turned",
         [&] {
             m.Rotate({0, 30, 0});
         },
         Leaf::Moves},
        {"mid placed in the world",
         [&] {
             m.SetPosition({4, 4, 4});
         },
         Leaf::Moves},
        {"the same values written again",
         [&] {
             // The version follows values and not writes, so storing an equal position must not
             // count as a change.
             glm::vec3 same = m.localPosition;
             m.localPosition = same;
         },
         Leaf::Stays},
        {"side moved",
         [&] {
             side->transform().localPosition = {9, 9, 9};
         },
         Leaf::Stays},
        {"leaf moved itself",
         [&] {
             l.localPosition = {0, 0, -2};
         },
         Leaf::Moves},
        {"leaf moved under side, staying put", [&] { l.SetParent(&side->transform(), true); },
         Leaf::Either},
        {"mid moved after leaf left it",
         [&] {
             // The leaf hangs under Side by now, so its old parent must no longer affect it.
             m.localPosition = {7, 0, 0};
         },
         Leaf::Stays},
        {"side moved with leaf under it",
         [&] {
             side->transform().Rotate({0, 90, 0});
         },
         Leaf::Moves},
        {"leaf moved under mid, keeping its local values", [&] { l.SetParent(&m, false); },
         Leaf::Moves},
        {"mid detached from root", [&] { m.SetParent(nullptr, false); }, Leaf::Moves},
    };
    for (const Change& change : changes) {
        ExpectCurrentWorld(l, std::string("before: ") + change.what);
        ExpectCurrentWorld(side->transform(), std::string("before: ") + change.what);
        // Taken after the reads above have brought the kept values up to date, so a difference
        // later comes from the change itself.
        std::uint64_t before = l.worldVersion();
        EXPECT_EQ(l.worldVersion(), before) << "reading again is no change: " << change.what;
        change.apply();
        ExpectCurrentWorld(l, change.what);
        // Mid and Side are checked too, since a change may be right for the leaf and still leave
        // stale values elsewhere.
        ExpectCurrentWorld(m, change.what);
        ExpectCurrentWorld(side->transform(), change.what);
        // A move that keeps the world placement recomputes the local values, and rounding may or
        // may not alter the result, so the version is not checked for it.
        if (change.leaf != Leaf::Either) {
            EXPECT_EQ(l.worldVersion() != before, change.leaf == Leaf::Moves) << change.what;
        }
    }
    // Versions are never shared: each transform's differs from every other's.
    const std::set<std::uint64_t> others{r.worldVersion(), m.worldVersion(),
                                         side->transform().worldVersion(), l.worldVersion()};
    // A set drops duplicates, so a size of 4 means that the four versions differ.
    EXPECT_EQ(others.size(), 4u);
    EXPECT_EQ(others.count(0), 0u);
    // The leaf was put back under Mid and goes with it, so `m` and `l` must not be used after this
    // line. Side still belongs to the root.
    delete mid;  // detached from root above, so nothing else owns it
}

}  // namespace
}  // namespace engine_tests
