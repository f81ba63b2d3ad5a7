/*
 * Keeps a Bullet world in line with the registered colliders and rigidbodies and turns its
 * contacts into notifications. Add, Remove and ShapeChanged mostly just set `dirty`; Sync then
 * lets Rebuild arrange the world afresh, and otherwise moves what its stamps show as changed.
 * FixedStep syncs, applies settings, steps, writes poses back, and finally gathers events before
 * Dispatch runs hooks. Entries hold raw pointers to components and to one another, so a removal
 * must mark the world dirty before those links are followed again.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletLinks.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Contact points closer than this count as touching (Bullet keeps points a
// little apart before it drops them).
constexpr float kTouching = 1e-3f;

PhysicsSystem::Pose ObjectPose(const Transform& t) {
    return {t.position(), t.rotation()};
}
// The center goes through TransformPoint, so scale and parents shift it, while the rotation is the
// object's own. Scale itself is not part of the pose; it goes into the shape in Rebuild.
PhysicsSystem::Pose ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return {t.TransformPoint(c.center), t.rotation()};
}
/// `world` seen from `frame`.
PhysicsSystem::Pose Relative(const PhysicsSystem::Pose& frame, const PhysicsSystem::Pose& world) {
    // The conjugate equals the inverse only for a unit quaternion. With a frame at (1,0,0) turned
    // 90 degrees about y, a world position of (1,0,-2) becomes (2,0,0) in the frame.
    glm::quat inverse = glm::conjugate(frame.rotation);
    return {inverse * (world.position - frame.position), inverse * world.rotation};
}

/// The collision group of a layer: its bit (none for a layer out of range,
/// which no mask holds).
int LayerGroup(int layer) {
    // The shift is on an unsigned one so that layer 31 can reach the top bit. Layer 3 gives 8,
    // layer 40 gives 0.
    return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
}

/// True when `above` is `o` or one of its parents.
bool IsAtOrAbove(const GameObject& above, const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &above) return true;
    return false;
}

/// Pairs are looked at only when one side moves with a body, and never two
/// parts of the same body. Each object's user pointer is its body or nullptr.
/// The collision groups are the layers, for the queries: every layer touches
/// every other, so contacts do not look at them.
struct PairFilter : btOverlapFilterCallback {
    // With this callback installed Bullet skips its own group and mask test, which is why Regroup
    // can change groups without refreshing any pairs. Two null pointers fail the first half of the
    // test, and a trigger against the body that carries it fails the second.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        void* bodyA = static_cast<btCollisionObject*>(a->m_clientObject)->getUserPointer();
        void* bodyB = static_cast<btCollisionObject*>(b->m_clientObject)->getUserPointer();
        return (bodyA || bodyB) && bodyA != bodyB;
    }
};

/// The system the last Current() found (cleared when it goes).
PhysicsSystem* lastFound = nullptr;

}  // namespace

// One notification waiting for Dispatch. Its objects are held through Ref and looked up again
// there, since a hook run for an earlier event may have destroyed them.
struct PhysicsSystem::Event {
    bool trigger = false;
    Ref<GameObject> target;  // whose components are told
    Ref<Collider> other;
    Ref<Rigidbody> otherBody;
    Ref<GameObject> otherObject;
    glm::vec3 point{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

// Each Bullet part takes plain pointers to the ones made before it, so the order here, and the
// member order that sets destruction, must keep the world last among them.
PhysicsSystem::PhysicsSystem(World& w) : world(w) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    filter = std::make_unique<PairFilter>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                         solver.get(), configuration.get());
    // Bodies do not take this directly: ApplySettings reads it back and hands it to those with
    // useGravity.
    dynamics->setGravity(btVector3(0.0f, -9.81f, 0.0f));
}

PhysicsSystem::~PhysicsSystem() {
    if (lastFound == this) lastFound = nullptr;
    // The entries are destroyed before `dynamics`, whose own destructor walks the objects still in
    // it, so everything leaves the world first. Clearing `body` sends a Rigidbody that outlives
    // the system back to its stored velocities.
    for (auto& b : bodies) {
        b->rigidbody->body = nullptr;
        if (b->body->isInWorld()) dynamics->removeRigidBody(b->body.get());
    }
    for (auto& c : colliders)
        if (c->object) dynamics->removeCollisionObject(c->object.get());
}

// Looks the system up again when the current world is not the one the cached system belongs to.
// Returns nullptr without a current world; a failed lookup leaves the cache empty, so the next
// call searches again.
PhysicsSystem* PhysicsSystem::Current() {
    if (!World::HasCurrent()) return nullptr;
    World& w = World::Current();
    // Every query asks; the world's lookup by type costs more than a short ray.
    if (!lastFound || &lastFound->world != &w) lastFound = w.Find<PhysicsSystem>();
    return lastFound;
}

PhysicsSystem::ColliderEntry* PhysicsSystem::Find(const Collider& c) {
    for (auto& e : colliders)
        if (e->collider == &c) return e.get();
    return nullptr;
}

PhysicsSystem::BodyEntry* PhysicsSystem::Find(const Rigidbody& b) {
    for (auto& e : bodies)
        if (e->rigidbody == &b) return e.get();
    return nullptr;
}

bool PhysicsSystem::Holds(const Rigidbody& body) const {
    return std::any_of(bodies.begin(), bodies.end(),
                       [&](const auto& e) { return e->rigidbody == &body; });
}

// Makes an entry without a shape or Bullet object; the next Rebuild fills it in, so adding many
// colliders costs one rebuild. Adding the same collider twice does nothing.
void PhysicsSystem::Add(Collider& collider) {
    if (Find(collider)) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &collider;
    colliders.push_back(std::move(e));
    dirty = true;
}

void PhysicsSystem::Remove(Collider& collider) {
    auto it = std::find_if(colliders.begin(), colliders.end(),
                           [&](const auto& e) { return e->collider == &collider; });
    if (it == colliders.end()) return;
    ColliderEntry& e = **it;
    // The entry owns the object and the shape, so Bullet has to let go of them before the erase
    // below. The body is looked up with Find because its entry may already be gone, leaving
    // `bodyEntry` pointing at freed memory.
    if (e.object) {
        dynamics->removeCollisionObject(e.object.get());
    } else if (e.body && e.shape) {
        // The body's compound must not keep the shape that goes now.
        if (BodyEntry* b = Find(*e.body); b && b->compound)
            b->compound->removeChildShape(e.shape.get());
    }
    // Without this a collider enabled again while still in contact would count as already touching
    // and get no new enter event.
    std::erase_if(touching, [&](const auto& pair) {
        return pair.first == &collider || pair.second == &collider;
    });
    // `watched` still points at the erased entry; the dirty flag makes Sync rebuild that list
    // before walking it.
    colliders.erase(it);
    dirty = true;
}

void PhysicsSystem::Add(Rigidbody& rigidbody) {
    if (Find(rigidbody)) return;
    auto e = std::make_unique<BodyEntry>();
    e->rigidbody = &rigidbody;
    e->compound = std::make_unique<btCompoundShape>();
    // Mass 1 and an empty compound are placeholders until PlaceBody sets the real ones. There is
    // no motion state, as Sync and WriteBack carry the poses themselves. The body joins the world
    // in Rebuild, hence the isInWorld checks elsewhere.
    e->body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, e->compound.get()));
    e->body->setLinearVelocity(ToBt(rigidbody.storedVelocity));
    e->body->setAngularVelocity(ToBt(rigidbody.storedAngularVelocity));
    rigidbody.body = e->body.get();
    bodies.push_back(std::move(e));
    dirty = true;
}

void PhysicsSystem::Remove(Rigidbody& rigidbody) {
    auto it = std::find_if(bodies.begin(), bodies.end(),
                           [&](const auto& e) { return e->rigidbody == &rigidbody; });
    if (it == bodies.end()) return;
    btRigidBody& body = *(*it)->body;
    // Saved before the Bullet body goes, so velocity() still answers while the component is
    // disabled and Add can restore the motion.
    rigidbody.storedVelocity = ToGlm(body.getLinearVelocity());
    rigidbody.storedAngularVelocity = ToGlm(body.getAngularVelocity());
    rigidbody.body = nullptr;
    if (body.isInWorld()) dynamics->removeRigidBody(&body);
    bodies.erase(it);
    dirty = true;  // its colliders become static, or join a body above
}

// The old shape stays in use until the next Rebuild, which replaces it because shapeBuilt is
// false.
void PhysicsSystem::ShapeChanged(Collider& collider) {
    if (ColliderEntry* e = Find(collider)) {
        e->shapeBuilt = false;
        dirty = true;
    }
}

// Walks from the collider's own object upwards and takes the nearest body that is registered. A
// disabled Rigidbody is passed over, so its colliders join a body further up or become static.
Rigidbody* PhysicsSystem::BodyOf(const Collider* c) const {
    for (const GameObject* o = &c->gameObject(); o; o = o->parent())
        for (auto& component : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && Holds(*rb)) return rb;
    return nullptr;
}

// Takes everything out of the world and puts it back as the enabled colliders
// and bodies are now arranged. Bodies keep their Bullet object (and velocity).
void PhysicsSystem::Rebuild() {
    dirty = false;
    // Bodies and objects leave the world before their shapes are touched, because the old
    // compounds, and shapes built for another scale, are freed below.
    for (auto& b : bodies)
        if (b->body->isInWorld()) dynamics->removeRigidBody(b->body.get());
    for (auto& c : colliders)
        if (c->object) {
            dynamics->removeCollisionObject(c->object.get());
            c->object.reset();
        }
    for (auto& b : bodies) {
        // The new compound starts empty. Freeing the old one leaves its child shapes alone, as
        // those belong to the collider entries.
        b->compound = std::make_unique<btCompoundShape>();
        b->body->setCollisionShape(b->compound.get());
        b->group = 0;
    }
    watched.clear();
    for (auto& c : colliders) {
        Collider& collider = *c->collider;
        glm::vec3 scale = collider.transform().lossyScale();
        // Scale is built into the shape, so an unchanged scale lets the old one be reused. A
        // collider that yields no shape is still marked as built and is asked again only after a
        // scale change or ShapeChanged.
        if (!c->shapeBuilt || scale != c->shapeScale) {
            c->shape = collider.BuildShape(scale);
            c->shapeScale = scale;
            c->shapeBuilt = true;
            if (c->shape) c->shape->setUserPointer(&collider);
        }
        c->stamp.Take(collider.gameObject());
        c->lastCenter = collider.center;
        // Added even for a collider without a shape, so that Sync can notice a later change of its
        // scale. The entry pointer stays valid as `colliders` grows, since each entry is allocated
        // on its own.
        Watched& w = watched.emplace_back();
        w.owner = &collider.gameObject();
        w.entry = c.get();
        w.layer = w.owner->layer;
        w.group = LayerGroup(w.layer);
        c->body = BodyOf(&collider);
        c->bodyEntry = nullptr;
        if (!c->shape) continue;
        // Solid colliders under a body become children of its compound and move with it. Triggers,
        // staticOnly colliders and those without a body get an object of their own, placed by
        // world pose.
        if (c->body && !collider.isTrigger && !collider.staticOnly()) {
            BodyEntry& b = *Find(*c->body);
            c->bodyEntry = &b;
            // Uses the Transform's pose and not the body entry's lastPose, which PlaceBody
            // refreshes only at the end of this rebuild.
            c->lastPose = Relative(ObjectPose(c->body->transform()), ColliderPose(collider));
            b.compound->addChildShape(ToBt(c->lastPose), c->shape.get());
            // The body answers to the layers of all its solid children: colliders on layers 0 and
            // 3 give 1 | 8 = 9.
            b.group |= w.group;
            continue;
        }
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(c->shape.get());
        c->lastPose = ColliderPose(collider);
        object->setWorldTransform(ToBt(c->lastPose));
        object->setInterpolationWorldTransform(ToBt(c->lastPose));
        int flags = object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
        // Contacts with a trigger are still found, which CollectEvents relies on, but the solver
        // does not push anything apart.
        if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        // The attached body, or nullptr, is what PairFilter compares; it keeps a trigger from
        // meeting the compound of its own body.
        object->setUserPointer(c->body);
        object->forceActivationState(DISABLE_DEACTIVATION);
        dynamics->addCollisionObject(object.get(), w.group, btBroadphaseProxy::AllFilter);
        c->object = std::move(object);
    }
    // Bodies come last: inertia, bounds and group all depend on a compound that has its children.
    for (auto& b : bodies)
        PlaceBody(*b);
}

// Recomputes groups from the layers noted in `watched`, which the caller must refresh first, and
// writes them straight into the broadphase proxies. Nothing is removed or added again, so contacts
// and velocities survive a layer change.
void PhysicsSystem::Regroup() {
    for (auto& b : bodies)
        b->group = 0;
    for (Watched& w : watched) {
        w.group = LayerGroup(w.layer);
        if (w.entry->object)
            w.entry->object->getBroadphaseHandle()->m_collisionFilterGroup = w.group;
        else if (w.entry->bodyEntry)
            w.entry->bodyEntry->group |= w.group;
    }
    for (auto& b : bodies)
        if (btBroadphaseProxy* proxy = b->body->getBroadphaseHandle())
            proxy->m_collisionFilterGroup = b->group;
}

// Gives the body its pose, mass and flags and puts it in the world. It must be out of the world,
// with its compound and group complete, when this is called.
void PhysicsSystem::PlaceBody(BodyEntry& e) {
    Rigidbody& rb = *e.rigidbody;
    btRigidBody& body = *e.body;
    e.kinematic = rb.isKinematic;
    e.lastPose = ObjectPose(rb.transform());
    e.stamp.Take(rb.gameObject());
    body.setWorldTransform(ToBt(e.lastPose));
    body.setInterpolationWorldTransform(ToBt(e.lastPose));
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    // Bullet takes zero mass to mean immovable, so a dynamic body gets at least 1e-4 even when its
    // mass field is 0 or negative.
    e.mass = e.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    if (!e.kinematic) e.compound->calculateLocalInertia(e.mass, inertia);
    body.setMassProps(e.mass, inertia);  // a zero mass marks the body static...
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (e.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;  // ...we want it moving
    body.setCollisionFlags(flags);
    // Turns the local inertia into world space using the rotation set above, so it has to follow
    // both the transform and the mass.
    body.updateInertiaTensor();
    body.setUserPointer(&rb);
    // Stops addRigidBody from overwriting the body's own gravity with the world's.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.forceActivationState(DISABLE_DEACTIVATION);
    dynamics->addRigidBody(&body, e.group, btBroadphaseProxy::AllFilter);
}

void PhysicsSystem::ApplySettings(BodyEntry& e, float dt) {
    Rigidbody& rb = *e.rigidbody;
    btRigidBody& body = *e.body;
    // Compares with the clamped value that Bullet was given, so a mass field of 0 does not set the
    // mass again on each step.
    if (!e.kinematic && std::max(rb.mass, 1e-4f) != e.mass) {
        e.mass = std::max(rb.mass, 1e-4f);
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        e.compound->calculateLocalInertia(e.mass, inertia);
        body.setMassProps(e.mass, inertia);
        body.updateInertiaTensor();
    }
    // Bullet stores gravity as a force, multiplied by the mass at the time of the call, so a new
    // mass has to be set before this.
    body.setGravity(rb.useGravity && !e.kinematic ? dynamics->getGravity() : btVector3(0, 0, 0));
    body.setAngularFactor(btVector3(rb.freezeRotationX ? 0.0f : 1.0f,
                                    rb.freezeRotationY ? 0.0f : 1.0f,
                                    rb.freezeRotationZ ? 0.0f : 1.0f));
    // Drag d takes d x dt of the velocity each step; Bullet multiplies by
    // (1 - damping)^dt, so damping = 1 - (1 - d dt)^(1/dt).
    auto damping = [dt](float d) {
        // Without a positive dt the exponent 1/dt below would have no use.
        if (dt <= 0.0f || d <= 0.0f) return 0.0f;
        // With d = 1 and dt = 0.02 this is 1 - 0.98^50, about 0.636, and Bullet's (1 - 0.636)^0.02
        // gives back 0.98 per step. When d dt reaches 1 the clamp makes the damping 1 and the
        // velocity is gone in one step.
        return 1.0f - std::pow(std::max(0.0f, 1.0f - d * dt), 1.0f / dt);
    };
    body.setDamping(damping(rb.drag), damping(rb.angularDrag));
}

void PhysicsSystem::SyncTransforms() {
    Sync(kAllLayers);
}

void PhysicsSystem::Sync(int layers) {
    // Switching between kinematic and dynamic changes mass and flags, which are set when a body is
    // placed, so it takes a rebuild.
    for (auto& b : bodies)
        if (b->rigidbody->isKinematic != b->kinematic) dirty = true;
    if (dirty) Rebuild();

    // What the layers leave out keeps its old place for now: nothing on them
    // can be hit, and the broadphase drops them before looking at it.
    const bool all = layers == kAllLayers;
    for (auto& b : bodies) {
        // `all` is tested apart from the mask because a body without solid colliders has group 0,
        // which even a mask of -1 does not match.
        if (!all && !(b->group & layers)) continue;
        const GameObject& o = b->rigidbody->gameObject();
        // The stamp is the cheap test. It is taken again before the poses are compared, so a
        // change that leaves the world pose equal is worked out just once.
        if (b->stamp.Matches(o)) continue;
        b->stamp.Take(o);
        Pose now = ObjectPose(b->rigidbody->transform());
        if (now == b->lastPose) continue;
        b->body->setWorldTransform(ToBt(now));
        // A kinematic body keeps where it was, so Bullet knows how fast it moved.
        if (!b->kinematic) b->body->setInterpolationWorldTransform(ToBt(now));
        b->lastPose = now;
        // Refreshes the broadphase bounds now, so a query made before the next step finds the body
        // at its new place.
        dynamics->updateSingleAabb(b->body.get());
    }
    for (const Watched& w : watched) {
        const GameObject& o = *w.owner;
        if (o.layer != w.layer) {
            // Another layer is another group, for the collider and its body:
            // placed again, then synced from the start with the new groups.
            for (Watched& other : watched)
                other.layer = other.owner->layer;
            // Every watched layer was refreshed just above, so the call below finds no mismatch
            // and does not come back here.
            Regroup();
            Sync(layers);
            return;
        }
        if (!all && !(w.group & layers)) continue;
        ColliderEntry* c = w.entry;
        Collider& collider = *c->collider;
        if (c->stamp.Matches(o) && collider.center == c->lastCenter) continue;
        // A new scale needs a new shape, and a collider no longer under its
        // body leaves the compound: the world is rebuilt below.
        if (collider.transform().lossyScale() != c->shapeScale ||
            (c->bodyEntry && !IsAtOrAbove(c->body->gameObject(), o))) {
            dirty = true;
            continue;
        }
        c->stamp.Take(o);
        c->lastCenter = collider.center;
        if (!c->shape) continue;
        if (c->object) {
            Pose now = ColliderPose(collider);
            if (now == c->lastPose) continue;
            c->object->setWorldTransform(ToBt(now));
            c->object->setInterpolationWorldTransform(ToBt(now));
            c->lastPose = now;
            dynamics->updateSingleAabb(c->object.get());
        } else if (BodyEntry* b = c->bodyEntry) {
            // The body loop above has already brought b->lastPose up to date: a body's group
            // includes the layers of its children, so a mask that lets this collider through lets
            // its body through too. Moving the whole body changes the child's stamp, but its local
            // pose normally stays equal and the compound is left alone.
            Pose local = Relative(b->lastPose, ColliderPose(collider));
            if (local == c->lastPose) continue;
            // Children are found by shape pointer because removing one can change the indices. The
            // last argument has the compound work out its local bounds again, which the update
            // below needs.
            for (int i = 0; i < b->compound->getNumChildShapes(); ++i)
                if (b->compound->getChildShape(i) == c->shape.get())
                    b->compound->updateChildTransform(i, ToBt(local), true);
            c->lastPose = local;
            dynamics->updateSingleAabb(b->body.get());
        }
    }
    // Changes of scale or parent found in the loop are handled together by one rebuild.
    if (dirty) Rebuild();
}

void PhysicsSystem::WriteBack() {
    for (auto& b : bodies) {
        // A kinematic body follows its Transform, so there is nothing to carry back.
        if (b->kinematic) continue;
        Transform& t = b->rigidbody->transform();
        Pose pose = ToPose(b->body->getWorldTransform());
        t.SetPosition(pose.position);
        t.SetRotation(pose.rotation);
        b->lastPose = ObjectPose(t);  // as the Transform keeps it, so it reads as unmoved
        // Taken after the writes, so the next Sync does not mistake the simulation's own move for
        // one made by code. Colliders on the body still see a changed stamp and check their local
        // pose.
        b->stamp.Take(b->rigidbody->gameObject());
    }
}

void PhysicsSystem::FixedStep(float dt) {
    // Comes first because ApplySettings relies on the kinematic flag and the compound being
    // current.
    SyncTransforms();
    for (auto& b : bodies) {
        ApplySettings(*b, dt);
        // Kept because the step's contact solving changes the velocity, while a collision reports
        // how fast the sides approached.
        b->velocityBeforeStep = ToGlm(b->body->getLinearVelocity());
    }
    // Zero substeps makes Bullet take one step of exactly dt, with no time left over for later
    // calls.
    dynamics->stepSimulation(dt, 0);
    WriteBack();
    std::vector<Event> events;
    CollectEvents(events);
    Dispatch(events);
}

// Finds the pairs that began touching in this step, then turns them into events. A pair may have
// many contact points, even in several manifolds, but starts once, at the first point found.
void PhysicsSystem::CollectEvents(std::vector<Event>& events) {
    struct Started {
        const Collider* a;
        const Collider* b;
        const btCollisionObject* objectA;
        const btCollisionObject* objectB;
        glm::vec3 point;
    };
    std::vector<Started> started;
    std::set<std::pair<const Collider*, const Collider*>> now;
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Overlapping points have a negative distance and count; a gap of 0.0005 counts as
            // well, one of 0.002 does not.
            if (p.getDistance() > kTouching) continue;
            // One manifold can cover a whole compound, so the contact's index is needed to tell
            // which child collider was hit.
            const Collider* a = ColliderOf(m->getBody0(), p.m_index0);
            const Collider* b = ColliderOf(m->getBody1(), p.m_index1);
            if (!a || !b || a == b) continue;
            // Ordering the two pointers gives a pair the same key whichever side Bullet lists
            // first.
            auto key = std::minmax(a, b);
            // The insert runs first on purpose: a lasting contact must enter `now` even though it
            // starts nothing, or it would count as new in the next step.
            if (!now.insert(key).second || touching.count(key)) continue;
            glm::vec3 point = ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            started.push_back({a, b, m->getBody0(), m->getBody1(), point});
        }
    }
    // Pairs that parted are dropped here and will be notified again if they meet later.
    touching = std::move(now);

    // Bullet's structures are left alone from here on: hooks may change them.
    auto velocity = [&](Rigidbody* rb) {
        BodyEntry* e = rb ? Find(*rb) : nullptr;
        return e ? e->velocityBeforeStep : glm::vec3(0.0f);
    };
    for (const Started& s : started) {
        auto* a = const_cast<Collider*>(s.a);
        auto* b = const_cast<Collider*>(s.b);
        Rigidbody* bodyA = BodyOfObject(s.objectA);
        Rigidbody* bodyB = BodyOfObject(s.objectB);
        // The trigger's own object is told, not the body it belongs to; when both are triggers,
        // both are told. The other side is told nothing unless it is a trigger.
        if (a->isTrigger || b->isTrigger) {
            if (a->isTrigger)
                events.push_back({true, &a->gameObject(), b, bodyB, nullptr, s.point, {}});
            if (b->isTrigger)
                events.push_back({true, &b->gameObject(), a, bodyA, nullptr, s.point, {}});
            continue;
        }
        // Collisions need a body that forces move.
        if (!(bodyA && !bodyA->isKinematic) && !(bodyB && !bodyB->isKinematic)) continue;
        // A collision is reported to the body's object, even when the collider sits on a child;
        // without a body it goes to the collider's own object.
        GameObject* partyA = bodyA ? &bodyA->gameObject() : &a->gameObject();
        GameObject* partyB = bodyB ? &bodyB->gameObject() : &b->gameObject();
        glm::vec3 va = velocity(bodyA), vb = velocity(bodyB);
        // Each side gets the other's velocity relative to its own: if A moves at (5,0,0) into a
        // resting B, A is told (-5,0,0) and B (5,0,0).
        events.push_back({false, partyA, b, bodyB, partyB, s.point, vb - va});
        events.push_back({false, partyB, a, bodyA, partyA, s.point, va - vb});
    }
}

void PhysicsSystem::Dispatch(const std::vector<Event>& events) {
    for (const Event& e : events) {
        GameObject* target = e.target.Get();
        Collider* other = e.other.Get();
        if (!target || !other || !target->activeInHierarchy()) continue;
        // A copy, since a hook may add or remove components on the target while this loop runs.
        std::vector<Ref<Component>> receivers;
        for (auto& c : target->components())
            receivers.emplace_back(c.get());
        for (auto& ref : receivers) {
            Component* c = ref.Get();
            // Checked again for each receiver, because the hook before it may have destroyed or
            // disabled this component or destroyed the other collider.
            if (!c || !c->isActiveAndEnabled() || !e.other) continue;
            if (e.trigger) {
                Lifecycle::TriggerEnter(*c, *other);
            } else {
                Collision collision{e.otherObject.Get(), other, e.otherBody.Get(), e.point,
                                    e.relativeVelocity};
                Lifecycle::CollisionEnter(*c, collision);
            }
        }
    }
}

}  // namespace engine
