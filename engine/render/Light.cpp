#include "engine/render/Light.h"

#include "engine/render/SceneQuery.h"

namespace engine {

Light* Light::main() {
    return render_detail::FindFirstEnabled<Light>();
}

}  // namespace engine
