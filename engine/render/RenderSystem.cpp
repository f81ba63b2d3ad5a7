/*
 * Draws each frame into an offscreen buffer in two calls and then shows it in the window. Render
 * sizes the buffer, draws the 3D scene and then the UI list filled by the registered source;
 * EndFrame adds the GUI pass, scales the picture to the window and presents it. Both return at
 * once when opening failed or the platform is in the background. The passes share one GPU cache
 * and one set of programs, and the entry points make the context current before they touch GL.
 */
#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include <stb/stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/GpuCache.h"
#include "engine/render/ScenePass.h"
#include "engine/render/Shaders.h"
#include "engine/render/UiPass.h"

namespace engine {

struct RenderSystem::Impl {
    World& world;
    Platform& platform;
    bool ready = false;

    // Every frame is drawn here, then copied to the window, so a screenshot
    // reads the finished frame whenever it is asked for.
    GLuint frameBuffer = 0, colorBuffer = 0, depthBuffer = 0;
    int frameWidth = 0, frameHeight = 0;
    // False until something is drawn at the present size. New storage has undefined contents, so
    // ReadFrame refuses until then.
    bool frameDrawn = false;

    ShaderPrograms programs;
    // Made once the context is there; they need it.
    std::unique_ptr<GpuCache> cache;
    std::unique_ptr<ScenePass> scenePass;
    std::unique_ptr<UiPass> uiPass;
    UiDrawSource uiSource;
    UiDrawList uiList;

    // Lines already reported, so a pass that fails on every frame logs each distinct message once.
    std::set<std::string> logged;

    Impl(World& w, Platform& p) : world(w), platform(p) {}
    void LogOnce(const std::string& line) {
        if (logged.insert(line).second) Debug::Error(line);
    }

    bool Open();
    void Close();
    bool BuildPrograms();
    void SizeFrameBuffer();
    ScreenTarget target() const { return {frameBuffer, frameWidth, frameHeight}; }
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
};

bool RenderSystem::Impl::Open() {
    if (!platform.ok()) return false;
    platform.MakeCurrent();
    // A failure leaves `ready` false. Programs built before it stay in the map, and Close deletes
    // them.
    if (!BuildPrograms()) {
        Debug::Error("RenderSystem: the built-in shaders do not compile, nothing will be drawn");
        return false;
    }
    // The cache comes first because both passes are constructed with it; Close releases them in
    // the reverse order.
    cache = std::make_unique<GpuCache>(world);
    scenePass = std::make_unique<ScenePass>(*cache, programs);
    uiPass = std::make_unique<UiPass>(world, *cache, programs);
    SizeFrameBuffer();
    return true;
}

void RenderSystem::Impl::Close() {
    if (!platform.ok()) return;
    platform.MakeCurrent();
    uiPass.reset();
    scenePass.reset();
    cache.reset();
    for (auto& [key, p] : programs)
        glDeleteProgram(p.id);
    programs.clear();
    if (frameBuffer) glDeleteFramebuffers(1, &frameBuffer);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
    frameBuffer = colorBuffer = depthBuffer = 0;
    frameWidth = frameHeight = 0;
}

bool RenderSystem::Impl::BuildPrograms() {
    // Three mesh kinds are built plain and skinned, Text and Image only plain: 3 x 2 + 2 = 8
    // programs.
    for (ShaderKind kind : {ShaderKind::Toon, ShaderKind::Unlit, ShaderKind::Outline,
                            ShaderKind::Text, ShaderKind::Image})
        for (bool skinned : {false, true}) {
            if ((kind == ShaderKind::Text || kind == ShaderKind::Image) && skinned) continue;
            std::string error;
            ShaderProgram program;
            if (!BuildProgram(kind, skinned, program, error)) {
                Debug::Error("RenderSystem: shader does not build: " + error);
                return false;
            }
            programs[{kind, skinned}] = program;
        }
    return true;
}

void RenderSystem::Impl::SizeFrameBuffer() {
    // A screen size of 0 becomes 1, so the storage is never zero-sized.
    int w = std::max(1, world.app.screenWidth), h = std::max(1, world.app.screenHeight);
    if (frameBuffer && w == frameWidth && h == frameHeight) return;
    // The GL names are made once; a resize gives the same buffers new storage.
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
        Debug::Errorf("RenderSystem: the {}x{} frame buffer is incomplete", w, h);
    frameWidth = w;
    frameHeight = h;
    frameDrawn = false;
}

// Reads whatever the buffer holds now: between Render and EndFrame that is the frame without its
// GUI pass.
bool RenderSystem::Impl::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!ready || !frameDrawn) return false;
    platform.MakeCurrent();
    width = frameWidth;
    height = frameHeight;
    // The cast makes the whole product size_t, so a large frame does not overflow int.
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows start at the bottom; images start at the top.
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    // With height 3, output row 0 takes raw row 2, row 1 takes row 1 and row 2 takes row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + (height - 1 - y) * row, row, rgba.data() + y * row);
    return true;
}

RenderSystem::RenderSystem(World& world, Platform& platform)
    : impl(std::make_unique<Impl>(world, platform)) {
    impl->ready = impl->Open();
}

RenderSystem::~RenderSystem() {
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
    // The PNG is made in memory and written here, so that a full disk or a
    // failing device is reported instead of leaving a cut-off file behind.
    std::string png;
    // Captures nothing, so it converts to the plain function pointer stb takes; the string is
    // reached through `context`.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4))
        return "cannot encode the frame as PNG";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + file;
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closed before the check, because buffered bytes may fail to reach the disk only at the
    // flush.
    out.close();
    if (out.fail()) {
        std::error_code ec;
        // Only a regular file is removed, so a device named as the target stays. The error code
        // keeps these calls from throwing over the message returned below.
        if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
        return "cannot write " + file + " (the disk may be full)";
    }
    return {};
}

glm::ivec2 RenderSystem::FrameSize() const {
    return {impl->frameWidth, impl->frameHeight};
}

bool RenderSystem::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    return impl->ReadFrame(rgba, width, height);
}

int RenderSystem::TextureBaseLevel(const std::shared_ptr<Texture>& texture) const {
    if (!impl->ready) return -1;
    impl->platform.MakeCurrent();
    return impl->cache->TextureBaseLevel(texture);
}

void RenderSystem::SetUiSource(UiDrawSource source) {
    impl->uiSource = std::move(source);
}

void RenderSystem::Render() {
    if (!impl->ready || impl->platform.inBackground()) return;
    impl->platform.MakeCurrent();
    try {
        impl->cache->SweepExpired();
        impl->SizeFrameBuffer();
        impl->cache->ApplyMipLimit();
        // SizeFrameBuffer returns early when the size is unchanged, and EndFrame leaves the
        // window's buffer bound, so the target is bound here on each frame.
        glBindFramebuffer(GL_FRAMEBUFFER, impl->frameBuffer);
        glViewport(0, 0, impl->frameWidth, impl->frameHeight);
        // Set before the draw, so a frame whose 3D pass throws can still be read.
        impl->frameDrawn = true;
        impl->scenePass->Draw(impl->frameWidth, impl->frameHeight);
    } catch (const std::exception& e) {
        // A frame goes on whatever the scene holds; the next frame tries again.
        impl->LogOnce(std::string("RenderSystem: the 3D pass stopped: ") + e.what());
    }
    // A separate try block, so the UI is still drawn when the 3D pass has stopped.
    try {
        // The list is reused from frame to frame. Without a source it stays empty, and DrawUi
        // still runs.
        impl->uiList.items.clear();
        if (impl->uiSource) impl->uiSource(impl->uiList);
        impl->uiPass->DrawUi(impl->uiList, impl->target());
    } catch (const std::exception& e) {
        impl->LogOnce(std::string("RenderSystem: the UI pass stopped: ") + e.what());
    }
}

void RenderSystem::EndFrame() {
    if (!impl->ready || impl->platform.inBackground()) return;
    impl->platform.MakeCurrent();
    try {
        impl->uiPass->DrawGui(impl->target());
    } catch (const std::exception& e) {
        impl->LogOnce(std::string("RenderSystem: the GUI pass stopped: ") + e.what());
    }
    // Copy the finished frame to the window's back buffer and show it.
    int w = 0, h = 0;
    // The window may differ in size from the frame: a 1280x720 frame in a 2560x1440 window is
    // stretched by two each way. Linear filtering is allowed here because only colour is copied.
    impl->platform.DrawableSize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl->frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glBlitFramebuffer(0, 0, impl->frameWidth, impl->frameHeight, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    impl->platform.Present();
}

}  // namespace engine
