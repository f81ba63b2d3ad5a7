// Application facilities: quitting, the target frame rate, the persistent data
// directory, the asset folder and the screen size the game sees.
#pragma once

#include <string>

#include "engine/core/Event.h"

namespace engine {

struct ApplicationState {
    /// Frames per second the real clock paces to; -1 means the platform default.
    int targetFrameRate = -1;
    /// Where the game keeps files between runs, without a trailing separator.
    std::string persistentDataPath;
    /// The folder holding scenes/, prefabs/ and project.json.
    std::string assetsPath;
    /// Mip levels every texture skips (0 = full resolution).
    int textureMipLimit = 0;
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
/// created if needed, without the trailing separator.
std::string DefaultPersistentDataPath();

/// Makes what was just written under the persistent data folder outlast the
/// app. On a desktop or a phone a written file is already kept; a browser page
/// holds the folder in memory over IndexedDB and copies it there now, in the
/// background (a failure is one warning; the page's copy stays).
void PersistDataFolder();

}  // namespace engine
