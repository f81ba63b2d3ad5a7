// Models from glTF 2.0 binary files (.glb): node tree, meshes, materials,
// skins and animation clips. A ModelInstance component builds the model's
// node tree under its object; a file that is missing or broken is refused with
// one log line and a placeholder box is drawn in its place.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

struct AnimationClip;

struct Model {
    std::string assetPath;
    struct Node {
        std::string name;
        int parent = -1;
        glm::vec3 translation{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        int mesh = -1;  ///< index into meshes
        int skin = -1;  ///< index into skins
    };
    struct Skin {
        std::vector<int> joints;  ///< node indices
        std::vector<glm::mat4> inverseBindMatrices;
    };
    std::vector<Node> nodes;  ///< parents come before their children
    std::vector<std::shared_ptr<Mesh>> meshes;
    /// Materials per mesh, one per sub-mesh.
    std::vector<std::vector<std::shared_ptr<Material>>> meshMaterials;
    std::vector<Skin> skins;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool placeholder = false;  ///< the file could not be used: a box stands in

    /// Loads "models/robot.glb". A broken or missing file gives nullptr and the error.
    static std::shared_ptr<Model> LoadAsset(std::string_view path, std::string& error);
    /// The box drawn where a model could not be loaded.
    static std::shared_ptr<Model> Placeholder(const std::string& path);
};

class ModelInstance : public Component {
  public:
    /// Asset path of the .glb file.
    std::string model;

    static void Reflect(TypeInfo<ModelInstance>& t);

  protected:
    void Awake() override;
};

}  // namespace engine
