/*
 * Decodes image files into RGBA8 textures on the CPU and makes textures from raw pixels. LoadAsset
 * and Solid both go through FromPixels, which makes the byte count agree with the size.
 */
#include "engine/model/Texture.h"

#include <iterator>

#include <stb/stb_image.h>

#include "engine/assets/AssetCache.h"

namespace engine {

std::string Texture::LoadAsset(std::string_view path, std::shared_ptr<Texture>& asset) {
    return AssetCache::Get<Texture>(path, asset, [&](std::shared_ptr<Texture>& out) -> std::string {
        std::vector<unsigned char> bytes;
        if (std::string e = ReadAssetBytes(path, bytes); !e.empty())
            return std::string(path) + ": " + e;
        int w = 0, h = 0, channels = 0;
        // The final 4 makes stb_image return four channels whatever the file holds, so the copy
        // below can rely on w * h * 4 bytes.
        stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w,
                                                &h, &channels, 4);
        if (!pixels)
            return std::string(path) + ": not a readable image (" + stbi_failure_reason() + ")";
        auto texture =
            FromPixels(w, h, std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(w) * h * 4),
                       std::string(path));
        // The vector has its own copy by now, so the decoder's buffer can go.
        stbi_image_free(pixels);
        texture->assetPath = std::string(path);
        out = std::move(texture);
        return {};
    });
}

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, std::vector<uint8_t> rgba,
                                             std::string name) {
    auto texture = std::make_shared<Texture>();
    texture->assetPath = std::move(name);
    texture->width = w;
    texture->height = h;
    texture->rgba = std::move(rgba);
    // Missing bytes become 255 and extra ones are cut: a 2x2 image given 12 bytes grows to 16, its
    // last pixel opaque white. A negative side counts as 0, leaving no pixels.
    texture->rgba.resize(static_cast<size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0) * 4, 255);
    return texture;
}

std::shared_ptr<Texture> Texture::Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return FromPixels(1, 1, {r, g, b, a});
}

}  // namespace engine
