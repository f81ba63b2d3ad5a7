// Helpers shared by the game's tests: live objects made on the spot, a look
// at a component's working state through reflection, and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace game_tests {

/// A new root object in the active scene (the persistent one when none is
/// loaded), already live: components added to it wake at once.
inline engine::GameObject* SpawnObject(const std::string& name) {
    engine::SceneManager& scenes = engine::Scenes();
    engine::Scene* scene = scenes.activeScene();
    if (!scene) scene = &scenes.persistentScene();
    auto owned = std::make_unique<engine::GameObject>(name);
    engine::GameObject* object = owned.get();
    scene->AddRoot(std::move(owned));
    engine::Lifecycle::MakeLive(*object);
    return object;
}

/// A manager of type T on a new live object.
template <class T>
T* AddManager(const std::string& objectName) {
    return SpawnObject(objectName)->AddComponent<T>();
}

/// A field or working-state value of a registered component, as automation sees it.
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

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

/// The names of the entries of a folder, sorted.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace game_tests
