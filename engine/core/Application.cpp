#include "engine/core/Application.h"

#include <SDL.h>

#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <string>

#include "engine/core/Log.h"

// The page's script (web/pre.js) calls this when the browser's storage refuses a copy.
extern "C" EMSCRIPTEN_KEEPALIVE void EncoreDataFolderNotKept(const char* reason) {
    engine::Log::Warning(std::string("Application: the browser did not keep the saved data (") +
                         (reason ? reason : "no reason given") + "); this page still has it");
}
#endif

namespace engine {

std::string DefaultPersistentDataPath(std::string& path) {
    path.clear();
    if (char* pref = SDL_GetPrefPath("Encore", "Encore")) {
        path = pref;
        SDL_free(pref);
    }
    if (path.empty()) {
        // A shared temporary folder is no home for a player's settings: any
        // other user could read or replace them, and the system clears it.
        const char* sdl = SDL_GetError();
        return sdl && *sdl ? sdl : "SDL has no preference path on this platform";
    }
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return {};
}

void PersistDataFolder() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.encorePersistData) Module.encorePersistData();
    });
#endif
}

}  // namespace engine
