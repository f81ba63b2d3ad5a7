#include "engine/assets/AssetCache.h"

#include <SDL_error.h>
#include <SDL_rwops.h>

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {

// A size an asset claims is trusted this far when making room up front.
constexpr Sint64 kReserveLimit = 64 * 1024 * 1024;

std::string Join(std::string_view folder, std::string_view assetPath) {
    return std::string(folder) + "/" + std::string(assetPath);
}

}  // namespace

std::string ReadAssetBytes(std::string_view assetPath, std::vector<unsigned char>& bytes) {
    return ReadAssetBytes(World::Current().app.assetsPath, assetPath, bytes);
}

std::string ReadAssetBytes(std::string_view assetsFolder, std::string_view assetPath,
                           std::vector<unsigned char>& bytes) {
    bytes.clear();
    SDL_RWops* file = SDL_RWFromFile(Join(assetsFolder, assetPath).c_str(), "rb");
    if (!file) return "cannot open the file";
    // The size is only a hint (a phone's packaged assets know it, a pipe does
    // not): reading goes on to the end either way.
    const Sint64 size = SDL_RWsize(file);
    if (size > 0) bytes.reserve(static_cast<size_t>(std::min<Sint64>(size, kReserveLimit)));
    // SDL_RWread returns 0 both at the end and on a failure; only SDL's error tells them apart.
    SDL_ClearError();
    unsigned char chunk[16 * 1024];  // small: a browser's or phone's stack may be too
    size_t got = 0;
    while ((got = SDL_RWread(file, chunk, 1, sizeof chunk)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    const bool failed = *SDL_GetError() != '\0';
    SDL_RWclose(file);
    if (failed) {
        bytes.clear();
        return "cannot read the file";
    }
    return {};
}

bool AssetExists(std::string_view assetsFolder, std::string_view assetPath) {
    SDL_RWops* file = SDL_RWFromFile(Join(assetsFolder, assetPath).c_str(), "rb");
    if (!file) return false;
    SDL_RWclose(file);
    return true;
}

}  // namespace engine
