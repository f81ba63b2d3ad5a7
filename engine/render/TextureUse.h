// What draws a texture, which decides how its GPU copy is made: the 3D scene's
// copies carry mipmaps and follow the global mip limit; the UI's sprites are
// drawn near their own size, so their copies hold level 0 alone, sampled
// linearly and clamped at the edges, and no mip limit ever blurs them.
#pragma once

namespace engine {

enum class TextureUse { Scene, Ui };

}  // namespace engine
