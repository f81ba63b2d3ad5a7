#include "engine/platform/Platform.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#endif

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
constexpr const char* kCanvas = "#canvas";
// A phone's page may report 3 or more device pixels per CSS pixel; drawing
// them all costs a weak GPU nine times the pixels for little to see.
constexpr double kMaxPixelRatio = 2.0;

// Sizes the canvas's drawing buffer to its size on the page (the page's style
// makes it fill the window) times the device pixel ratio, up to the cap. SDL
// sets the buffer to the CSS size on every resize; this puts it right again.
void FitCanvasToPage() {
    double cssWidth = 0.0, cssHeight = 0.0;
    if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS)
        return;
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int now = 0, nowHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &now, &nowHeight);
    if (now != width || nowHeight != height)
        emscripten_set_canvas_element_size(kCanvas, width, height);
}
#endif

#ifdef __EMSCRIPTEN__
// SDL's web port has no list of touch devices: the page is asked.
EM_JS(int, PageHasTouch, (),
      { return (navigator.maxTouchPoints > 0 || "ontouchstart" in window) ? 1 : 0; });
#endif

// SDL's message for the call that just failed; a failure must never read as
// success, so it is never empty.
std::string SdlError() {
    const char* why = SDL_GetError();
    return why && *why ? why : "SDL gave no reason";
}

}  // namespace

Platform::Platform(World& w, bool offscreen, int width, int height) : world(w) {
    offscreenMode = offscreen;
    std::string error;
    if (!offscreen) {
        error = CreateWindowAndContext(width, height);
        if (error.empty()) return;
        Log::Warning("Platform: cannot open a window (" + error + "), drawing offscreen instead");
        Close();
        offscreenMode = true;
    }
    error = CreateWindowAndContext(width, height);
    if (error.empty()) return;
    Log::Error("Platform: no GL context, nothing will be drawn (" + error + ")");
    Close();
}

Platform::~Platform() {
    Close();
}

std::string Platform::CreateWindowAndContext(int width, int height) {
    if (offscreenMode) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // One tap must arrive once: as a touch, not also as a synthetic click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SdlError();
    videoStarted = true;
    if (!offscreenMode) {
        // With no display SDL may settle on a driver that shows nothing.
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver.empty() || driver == "offscreen" || driver == "dummy") return "no display";
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    int w = width, h = height;
#ifdef __EMSCRIPTEN__
    // The page decides the canvas's size; SDL follows the page's style.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
#else
    if (!offscreenMode) {
        // A window larger than the desktop keeps the screen's shape but fits.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            const float fw = static_cast<float>(w), fh = static_cast<float>(h);
            float fit = std::min({1.0f, static_cast<float>(usable.w) * 0.9f / fw,
                                  static_cast<float>(usable.h) * 0.9f / fh});
            w = std::max(1, static_cast<int>(fw * fit));
            h = std::max(1, static_cast<int>(fh * fit));
        }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    window =
        SDL_CreateWindow("Encore", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) return SdlError();
    context = SDL_GL_CreateContext(window);
    if (!context) return SdlError();
    SDL_GL_MakeCurrent(window, context);
#ifdef __EMSCRIPTEN__
    FitCanvasToPage();  // the browser presents each frame itself: no swap interval
#else
    SDL_GL_SetSwapInterval(offscreenMode ? 0 : 1);
#endif
    if (offscreenMode) {
        // No window manager decides the size: the game's screen is the surface.
        world.app.screenWidth = width;
        world.app.screenHeight = height;
    } else {
        UpdateScreenSize();
    }
    return {};
}

void Platform::Close() {
    if (context) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted = false;
}

bool Platform::touchScreen() const {
#ifdef __EMSCRIPTEN__
    return PageHasTouch() != 0;
#else
    return videoStarted && SDL_GetNumTouchDevices() > 0;
#endif
}

void Platform::MakeCurrent() {
    if (context) SDL_GL_MakeCurrent(window, context);
}

void Platform::DrawableSize(int& width, int& height) const {
    width = height = 0;
#ifdef __EMSCRIPTEN__
    // SDL reports the page's CSS size here; the drawing buffer is the canvas's.
    if (window) emscripten_get_canvas_element_size(kCanvas, &width, &height);
#else
    if (window) SDL_GL_GetDrawableSize(window, &width, &height);
#endif
}

void Platform::Present() {
    if (window) SDL_GL_SwapWindow(window);
}

bool Platform::HapticTick() {
    // Offscreen nobody holds the device: a test run never buzzes a desk.
    return ok() && !offscreenMode && haptics.Tick();
}

void Platform::UpdateScreenSize() {
    int w = 0, h = 0;
    DrawableSize(w, h);
    if (w > 0 && h > 0) {
        world.app.screenWidth = w;
        world.app.screenHeight = h;
    }
}

void Platform::BeginFrame() {
    if (!ok()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
#ifdef __EMSCRIPTEN__
    // Resizes, rotations and zoom (a new pixel ratio) all show here.
    FitCanvasToPage();
    UpdateScreenSize();
#endif
}

void Platform::HandleEvent(const SDL_Event& event) {
    if (auto* input = world.Find<InputSystem>()) input->HandleEvent(event);
    switch (event.type) {
        case SDL_QUIT:
            world.app.Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateScreenSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    world.app.SetFocused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    world.app.SetFocused(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            background = true;
            world.app.SetFocused(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background = false;
            world.app.SetFocused(true);
            break;
        default:
            break;  // touches, the mouse and keys: the input facility, above
    }
}

}  // namespace engine
