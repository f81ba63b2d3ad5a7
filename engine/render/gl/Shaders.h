// The renderer's GLSL ES 3.00 programs: toon-lit, unlit, the outline, the
// GUI text and the UI pictures, each mesh program with and without GPU
// skinning. Needs a current GL context.
#pragma once

#include <string>

#include <GLES3/gl3.h>

namespace engine {

/// Attribute slots shared by every mesh program.
enum VertexSlot : GLuint {
    kSlotPosition = 0,
    kSlotNormal = 1,
    kSlotUv = 2,
    kSlotColor = 3,
    kSlotJoints = 4,
    kSlotWeights = 5,
    kSlotSmoothNormal = 6,  ///< normals averaged over split vertices: outlines stay closed
};

constexpr int kMaxJoints = 64;

enum class ShaderKind { Toon, Unlit, Outline, Text, Image };

/// A linked program and the uniform locations the renderer sets.
struct ShaderProgram {
    GLuint id = 0;
    GLint model = -1, normalMatrix = -1, viewProjection = -1, joints = -1;
    GLint baseColor = -1, mainTexture = -1, lightDirection = -1, lightColor = -1, ambient = -1,
          shadeSteps = -1, outlineColor = -1, outlineWidth = -1, screenSize = -1;
};

/// Compiles and links one program into `out`; returns "" or the compiler's message.
[[nodiscard]] std::string BuildProgram(ShaderKind kind, bool skinned, ShaderProgram& out);

}  // namespace engine
