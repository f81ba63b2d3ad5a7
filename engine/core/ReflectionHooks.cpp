#include "engine/core/ReflectionHooks.h"

namespace engine {

ReflectionHooks& Reflection() {
    static ReflectionHooks hooks;
    return hooks;
}

const std::string* RegisteredTypeName(const Component& c) {
    return Reflection().typeName ? Reflection().typeName(c) : nullptr;
}

std::string CallOperationByName(Component& target, std::string_view operation) {
    if (Reflection().callOperation) return Reflection().callOperation(target, operation);
    // With no type registered yet, no component's type is known.
    return "unregistered component type";
}

}  // namespace engine
