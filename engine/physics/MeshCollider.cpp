/*
 * Gathers triangles from a model's nodes or from the object's own MeshRenderer, bakes the object's
 * scale into them and hands them to a Bullet triangle shape. A named model takes precedence: if it
 * fails to load, the renderer's mesh is not tried instead. Each way of ending up without triangles
 * logs a line and returns null.
 */
#include "engine/physics/MeshCollider.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Model.h"
#include "engine/render/Renderers.h"

namespace engine {
namespace {

// A triangle shape that owns its triangles.
struct OwnedMeshShape : btBvhTriangleMeshShape {
    // Bullet's shape keeps a pointer to the triangle mesh instead of copying it, so the mesh must
    // live as long as the shape. The base is initialised before the member, so m.get() is read
    // before `m` is moved from.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
        : btBvhTriangleMeshShape(m.get(), true), triangles(std::move(m)) {}
    std::unique_ptr<btTriangleMesh> triangles;
};

void AddMesh(btTriangleMesh& out, const Mesh& mesh, const glm::mat4& toLocal) {
    auto at = [&](uint32_t i) {
        glm::vec3 p = glm::vec3(toLocal * glm::vec4(mesh.positions[i], 1.0f));
        return btVector3(p.x, p.y, p.z);
    };
    size_t n = mesh.positions.size();
    // Testing i + 2 leaves out an incomplete last triangle: 7 indices give two triangles and the
    // seventh is ignored.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // An index past the positions would make `at` read outside the array, so that triangle is
        // dropped and the rest are kept.
        if (a >= n || b >= n || c >= n) continue;
        out.addTriangle(at(a), at(b), at(c), true);
    }
}

}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale) {
    auto triangles = std::make_unique<btTriangleMesh>();
    glm::mat4 scaled = glm::scale(glm::mat4(1.0f), scale);
    if (!model.empty()) {
        std::string error;
        std::shared_ptr<Model> loaded = Model::LoadAsset(model, error);
        if (!loaded) {
            Debug::Logf("{} (MeshCollider on '{}' collides with nothing)", error,
                        gameObject().name);
            return nullptr;
        }
        // Nodes come after their parents: one pass gives every node's matrix.
        std::vector<glm::mat4> world(loaded->nodes.size());
        for (size_t i = 0; i < loaded->nodes.size(); ++i) {
            const Model::Node& node = loaded->nodes[i];
            glm::mat4 local = glm::translate(glm::mat4(1.0f), node.translation) *
                              glm::mat4_cast(node.rotation) *
                              glm::scale(glm::mat4(1.0f), node.scale);
            // Only a parent earlier in the list has its matrix ready; a node with any other parent
            // index is placed as a root.
            world[i] = node.parent >= 0 && static_cast<size_t>(node.parent) < i
                           ? world[node.parent] * local
                           : local;
            // The product applies the node's transform first and the object's scale last, so the
            // vertices end up in the object's scaled space, without its position or rotation.
            if (node.mesh >= 0 && static_cast<size_t>(node.mesh) < loaded->meshes.size() &&
                loaded->meshes[node.mesh])
                AddMesh(*triangles, *loaded->meshes[node.mesh], scaled * world[i]);
        }
    } else if (auto* renderer = GetComponent<MeshRenderer>(); renderer && renderer->mesh) {
        AddMesh(*triangles, *renderer->mesh, scaled);
    } else {
        Debug::Logf("MeshCollider on '{}' names no model and its object has no mesh",
                    gameObject().name);
        return nullptr;
    }
    // Also reached when every triangle was dropped for bad indices or no node had a usable mesh.
    if (triangles->getNumTriangles() == 0) {
        Debug::Logf("MeshCollider on '{}': {} has no triangles", gameObject().name,
                    model.empty() ? "the object's mesh" : model);
        return nullptr;
    }
    return std::make_unique<OwnedMeshShape>(std::move(triangles));
}

void MeshCollider::Reflect(TypeInfo<MeshCollider>& t) {
    t.Base<Collider>().Property(
        "model", [](const MeshCollider& c) { return c.model; },
        [](MeshCollider& c, const std::string& v) {
            // Setting an empty name makes the next build use the MeshRenderer's mesh.
            c.model = v;
            c.MarkShapeChanged();
        });
}

}  // namespace engine
