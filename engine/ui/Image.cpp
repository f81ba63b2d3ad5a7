// An Image holds only what it shows; the UI system lays it out and the
// renderer draws it.
#include "engine/ui/Image.h"

#include "engine/assets/AssetCache.h"
#include "engine/model/Texture.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Image::Reflect(TypeInfo<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace engine
