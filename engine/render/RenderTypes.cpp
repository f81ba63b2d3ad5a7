/*
 * Puts the component types of the render code into TypeRegistry, each under the string name given
 * here. Renderer goes first because the Reflect functions of both mesh renderers build on
 * Base<Renderer>().
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/Renderers.h"

namespace engine {

void RegisterRenderTypes() {
    // A base before the types that take over its fields.
    TypeRegistry::Register<Renderer>("Renderer");
    TypeRegistry::Register<MeshRenderer>("MeshRenderer");
    TypeRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    TypeRegistry::Register<Camera>("Camera");
    TypeRegistry::Register<Light>("Light");
    TypeRegistry::Register<ModelInstance>("ModelInstance");
}

}  // namespace engine
