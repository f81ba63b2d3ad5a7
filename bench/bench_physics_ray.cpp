// The interaction ray's price: the engine's Physics::Raycast from the
// player's camera in the Level scene (masked to the characters, as the
// PlayerManager casts it), against a bare Bullet world holding the same
// shapes at the same places with the mask in the broadphase. Each iteration
// is a round of engine rays and a round of bare rays, in turns (which goes
// first alternates), so both see the same machine load; the counters are the
// median ns per ray of each and their ratio, for a ray that misses every
// character and one that hits one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ObjectPath.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

namespace {

constexpr float kInteractionReach = 12.0f;  // the Level's PlayerManager
constexpr int kRaysPerRound = 2000;

/// The shapes of every enabled collider in the loaded scenes, as plain Bullet
/// objects: each on the group of its object's layer, as a broadphase filter sees it.
class BareWorld {
  public:
    BareWorld() : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration) {}
    ~BareWorld() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }

    void Add(engine::Collider& c) {
        const engine::Transform& t = c.transform();
        std::unique_ptr<btCollisionShape> shape = c.BuildShape(t.lossyScale());
        if (!shape) return;
        glm::vec3 p = t.TransformPoint(c.center);
        glm::quat q = t.rotation();
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), {p.x, p.y, p.z}));
        world.addCollisionObject(object.get(), 1 << c.gameObject().layer, -1);
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(object));
    }
    void Ready() { world.updateAabbs(); }

    /// The distance to the closest object on `mask` along the ray, or -1.
    float Cast(const glm::vec3& from, const glm::vec3& direction, float reach, int mask) {
        btVector3 a(from.x, from.y, from.z);
        glm::vec3 end = from + direction * reach;
        btVector3 b(end.x, end.y, end.z);
        btCollisionWorld::ClosestRayResultCallback result(a, b);
        result.m_collisionFilterGroup = -1;
        result.m_collisionFilterMask = mask;
        world.rayTest(a, b, result);
        return result.hasHit() ? result.m_closestHitFraction * reach : -1.0f;
    }
    size_t size() const { return objects.size(); }

  private:
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

void EachCollider(const std::vector<std::unique_ptr<engine::GameObject>>& objects,
                  const std::function<void(engine::Collider&)>& visit) {
    for (const auto& o : objects) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (auto* collider = dynamic_cast<engine::Collider*>(c.get());
                collider && collider->enabled())
                visit(*collider);
        EachCollider(o->children(), visit);
    }
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

/// Arg 0: a ray that misses every character; 1: one that hits the first.
void BM_InteractionRay(benchmark::State& state) {
    encore::RegisterGameTypes();
    testing_support::TestEngine te(testing_support::TestEngine::GameAssets());
    if (!te->Start()) {
        state.SkipWithError("the game does not start");
        return;
    }
    te->scenes.LoadSceneNow(te->scenes.BuildIndexOf("Level"));
    te.Frames(30);
    engine::Log::TakeLines();
    engine::GameObject* camera = engine::FindByPath("Player/Joint/Main Camera");
    if (!camera) {
        state.SkipWithError("the Level has no Player/Joint/Main Camera");
        return;
    }
    const int characterLayer = engine::LayerMask::NameToLayer("Character");
    const engine::LayerMask mask = engine::LayerMask::GetMask({"Character"});

    BareWorld bare;
    std::vector<glm::vec3> characters;
    for (const auto* roots : te->world.AllRootLists())
        EachCollider(*roots, [&](engine::Collider& c) {
            bare.Add(c);
            if (c.gameObject().layer == characterLayer)
                characters.push_back(c.transform().TransformPoint(c.center));
        });
    bare.Ready();
    if (characters.empty()) {
        state.SkipWithError("no character colliders in the Level");
        return;
    }

    const glm::vec3 from = camera->transform().position();
    glm::vec3 direction;
    if (state.range(0) == 1) {
        direction = glm::normalize(characters.front() - from);
    } else {
        // The first level compass direction in which a wall is in reach and
        // no character is: the broadphase meets the wall, the mask drops it.
        bool found = false;
        for (int i = 0; i < 16 && !found; ++i) {
            float a = static_cast<float>(i) * 0.3926991f;
            direction = {std::sin(a), 0.0f, std::cos(a)};
            found = bare.Cast(from, direction, kInteractionReach, mask.value) < 0.0f &&
                    bare.Cast(from, direction, kInteractionReach, -1) >= 0.0f;
        }
        if (!found) {
            state.SkipWithError("no direction from the camera meets a wall and no character");
            return;
        }
    }
    engine::RaycastHit hit;
    const bool engineHits = engine::Physics::Raycast(from, direction, kInteractionReach, mask, hit);
    const float bareDistance = bare.Cast(from, direction, kInteractionReach, mask.value);
    if (engineHits != (bareDistance >= 0.0f) || engineHits != (state.range(0) == 1) ||
        (engineHits && std::abs(hit.distance - bareDistance) > 1e-3f)) {
        state.SkipWithError("the engine's ray and the bare one disagree");
        return;
    }

    auto engineRound = [&] {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRaysPerRound; ++i) {
            engine::RaycastHit h;
            benchmark::DoNotOptimize(
                engine::Physics::Raycast(from, direction, kInteractionReach, mask, h));
        }
        std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        return took.count() / kRaysPerRound;
    };
    auto bareRound = [&] {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRaysPerRound; ++i)
            benchmark::DoNotOptimize(bare.Cast(from, direction, kInteractionReach, mask.value));
        std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        return took.count() / kRaysPerRound;
    };
    std::vector<double> ours, theirs;
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            ours.push_back(engineRound());
            theirs.push_back(bareRound());
        } else {
            theirs.push_back(bareRound());
            ours.push_back(engineRound());
        }
        oursFirst = !oursFirst;
    }
    const double engineNs = Median(ours), bareNs = Median(theirs);
    state.counters["engine_ns"] = engineNs;
    state.counters["bare_ns"] = bareNs;
    state.counters["ratio"] = bareNs > 0.0 ? engineNs / bareNs : 0.0;
    state.counters["colliders"] = static_cast<double>(bare.size());
}
BENCHMARK(BM_InteractionRay)
    ->ArgName("hit")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(31)
    ->Unit(benchmark::kMillisecond);

}  // namespace
