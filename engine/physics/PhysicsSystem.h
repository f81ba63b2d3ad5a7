// The physics world (Bullet): holds the enabled colliders and bodies, steps
// once per fixed step with that step's dt, keeps Bullet and the Transforms in
// step both ways and sends the collision and trigger notifications.
//
// Each fixed step: what code, tweens or automation moved is carried into the
// world (static colliders and kinematic bodies always follow their
// Transforms), the world steps, dynamic bodies write their poses back, then
// contacts that began in this step are notified.
//
// Each object sits in the Bullet collision group of its layer (a body: of
// its colliders' layers), so a query's layer mask is the broadphase's filter
// and what it leaves out never reaches the narrow phase. A query first
// carries into the world what moved among the colliders it can hit; each
// collider's PoseStamp tells an unmoved one with a few compares.
#pragma once

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Subsystem.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PoseStamp.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btRigidBody;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

class PhysicsSystem : public Subsystem {
  public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    /// The running engine's physics, or nullptr.
    static PhysicsSystem* Current();

    void FixedStep(float dt) override;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    bool Holds(const Rigidbody& body) const;
    /// A collider's shape is rebuilt at the next update.
    void ShapeChanged(Collider& collider);
    /// Carries moved Transforms into the world.
    void SyncTransforms();

    // The queries (PhysicsQueries.cpp); Physics.h says what they see.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 LayerMask mask, RaycastHit& hit, QueryTriggerInteraction triggers);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    float maxDistance, LayerMask mask, RaycastHit& hit,
                    QueryTriggerInteraction triggers);

    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool operator==(const Pose&) const = default;
    };

  private:
    struct BodyEntry;
    struct ColliderEntry {
        Collider* collider = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        glm::vec3 shapeScale{0.0f};
        bool shapeBuilt = false;
        Rigidbody* body = nullptr;                  // attached body, also for triggers
        std::unique_ptr<btCollisionObject> object;  // own object: static, trigger or mesh
        Pose lastPose;    // world pose of the own object, or local pose in the body
        PoseStamp stamp;  // what lastPose and shapeScale were worked out from
        glm::vec3 lastCenter{0.0f};
        BodyEntry* bodyEntry = nullptr;  // of `body`, while the collider is in its compound
    };
    struct BodyEntry {
        Rigidbody* rigidbody = nullptr;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;
        Pose lastPose;
        PoseStamp stamp;
        int group = 0;  // the layers of the colliders in the compound
        glm::vec3 velocityBeforeStep{0.0f};
        bool kinematic = false;  // as the body was placed in the world
        float mass = 0.0f;       // as given to Bullet
    };
    /// What every query looks at for each collider, kept together: its
    /// object's layer and the group made from it.
    struct Watched {
        const GameObject* owner = nullptr;
        ColliderEntry* entry = nullptr;
        int layer = 0;  // the layer `group` was made from
        int group = 0;  // its bit
    };
    struct Event;
    static constexpr int kAllLayers = -1;

    ColliderEntry* Find(const Collider& c);
    BodyEntry* Find(const Rigidbody& b);
    void Rebuild();
    /// Carries into the world what moved among the colliders on `layers`
    /// (kAllLayers: every one, whatever its layer).
    void Sync(int layers);
    /// Puts each object in the group of its layers again.
    void Regroup();
    void PlaceBody(BodyEntry& e);
    void ApplySettings(BodyEntry& e, float dt);
    void WriteBack();
    void CollectEvents(std::vector<Event>& events);
    void Dispatch(const std::vector<Event>& events);
    Rigidbody* BodyOf(const Collider* c) const;

    World& world;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<Watched> watched;  // every collider, as of the last Rebuild
    bool dirty = false;
    std::set<std::pair<const Collider*, const Collider*>> touching;
};

}  // namespace engine
