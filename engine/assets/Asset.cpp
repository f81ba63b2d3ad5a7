/*
 * Builds an asset's file path from the engine's asset folder and reads the whole file into memory,
 * returning an empty string or a short reason.
 */
#include "engine/assets/Asset.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/World.h"

namespace engine {

std::string AssetFile(std::string_view assetPath) {
    return World::Current().app.assetsPath + "/" + std::string(assetPath);
}

std::string ReadAssetBytes(std::string_view assetPath, std::vector<unsigned char>& bytes) {
    std::string file = AssetFile(assetPath);
    // With an error code, is_directory reports a missing path as false instead of throwing, so the
    // open below gives the message.
    std::error_code ec;
    // A folder opens as a stream on Linux, and reading it throws.
    if (std::filesystem::is_directory(file, ec)) return "a folder, not a file";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot open the file";
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        // bytes may hold anything after a failure; callers should use it only when the result is
        // empty.
        return "cannot read the file";
    }
    if (in.bad()) return "cannot read the file";
    return {};
}

}  // namespace engine
