// Models from glTF 2.0 binary files (.glb): node tree, meshes, materials,
// skins and animation clips; no GL. A ModelInstance (render/ModelInstance.h)
// builds a model's node tree under its object; a file that is missing or
// broken is refused with one log line and a placeholder box is drawn in its
// place.
//
// Axes. glTF is right-handed: +y up, the front of a model faces +z and its
// right hand is at -x. We are left-handed: +y up, +z forward, +x right. The
// import mirrors the x axis, which keeps a model's front on +z (it faces our
// forward) and puts its right hand on our +x:
//   positions, normals, translations   (x, y, z)    -> (-x, y, z)
//   rotations (quaternion)             (x, y, z, w) -> (x, -y, -z, w)
//   node and inverse bind matrices     M            -> S M S, S = diag(-1, 1, 1)
//   scales                             unchanged
// Triangle indices keep their order: the mirror and the change of handedness
// cancel, so a face that is front-facing (counter-clockwise) in glTF is
// front-facing for our renderer too (outward normal = -cross(b - a, c - a)).
//
// Materials: baseColorFactor -> "_BaseColor", baseColorTexture -> "_MainTex"
// (decoded from the image embedded in the file), shader "Toon" with a black
// "_OutlineColor" and an "_OutlineWidth" of 0.02. A primitive without a
// material gets a white one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/model/Material.h"
#include "engine/model/Mesh.h"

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

    /// Loads "models/robot.glb". A broken or missing file gives a null `asset` and the error.
    [[nodiscard]] static std::string LoadAsset(std::string_view path,
                                               std::shared_ptr<Model>& asset);
    /// The box drawn where a model could not be loaded: one node holding a
    /// unit cube with a magenta unlit material.
    static std::shared_ptr<Model> Placeholder(const std::string& path);
};

}  // namespace engine
