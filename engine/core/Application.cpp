#include "engine/core/Application.h"

#include <SDL.h>

#include <filesystem>

namespace engine {

std::string DefaultPersistentDataPath() {
    std::string path;
    if (char* pref = SDL_GetPrefPath("Encore", "Encore")) {
        path = pref;
        SDL_free(pref);
    }
    if (path.empty()) path = (std::filesystem::temp_directory_path() / "encore").string();
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

}  // namespace engine
