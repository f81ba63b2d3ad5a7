#include "engine/render/gl/RenderSystem.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include <stb/stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/gl/GpuCache.h"
#include "engine/render/gl/ScenePass.h"
#include "engine/render/gl/ShaderPrograms.h"
#include "engine/render/gl/UiPass.h"

namespace engine {

struct RenderSystem::Impl {
    World& world;
    Platform& platform;
    bool ready = false;

    // A frame that may be read back (offscreen runs, automation) is drawn
    // into `drawBuffer`, resolved into `frameBuffer` at the end of the frame
    // and copied from there to the window (an offscreen run has none to
    // show it: the frame stays there), so a screenshot reads the finished
    // frame whenever it is asked for. With multisampling the draw buffer's
    // colour and depth hold several samples a pixel and the resolve averages
    // them (smooth edges); without it the frame is drawn straight into
    // `frameBuffer`. In a window that nothing reads from, a frame without
    // multisampling is drawn straight into the window's back buffer: the copy
    // costs a software rasteriser as much as a good part of the frame.
    GLuint frameBuffer = 0, colorBuffer = 0;
    GLuint sampledBuffer = 0, sampledColor = 0;  ///< the multisampled draw target, or 0
    GLuint depthBuffer = 0;
    GLuint drawBuffer = 0;  ///< sampledBuffer when multisampling, else frameBuffer (0: the window)
    bool sized = false;     ///< the buffers above match the asked size, samples and target
    bool direct = false;    ///< frames go straight to the window's back buffer
    bool keepFrames = false;  ///< something reads frames back: draw them into frameBuffer
    bool presented = false;   ///< the last frame has been shown (a direct one is gone)
    // What the buffers were made for besides the size and samples.
    bool builtKeeping = false;
    int builtWindowWidth = 0, builtWindowHeight = 0;
    int frameWidth = 0, frameHeight = 0;
    int samples = 0;        ///< samples a pixel of the draw buffer; 0: not multisampled
    int askedSamples = -1;  ///< the application's msaaSamples the buffers were made for
    bool frameDrawn = false;
    bool frameResolved = false;

    ShaderPrograms programs;  ///< each built when a pass first draws with it
    // Made once the context is there; they need it.
    std::unique_ptr<GpuCache> cache;
    std::unique_ptr<ScenePass> scenePass;
    std::unique_ptr<UiPass> uiPass;
    UiDrawSource uiSource;
    UiDrawList uiList;

    std::set<std::string> logged;

    Impl(World& w, Platform& p) : world(w), platform(p) {}
    void LogOnce(const std::string& line) {
        if (logged.insert(line).second) Log::Error(line);
    }

    bool Open();
    void Close();
    /// Whether this frame can go straight to the window with the same picture.
    bool CanDrawDirect(int width, int height, int wantedSamples) const;
    void SizeFrameBuffer();
    void FreeFrameBuffers();
    /// Averages the samples into the frame buffer once the frame is finished.
    void Resolve();
    ScreenTarget target() const { return {drawBuffer, frameWidth, frameHeight}; }
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
};

namespace {

/// The samples an automatic setting asks for. A tiling GPU (a phone's) or a
/// desktop one resolves 4 samples a pixel for little; a software rasteriser
/// shades and stores every sample on the CPU (bench_level measured llvmpipe
/// at 1280x720: 28-32 ms a frame without, 48-60 ms with 4), so it goes without.
int AutoSamples() {
    constexpr int kGpuSamples = 4;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string renderer = name ? name : "";
    std::transform(renderer.begin(), renderer.end(), renderer.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* software : {"llvmpipe", "softpipe", "swiftshader", "software"})
        if (renderer.find(software) != std::string::npos) return 0;
    return kGpuSamples;
}

}  // namespace

bool RenderSystem::Impl::Open() {
    if (!platform.ok()) return false;
    platform.MakeCurrent();
    cache = std::make_unique<GpuCache>(world);
    scenePass = std::make_unique<ScenePass>(*cache, programs);
    uiPass = std::make_unique<UiPass>(world, *cache, programs);
    // The frame buffers are made by the first frame: what they must be
    // (whether frames are kept, the samples) is set after the engine is made.
    return true;
}

void RenderSystem::Impl::Close() {
    if (!platform.ok()) return;
    platform.MakeCurrent();
    uiPass.reset();
    scenePass.reset();
    cache.reset();
    programs.Clear();
    FreeFrameBuffers();
}

void RenderSystem::Impl::FreeFrameBuffers() {
    for (GLuint* fb : {&frameBuffer, &sampledBuffer})
        if (*fb) glDeleteFramebuffers(1, fb);
    for (GLuint* rb : {&colorBuffer, &sampledColor, &depthBuffer})
        if (*rb) glDeleteRenderbuffers(1, rb);
    frameBuffer = colorBuffer = sampledBuffer = sampledColor = depthBuffer = drawBuffer = 0;
    frameWidth = frameHeight = samples = 0;
    askedSamples = -1;
    sized = direct = false;
}

bool RenderSystem::Impl::CanDrawDirect(int width, int height, int wantedSamples) const {
    if (platform.offscreen() || keepFrames || wantedSamples > 0) return false;
    // The window must hold the frame pixel for pixel (a scaled copy would be
    // a different picture) with as many bits as the frame buffer has.
    int w = 0, h = 0;
    platform.DrawableSize(w, h);
    if (w != width || h != height) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint red = 0, green = 0, blue = 0, depth = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE, &green);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, &blue);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
    return red >= 8 && green >= 8 && blue >= 8 && depth >= 24;
}

void RenderSystem::Impl::SizeFrameBuffer() {
    int w = std::max(1, world.app.screenWidth), h = std::max(1, world.app.screenHeight);
    int asked = world.app.msaaSamples;
    int windowWidth = 0, windowHeight = 0;
    if (!platform.offscreen()) platform.DrawableSize(windowWidth, windowHeight);
    if (sized && w == frameWidth && h == frameHeight && asked == askedSamples &&
        keepFrames == builtKeeping && windowWidth == builtWindowWidth &&
        windowHeight == builtWindowHeight)
        return;
    FreeFrameBuffers();
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    int wanted = asked == ApplicationState::kMsaaAuto ? AutoSamples() : asked;
    // One sample is no multisampling; the device's limit caps the rest.
    wanted = wanted > 1 ? std::min(wanted, static_cast<int>(most)) : 0;
    if (wanted == 1) wanted = 0;
    builtKeeping = keepFrames;
    builtWindowWidth = windowWidth;
    builtWindowHeight = windowHeight;
    if (CanDrawDirect(w, h, wanted)) {
        frameWidth = w;
        frameHeight = h;
        askedSamples = asked;
        sized = direct = true;
        frameDrawn = false;
        frameResolved = false;
        return;
    }

    auto check = [&](const char* which) {
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
        Log::Errorf("RenderSystem: the {}x{} {} frame buffer is incomplete", w, h, which);
        return false;
    };
    glGenFramebuffers(1, &frameBuffer);
    glGenRenderbuffers(1, &colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);

    glGenRenderbuffers(1, &depthBuffer);
    if (wanted > 0) {
        glGenFramebuffers(1, &sampledBuffer);
        glGenRenderbuffers(1, &sampledColor);
        glBindRenderbuffer(GL_RENDERBUFFER, sampledColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, wanted, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, wanted, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, sampledBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  sampledColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer);
        if (check("multisampled")) {
            GLint got = 0;
            glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
            samples = std::max(1, static_cast<int>(got));
            drawBuffer = sampledBuffer;
        } else {
            // Draw without multisampling rather than not at all.
            glDeleteFramebuffers(1, &sampledBuffer);
            glDeleteRenderbuffers(1, &sampledColor);
            sampledBuffer = sampledColor = 0;
        }
    }
    if (!drawBuffer) {
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer);
        drawBuffer = frameBuffer;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    check("resolved");
    frameWidth = w;
    frameHeight = h;
    askedSamples = asked;
    sized = true;
    frameDrawn = false;
    frameResolved = false;
}

void RenderSystem::Impl::Resolve() {
    frameResolved = true;
    if (direct || drawBuffer == frameBuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBuffer);
    glBlitFramebuffer(0, 0, frameWidth, frameHeight, 0, 0, frameWidth, frameHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

bool RenderSystem::Impl::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!ready || !frameDrawn) return false;
    if (direct && presented) {
        // The window has shown that frame and its back buffer is gone; the
        // frames from now on are kept so they can be read.
        keepFrames = true;
        return false;
    }
    platform.MakeCurrent();
    // Read between a frame's passes, the samples are averaged first.
    if (!frameResolved) Resolve();
    width = frameWidth;
    height = frameHeight;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    // A direct frame not shown yet is read from the window's back buffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, direct ? 0 : frameBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows start at the bottom; images start at the top.
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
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
    if (!impl->ReadFrame(rgba, w, h))
        return impl->keepFrames && impl->frameDrawn && impl->direct
                   ? "the last frame went straight to the window; the next frames are kept"
                   : "no frame has been drawn yet";
    // The PNG is made in memory and written here, so that a full disk or a
    // failing device is reported instead of leaving a cut-off file behind.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4))
        return "cannot encode the frame as PNG";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + file;
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    out.close();
    if (out.fail()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
        return "cannot write " + file + " (the disk may be full)";
    }
    return {};
}

glm::ivec2 RenderSystem::FrameSize() const {
    return {impl->frameWidth, impl->frameHeight};
}

int RenderSystem::FrameSamples() const {
    return impl->samples;
}

bool RenderSystem::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    return impl->ReadFrame(rgba, width, height);
}

int RenderSystem::TextureBaseLevel(const std::shared_ptr<Texture>& texture, TextureUse use) const {
    if (!impl->ready) return -1;
    impl->platform.MakeCurrent();
    return impl->cache->TextureBaseLevel(texture, use);
}

int RenderSystem::TextureLevelCount(const std::shared_ptr<Texture>& texture, TextureUse use) const {
    if (!impl->ready) return 0;
    return impl->cache->TextureLevelCount(texture, use);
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
        glBindFramebuffer(GL_FRAMEBUFFER, impl->drawBuffer);
        glViewport(0, 0, impl->frameWidth, impl->frameHeight);
        impl->frameDrawn = true;
        impl->frameResolved = false;
        impl->presented = false;
        impl->scenePass->Draw(impl->frameWidth, impl->frameHeight);
    } catch (const std::exception& e) {
        // A frame goes on whatever the scene holds; the next frame tries again.
        impl->LogOnce(std::string("RenderSystem: the 3D pass stopped: ") + e.what());
    }
    try {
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
    impl->Resolve();
    if (impl->direct) {
        impl->platform.Present();
        impl->presented = true;
        return;
    }
    if (impl->platform.offscreen()) {
        // Nobody sees an offscreen run's surface: its frames stay in the frame
        // buffer, where screenshots read them. Copying each one to the surface
        // cost the first frame the driver's compiling its copy shaders (on
        // llvmpipe about 50 ms, a quarter of the start-up). The frame is
        // finished here as the copy made it be: a frame only flushed lets the
        // next ones queue up behind it (llvmpipe held 20 MiB more that way).
        glFinish();
        impl->presented = true;
        return;
    }
    // Copy the finished frame to the window's back buffer and show it.
    int w = 0, h = 0;
    impl->platform.DrawableSize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl->frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glBlitFramebuffer(0, 0, impl->frameWidth, impl->frameHeight, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    impl->platform.Present();
    impl->presented = true;
}

void RenderSystem::KeepFrames(bool keep) {
    impl->keepFrames = keep;
}

bool RenderSystem::DrawsToWindow() const {
    return impl->direct;
}

SceneDrawCounts RenderSystem::SceneCounts() const {
    return impl->scenePass ? impl->scenePass->counts() : SceneDrawCounts{};
}

}  // namespace engine
