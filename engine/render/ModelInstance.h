// A component that shows a glTF model (model/Model.h): it builds the model's
// node tree under its object, with a renderer on each node that carries a mesh.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

/// Builds its model's node tree as children of its object when it awakes:
/// one child object per root node (named after the node) and so on down,
/// with a MeshRenderer, or a SkinnedMeshRenderer whose bones are the joint
/// nodes' transforms, on each node that carries a mesh. A model that cannot
/// be loaded is logged once and a placeholder box stands in.
class ModelInstance : public Component {
  public:
    /// Asset path of the .glb file ("models/robot.glb").
    std::string model;
    /// Whether the model's renderers draw the toon outline; floor and wall
    /// slabs turn it off, as their rims would show along every seam.
    bool castOutline = true;

    static void Reflect(TypeInfo<ModelInstance>& t);

  protected:
    void Awake() override;
};

}  // namespace engine
