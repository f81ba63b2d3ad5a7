// Boxes against the camera's view: what the 3D pass may leave out. A box is
// dropped only when it lies wholly outside the view; moved boxes hold every
// corner of what they were moved from.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Frustum.h"

namespace engine_tests {
namespace {

using engine::Bounds;
using engine::Frustum;

Bounds Box(glm::vec3 centre, float half) {
    Bounds b;
    b.Add(centre - glm::vec3(half));
    b.Add(centre + glm::vec3(half));
    return b;
}

TEST(FrustumTest, ABoxIsOutOnlyWhenWhollyBeyondOnePlane) {
    // At the origin looking along +z, 90 degrees up and across, near 0.5, far
    // 100: at depth z the view spans -z..z both ways.
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    const Frustum frustum(glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 0.5f, 100.0f) * view);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Bounds box;
        bool in;
    };
    Bounds flat;
    flat.Add({-0.1f, -0.1f, 10.0f});  // a single point is a box too
    Bounds broken = Box({0, 0, 10}, 1);
    broken.max.x = nan;
    const Case cases[] = {
        {"ahead", Box({0, 0, 10}, 1), true},
        {"around the eye", Box({0, 0, 0}, 1), true},
        {"behind", Box({0, 0, -5}, 1), false},
        {"right of the view", Box({13, 0, 10}, 1), false},
        {"left of the view", Box({-13, 0, 10}, 1), false},
        {"above", Box({0, 13, 10}, 1), false},
        {"below", Box({0, -13, 10}, 1), false},
        {"beyond the far plane", Box({0, 0, 102}, 1), false},
        // Its inner side at x 9.95 is in view at depth 10 and beyond.
        {"straddling the right edge", Box({10.95f, 0, 10}, 1), true},
        {"between the eye and the near plane", Box({0, 0, 0.2f}, 0.1f), false},
        {"a point ahead", flat, true},
        {"nothing", Bounds{}, false},
        {"a coordinate that is not a number", broken, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.Intersects(c.box), c.in) << c.what;
}

TEST(FrustumTest, AMovedBoxHoldsEveryMovedCorner) {
    const Bounds box = [] {
        Bounds b;
        b.Add({-1, -0.5f, 0});
        b.Add({2, 0.5f, 3});
        return b;
    }();
    const glm::mat4 moves[] = {
        glm::mat4(1.0f),
        glm::translate(glm::mat4(1.0f), {5, -2, 7}),
        glm::mat4_cast(glm::angleAxis(glm::radians(37.0f), glm::normalize(glm::vec3(1, 2, 3)))),
        glm::scale(glm::translate(glm::mat4(1.0f), {0, 1, 0}), {-2, 0.5f, 3}),
    };
    for (const glm::mat4& m : moves) {
        Bounds moved = box.Transformed(m);
        Bounds corners;
        for (int i = 0; i < 8; ++i) {
            glm::vec3 corner(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                             i & 4 ? box.max.z : box.min.z);
            corners.Add(glm::vec3(m * glm::vec4(corner, 1.0f)));
        }
        // The moved box is the tightest axis-aligned box of the corners.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(moved.min[axis], corners.min[axis], 1e-4f);
            EXPECT_NEAR(moved.max[axis], corners.max[axis], 1e-4f);
        }
    }
    EXPECT_TRUE(Bounds{}.Transformed(moves[1]).empty()) << "nothing moved is still nothing";
}

}  // namespace
}  // namespace engine_tests
