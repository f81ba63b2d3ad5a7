#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include <stb/stb_image_write.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Gui.h"
#include "engine/render/Light.h"
#include "engine/render/Renderers.h"
#include "engine/render/SceneQuery.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextAtlas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr glm::vec4 kDefaultSky{0.45f, 0.62f, 0.85f, 1.0f};
constexpr float kDefaultOutlineWidth = 0.02f;
constexpr float kDefaultShadeSteps = 2.0f;

/// A mesh's GPU copy. Buffers follow the CPU mesh's version.
struct GpuMesh {
    std::weak_ptr<Mesh> source;
    int version = -1;
    bool usable = false;  ///< false: the mesh data is broken (logged once), nothing is drawn
    bool skinned = false;
    uint32_t jointCount = 0;  ///< highest joint index used, plus one
    GLuint vao = 0;
    std::vector<GLuint> buffers;
};

/// A texture's GPU copy with its mipmaps.
struct GpuTexture {
    std::weak_ptr<Texture> source;
    int version = -1;
    GLuint id = 0;
    int maxLevel = 0;
    int baseLevel = 0;
};

template <class T>
GLuint Upload(GLenum target, const std::vector<T>& data) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                 GL_STATIC_DRAW);
    return buffer;
}

/// Normals averaged over vertices that share a position, so that the outline
/// of a hard-edged shape (a cube's split corners) stays closed.
std::vector<glm::vec3> SmoothNormals(const std::vector<glm::vec3>& positions,
                                     const std::vector<glm::vec3>& normals) {
    struct Key {
        int x, y, z;
        bool operator<(const Key& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
    };
    auto key = [](const glm::vec3& p) {
        return Key{static_cast<int>(std::lround(p.x * 1e4f)),
                   static_cast<int>(std::lround(p.y * 1e4f)),
                   static_cast<int>(std::lround(p.z * 1e4f))};
    };
    std::map<Key, glm::vec3> sums;
    for (size_t i = 0; i < positions.size(); ++i)
        sums[key(positions[i])] += normals[i];
    std::vector<glm::vec3> out(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        glm::vec3 s = sums[key(positions[i])];
        float len = glm::length(s);
        out[i] = len > 1e-6f ? s / len : normals[i];
    }
    return out;
}

}  // namespace

struct RenderSystem::Impl {
    World& engine;
    bool offscreenMode = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    bool ready = false;
    bool inBackground = false;  ///< the platform took the surface away: draw nothing

    // Every frame is drawn here, then copied to the window, so a screenshot
    // reads the finished frame whenever it is asked for.
    GLuint frameBuffer = 0, colorBuffer = 0, depthBuffer = 0;
    int frameWidth = 0, frameHeight = 0;
    bool frameDrawn = false;

    std::map<std::pair<ShaderKind, bool>, ShaderProgram> programs;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    int appliedMipLimit = 0;
    std::shared_ptr<Texture> white = Texture::Solid(255, 255, 255);

    TextAtlas atlas;
    TextAtlas boldAtlas;  ///< <b> in labels; without it bold text shows regular
    std::unordered_map<const TextAtlas::Face*, std::pair<GLuint, int>>
        fontTextures;  ///< baked face -> texture, version
    GLuint textVao = 0, textBuffer = 0;
    GLuint uiSampler = 0;  ///< UI sprites clamp at their edges whatever the texture says
    std::vector<UiQuad> uiQuads;
    bool fontWarned = false;
    bool boldTried = false;
    std::vector<float> labelVertices;

    std::set<std::string> logged;

    explicit Impl(World& e) : engine(e) {}
    void LogOnce(const std::string& line) {
        if (logged.insert(line).second) Debug::Log(line);
    }

    bool Open(bool offscreen, int width, int height);
    bool CreateWindowAndContext(int width, int height, std::string& error);
    void Close();
    bool BuildPrograms();
    void SizeFrameBuffer();
    void HandleEvent(const SDL_Event& event);
    void UpdateScreenSize();

    const GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
    GLuint TextureFor(const std::shared_ptr<Texture>& texture);
    void ApplyMipLimit();
    void SweepExpired();

    void DrawScene();
    void DrawRenderer(Renderer& renderer, const std::shared_ptr<Mesh>& mesh, bool skinned,
                      const glm::mat4& viewProjection, const Light* light);
    void DrawUi();
    void DrawLabel(const UiQuad& q, const ShaderProgram& text);
    void DrawGui();
    /// Reads the regular font (and the bold one for labels) on first use; false without it.
    bool LoadFonts(bool withBold);
    GLuint FontTexture(const TextAtlas::Face& face);
    /// Blended drawing in screen pixels over the finished 3D frame.
    const ShaderProgram& BeginScreenPass(ShaderKind kind);
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
};

bool RenderSystem::Impl::Open(bool offscreen, int width, int height) {
    offscreenMode = offscreen;
    std::string error;
    if (!offscreen) {
        if (CreateWindowAndContext(width, height, error)) return true;
        Debug::Log("RenderSystem: cannot open a window (" + error + "), drawing offscreen instead");
        Close();
        offscreenMode = true;
    }
    if (CreateWindowAndContext(width, height, error)) return true;
    Debug::Log("RenderSystem: no GL context, nothing will be drawn (" + error + ")");
    Close();
    return false;
}

bool RenderSystem::Impl::CreateWindowAndContext(int width, int height, std::string& error) {
    if (offscreenMode) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // One tap must arrive once: as a touch, not also as a synthetic click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    videoStarted = true;
    if (!offscreenMode) {
        // With no display SDL may settle on a driver that shows nothing.
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver.empty() || driver == "offscreen" || driver == "dummy") {
            error = "no display";
            return false;
        }
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    int w = width, h = height;
    if (!offscreenMode) {
        // A window larger than the desktop keeps the screen's shape but fits.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            float fit = std::min({1.0f, usable.w * 0.9f / w, usable.h * 0.9f / h});
            w = std::max(1, static_cast<int>(w * fit));
            h = std::max(1, static_cast<int>(h * fit));
        }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window =
        SDL_CreateWindow("Encore", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        error = SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(offscreenMode ? 0 : 1);
    if (!BuildPrograms()) {
        error = "the built-in shaders do not compile";
        return false;
    }
    glGenVertexArrays(1, &textVao);
    glGenBuffers(1, &textBuffer);
    if (offscreenMode) {
        // No window manager decides the size: the game's screen is the surface.
        engine.app.screenWidth = width;
        engine.app.screenHeight = height;
    } else {
        UpdateScreenSize();
    }
    appliedMipLimit = engine.app.textureMipLimit;
    SizeFrameBuffer();
    return true;
}

void RenderSystem::Impl::Close() {
    if (context) {
        for (auto& [key, gm] : meshes) {
            glDeleteVertexArrays(1, &gm.vao);
            glDeleteBuffers(static_cast<GLsizei>(gm.buffers.size()), gm.buffers.data());
        }
        for (auto& [key, gt] : textures)
            glDeleteTextures(1, &gt.id);
        for (auto& [size, ft] : fontTextures)
            glDeleteTextures(1, &ft.first);
        for (auto& [key, p] : programs)
            glDeleteProgram(p.id);
        if (textVao) glDeleteVertexArrays(1, &textVao);
        if (textBuffer) glDeleteBuffers(1, &textBuffer);
        if (uiSampler) glDeleteSamplers(1, &uiSampler);
        if (frameBuffer) glDeleteFramebuffers(1, &frameBuffer);
        if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
        if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
        SDL_GL_DeleteContext(context);
    }
    meshes.clear();
    textures.clear();
    fontTextures.clear();
    programs.clear();
    textVao = textBuffer = uiSampler = frameBuffer = colorBuffer = depthBuffer = 0;
    frameWidth = frameHeight = 0;
    context = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted = false;
}

bool RenderSystem::Impl::BuildPrograms() {
    for (ShaderKind kind : {ShaderKind::Toon, ShaderKind::Unlit, ShaderKind::Outline,
                            ShaderKind::Text, ShaderKind::Image})
        for (bool skinned : {false, true}) {
            if ((kind == ShaderKind::Text || kind == ShaderKind::Image) && skinned) continue;
            std::string error;
            ShaderProgram program;
            if (!BuildProgram(kind, skinned, program, error)) {
                Debug::Log("RenderSystem: shader does not build: " + error);
                return false;
            }
            programs[{kind, skinned}] = program;
        }
    return true;
}

void RenderSystem::Impl::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w > 0 && h > 0) {
        engine.app.screenWidth = w;
        engine.app.screenHeight = h;
    }
}

void RenderSystem::Impl::SizeFrameBuffer() {
    int w = std::max(1, engine.app.screenWidth), h = std::max(1, engine.app.screenHeight);
    if (frameBuffer && w == frameWidth && h == frameHeight) return;
    if (!frameBuffer) {
        glGenFramebuffers(1, &frameBuffer);
        glGenRenderbuffers(1, &colorBuffer);
        glGenRenderbuffers(1, &depthBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::Logf("RenderSystem: the {}x{} frame buffer is incomplete", w, h);
    frameWidth = w;
    frameHeight = h;
    frameDrawn = false;
}

void RenderSystem::Impl::HandleEvent(const SDL_Event& event) {
    if (auto* input = engine.Find<InputSystem>()) input->HandleEvent(event);
    switch (event.type) {
        case SDL_QUIT:
            engine.app.Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateScreenSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    engine.app.isFocused = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    engine.app.isFocused = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            inBackground = true;
            engine.app.isFocused = false;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            inBackground = false;
            engine.app.isFocused = true;
            break;
        default:
            break;  // touches, the mouse and keys: the input facility, above
    }
}

const GpuMesh* RenderSystem::Impl::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& gm = meshes[mesh.get()];
    if (gm.source.lock() == mesh && gm.version == mesh->version) return gm.usable ? &gm : nullptr;
    // New, changed, or a new mesh at the address of a freed one: upload again.
    if (gm.vao) glDeleteVertexArrays(1, &gm.vao);
    if (!gm.buffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(gm.buffers.size()), gm.buffers.data());
    gm = GpuMesh{};
    gm.source = mesh;
    gm.version = mesh->version;

    const Mesh& m = *mesh;
    size_t n = m.positions.size();
    std::string broken;
    if (n == 0 || m.indices.empty()) broken = "no triangles";
    for (uint32_t i : m.indices)
        if (i >= n) {
            broken = "an index points past the last vertex";
            break;
        }
    if (!broken.empty()) {
        if (!m.indices.empty() || n != 0)
            Debug::Log("RenderSystem: mesh '" + m.name + "' is not drawn: " + broken);
        return nullptr;
    }
    std::vector<glm::vec3> normals = m.normals;
    if (normals.size() != n) {
        Mesh copy;
        copy.positions = m.positions;
        copy.indices = m.indices;
        copy.RecalculateNormals();
        normals = std::move(copy.normals);
    }

    glGenVertexArrays(1, &gm.vao);
    glBindVertexArray(gm.vao);
    auto attribute = [&](GLuint slot, GLuint buffer, int size) {
        gm.buffers.push_back(buffer);
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    attribute(kSlotPosition, Upload(GL_ARRAY_BUFFER, m.positions), 3);
    attribute(kSlotNormal, Upload(GL_ARRAY_BUFFER, normals), 3);
    attribute(kSlotSmoothNormal, Upload(GL_ARRAY_BUFFER, SmoothNormals(m.positions, normals)), 3);
    if (m.uvs.size() == n) attribute(kSlotUv, Upload(GL_ARRAY_BUFFER, m.uvs), 2);
    if (m.colors.size() == n) attribute(kSlotColor, Upload(GL_ARRAY_BUFFER, m.colors), 4);
    if (m.joints.size() == n && m.weights.size() == n) {
        gm.skinned = true;
        for (const glm::uvec4& j : m.joints)
            gm.jointCount = std::max({gm.jointCount, j.x + 1, j.y + 1, j.z + 1, j.w + 1});
        if (gm.jointCount > static_cast<uint32_t>(kMaxJoints)) {
            Debug::Logf(
                "RenderSystem: mesh '{}' uses {} joints, more than the {} drawn; it is drawn "
                "unskinned",
                m.name, gm.jointCount, kMaxJoints);
            gm.skinned = false;
        }
        gm.buffers.push_back(Upload(GL_ARRAY_BUFFER, m.joints));
        glEnableVertexAttribArray(kSlotJoints);
        glVertexAttribIPointer(kSlotJoints, 4, GL_UNSIGNED_INT, 0, nullptr);
        attribute(kSlotWeights, Upload(GL_ARRAY_BUFFER, m.weights), 4);
    }
    gm.buffers.push_back(Upload(GL_ELEMENT_ARRAY_BUFFER, m.indices));
    glBindVertexArray(0);
    gm.usable = true;
    return &gm;
}

GLuint RenderSystem::Impl::TextureFor(const std::shared_ptr<Texture>& texture) {
    const std::shared_ptr<Texture>& t = texture ? texture : white;
    GpuTexture& gt = textures[t.get()];
    if (gt.id && gt.source.lock() == t && gt.version == t->version) return gt.id;
    if (gt.id) glDeleteTextures(1, &gt.id);
    gt = GpuTexture{};
    gt.source = t;
    gt.version = t->version;
    glGenTextures(1, &gt.id);
    glBindTexture(GL_TEXTURE_2D, gt.id);
    bool valid = t->width > 0 && t->height > 0 &&
                 t->rgba.size() >= static_cast<size_t>(t->width) * t->height * 4;
    static const uint8_t magenta[4] = {255, 0, 255, 255};
    int w = valid ? t->width : 1, h = valid ? t->height : 1;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 valid ? t->rgba.data() : magenta);
    glGenerateMipmap(GL_TEXTURE_2D);
    gt.maxLevel = static_cast<int>(std::floor(std::log2(static_cast<float>(std::max(w, h)))));
    gt.baseLevel = std::clamp(engine.app.textureMipLimit, 0, gt.maxLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, gt.maxLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, gt.baseLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return gt.id;
}

void RenderSystem::Impl::ApplyMipLimit() {
    if (engine.app.textureMipLimit == appliedMipLimit) return;
    appliedMipLimit = engine.app.textureMipLimit;
    for (auto& [key, gt] : textures) {
        gt.baseLevel = std::clamp(appliedMipLimit, 0, gt.maxLevel);
        glBindTexture(GL_TEXTURE_2D, gt.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, gt.baseLevel);
    }
}

void RenderSystem::Impl::SweepExpired() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            if (!it->second.buffers.empty())
                glDeleteBuffers(static_cast<GLsizei>(it->second.buffers.size()),
                                it->second.buffers.data());
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderSystem::Impl::DrawScene() {
    SizeFrameBuffer();
    ApplyMipLimit();
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glViewport(0, 0, frameWidth, frameHeight);
    Light* light = Light::main();
    glm::vec4 sky = light ? light->skyColor : kDefaultSky;
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frameDrawn = true;

    Camera* camera = Camera::main();
    if (!camera) return;
    float aspect = static_cast<float>(frameWidth) / static_cast<float>(frameHeight);
    glm::mat4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    render_detail::VisitActiveObjects([&](GameObject& o) {
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(c.get()); mr && mr->mesh)
                DrawRenderer(*mr, mr->mesh, false, viewProjection, light);
            else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(c.get()); sr && sr->sharedMesh)
                DrawRenderer(*sr, sr->sharedMesh, true, viewProjection, light);
        }
        return false;
    });
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
}

void RenderSystem::Impl::DrawRenderer(Renderer& renderer, const std::shared_ptr<Mesh>& mesh,
                                      bool skinned, const glm::mat4& viewProjection,
                                      const Light* light) {
    const GpuMesh* gm = MeshFor(mesh);
    if (!gm) return;
    skinned = skinned && gm->skinned;
    glm::mat4 model(1.0f);
    std::vector<glm::mat4> joints;
    if (skinned) {
        joints = static_cast<SkinnedMeshRenderer&>(renderer).JointMatrices();
        // Joints the renderer lacks hold still at its object, so no vertex
        // reads past the uniform array.
        joints.resize(std::min<size_t>(std::max<size_t>(joints.size(), gm->jointCount), kMaxJoints),
                      renderer.transform().localToWorldMatrix());
        if (joints.empty()) skinned = false;
    }
    if (!skinned) model = renderer.transform().localToWorldMatrix();
    glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));

    glm::vec3 lightDirection(0.0f, -1.0f, 0.0f);
    glm::vec3 lightColor(0.0f), ambient(1.0f);
    if (light) {
        glm::vec3 f = light->transform().forward();
        lightDirection = glm::length(f) > 0 ? glm::normalize(f) : lightDirection;
        lightColor = glm::vec3(light->color) * light->intensity;
        ambient = glm::vec3(light->ambientColor);
    }

    const auto& materials = renderer.drawMaterials();
    glBindVertexArray(gm->vao);
    // Attributes the mesh lacks read these constants.
    glVertexAttrib2f(kSlotUv, 0.0f, 0.0f);
    glVertexAttrib4f(kSlotColor, 1.0f, 1.0f, 1.0f, 1.0f);
    static const Material fallback;
    // A mesh without sub-meshes is drawn whole.
    const std::vector<Mesh::SubMesh> whole{{0, static_cast<uint32_t>(mesh->indices.size())}};
    const auto& subMeshes = mesh->subMeshes.empty() ? whole : mesh->subMeshes;
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        const Mesh::SubMesh& sub = subMeshes[s];
        if (sub.indexCount == 0 || sub.firstIndex + sub.indexCount > mesh->indices.size()) continue;
        const Material* material = &fallback;
        if (!materials.empty() && materials[std::min(s, materials.size() - 1)])
            material = materials[std::min(s, materials.size() - 1)].get();
        bool toon = material->shader != "Unlit";
        const void* offset =
            reinterpret_cast<const void*>(static_cast<uintptr_t>(sub.firstIndex) * 4);

        auto bindCommon = [&](const ShaderProgram& p) {
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
            glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
            if (skinned)
                glUniformMatrix4fv(p.joints, static_cast<GLsizei>(joints.size()), GL_FALSE,
                                   glm::value_ptr(joints[0]));
        };

        const ShaderProgram& p = programs[{toon ? ShaderKind::Toon : ShaderKind::Unlit, skinned}];
        bindCommon(p);
        glm::vec4 base = material->GetColor(MaterialProperty::kBaseColor);
        glUniform4fv(p.baseColor, 1, glm::value_ptr(base));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D,
                      TextureFor(material->GetTexture(MaterialProperty::kMainTexture)));
        glUniform1i(p.mainTexture, 0);
        if (toon) {
            glUniform3fv(p.lightDirection, 1, glm::value_ptr(lightDirection));
            glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor));
            glUniform3fv(p.ambient, 1, glm::value_ptr(ambient));
            glUniform1f(p.shadeSteps,
                        material->GetFloat(MaterialProperty::kShadeSteps, kDefaultShadeSteps));
        }
        glCullFace(GL_BACK);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT, offset);

        float width = material->GetFloat(MaterialProperty::kOutlineWidth, kDefaultOutlineWidth);
        if (toon && renderer.castOutline && width > 0.0f) {
            // The back faces, pushed out along the normals, show as a rim
            // around the silhouette.
            const ShaderProgram& o = programs[{ShaderKind::Outline, skinned}];
            bindCommon(o);
            glUniform1f(o.outlineWidth, width);
            glm::vec4 color =
                material->GetColor(MaterialProperty::kOutlineColor, glm::vec4(0, 0, 0, 1));
            glUniform4fv(o.outlineColor, 1, glm::value_ptr(color));
            glCullFace(GL_FRONT);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                           offset);
        }
    }
}

const ShaderProgram& RenderSystem::Impl::BeginScreenPass(ShaderKind kind) {
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glViewport(0, 0, frameWidth, frameHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const ShaderProgram& p = programs[{kind, false}];
    glUseProgram(p.id);
    glUniform2f(p.screenSize, static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    glUniform1i(p.mainTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    return p;
}

void RenderSystem::Impl::DrawUi() {
    CollectUiQuads(uiQuads);
    if (uiQuads.empty()) return;
    // Labels draw with the text program between the pictures, in canvas order.
    const ShaderProgram& text = BeginScreenPass(ShaderKind::Text);
    const ShaderProgram& p = BeginScreenPass(ShaderKind::Image);
    if (!uiSampler) {
        glGenSamplers(1, &uiSampler);
        glSamplerParameteri(uiSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(uiSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(uiSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(uiSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindSampler(0, uiSampler);
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(kSlotUv);
    glVertexAttribPointer(kSlotUv, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    // UI rectangles have y up from the bottom; the flat vertex shader takes
    // pixels from the top-left, and a texture's first row is its top.
    float h = static_cast<float>(frameHeight);
    for (const UiQuad& q : uiQuads) {
        if (q.label) {
            // The atlases have no mipmaps: the sprites' sampler would read nothing.
            glBindSampler(0, 0);
            glUseProgram(text.id);
            DrawLabel(q, text);
            glUseProgram(p.id);
            glBindSampler(0, uiSampler);
            continue;
        }
        const float x0 = q.rect.min.x, x1 = q.rect.max().x;
        const float top = h - q.rect.max().y, bottom = h - q.rect.min.y;
        const float quad[6][4] = {{x0, top, 0, 0}, {x1, top, 1, 0},    {x1, bottom, 1, 1},
                                  {x0, top, 0, 0}, {x1, bottom, 1, 1}, {x0, bottom, 0, 1}};
        glBindTexture(GL_TEXTURE_2D, TextureFor(q.texture));
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
        glUniform4fv(p.baseColor, 1, glm::value_ptr(q.color));
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void RenderSystem::Impl::DrawLabel(const UiQuad& q, const ShaderProgram& text) {
    const Label& label = *q.label;
    if (label.text.empty() || !LoadFonts(true)) return;
    glm::vec2 localScale = q.frame.localScale;
    float unit = q.frame.scale;  // screen pixels per reference pixel
    if (unit <= 0.0f || localScale.x == 0.0f || localScale.y == 0.0f) return;
    // Glyphs are baked at the canvas's size and scaled with the objects'
    // own scales around the pivot, so a scale tween neither re-bakes nor
    // jumps between sizes.
    glm::vec2 pivot(0.5f);
    if (const RectTransform* rt = label.GetComponent<RectTransform>()) pivot = rt->pivot;
    float h = static_cast<float>(frameHeight);
    glm::vec2 size = q.rect.size / localScale;
    glm::vec2 pivotPoint = q.rect.min + pivot * q.rect.size;  // y up
    glm::vec2 min = pivotPoint - pivot * size;
    GuiRect area{min.x, h - (min.y + size.y), size.x, size.y};
    glm::vec2 around(pivotPoint.x, h - pivotPoint.y);  // y down
    std::vector<GlyphQuad> glyphs =
        LayoutRichText(atlas, boldAtlas, area, label.Runs(), label.alignment, unit);
    if (glyphs.empty()) return;
    float opacity = q.color.a;

    // Consecutive glyphs of one face and colour go in one draw.
    auto draw = [&](glm::vec2 offset, const glm::vec4* fixedColor) {
        size_t begin = 0;
        while (begin < glyphs.size()) {
            const GlyphQuad& first = glyphs[begin];
            glm::vec4 color = fixedColor ? *fixedColor : first.color;
            if (fixedColor) color.a *= first.color.a;
            color.a *= opacity;
            size_t end = begin;
            labelVertices.clear();
            for (; end < glyphs.size(); ++end) {
                const GlyphQuad& g = glyphs[end];
                if (g.face != first.face || (!fixedColor && g.color != first.color) ||
                    (fixedColor && g.color.a != first.color.a))
                    break;
                glm::vec2 c[4];
                for (int k = 0; k < 4; ++k)
                    c[k] = around + (g.corners[k] + offset - around) * localScale;
                const float corners[6][4] = {
                    {c[0].x, c[0].y, g.s0, g.t0}, {c[1].x, c[1].y, g.s1, g.t0},
                    {c[2].x, c[2].y, g.s1, g.t1}, {c[0].x, c[0].y, g.s0, g.t0},
                    {c[2].x, c[2].y, g.s1, g.t1}, {c[3].x, c[3].y, g.s0, g.t1}};
                for (const auto& v : corners)
                    labelVertices.insert(labelVertices.end(), v, v + 4);
            }
            if (color.a > 0.0f) {
                glBindTexture(GL_TEXTURE_2D, FontTexture(*first.face));
                glBufferData(GL_ARRAY_BUFFER,
                             static_cast<GLsizeiptr>(labelVertices.size() * sizeof(float)),
                             labelVertices.data(), GL_STREAM_DRAW);
                glUniform4fv(text.baseColor, 1, glm::value_ptr(color));
                glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(labelVertices.size() / 4));
            }
            begin = end;
        }
    };
    if (label.shadowColor.a > 0.0f)
        draw(glm::vec2(label.shadowDistance.x, -label.shadowDistance.y) * unit, &label.shadowColor);
    if (label.outlineColor.a > 0.0f && label.outlineWidth > 0.0f) {
        float w = label.outlineWidth * unit;
        for (glm::vec2 d : {glm::vec2(-1, -1), glm::vec2(0, -1), glm::vec2(1, -1), glm::vec2(-1, 0),
                            glm::vec2(1, 0), glm::vec2(-1, 1), glm::vec2(0, 1), glm::vec2(1, 1)})
            draw(d * w, &label.outlineColor);
    }
    draw(glm::vec2(0.0f), nullptr);
}

bool RenderSystem::Impl::LoadFonts(bool withBold) {
    if (!atlas.loaded() && !fontWarned) {
        // The font is read with the first text, so runs without any never need it.
        std::string error;
        if (!atlas.Load(engine.app.assetsPath + "/fonts/DejaVuSans.ttf", error)) {
            Debug::Log("RenderSystem: " + error + "; GUI labels and UI text are not drawn");
            fontWarned = true;
        }
    }
    if (withBold && !boldTried && atlas.loaded()) {
        boldTried = true;
        std::string error;
        if (!boldAtlas.Load(engine.app.assetsPath + "/fonts/DejaVuSans-Bold.ttf", error))
            Debug::Log("RenderSystem: " + error + "; bold text shows in the regular font");
    }
    return atlas.loaded();
}

GLuint RenderSystem::Impl::FontTexture(const TextAtlas::Face& face) {
    auto& [texture, version] = fontTextures[&face];
    if (!texture || version != face.version) {
        if (!texture) glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, face.width, face.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     face.coverage.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        version = face.version;
    }
    return texture;
}

void RenderSystem::Impl::DrawGui() {
    const auto& labels = GUI::Labels();
    const auto& boxes = GUI::Boxes();
    if (labels.empty() && boxes.empty()) return;
    if (!labels.empty()) LoadFonts(false);
    const ShaderProgram& p = BeginScreenPass(ShaderKind::Text);
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(kSlotUv);
    glVertexAttribPointer(kSlotUv, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    std::vector<float> vertices;
    // Filled rectangles are the text quad with a white texture, drawn in pass order.
    size_t nextBox = 0;
    auto drawBoxesBefore = [&](size_t labelIndex) {
        if (nextBox >= boxes.size() || boxes[nextBox].beforeLabel > labelIndex) return;
        glBindTexture(GL_TEXTURE_2D, TextureFor(white));
        for (; nextBox < boxes.size() && boxes[nextBox].beforeLabel <= labelIndex; ++nextBox) {
            const GuiRect& r = boxes[nextBox].rect;
            const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
            const float quad[6][4] = {{x0, y0, 0, 0}, {x1, y0, 0, 0}, {x1, y1, 0, 0},
                                      {x0, y0, 0, 0}, {x1, y1, 0, 0}, {x0, y1, 0, 0}};
            glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
            glUniform4fv(p.baseColor, 1, glm::value_ptr(boxes[nextBox].color));
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
    };
    for (size_t index = 0; index < labels.size(); ++index) {
        drawBoxesBefore(index);
        if (!atlas.loaded()) continue;
        const GuiLabel& label = labels[index];
        const TextAtlas::Face* face = nullptr;
        auto quads = atlas.Layout(label.rect, label.text, label.style, face);
        if (quads.empty() || !face) continue;
        glBindTexture(GL_TEXTURE_2D, FontTexture(*face));
        vertices.clear();
        for (const auto& q : quads) {
            const float corners[6][4] = {{q.x0, q.y0, q.s0, q.t0}, {q.x1, q.y0, q.s1, q.t0},
                                         {q.x1, q.y1, q.s1, q.t1}, {q.x0, q.y0, q.s0, q.t0},
                                         {q.x1, q.y1, q.s1, q.t1}, {q.x0, q.y1, q.s0, q.t1}};
            for (const auto& c : corners)
                vertices.insert(vertices.end(), c, c + 4);
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STREAM_DRAW);
        glUniform4fv(p.baseColor, 1, glm::value_ptr(label.style.textColor));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 4));
    }
    drawBoxesBefore(labels.size());
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

bool RenderSystem::Impl::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!ready || !frameDrawn) return false;
    SDL_GL_MakeCurrent(window, context);
    width = frameWidth;
    height = frameHeight;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows start at the bottom; images start at the top.
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + (height - 1 - y) * row, row, rgba.data() + y * row);
    return true;
}

RenderSystem::RenderSystem(World& engine, bool offscreen, int width, int height)
    : impl(std::make_unique<Impl>(engine)) {
    impl->ready = impl->Open(offscreen, width, height);
    engine.automationCommands["screenshot"] =
        [this](std::string_view args) -> std::optional<std::string> {
        while (!args.empty() && (args.front() == ' ' || args.front() == '\t'))
            args.remove_prefix(1);
        while (!args.empty() && (args.back() == ' ' || args.back() == '\t' || args.back() == '\r'))
            args.remove_suffix(1);
        std::string file(args);
        if (!file.empty() && file.front() == '"') {
            try {
                file = nlohmann::json::parse(file).get<std::string>();
            } catch (const std::exception&) {
                throw std::runtime_error("screenshot: bad quoted file name");
            }
        }
        if (file.empty()) throw std::runtime_error("screenshot needs a file name");
        std::string error = Screenshot(file);
        if (!error.empty()) throw std::runtime_error("screenshot: " + error);
        nlohmann::ordered_json out = {{"ok", true},
                                      {"file", file},
                                      {"width", impl->frameWidth},
                                      {"height", impl->frameHeight}};
        return out.dump();
    };
}

RenderSystem::~RenderSystem() {
    impl->engine.automationCommands.erase("screenshot");
    impl->Close();
}

bool RenderSystem::ok() const {
    return impl->ready;
}

std::string RenderSystem::Screenshot(const std::string& file) {
    if (!impl->ready) return "no GL context (see the log)";
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!impl->ReadFrame(rgba, w, h)) return "no frame has been drawn yet";
    if (!stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4)) return "cannot write " + file;
    return {};
}

bool RenderSystem::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    return impl->ReadFrame(rgba, width, height);
}

int RenderSystem::TextureBaseLevel(const std::shared_ptr<Texture>& texture) const {
    auto it = impl->textures.find(texture.get());
    if (!impl->ready || it == impl->textures.end() || it->second.source.lock() != texture)
        return -1;
    SDL_GL_MakeCurrent(impl->window, impl->context);
    GLint level = -1;
    glBindTexture(GL_TEXTURE_2D, it->second.id);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &level);
    return level;
}

void RenderSystem::BeginFrame() {
    if (!impl->ready) return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        impl->HandleEvent(event);
}

void RenderSystem::Render() {
    if (!impl->ready || impl->inBackground) return;
    SDL_GL_MakeCurrent(impl->window, impl->context);
    try {
        impl->SweepExpired();
        impl->DrawScene();
    } catch (const std::exception& e) {
        // A frame goes on whatever the scene holds; the next frame tries again.
        impl->LogOnce(std::string("RenderSystem: the 3D pass stopped: ") + e.what());
    }
    try {
        impl->DrawUi();
    } catch (const std::exception& e) {
        impl->LogOnce(std::string("RenderSystem: the UI pass stopped: ") + e.what());
    }
}

void RenderSystem::EndFrame() {
    if (!impl->ready || impl->inBackground) return;
    SDL_GL_MakeCurrent(impl->window, impl->context);
    try {
        impl->DrawGui();
    } catch (const std::exception& e) {
        impl->LogOnce(std::string("RenderSystem: the GUI pass stopped: ") + e.what());
    }
    // Copy the finished frame to the window's back buffer and show it.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl->window, &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl->frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glBlitFramebuffer(0, 0, impl->frameWidth, impl->frameHeight, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(impl->window);
}

}  // namespace engine
