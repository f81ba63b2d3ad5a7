/*
 * Registers the Animator component with the type registry under the name "Animator".
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes() {
    TypeRegistry::Register<Animator>("Animator");
}

}  // namespace engine
