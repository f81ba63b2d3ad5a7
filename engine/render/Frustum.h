// Boxes and the camera's view frustum they are tested against, so the 3D pass
// skips what cannot show. Every test errs on the side of drawing: a box is
// dropped only when it lies wholly outside one of the six planes.
#pragma once

#include <array>
#include <limits>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// An axis-aligned box; empty until a point is added.
struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    void Add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Add(const Bounds& b) {
        if (b.empty()) return;
        Add(b.min);
        Add(b.max);
    }
    /// Grows the box by `margin` on every side.
    void Inflate(float margin) {
        if (empty()) return;
        min -= glm::vec3(margin);
        max += glm::vec3(margin);
    }
    /// The box around this one moved by `m` (an affine matrix).
    Bounds Transformed(const glm::mat4& m) const;
};

class Frustum {
  public:
    /// The frustum a view-projection matrix draws (GL's clip volume).
    explicit Frustum(const glm::mat4& viewProjection);
    /// False only when the box lies wholly outside the frustum. An empty box
    /// is outside; a box with a coordinate that is not a number is inside.
    bool Intersects(const Bounds& box) const;

  private:
    std::array<glm::vec4, 6> planes;  ///< inside where dot(plane, (p, 1)) >= 0
};

}  // namespace engine
