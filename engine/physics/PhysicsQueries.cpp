// The ray and sphere casts: PhysicsSystem's queries and the static Physics
// calls that reach the running engine's. Both queries keep the closest shape
// they accept through one callback, told apart only by what Bullet hands it.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletLinks.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Project.h"

namespace engine {
namespace {

// An endless ray reaches this far: the level is far smaller, and floats keep
// distances along it accurate to about a millimetre.
constexpr float kLongestRay = 1e4f;

/// Whether a query on `mask` takes a hit on `c`.
bool QueryAccepts(const Collider* c, LayerMask mask, QueryTriggerInteraction triggers) {
    if (!c) return false;
    int layer = c->gameObject().layer;
    if (layer == LayerMask::kIgnoreRaycastLayer || !mask.Contains(layer)) return false;
    if (c->isTrigger) {
        if (triggers == QueryTriggerInteraction::Ignore) return false;
        if (triggers == QueryTriggerInteraction::UseGlobal && !CurrentProject()->queriesHitTriggers)
            return false;
    }
    return true;
}

/// The layers a query on `mask` can hit, as its broadphase filter.
int QueryLayers(LayerMask mask) {
    return mask.value & ~(1 << LayerMask::kIgnoreRaycastLayer);
}

/// How far a query goes and where it ends; false when it can hit nothing (no
/// direction, no distance or no layer).
bool Reach(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layers,
           float& reach, glm::vec3& to) {
    float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || layers == 0) return false;
    reach = std::min(maxDistance, kLongestRay);
    to = origin + direction / length * reach;
    return true;
}

/// The closest hit a query accepts so far. The broadphase leaves out the
/// layers off the mask; a body's compound may mix layers, and triggers are
/// hit or not by the query's choice, so each shape is still asked.
struct Closest {
    LayerMask mask;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
    const Collider* collider = nullptr;
    const btCollisionObject* object = nullptr;
    btVector3 point{0.0f, 0.0f, 0.0f};
    btVector3 normal{0.0f, 0.0f, 0.0f};

    /// Keeps a hit `fraction` of the way along when the query takes its
    /// collider; returns the fraction Bullet looks for closer hits within.
    btScalar Accept(const btCollisionObject* hitObject,
                    const btCollisionWorld::LocalShapeInfo* shapeInfo, const btVector3& hitPoint,
                    const btVector3& hitNormal, bool worldNormal, btScalar fraction,
                    btScalar& closestFraction) {
        int child = shapeInfo ? shapeInfo->m_triangleIndex : -1;
        const Collider* c = ColliderOf(hitObject, child);
        if (!QueryAccepts(c, mask, triggers)) return closestFraction;
        closestFraction = fraction;
        collider = c;
        object = hitObject;
        point = hitPoint;
        normal = worldNormal ? hitNormal : hitObject->getWorldTransform().getBasis() * hitNormal;
        return fraction;
    }
};

struct RayQuery : btCollisionWorld::RayResultCallback {
    Closest closest;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool worldNormal) override {
        // A ray's result has no point: the caller works it out from the fraction.
        return closest.Accept(r.m_collisionObject, r.m_localShapeInfo, btVector3(0, 0, 0),
                              r.m_hitNormalLocal, worldNormal, r.m_hitFraction,
                              m_closestHitFraction);
    }
};

struct SphereQuery : btCollisionWorld::ConvexResultCallback {
    Closest closest;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool worldNormal) override {
        return closest.Accept(r.m_hitCollisionObject, r.m_localShapeInfo, r.m_hitPointLocal,
                              r.m_hitNormalLocal, worldNormal, r.m_hitFraction,
                              m_closestHitFraction);
    }
};

/// Points a query at the layers it can hit and tells it what it takes.
template <class Query>
void Aim(Query& query, LayerMask mask, QueryTriggerInteraction triggers, int layers) {
    query.closest.mask = mask;
    query.closest.triggers = triggers;
    query.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    query.m_collisionFilterMask = layers;
}

/// `closest.object` is what Bullet hit: its user pointer is the collider's
/// body, the one attachedRigidbody() would find (the world was synced just
/// before).
void FillHit(RaycastHit& hit, const Closest& closest, const glm::vec3& point, float distance) {
    auto* collider = const_cast<Collider*>(closest.collider);
    hit.collider = collider;
    hit.gameObject = &collider->gameObject();
    hit.point = point;
    glm::vec3 normal = ToGlm(closest.normal);
    float length = glm::length(normal);
    hit.normal = length > 0.0f ? normal / length : normal;
    hit.distance = distance;
    hit.rigidbody = BodyOfObject(closest.object);
}

}  // namespace

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            LayerMask mask, RaycastHit& hit, QueryTriggerInteraction triggers) {
    const int layers = QueryLayers(mask);
    float reach = 0.0f;
    glm::vec3 to;
    if (!Reach(origin, direction, maxDistance, layers, reach, to)) return false;
    Sync(layers);
    RayQuery query;
    Aim(query, mask, triggers, layers);
    dynamics->rayTest(ToBt(origin), ToBt(to), query);
    if (!query.closest.collider) return false;
    float f = query.m_closestHitFraction;
    FillHit(hit, query.closest, origin + (to - origin) * f, reach * f);
    return true;
}

bool PhysicsSystem::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                               float maxDistance, LayerMask mask, RaycastHit& hit,
                               QueryTriggerInteraction triggers) {
    const int layers = QueryLayers(mask);
    float reach = 0.0f;
    glm::vec3 to;
    if (!(radius > 0.0f) || !Reach(origin, direction, maxDistance, layers, reach, to)) return false;
    Sync(layers);
    SphereQuery query;
    Aim(query, mask, triggers, layers);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform until(btQuaternion::getIdentity(), ToBt(to));
    dynamics->convexSweepTest(&sphere, from, until, query);
    if (!query.closest.collider) return false;
    FillHit(hit, query.closest, ToGlm(query.closest.point), reach * query.m_closestHitFraction);
    return true;
}

// The static queries: the running engine's physics, or nothing to hit.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask layerMask, RaycastHit& hit, QueryTriggerInteraction triggers) {
    PhysicsSystem* p = PhysicsSystem::Current();
    return p && p->Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance) {
    return Raycast(origin, direction, maxDistance, LayerMask::Everything(), hit);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         float maxDistance, LayerMask layerMask, RaycastHit& hit,
                         QueryTriggerInteraction triggers) {
    PhysicsSystem* p = PhysicsSystem::Current();
    return p && p->SphereCast(origin, radius, direction, maxDistance, layerMask, hit, triggers);
}

}  // namespace engine
