// What core asks of the reflection registry, which sits above it: a component's
// registered type name and calling its operations by name. The registry
// installs the hooks when its first type is registered.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Component;

struct ReflectionHooks {
    const std::string* (*typeName)(const Component& c) = nullptr;
    std::string (*callOperation)(Component& target, std::string_view operation) = nullptr;
};

/// The hooks core uses; empty until the registry installs them.
ReflectionHooks& Reflection();

/// The registered name of the component's type, or nullptr when it has none.
const std::string* RegisteredTypeName(const Component& c);
/// Calls an operation that takes no argument; returns "" or why it cannot.
[[nodiscard]] std::string CallOperationByName(Component& target, std::string_view operation);

}  // namespace engine
