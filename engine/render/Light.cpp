/*
 * Picks the first enabled light as the scene's light, without the tag preference Camera has, and
 * registers its fields for reflection.
 */
#include "engine/render/Light.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SceneQuery.h"

namespace engine {

Light* Light::main() {
    return render_detail::FindFirstEnabled<Light>();
}

void Light::Reflect(TypeInfo<Light>& t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambientColor", &Light::ambientColor)
        .Field("skyColor", &Light::skyColor);
}

}  // namespace engine
