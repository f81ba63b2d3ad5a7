#include "engine/model/Mesh.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/assets/AssetCache.h"
#include "engine/model/MeshCodec.h"

namespace engine {
namespace {

// Our frame is left-handed, so a triangle that faces the viewer (drawn
// counter-clockwise on screen) has cross(b - a, c - a) pointing away from the
// viewer: the outward normal is the negated cross product.
glm::vec3 FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    return -glm::cross(b - a, c - a);
}

/// Builds a mesh vertex by vertex; triangles are turned to face along their
/// vertices' normals, so the shape code need not track winding.
struct Builder {
    explicit Builder(const char* name) : owned(std::make_shared<Mesh>()), mesh(*owned) {
        mesh.name = name;
    }
    std::shared_ptr<Mesh> owned;
    Mesh& mesh;

    uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(uv);
        return static_cast<uint32_t>(mesh.positions.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = mesh.positions;
        glm::vec3 want = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        if (glm::dot(FaceNormal(p[a], p[b], p[c]), want) < 0.0f) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Finish() {
        mesh.RecalculateBounds();
        mesh.EnsureSubMesh();
        return owned;
    }
};

}  // namespace

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = positions.front();
    for (const glm::vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Unnormalised: larger triangles weigh more in the smooth normal.
        glm::vec3 n = FaceNormal(positions[a], positions[b], positions[c]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    ++version;
}

void Mesh::EnsureSubMesh() {
    if (subMeshes.empty() && !indices.empty())
        subMeshes.push_back({0, static_cast<uint32_t>(indices.size())});
}

std::shared_ptr<Mesh> Mesh::Cube() {
    Builder b("builtin:cube");
    // Each face: its normal and two axes spanning it.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        glm::vec3 n = f[0], u = f[1], v = f[2];
        glm::vec3 c = n * 0.5f;
        uint32_t i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 1});
        uint32_t i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 1});
        uint32_t i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 0});
        uint32_t i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 0});
        b.Quad(i0, i1, i2, i3);
    }
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Plane(int subdivisions) {
    Builder b("builtin:plane");
    int n = subdivisions < 1 ? 1 : subdivisions;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(n);
            float v = static_cast<float>(z) / static_cast<float>(n);
            b.Vertex({u - 0.5f, 0.0f, v - 0.5f}, {0, 1, 0}, {u, 1.0f - v});
        }
    auto at = [n](int x, int z) { return static_cast<uint32_t>(z * (n + 1) + x); };
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            b.Quad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Sphere(int rings, int segments) {
    Builder b("builtin:sphere");
    rings = rings < 2 ? 2 : rings;
    segments = segments < 3 ? 3 : segments;
    const float pi = glm::pi<float>();
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float theta = v * pi;  // from the top down
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float phi = u * 2.0f * pi;
            glm::vec3 n(std::sin(theta) * std::sin(phi), std::cos(theta),
                        std::sin(theta) * std::cos(phi));
            b.Vertex(n * 0.5f, n, {u, v});
        }
    }
    auto at = [segments](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The rings at the poles collapse to a point: one triangle each.
            if (r != 0) b.Triangle(at(r, s), at(r, s + 1), at(r + 1, s));
            if (r != rings - 1) b.Triangle(at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        }
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
    Builder b("builtin:cylinder");
    segments = segments < 3 ? 3 : segments;
    const float pi = glm::pi<float>();
    // The side, with a seam of doubled vertices so the texture wraps once.
    for (int s = 0; s <= segments; ++s) {
        float u = static_cast<float>(s) / static_cast<float>(segments);
        float phi = u * 2.0f * pi;
        glm::vec3 n(std::sin(phi), 0.0f, std::cos(phi));
        b.Vertex(n * 0.5f + glm::vec3(0, 0.5f, 0), n, {u, 0});
        b.Vertex(n * 0.5f - glm::vec3(0, 0.5f, 0), n, {u, 1});
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t top = static_cast<uint32_t>(2 * s);
        b.Quad(top, top + 2, top + 3, top + 1);
    }
    // The caps, each a fan around its centre.
    for (float side : {1.0f, -1.0f}) {
        glm::vec3 n(0, side, 0);
        uint32_t centre = b.Vertex(n * 0.5f, n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(b.mesh.positions.size());
        for (int s = 0; s <= segments; ++s) {
            float phi = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * pi;
            glm::vec3 p(std::sin(phi) * 0.5f, side * 0.5f, std::cos(phi) * 0.5f);
            b.Vertex(p, n, {0.5f + p.x, 0.5f - p.z});
        }
        for (int s = 0; s < segments; ++s)
            b.Triangle(centre, first + static_cast<uint32_t>(s),
                       first + static_cast<uint32_t>(s) + 1);
    }
    return b.Finish();
}

std::shared_ptr<Mesh> BuiltinMesh(std::string_view name) {
    std::shared_ptr<Mesh> (*make)() = nullptr;
    if (name == "builtin:cube") make = [] { return Mesh::Cube(); };
    if (name == "builtin:plane") make = [] { return Mesh::Plane(); };
    if (name == "builtin:sphere") make = [] { return Mesh::Sphere(); };
    if (name == "builtin:cylinder") make = [] { return Mesh::Cylinder(); };
    if (!make) return nullptr;
    // One copy per engine, so every cube shares its GPU buffers.
    std::shared_ptr<Mesh> mesh;
    // Building a mesh cannot fail, so there is no error to pass on.
    (void)AssetCache::Get<Mesh>(name, mesh, [make](std::shared_ptr<Mesh>& out) {
        out = make();
        return std::string();
    });
    return mesh;
}

}  // namespace engine
