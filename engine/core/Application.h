// Application facilities: quitting, the target frame rate, the persistent data
// directory, the asset folder and the screen size the game sees.
#pragma once

#include <string>

#include "engine/core/Callbacks.h"

namespace engine {

struct ApplicationState {
    /// Frames per second the real clock paces to; -1 means the platform default.
    int targetFrameRate = -1;
    /// Where the game keeps files between runs, without a trailing separator;
    /// empty when there is no such folder and nothing is kept.
    std::string persistentDataPath;
    /// The folder holding scenes/, prefabs/ and project.json.
    std::string assetsPath;
    /// Mip levels every scene texture skips (0 = full resolution); UI sprites
    /// are always drawn at full resolution.
    int textureMipLimit = 0;
    /// The player's text size: every canvas label is drawn at this many times
    /// its size (1 as designed). The GUI pass (adverts, overlays) keeps its own.
    float textScale = 1.0f;
    /// Samples a pixel for the frame's anti-aliasing (0 or 1: off), capped by
    /// the device's limit; a low-end device can turn it off to save fill rate.
    /// kMsaaAuto: 4 on a GPU, where a multisampled frame costs little, and off
    /// on a software rasteriser, where it costs most of a frame again.
    static constexpr int kMsaaAuto = -1;
    int msaaSamples = kMsaaAuto;
    int screenWidth = 1920;
    int screenHeight = 1080;
    bool quitRequested = false;
    /// False while the window has lost focus or the app is in the background.
    bool isFocused = true;

    /// Told with the new state whenever focus is lost or regained.
    Callbacks<bool> focusChanged;

    /// Asks the main loop to end after the current frame.
    void Quit() { quitRequested = true; }
    /// The one way focus changes: the platform's focus and background events
    /// and automation's `focus` command all come through here.
    void SetFocused(bool focused) {
        if (focused == isFocused) return;
        isFocused = focused;
        focusChanged.Invoke(focused);
    }
};

/// SDL's preference path for the game (~/.local/share/<org>/<app> on Linux),
/// created if needed, without the trailing separator, into `path`; returns ""
/// or, when the platform has none (no HOME, say), why, with an empty `path`,
/// and then the game keeps nothing.
[[nodiscard]] std::string DefaultPersistentDataPath(std::string& path);

/// Makes what was just written under the persistent data folder outlast the
/// app. On a desktop or a phone a written file is already kept; a browser page
/// holds the folder in memory over IndexedDB and copies it there now, in the
/// background (a failure is one warning; the page's copy stays).
void PersistDataFolder();

}  // namespace engine
