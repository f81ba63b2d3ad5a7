// A registered component's fields and working state, read and written by name
// the way automation's `get` and `set` reach them.
#pragma once

#include <string_view>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/reflect/TypeRegistry.h"

namespace testing_support {

/// The value of a field or working-state entry; a field the type does not list fails the test.
inline engine::Json FieldOf(const engine::Component& component, std::string_view field) {
    const engine::TypeDesc* type = engine::TypeRegistry::Find(typeid(component));
    const engine::FieldDesc* desc = type ? type->FindField(field) : nullptr;
    if (!desc) {
        ADD_FAILURE() << "no field '" << field << "' on " << typeid(component).name();
        return nullptr;
    }
    return desc->get(static_cast<const void*>(&component));
}

/// Sets a field or working-state value as the automation `set` command would.
inline void SetFieldOf(engine::Component& component, std::string_view field,
                       const engine::Json& value) {
    const engine::TypeDesc* type = engine::TypeRegistry::Find(typeid(component));
    const engine::FieldDesc* desc = type ? type->FindField(field) : nullptr;
    if (!desc) {
        ADD_FAILURE() << "no field '" << field << "' on " << typeid(component).name();
        return;
    }
    const std::string error = desc->set(static_cast<void*>(&component), value, {});
    if (!error.empty()) ADD_FAILURE() << field << ": " << error;
}

}  // namespace testing_support
