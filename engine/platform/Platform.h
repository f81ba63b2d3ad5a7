// The platform under the game: SDL's start-up, the window (or the offscreen
// surface when there is no display) with its OpenGL ES 3.0 context, and the
// event pump. Each event goes to input, and quitting, resizing, focus and the
// app's trips to the background go to the application state. Not created in
// headless runs; the render system draws into what it opened.
#pragma once

#include <string>

#include "engine/core/Subsystem.h"
#include "engine/core/World.h"
#include "engine/platform/Haptics.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Platform : public Subsystem {
  public:
    /// `offscreen`: SDL's offscreen video driver, no display needed. A window
    /// that cannot open falls back to offscreen (one log line says so).
    Platform(World& world, bool offscreen, int width, int height);
    ~Platform() override;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// False when no window or GL context could be made (the log says why).
    bool ok() const { return context != nullptr; }
    /// True while the platform has taken the surface away (the app is in the
    /// background): nothing may be drawn.
    bool inBackground() const { return background; }
    /// True when drawing into SDL's offscreen surface rather than a window
    /// (asked for, or a window could not open).
    bool offscreen() const { return offscreenMode; }
    /// True when the screen takes touches: a phone's, or a page in a browser
    /// that has them. A desktop's touch screen counts too.
    bool touchScreen() const;
    /// Makes the GL context current on this thread.
    void MakeCurrent();
    /// The window's size in pixels (the surface's, offscreen).
    void DrawableSize(int& width, int& height) const;
    /// Shows the window's back buffer.
    void Present();
    /// A light haptic tick (a press answered under the finger); false where
    /// nothing plays it: no device, or drawing offscreen (tests, screenshots).
    bool HapticTick();
    /// The device that ticks, once a tick found one; "" for none.
    const std::string& hapticDevice() const { return haptics.deviceName(); }

    /// Pumps the platform's events.
    void BeginFrame() override;

  private:
    /// Returns "" or why there is no window and GL context.
    [[nodiscard]] std::string CreateWindowAndContext(int width, int height);
    void Close();
    void UpdateScreenSize();
    void HandleEvent(const SDL_Event& event);

    World& world;
    bool offscreenMode = false;
    bool videoStarted = false;
    bool background = false;
    Haptics haptics;
    SDL_Window* window = nullptr;
    void* context = nullptr;  ///< SDL_GLContext
};

}  // namespace engine
