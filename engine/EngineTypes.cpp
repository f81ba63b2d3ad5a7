/*
 * Runs the six registration lists one after another, core types first, so a caller needs one call
 * and none of the facilities' headers.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterCoreTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterAnimTypes();
    RegisterPhysicsTypes();
    RegisterUiTypes();
}

}  // namespace engine
