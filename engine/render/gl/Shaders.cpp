/*
 * Turns a shader kind and a skinning flag into a linked GL program. BuildProgram writes a header
 * of defines, puts it before the chosen vertex and fragment texts, passes each through Compile,
 * links the pair and looks up the uniform locations. Errors travel back as non-empty strings, and
 * `out` is written only after a successful link.
 */
#include "engine/render/gl/Shaders.h"

#include <vector>

namespace engine {
namespace {

// The attribute locations must match VertexSlot. Joint weights of 0.5 and 0.25 sum to 0.75 and are
// divided by it, while a vertex with no weight falls back to uModel instead of dividing by zero.
// The outline is pushed after the model transform, so its width is in world units whatever the
// object's scale; a zero smooth normal is not pushed, since normalizing it is undefined.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
#ifdef SKINNED
layout(location = 4) in uvec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform mat4 uJoints[MAX_JOINTS];
#endif
layout(location = 6) in vec3 aSmoothNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform float uOutlineWidth;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

void main() {
    mat4 model = uModel;
    mat3 normalMatrix = uNormalMatrix;
#ifdef SKINNED
    float total = dot(aWeights, vec4(1.0));
    if (total > 1e-4) {
        // Joint matrices are already in world space; weights are renormalised
        // so a file whose weights do not add up to one still holds together.
        mat4 skin = (aWeights.x * uJoints[aJoints.x] + aWeights.y * uJoints[aJoints.y] +
                     aWeights.z * uJoints[aJoints.z] + aWeights.w * uJoints[aJoints.w]) / total;
        model = skin;
        normalMatrix = mat3(skin);
    }
#endif
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = normalize(normalMatrix * aNormal);
#ifdef OUTLINE
    vec3 pushed = normalMatrix * aSmoothNormal;
    if (dot(pushed, pushed) > 1e-12) world.xyz += normalize(pushed) * uOutlineWidth;
#endif
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// With uShadeSteps 2, a facing of 0.3 gives floor(0.9) / 2 = 0, 0.5 gives floor(1.5) / 2 = 0.5 and
// 0.7 gives floor(2.1) / 2 = 1. Facing 1 would give 1.5, hence the min; the max on steps keeps an
// unset uniform, which is 0, from dividing by zero.
constexpr const char* kToonFragment = R"(
precision mediump float;
uniform vec4 uBaseColor;
uniform sampler2D uMainTex;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadeSteps;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;

void main() {
    vec4 albedo = uBaseColor * texture(uMainTex, vUv) * vColor;
    float facing = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    // Hard bands: unlit, then `steps` lit levels up to full light.
    float steps = max(uShadeSteps, 1.0);
    float band = min(floor(facing * (steps + 1.0)) / steps, 1.0);
    fragColor = vec4(albedo.rgb * (uAmbient + uLightColor * band), albedo.a);
}
)";

// Same albedo as the toon shader, with no light uniforms: their locations come back as -1, which
// glUniform calls ignore.
constexpr const char* kUnlitFragment = R"(
precision mediump float;
uniform vec4 uBaseColor;
uniform sampler2D uMainTex;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;

void main() { fragColor = uBaseColor * texture(uMainTex, vUv) * vColor; }
)";

// The width is already applied in the vertex stage under OUTLINE, so only a flat colour is left to
// write here.
constexpr const char* kOutlineFragment = R"(
precision mediump float;
uniform vec4 uOutlineColor;
out vec4 fragColor;

void main() { fragColor = uOutlineColor; }
)";

// Maps pixels to clip space and flips y, as GL's points up: on an 800 x 600 screen, pixel (200,
// 150) becomes (-0.5, 0.5). The uv location is kSlotUv.
constexpr const char* kTextVertex = R"(
layout(location = 0) in vec2 aPosition;  // pixels from the top-left
layout(location = 2) in vec2 aUv;
uniform vec2 uScreenSize;
out vec2 vUv;

void main() {
    vUv = aUv;
    vec2 ndc = aPosition / uScreenSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// The texture's red channel is glyph coverage and scales alpha alone, so blended edges keep the
// full text colour.
constexpr const char* kTextFragment = R"(
precision mediump float;
uniform vec4 uBaseColor;
uniform sampler2D uMainTex;
in vec2 vUv;
out vec4 fragColor;

void main() { fragColor = vec4(uBaseColor.rgb, uBaseColor.a * texture(uMainTex, vUv).r); }
)";

// UI pictures: the sprite tinted by the colour (a white texture for none).
constexpr const char* kImageFragment = R"(
precision mediump float;
uniform vec4 uBaseColor;
uniform sampler2D uMainTex;
in vec2 vUv;
out vec4 fragColor;

void main() { fragColor = uBaseColor * texture(uMainTex, vUv); }
)";

// On success the caller owns `shader` and must delete it; on failure it is already deleted and set
// to 0. The error text starts with the stage's name, so it is non-empty even when the driver's log
// is.
[[nodiscard]] std::string Compile(GLenum stage, const std::string& source, GLuint& shader) {
    shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return {};
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so log.data() is a terminated string even when the driver reports
    // length 0.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    shader = 0;
    return std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
           " shader: " + log.data();
}

}  // namespace

std::string BuildProgram(ShaderKind kind, bool skinned, ShaderProgram& out) {
    // The version directive has to come before everything else in the source, so the header goes
    // first. MAX_JOINTS comes from kMaxJoints to keep the shader's array and the C++ limit equal.
    std::string header = "#version 300 es\n#define MAX_JOINTS " + std::to_string(kMaxJoints) + "\n";
    if (skinned) header += "#define SKINNED\n";
    if (kind == ShaderKind::Outline) header += "#define OUTLINE\n";
    // The flat vertex shader tests neither define, so `skinned` changes nothing for Text and
    // Image.
    bool flat = kind == ShaderKind::Text || kind == ShaderKind::Image;
    const char* vertex = flat ? kTextVertex : kMeshVertex;
    const char* fragment = kind == ShaderKind::Toon      ? kToonFragment
                           : kind == ShaderKind::Unlit   ? kUnlitFragment
                           : kind == ShaderKind::Outline ? kOutlineFragment
                           : kind == ShaderKind::Image   ? kImageFragment
                                                         : kTextFragment;
    GLuint vs = 0, fs = 0;
    // Nothing to free on this path: Compile has already deleted its shader.
    if (std::string error = Compile(GL_VERTEX_SHADER, header + vertex, vs); !error.empty())
        return error;
    if (std::string error = Compile(GL_FRAGMENT_SHADER, header + fragment, fs); !error.empty()) {
        glDeleteShader(vs);
        return error;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program, so this
    // covers both the linked and the failed case.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        return std::string("link: ") + log;
    }
    // Written only now, so a failed build leaves the caller's value untouched.
    out = {};
    out.id = program;
    // A uniform the program lacks gives -1, as uJoints does in an unskinned one. For the uJoints
    // array, the plain name gives the location of element 0, from which a whole run of matrices
    // can be set.
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    out.model = at("uModel");
    out.normalMatrix = at("uNormalMatrix");
    out.viewProjection = at("uViewProjection");
    out.joints = at("uJoints");
    out.baseColor = at("uBaseColor");
    out.mainTexture = at("uMainTex");
    out.lightDirection = at("uLightDirection");
    out.lightColor = at("uLightColor");
    out.ambient = at("uAmbient");
    out.shadeSteps = at("uShadeSteps");
    out.outlineColor = at("uOutlineColor");
    out.outlineWidth = at("uOutlineWidth");
    out.screenSize = at("uScreenSize");
    return {};
}

}  // namespace engine
