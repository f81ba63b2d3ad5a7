// A running engine on the game's project (its layers and tags) for the
// physics tests, with helpers that place boxes and bodies, and a component
// that notes the collision and trigger notifications it receives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {

/// Notes "other@frame" for every notification.
class ContactLog : public engine::Component {
  public:
    std::vector<std::string> collisions;
    std::vector<std::string> triggers;
    std::vector<engine::Collision> details;

    void OnCollisionEnter(const engine::Collision& c) override {
        collisions.push_back(c.gameObject->name + "@" + Frame());
        details.push_back(c);
    }
    void OnTriggerEnter(engine::Collider& other) override {
        triggers.push_back(other.gameObject().name + "@" + Frame());
    }

  private:
    static std::string Frame() { return std::to_string(engine::Engine::Current().time.frameCount); }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        te = std::make_unique<testing_support::TestEngine>(
            testing_support::TestEngine::GameAssets());
        ASSERT_EQ((*te)->project.Load(testing_support::TestEngine::GameAssets()), "");
        (*te)->time.fixedDeltaTime = 1.0f / 60.0f;  // one physics step per test frame
    }

    static constexpr float kDt = 1.0f / 60.0f;

    /// A detached object; Live() puts its tree into the running game.
    static std::unique_ptr<engine::GameObject> Object(const std::string& name, glm::vec3 position,
                                                      int layer = 0) {
        auto o = std::make_unique<engine::GameObject>(name);
        o->transform().localPosition = position;
        o->layer = layer;
        return o;
    }
    static engine::BoxCollider* AddBox(engine::GameObject& o, glm::vec3 size = glm::vec3(1.0f),
                                       bool trigger = false) {
        auto* box = o.AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
    engine::GameObject* Live(std::unique_ptr<engine::GameObject> o) {
        return testing_support::SpawnObject(std::move(o), &(*te)->scenes.persistentScene());
    }
    engine::GameObject* Box(const std::string& name, glm::vec3 position,
                            glm::vec3 size = glm::vec3(1.0f), int layer = 0, bool trigger = false) {
        auto o = Object(name, position, layer);
        AddBox(*o, size, trigger);
        return Live(std::move(o));
    }
    /// A body with a unit box on its own object.
    engine::Rigidbody* Body(const std::string& name, glm::vec3 position, float mass = 1.0f) {
        auto o = Object(name, position);
        AddBox(*o);
        auto* rb = o->AddComponent<engine::Rigidbody>();
        rb->mass = mass;
        Live(std::move(o));
        return rb;
    }
    /// A 20 x 1 x 20 static floor whose top is at y = 0.
    engine::GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }

    std::unique_ptr<testing_support::TestEngine> te;
};

}  // namespace engine_tests
