// A keyframed animation of node translations, rotations and scales, taken
// from a glTF file. Channels name their node, so one clip drives any object
// tree with the same node names. Values are in our axes already (Model.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct AnimationClip {
    std::string assetPath;  ///< "models/robot.glb#Dance"
    std::string name;
    float length = 0.0f;  ///< seconds
    struct Channel {
        std::string node;  ///< name of the node it moves
        enum class Path { Translation, Rotation, Scale } path = Path::Translation;
        std::vector<float> times;
        std::vector<glm::vec4> values;  ///< xyz for translation/scale, xyzw quaternion for rotation
        bool step = false;              ///< step interpolation instead of linear

        /// The value at `time` seconds: held before the first key and after
        /// the last; rotations are slerped the short way between keys.
        /// `keyHint`, when given, is the key a player sampled last: a clip
        /// plays forward, so the keys around `time` are almost always that
        /// one or the next and the search is skipped. It is updated; any
        /// value gives the same result.
        glm::vec4 Sample(float time, std::uint32_t* keyHint = nullptr) const;
    };
    std::vector<Channel> channels;

    /// "models/robot.glb#Dance": the clip named Dance in that model.
    [[nodiscard]] static std::string LoadAsset(std::string_view path,
                                               std::shared_ptr<AnimationClip>& asset);
};

}  // namespace engine
