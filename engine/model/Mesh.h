// Triangle meshes on the CPU: positions, normals, texture coordinates, vertex
// colours and (for skinned meshes) four joints and weights per vertex. The
// renderer uploads them on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;   ///< optional; white when empty
    std::vector<glm::uvec4> joints;  ///< optional; skinned meshes only
    std::vector<glm::vec4> weights;  ///< optional; skinned meshes only
    std::vector<uint32_t> indices;
    /// Index ranges drawn with the renderer's material of the same number.
    struct SubMesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    std::vector<SubMesh> subMeshes;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    int version = 0;  ///< bumped when the data changes, so the GPU copy follows

    void RecalculateBounds();
    void RecalculateNormals();
    /// One sub-mesh covering every index, when none is given.
    void EnsureSubMesh();

    /// Built-in shapes (centred on the origin, unit size).
    static std::shared_ptr<Mesh> Cube();
    static std::shared_ptr<Mesh> Plane(int subdivisions = 1);  ///< in x/z, facing +y
    static std::shared_ptr<Mesh> Sphere(int rings = 12, int segments = 16);
    static std::shared_ptr<Mesh> Cylinder(int segments = 16);
};

}  // namespace engine
