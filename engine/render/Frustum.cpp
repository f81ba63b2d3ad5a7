#include "engine/render/Frustum.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

Bounds Bounds::Transformed(const glm::mat4& m) const {
    if (empty()) return {};
    // The centre moves by the matrix; the half extents by its absolute values.
    glm::vec3 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    glm::vec3 c = glm::vec3(m * glm::vec4(centre, 1.0f));
    glm::vec3 e(0.0f);
    for (int col = 0; col < 3; ++col)
        e += glm::abs(glm::vec3(m[col])) * half[col];
    Bounds out;
    out.min = c - e;
    out.max = c + e;
    return out;
}

Frustum::Frustum(const glm::mat4& vp) {
    // Clip space keeps -w <= x, y, z <= w: each bound is a plane in world
    // space, a row of the matrix plus or minus the w row.
    glm::vec4 row[4];
    for (int r = 0; r < 4; ++r)
        row[r] = glm::vec4(vp[0][r], vp[1][r], vp[2][r], vp[3][r]);
    for (int axis = 0; axis < 3; ++axis) {
        planes[axis * 2] = row[3] + row[axis];
        planes[axis * 2 + 1] = row[3] - row[axis];
    }
    for (glm::vec4& p : planes) {
        float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    if (box.empty()) return false;
    // Rounding in the matrix and in the box's own transform must never drop
    // a box that touches the view: it has to be clear of a plane by this much.
    constexpr float kMargin = 1e-3f;
    for (const glm::vec4& p : planes) {
        // The corner furthest along the plane's normal.
        glm::vec3 far(p.x >= 0.0f ? box.max.x : box.min.x, p.y >= 0.0f ? box.max.y : box.min.y,
                      p.z >= 0.0f ? box.max.z : box.min.z);
        float distance = glm::dot(glm::vec3(p), far) + p.w;
        if (distance < -kMargin) return false;  // a NaN distance keeps the box
    }
    return true;
}

}  // namespace engine
