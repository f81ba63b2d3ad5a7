#include "engine/core/Application.h"

#include <SDL.h>

#include <filesystem>

namespace engine {

std::string DefaultPersistentDataPath(std::string& why) {
    why.clear();
    std::string path;
    if (char* pref = SDL_GetPrefPath("Encore", "Encore")) {
        path = pref;
        SDL_free(pref);
    }
    if (path.empty()) {
        // A shared temporary folder is no home for a player's settings: any
        // other user could read or replace them, and the system clears it.
        const char* sdl = SDL_GetError();
        why = sdl && *sdl ? sdl : "SDL has no preference path on this platform";
        return {};
    }
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

}  // namespace engine
