#include "engine/core/ReflectionHooks.h"

namespace engine {

ReflectionHooks& Reflection() {
    static ReflectionHooks hooks;
    return hooks;
}

const std::string* RegisteredTypeName(const Component& c) {
    return Reflection().typeName ? Reflection().typeName(c) : nullptr;
}

bool CallOperationByName(Component& target, std::string_view operation, std::string& error) {
    if (Reflection().callOperation) return Reflection().callOperation(target, operation, error);
    // With no type registered yet, no component's type is known.
    error = "unregistered component type";
    return false;
}

}  // namespace engine
