// Turns the bytes of a glTF 2.0 binary file (.glb) into a Model, converting
// glTF's right-handed axes to ours on the way (Model.h says how).
#pragma once

#include <string>
#include <vector>

namespace engine {

struct Model;

/// Fills `out` from a .glb file's bytes; `assetPath` names the clips
/// ("models/robot.glb#Dance") and the textures. Returns "" or what is wrong
/// with the file, on one line.
[[nodiscard]] std::string ImportGlb(const std::vector<unsigned char>& bytes,
                                    const std::string& assetPath, Model& out);

}  // namespace engine
