// An RGBA8 image on the CPU (level 0); the renderer builds its mipmaps and GPU
// copy on first use, so textures load the same with or without a GPU.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Texture {
    std::string assetPath;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  ///< width * height * 4 bytes, top row first
    bool repeat = true;
    int version = 0;  ///< bumped when the pixels change, so the GPU copy follows

    /// Loads a PNG (or JPEG) by asset path ("textures/floor.png").
    [[nodiscard]] static std::string LoadAsset(std::string_view path,
                                               std::shared_ptr<Texture>& asset);
    static std::shared_ptr<Texture> FromPixels(int w, int h, std::vector<uint8_t> rgba,
                                               std::string name = "");
    /// A 1x1 texture of one colour.
    static std::shared_ptr<Texture> Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
};

}  // namespace engine
