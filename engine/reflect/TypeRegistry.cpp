/*
 * Holds the type descriptions and answers lookups by name or by C++ type. Register, in the header,
 * calls Add for a new type, then AddComponentBasics for components, and then the type's own
 * Reflect. CallOperation finds the description from the target's runtime type and runs the named
 * operation in the shared operation context.
 */
#include "engine/reflect/TypeRegistry.h"

#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionHooks.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// A deque keeps descriptions in place as types are added.
std::deque<TypeDesc>& Types() {
    // Built on first use, so registration works even from another file's static initialiser.
    static std::deque<TypeDesc> types;
    return types;
}

// Borrowed, not owned; null until SetOperationContext runs.
const ReadContext* operationContext = nullptr;

// Core reaches the registry through these: it cannot include reflection.
void InstallCoreHooks() {
    ReflectionHooks& hooks = Reflection();
    // Add calls this for every new type; typeName doubles as the mark that the hooks are in place.
    if (hooks.typeName) return;
    hooks.typeName = [](const Component& c) -> const std::string* {
        const TypeDesc* t = TypeRegistry::Find(typeid(c));
        return t ? &t->name : nullptr;
    };
    hooks.callOperation = [](Component& target, std::string_view operation) {
        return TypeRegistry::CallOperation(target, operation, nullptr);
    };
}

}  // namespace

const FieldDesc* TypeDesc::FindField(std::string_view n) const {
    for (const FieldDesc& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationDesc* TypeDesc::FindOperation(std::string_view n) const {
    for (const OperationDesc& op : operations)
        if (op.name == n) return &op;
    return nullptr;
}

// Does not look for duplicates: Register checks the type first, and a repeated name is found only
// at its earliest entry.
TypeDesc& TypeRegistry::Add(std::string name, std::type_index type) {
    InstallCoreHooks();
    TypeDesc& d = Types().emplace_back();
    d.name = std::move(name);
    d.type = type;
    return d;
}

TypeDesc* TypeRegistry::FindMutable(std::type_index type) {
    for (TypeDesc& d : Types())
        if (d.type == type) return &d;
    return nullptr;
}

const TypeDesc* TypeRegistry::Find(std::string_view name) {
    for (const TypeDesc& d : Types())
        if (d.name == name) return &d;
    return nullptr;
}

const TypeDesc* TypeRegistry::Find(std::type_index type) {
    return FindMutable(type);
}

Component* TypeRegistry::FindComponent(const GameObject& object, const TypeDesc& type) {
    // isInstance is set only for component types, so others match nothing.
    if (!type.isInstance) return nullptr;
    for (auto& c : object.components())
        if (type.isInstance(*c)) return c.get();
    return nullptr;
}

void TypeRegistry::AddComponentBasics(TypeDesc& d) {
    // Transform gets no "enabled" field.
    if (d.type == std::type_index(typeid(Transform))) return;
    FieldDesc f;
    f.name = "enabled";
    // The void pointer must have been made from a Component*, as in TypeInfo::Self; one made from
    // a derived pointer could point elsewhere.
    f.get = [](const void* p) { return Json(static_cast<const Component*>(p)->enabled()); };
    f.set = [](void* p, const Json& j, const ReadContext& ctx) {
        bool v = false;
        std::string e = Codec<bool>::Read(j, v, ctx);
        if (e.empty()) static_cast<Component*>(p)->SetEnabled(v);
        return e;
    };
    // Added before Reflect runs, so Base finds "enabled" present and does not copy it again.
    d.fields.push_back(std::move(f));
}

std::string TypeRegistry::CallOperation(Component& target, std::string_view operation,
                                        const Json* argument, Json* result) {
    // Matches the exact runtime type: a derived component needs its own registration, and gets
    // inherited operations through Base.
    const TypeDesc* type = Find(typeid(target));
    if (!type) return "unregistered component type";
    const OperationDesc* op = type->FindOperation(operation);
    if (!op) return "no operation '" + std::string(operation) + "'";
    Json out;
    static const ReadContext none;
    std::string error = op->call(static_cast<void*>(&target), argument,
                                 operationContext ? *operationContext : none, out);
    // Stays a null Json for operations that return nothing, and is also copied out on failure, so
    // check the error first.
    if (result) *result = out;
    return error;
}

void TypeRegistry::SetOperationContext(const ReadContext& ctx) {
    operationContext = &ctx;
}

}  // namespace engine
