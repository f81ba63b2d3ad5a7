// Cameras: which one is the main camera, and the left-handed view and
// projection (+x right, +y up, +z forward).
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
        engine::Debug::SetEcho(false);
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

}  // namespace
}  // namespace engine_tests
