// Ray and sphere casts: the closest collider on the mask first, what a hit
// reports, masks that leave a layer out, the ignore-ray-cast layer, triggers
// by the project's setting or the caller's choice, and Transforms, parents
// and layers changed in the same frame.
#include <functional>
#include <optional>

#include "engine/physics/LayerMask.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine_tests {
namespace {

using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;

// Boxes and bodies are laid out along the +z axis, cast at from the origin, and the hit compared
// with distances worked out from the box sizes. A unit box's near face lies 0.5 before its centre,
// which is where expected values such as 5.5 for a box at z = 6 come from. CastForward reduces a
// ray to the name of the object it hit; tests that need the distance, normal or body call Physics
// directly. Objects are built detached and enter the running scene through Live or LiveUnder.
// Several tests change a Transform or layer and cast again with no frame in between, so the query
// itself has to notice the change.
class PhysicsQueriesTest : public PhysicsTest {
  protected:
    // An unknown name comes back as -1, which is no valid layer index, so the name must be one
    // that the project loaded in SetUp defines.
    int Layer(const char* name) const { return LayerMask::NameToLayer(name); }
    // The position given to Object() is a local one, so under a parent it counts from there: {0,
    // 0, 1} under a parent at z = 5 puts the object at z = 6.
    engine::GameObject* LiveUnder(std::unique_ptr<engine::GameObject> o,
                                  engine::GameObject* parent) {
        return testing_support::SpawnObject(std::move(o), &(*te)->scenes.persistentScene(), parent);
    }
    /// The name of what a ray from the origin along +z hits, or nothing.
    std::optional<std::string> CastForward(
        LayerMask mask, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        // The hit is read after a successful cast; a miss returns an empty optional, so a test can
        // tell "nothing" from an object's name.
        RaycastHit hit;
        if (!Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, mask, hit, triggers)) return {};
        return hit.gameObject->name;
    }
};

// A mask is one bit per layer, so the order in which names are read is lost. A bare number is
// taken as the bits themselves, and the reader reports success with an empty string.
TEST_F(PhysicsQueriesTest, LayerMaskReadsNamesOrANumberAndRefusesUnknownLayers) {
    engine::ReadContext ctx;
    LayerMask mask;
    EXPECT_EQ(engine::Codec<LayerMask>::Read(engine::Json::parse(R"(["Character", "Player"])"),
                                             mask, ctx),
              "");
    // Bits 9 and 8 together, 512 + 256 = 768, whichever name came first in the array.
    EXPECT_EQ(mask.value, (1 << 9) | (1 << 8));
    EXPECT_EQ(mask, LayerMask::GetMask({"Player", "Character"}));
    EXPECT_EQ(engine::Codec<LayerMask>::Write(mask),
              engine::Json::parse(R"(["Player", "Character"])"));
    // The number is a set of bits and not a layer index: 4 is 1 << 2, the mask of layer 2 alone.
    EXPECT_EQ(engine::Codec<LayerMask>::Read(engine::Json(4), mask, ctx), "");
    EXPECT_EQ(mask.value, 4);
    EXPECT_NE(engine::Codec<LayerMask>::Read(engine::Json::parse(R"(["Lava"])"), mask, ctx), "");
    EXPECT_EQ(mask.value, 4);  // a refused value leaves the mask as it was
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Lava"), -1);
}

// Near stands in front but on the default layer, so the Character mask must look past it. First
// and Second are both on the mask, which leaves distance to decide between them.
TEST_F(PhysicsQueriesTest, RayHitsTheClosestColliderOnTheMaskAndSaysWhere) {
    Box("Near", {0, 0, 3});
    engine::GameObject* first = Box("First", {0, 0, 6}, glm::vec3(1), Layer("Character"));
    Box("Second", {0, 0, 10}, glm::vec3(1), Layer("Character"));

    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come out in world units, 6 -
    // 0.5 = 5.5, and not be scaled by the vector's length.
    ASSERT_TRUE(
        Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100.0f, LayerMask::GetMask({"Character"}), hit));
    EXPECT_EQ(hit.gameObject, first);
    EXPECT_EQ(hit.collider, first->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    struct Case {
        std::vector<std::string> layers;
        std::optional<std::string> hit;
    };
    // Near is the closest object on any mask that holds Default, so adding Character does not
    // change the answer. A mask of layers nobody is on, and an empty mask, both hit nothing.
    for (const Case& c : std::vector<Case>{{{"Default"}, "Near"},
                                           {{"Default", "Character"}, "Near"},
                                           {{"Water", "Player"}, std::nullopt},
                                           {{}, std::nullopt}}) {
        EXPECT_EQ(CastForward(LayerMask::GetMask(c.layers)), c.hit)
            << "mask of " << c.layers.size() << " layers";
    }
    RaycastHit shortHit;
    // Near's face is at z = 2.5, just out of reach of a ray 2 long, even with each layer allowed.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.0f, LayerMask::Everything(), shortHit));
}

// Neither the full mask nor one that names the layer outright brings Hidden back; the first goes
// on to Behind, the second finds nothing. The sphere cast must keep the same rule as the ray.
TEST_F(PhysicsQueriesTest, TheIgnoreRaycastLayerIsNeverHit) {
    Box("Hidden", {0, 0, 3}, glm::vec3(1), LayerMask::kIgnoreRaycastLayer);
    Box("Behind", {0, 0, 6});
    EXPECT_EQ(CastForward(LayerMask::Everything()), "Behind");
    EXPECT_EQ(CastForward(LayerMask::GetMask({"Ignore Raycast"})), std::nullopt);
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 5.0f,
                                     LayerMask::GetMask({"Ignore Raycast"}), hit));
}

// The trigger stands in front of a solid wall, so the name that comes back tells whether triggers
// counted: Zone if they did, Wall if they were passed over.
TEST_F(PhysicsQueriesTest, TriggersAreHitAsTheProjectSaysUnlessTheCallerChooses) {
    Box("Zone", {0, 0, 3}, glm::vec3(1), 0, true);
    Box("Wall", {0, 0, 6});
    struct Case {
        bool projectHitsTriggers;
        QueryTriggerInteraction asked;
        const char* hit;
    };
    // UseGlobal follows the project's setting in both directions. The last two rows set the
    // project against the caller, and the caller's choice must win each time.
    for (const Case& c : {Case{true, QueryTriggerInteraction::UseGlobal, "Zone"},
                          Case{false, QueryTriggerInteraction::UseGlobal, "Wall"},
                          Case{true, QueryTriggerInteraction::Ignore, "Wall"},
                          Case{false, QueryTriggerInteraction::Collide, "Zone"}}) {
        (*te)->project.queriesHitTriggers = c.projectHitsTriggers;
        EXPECT_EQ(CastForward(LayerMask::Everything(), c.asked), c.hit)
            << "project " << c.projectHitsTriggers << ", asked " << static_cast<int>(c.asked);
    }
}

TEST_F(PhysicsQueriesTest, SphereCastTouchesWhatAThinRayPassesBy) {
    // The box spans x 0.3 .. 1.3 and z 4.5 .. 5.5: a ray along z at x = 0
    // passes it, a sphere of radius 0.5 first touches its edge at x = 0.3,
    // when its centre is at z = 4.5 - sqrt(0.5^2 - 0.3^2) = 4.1 (Bullet rounds
    // a box's edges by its 0.04 margin, so a little later).
    engine::GameObject* box = Box("Post", {0.8f, 0, 5});
    // The ray runs at x = 0 and the box begins at x = 0.3, so only a cast with some width can
    // touch it.
    EXPECT_EQ(CastForward(LayerMask::Everything()), std::nullopt);
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 20.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.gameObject, box);
    // The distance is how far the sphere's centre has travelled, not how far away the touched
    // point is; that point lies at z = 4.5.
    EXPECT_NEAR(hit.distance, 4.1f, 0.04f);
    EXPECT_NEAR(hit.point.x, 0.3f, 0.04f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.04f);
    // Out of the box's edge, towards the sphere's centre at the touch.
    EXPECT_NEAR(hit.normal.x, -0.6f, 0.05f);
    // From the edge at (0.3, 4.5) to the centre at (0, 4.1) is (-0.3, -0.4), which divided by the
    // radius 0.5 gives (-0.6, -0.8).
    EXPECT_NEAR(hit.normal.z, -0.8f, 0.05f);
    // After 3 units the sphere's front has reached z = 3.5, still short of the box at 4.5.
    EXPECT_FALSE(
        Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 3.0f, LayerMask::Everything(), hit));
}

TEST_F(PhysicsQueriesTest, AMovedTransformIsHitAtItsNewPlaceInTheSameFrame) {
    // Run once with a bare collider and once with a rigidbody, since both must follow a Transform
    // that was set by hand.
    for (bool withBody : {false, true}) {
        auto o = Object(withBody ? "Crate" : "Wall", {0, 0, 5});
        AddBox(*o);
        // Without gravity the crate stays on the ray's line while the frames run.
        if (withBody) o->AddComponent<engine::Rigidbody>()->useGravity = false;
        engine::GameObject* box = Live(std::move(o));
        te->Frames(1);
        // No frame follows before the cast, so a query that used the place from the last step
        // would report 4.5 and not 7.5.
        box->transform().SetPosition({0, 0, 8});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << box->name;
        // The wall has no body, so GetComponent gives null there and one comparison serves both
        // passes.
        EXPECT_EQ(hit.rigidbody, box->GetComponent<engine::Rigidbody>()) << box->name;
        EXPECT_NEAR(hit.distance, 7.5f, 1e-3f) << box->name;
        // The next step starts from the new place: the body is not pulled back.
        te->Frames(2);
        EXPECT_NEAR(box->transform().position().z, 8.0f, 1e-4f) << box->name;
        // Both passes end with a box at z = 8, so the first must be gone before the second casts
        // along the same line.
        engine::Destroy(box);
        te->Frames(1);
    }
}

TEST_F(PhysicsQueriesTest, ALayerChangedInTheSameFrameMovesTheColliderInOrOutOfTheMask) {
    // A body whose compound mixes layers: its own box stays on Default, the
    // child's layer changes.
    auto cart = Object("Cart", {0, 0, 5});
    // A thin box, z 4.9 to 5.1, leaves a gap before the crate, whose near face is at z = 5.5.
    AddBox(*cart, {1, 1, 0.2f});
    auto* cartBody = cart->AddComponent<engine::Rigidbody>();
    cartBody->useGravity = false;
    engine::GameObject* cartObject = Live(std::move(cart));
    auto crate = Object("Crate", {0, 0, 1});  // at z = 6, behind the cart's box
    AddBox(*crate);
    engine::GameObject* crateObject = LiveUnder(std::move(crate), cartObject);
    engine::GameObject* wall = Box("Wall", {0, 0, 10});
    te->Frames(1);

    const LayerMask characters = LayerMask::GetMask({"Character"});
    // One row of a running sequence: a layer set in one step stays set for those after it, so the
    // rows can't be reordered. The two names are what a ray and a sphere should find on the
    // Character mask afterwards.
    struct Step {
        engine::GameObject* moved;
        const char* layer;
        std::optional<std::string> ray, sphere;
    };
    // The nearest object then on Character wins. With crate and wall both on it the crate is hit;
    // once the crate returns to Default the wall is; the cart then covers the wall, and when it
    // leaves too nothing remains, the wall having gone to the ignored layer.
    for (const Step& step :
         {Step{nullptr, "Default", std::nullopt, std::nullopt},
          Step{crateObject, "Character", "Crate", "Crate"},
          Step{wall, "Character", "Crate", "Crate"}, Step{crateObject, "Default", "Wall", "Wall"},
          Step{cartObject, "Character", "Cart", "Cart"},
          Step{wall, "Ignore Raycast", "Cart", "Cart"},
          Step{cartObject, "Default", std::nullopt, std::nullopt}}) {
        // The first row moves nothing and checks the starting state, in which no collider is on
        // the mask.
        if (step.moved) step.moved->layer = Layer(step.layer);
        const std::string what = step.moved ? step.moved->name + " to " + step.layer : "nothing";
        EXPECT_EQ(CastForward(characters), step.ray) << what;
        RaycastHit rayHit;
        if (Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, characters, rayHit)) {
            // The crate has no body of its own: its collider belongs to the cart's, so a hit on
            // either names cartBody, while the wall has none.
            EXPECT_EQ(rayHit.rigidbody, rayHit.gameObject == wall ? nullptr : cartBody) << what;
        }
        RaycastHit hit;
        std::optional<std::string> swept;
        if (Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 100.0f, characters, hit))
            swept = hit.gameObject->name;
        EXPECT_EQ(swept, step.sphere) << what;
    }
    // The layers are the queries' business: the body still rests against nothing and falls
    // through nothing, its contacts untouched.
    te->Frames(2);
    EXPECT_NEAR(cartObject->transform().position().z, 5.0f, 1e-4f);
}

// Here the collider's own object mostly stays untouched and the change happens above it, so the
// new place must be worked out through the parent chain.
TEST_F(PhysicsQueriesTest, ColliderMovedThroughItsParentsIsHitWhereItNowIs) {
    engine::GameObject* rig = Live(Object("Rig", {0, 0, 5}));
    auto arm = Object("Arm", {0, 0, 0});
    AddBox(*arm);
    engine::GameObject* armObject = LiveUnder(std::move(arm), rig);
    engine::GameObject* stand = Live(Object("Stand", {0, 0, 20}));
    te->Frames(1);

    struct Step {
        const char* what;
        std::function<void()> change;
        float distance;  // to the arm's near face
    };
    // Changes add up from row to row. Rig moves to z = 8, giving 7.5; turned, it carries the arm 2
    // further to z = 10, giving 9.5; doubled, the offset becomes 4 and the half size 1, so 12 - 1
    // = 11. Under Stand at z = 20 the rig's turn and scale no longer apply, so 20 - 3 - 0.5 =
    // 16.5.
    const Step steps[] = {
        {"the parent moves",
         [&] {
             rig->transform().localPosition = {0, 0, 8};
         },
         7.5f},
        {"the parent turns and the arm sits off its centre",
         [&] {
             armObject->transform().localPosition = {2, 0, 0};
             rig->transform().SetLocalEulerAngles({0, -90, 0});  // local +x is world +z
         },
         9.5f},
        {"the parent grows", [&] { rig->transform().localScale = glm::vec3(2); }, 11.0f},
        {"the arm moves to another parent",
         [&] {
             armObject->transform().SetParent(&stand->transform(), false);
             armObject->transform().localPosition = {0, 0, -3};
         },
         16.5f},
    };
    for (const Step& step : steps) {
        step.change();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << step.what;
        EXPECT_EQ(hit.gameObject, armObject) << step.what;
        EXPECT_NEAR(hit.distance, step.distance, 1e-3f) << step.what;
    }
}

// A query that skips a collider because of its layer must not mark the collider's move as dealt
// with, or a later query on the right layer would look in the old place.
TEST_F(PhysicsQueriesTest, AColliderMovedWhileQueriesLookedAtOtherLayersIsFoundWhereItNowIs) {
    engine::GameObject* target = Box("Target", {0, 0, 5}, glm::vec3(1), Layer("Character"));
    te->Frames(1);
    const LayerMask characters = LayerMask::GetMask({"Character"});
    const LayerMask others = LayerMask::GetMask({"Default", "Water"});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, characters, hit));
    target->transform().localPosition = {0, 0, 8};
    // Target is on neither of these layers, so both casts with this mask must miss while its moves
    // are still waiting.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, others, hit));
    target->transform().localPosition = {0, 0, 12};
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, others, hit));
    // Both moves were made between casts that left Target out; the last one counts, 12 - 0.5 =
    // 11.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, characters, hit));
    EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
    // And where a frame's step has not carried it: moved back, between two queries.
    target->transform().localPosition = {0, 0, 3};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

}  // namespace
}  // namespace engine_tests
