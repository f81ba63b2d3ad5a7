// Objects a test makes on the spot in its running engine, live as a loaded
// scene's objects are: their components have woken, and ones added later wake
// at once.
#pragma once

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/scene/Scene.h"

namespace testing_support {

/// Puts `object` (with whatever components it already carries) into `scene`, below
/// `parent` when one is given, and makes it live. Without a scene: the active one,
/// or the persistent one when none is loaded.
inline engine::GameObject* SpawnObject(std::unique_ptr<engine::GameObject> object,
                                       engine::Scene* scene = nullptr,
                                       engine::GameObject* parent = nullptr) {
    if (!scene) scene = engine::Scenes().activeScene();
    if (!scene) scene = &engine::Scenes().persistentScene();
    engine::GameObject* raw = object.get();
    scene->AddRoot(std::move(object));
    if (parent) raw->transform().SetParent(&parent->transform(), false);
    engine::Lifecycle::MakeLive(*raw);
    return raw;
}

/// A new, empty live object named `name`.
inline engine::GameObject* SpawnObject(const std::string& name, engine::Scene* scene = nullptr,
                                       engine::GameObject* parent = nullptr) {
    return SpawnObject(std::make_unique<engine::GameObject>(name), scene, parent);
}

}  // namespace testing_support
