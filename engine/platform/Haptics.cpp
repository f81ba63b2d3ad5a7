/*
 * Plays a short pulse per tick, on the first SDL device that can rumble or through the browser's
 * vibrate call. Tick opens the device on demand, and the destructor gives back only what Open
 * obtained.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace engine {
namespace {

// A tick, not a buzz: felt, but over before the finger lifts.
[[maybe_unused]] constexpr float kStrength = 0.3f;
constexpr Uint32 kMilliseconds = 15;

}  // namespace

Haptics::~Haptics() {
    if (device) SDL_HapticClose(device);
    // SDL counts subsystem starts, so only a start that succeeded is undone, after the device is
    // closed.
    if (started) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void Haptics::Open() {
    // Set before the attempt, so a failed search is not repeated on each tick.
    opened = true;
#ifdef __EMSCRIPTEN__
    name = "the page's vibrate";  // it says on each tick whether the browser has it
#else
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    started = true;
    for (int i = 0; i < SDL_NumHaptics() && !device; ++i) {
        SDL_Haptic* candidate = SDL_HapticOpen(i);
        if (!candidate) continue;
        if (SDL_HapticRumbleSupported(candidate) == SDL_TRUE &&
            SDL_HapticRumbleInit(candidate) == 0) {
            device = candidate;
            const char* found = SDL_HapticName(i);
            name = found && *found ? found : "a haptic device";
            Log::Infof("Haptics: presses tick on {}", name);
        } else {
            // A device that cannot rumble is closed before the next is tried.
            SDL_HapticClose(candidate);
        }
    }
#endif
}

bool Haptics::Tick() {
    if (!opened) Open();
#ifdef __EMSCRIPTEN__
    return emscripten_vibrate(static_cast<int>(kMilliseconds)) == EMSCRIPTEN_RESULT_SUCCESS;
#else
    return device && SDL_HapticRumblePlay(device, kStrength, kMilliseconds) == 0;
#endif
}

}  // namespace engine
