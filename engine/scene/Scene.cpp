#include "engine/scene/Scene.h"

namespace engine {

Scene::~Scene() = default;

}  // namespace engine
