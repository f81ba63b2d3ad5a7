// Textures the render and UI tests draw with.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/model/Texture.h"

namespace testing_support {

/// A 64x64 black-and-white checker of 4x4-texel squares: level 2 of its mip
/// chain (16x16) still holds the squares, one texel each; level 3 (8x8)
/// averages them to one grey.
inline std::shared_ptr<engine::Texture> CheckerTexture() {
    std::vector<uint8_t> rgba(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t v = ((x / 4 + y / 4) % 2) ? 255 : 0;
            uint8_t* p = &rgba[(y * 64 + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    return engine::Texture::FromPixels(64, 64, std::move(rgba));
}

}  // namespace testing_support
