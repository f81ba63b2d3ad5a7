// The collision relay: tagged bodies that hit the relay's object, or enter its
// trigger, run the designer's calls; others do not.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/util/OnCollisionEvent.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace {

using encore::OnCollisionEvent;
using testing_support::TestEngine;

// Stands in for a designer's target: the relay's call finds it by type name and runs Hit by
// operation name, so the count shows how often the relay fired.
class HitCounter : public engine::Component {
  public:
    int hits = 0;
    void Hit() { ++hits; }
    static void Reflect(engine::TypeInfo<HitCounter>& t) { t.Operation("Hit", &HitCounter::Hit); }
};

struct Pit {
    explicit Pit(bool trigger) : engine(TestEngine::GameAssets()) {
        // The name has to match the string in the call below, which is how the call refers to this
        // type.
        engine::TypeRegistry::Register<HitCounter>("HitCounter");
        EXPECT_TRUE(engine->Start());
        engine.Frames(1);  // past the boot scene, which goes with its objects
        engine::GameObject* pad = testing_support::SpawnObject("Pad");
        auto* box = pad->AddComponent<engine::BoxCollider>();
        // Reaches 2 to either side, so balls of radius 0.3 dropped at x = -1 and 1 land inside the
        // edges, 1.4 apart.
        box->size = {4.0f, 0.2f, 4.0f};
        box->isTrigger = trigger;
        counter = pad->AddComponent<HitCounter>();
        relay = pad->AddComponent<OnCollisionEvent>();
        relay->tag = "Player";
        relay->myEvent.calls.push_back(
            {engine::Ref<engine::GameObject>(pad), "HitCounter", "Hit", false, nullptr});
    }
    // A falling body above the pad; its collider sits on an untagged child.
    engine::GameObject* Drop(const char* tag, float x, bool colliderOnChild) {
        engine::GameObject* body = testing_support::SpawnObject("Ball");
        body->tag = tag;
        body->transform().SetPosition({x, 1.0f, 0.0f});
        engine::GameObject* shape = body;
        if (colliderOnChild) {
            // The shell is given no tag of its own, so body and collider differ in what a tag
            // check finds.
            shape = testing_support::SpawnObject("Shell");
            shape->transform().SetParent(&body->transform(), false);
        }
        shape->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        // On the tagged body even when the collider is on the child, so the two fall as one.
        body->AddComponent<engine::Rigidbody>();
        return body;
    }
    TestEngine engine;
    // Both components belong to the pad, so these pointers are no longer valid once the pad is
    // destroyed.
    HitCounter* counter = nullptr;
    OnCollisionEvent* relay = nullptr;
};

struct RelayCase {
    const char* name;
    bool trigger;
    const char* tag;
    bool colliderOnChild;
    int expectedHits;
};

class Relay : public ::testing::TestWithParam<RelayCase> {};

TEST_P(Relay, RunsItsCallsForTaggedContactsOnly) {
    const RelayCase& c = GetParam();
    Pit pit(c.trigger);
    pit.Drop(c.tag, 0.0f, c.colliderOnChild);
    // Long enough to fall and then rest on the pad. A count of 1 therefore also shows that lasting
    // contact isn't counted again.
    pit.engine.Frames(90);
    EXPECT_EQ(pit.counter->hits, c.expectedHits) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Relay,
    ::testing::Values(
        RelayCase{"tagged body lands", false, "Player", false, 1},
        // A collision compares the body's object, a trigger the entering collider's own.
        RelayCase{"untagged child of a tagged body collides", false, "Player", true, 1},
        RelayCase{"untagged child of a tagged body enters a trigger", true, "Player", true, 0},
        RelayCase{"tagged body enters a trigger", true, "Player", false, 1},
        RelayCase{"untagged body", false, "Untagged", false, 0},
        RelayCase{"other tag", false, "Respawn", false, 0}),
    [](const auto& info) {
        // GoogleTest allows letters, digits and underscores in these names, so "tagged body lands"
        // becomes "tagged_body_lands".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Relay, TwoTaggedBodiesLandingInOneStepRunItTwice) {
    Pit pit(false);
    // Same height and same start as the other ball, so both arrive together and neither hit may
    // hide the other.
    pit.Drop("Player", -1.0f, false);
    pit.Drop("Player", 1.0f, false);
    pit.engine.Frames(90);
    EXPECT_EQ(pit.counter->hits, 2);
}

TEST(Relay, DestroySelfRemovesItsObjectAfterTheFrame) {
    Pit pit(false);
    // The reference turns false once the object is gone, so it can be tested after the frame, when
    // pit.relay can't be used.
    engine::Ref<engine::GameObject> pad(&pit.relay->gameObject());
    pit.relay->DestroySelf();
    EXPECT_TRUE(pad);
    pit.engine.Frames(1);
    EXPECT_FALSE(pad);
}

}  // namespace
