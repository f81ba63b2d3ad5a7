// Cameras: which one is the main camera, and the left-handed view and
// projection (+x right, +y up, +z forward).
#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

using engine::Camera;
using engine::GameObject;

struct CameraWorld {
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> game;

    CameraWorld() {
        engine::Log::SetEcho(false);
        engine::EngineOptions options;
        options.assetsPath = dir.path();
        options.dataPath = dir.path();
        options.logToFile = false;
        game = std::make_unique<engine::Engine>(options);
    }
    Camera* Add(const char* name, const char* tag) {
        auto object = std::make_unique<GameObject>(name);
        object->tag = tag;
        auto* camera = object->AddComponent<Camera>();
        testing_support::SpawnObject(std::move(object), &game->scenes.persistentScene());
        return camera;
    }
};

TEST(RenderCameraTest, TheMainCameraIsTheFirstEnabledTaggedOneElseTheFirstEnabled) {
    CameraWorld world;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = world.Add("Plain", "Untagged");
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = world.Add("Tagged", "MainCamera");
    Camera* second = world.Add("Second", "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
}

TEST(RenderCameraTest, ViewAndProjectionAreLeftHanded) {
    GameObject object("Eye");
    auto* camera = object.AddComponent<Camera>();
    camera->fieldOfView = 90.0f;
    object.transform().localPosition = {1, 2, 3};
    object.transform().SetLocalEulerAngles({0, 90, 0});  // looks along +x; its right is -z
    glm::mat4 vp = camera->ProjectionMatrix(2.0f) * camera->ViewMatrix();
    auto ndc = [&](glm::vec3 world) {
        glm::vec4 clip = vp * glm::vec4(world, 1.0f);
        return glm::vec3(clip) / clip.w;
    };
    struct Case {
        glm::vec3 world;
        glm::vec3 expected;
    };
    // At distance 2 with a 90 degree vertical view, the screen's top edge is 2
    // units up and its right edge (aspect 2) 4 units to the right.
    const Case cases[] = {
        {{3, 2, 3}, {0, 0, 0}},
        {{3, 4, 3}, {0, 1, 0}},
        {{3, 2, -1}, {1, 0, 0}},
        {{3, 1, 5}, {-0.5f, -0.5f, 0}},
    };
    for (const Case& c : cases) {
        glm::vec3 got = ndc(c.world);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f);
    }
    EXPECT_LT(ndc({3, 2, 3}).z, ndc({10, 2, 3}).z) << "further is deeper";
    EXPECT_GT(ndc({3, 2, 3}).z, -1.0f);
}

// A minimum horizontal angle widens the view only where the screen is too
// narrow for it: a point on the edge of that angle stays on the screen's edge.
TEST(RenderCameraTest, AMinimumHorizontalAngleWidensOnlyNarrowScreens) {
    GameObject object("Eye");
    auto* camera = object.AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->minHorizontalFieldOfView = 90.0f;
    struct Case {
        float aspect, vertical;
    };
    const Case cases[] = {
        {16.0f / 9.0f, 60.0f},  // 60 up makes 91.5 across: already wide enough
        {1.0f, 90.0f},
        {9.0f / 21.0f, 133.6f},  // an upright phone: tan(v/2) = 1 / (9/21)
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(camera->VerticalFieldOfView(c.aspect), c.vertical, 0.1f) << c.aspect;
        glm::mat4 p = camera->ProjectionMatrix(c.aspect);
        // 45 degrees to the right, one unit ahead: on or inside the right edge.
        glm::vec4 clip = p * glm::vec4(1.0f, 0.0f, 1.0f, 1.0f);
        float x = clip.x / clip.w;
        if (c.aspect < 1.7f)
            EXPECT_NEAR(x, 1.0f, 1e-3f) << c.aspect;
        else
            EXPECT_LT(x, 1.0f) << c.aspect;
    }
    camera->minHorizontalFieldOfView = 0.0f;  // none: the vertical angle as set
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(9.0f / 21.0f), 60.0f);
}

// Upright, a portrait reference keeps the view as wide as the field of view
// shows at 16:9, for every field of view (a zoom keeps its ratio to the
// normal view); a screen wider than tall is drawn as the field says.
TEST(RenderCameraTest, UprightTheViewKeepsTheWidthOfTheReferenceScreen) {
    GameObject object("Eye");
    auto* camera = object.AddComponent<Camera>();
    camera->portraitReferenceAspect = 16.0f / 9.0f;
    const float kDegrees = 180.0f / 3.14159265f;
    auto across = [&](float fov, float aspect) {
        return 2.0f * std::atan(std::tan(fov / kDegrees * 0.5f) * aspect) * kDegrees;
    };
    struct Case {
        float fov, aspect;
        bool widens;
    };
    const Case cases[] = {
        {60.0f, 1080.0f / 2400.0f, true}, {30.0f, 1080.0f / 2400.0f, true},
        {80.0f, 9.0f / 16.0f, true},      {60.0f, 16.0f / 9.0f, false},
        {60.0f, 4.0f / 3.0f, false},      {60.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fov << " at " << c.aspect);
        camera->fieldOfView = c.fov;
        const float wide = c.widens ? across(c.fov, 16.0f / 9.0f) : across(c.fov, c.aspect);
        EXPECT_NEAR(camera->HorizontalFieldOfView(c.aspect), wide, 0.01f);
        if (!c.widens) {
            EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(c.aspect), c.fov);
        }
        // A point on the edge of that width, one unit ahead, lands on the screen's edge.
        const float half = wide * 0.5f / kDegrees;
        glm::vec4 clip =
            camera->ProjectionMatrix(c.aspect) * glm::vec4(std::tan(half), 0.0f, 1.0f, 1.0f);
        EXPECT_NEAR(clip.x / clip.w, 1.0f, 1e-3f);
    }
    // The designed 60 upright: 91.5 across, not a 29 degree keyhole.
    camera->fieldOfView = 60.0f;
    EXPECT_NEAR(camera->HorizontalFieldOfView(1080.0f / 2400.0f), 91.5f, 0.05f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    // The ratio of a zoom's tangent to the normal view's is the same either way.
    const float upright = 1080.0f / 2400.0f, wide = 16.0f / 9.0f;
    auto tangent = [&](float fov, float aspect) {
        camera->fieldOfView = fov;
        return std::tan(camera->VerticalFieldOfView(aspect) / kDegrees * 0.5f);
    };
    EXPECT_NEAR(tangent(30.0f, upright) / tangent(60.0f, upright),
                tangent(30.0f, wide) / tangent(60.0f, wide), 1e-4f);
    camera->portraitReferenceAspect = 0.0f;  // none: the field as set
    EXPECT_NEAR(camera->HorizontalFieldOfView(upright), across(60.0f, upright), 0.01f);
}

}  // namespace
}  // namespace engine_tests
