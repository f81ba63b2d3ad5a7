// A shader name and named properties (colours, floats, textures). Shared
// materials are assets; a renderer hands out its own copies (instances) so
// that changing one object's look never changes the asset.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/model/Texture.h"

namespace engine {

class Material {
  public:
    std::string assetPath;  ///< empty for instances and materials made in code
    std::string name;
    std::string shader = "Toon";  ///< "Toon" (lit, outlined) or "Unlit"
    std::map<std::string, glm::vec4, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;

    void SetColor(std::string_view property, const glm::vec4& value);
    /// The colour, or `fallback` when the material lacks the property.
    glm::vec4 GetColor(std::string_view property, glm::vec4 fallback = glm::vec4(1.0f)) const;
    bool HasColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;

    /// A copy for one renderer (not an asset: its assetPath is empty).
    std::shared_ptr<Material> Instance() const;

    /// Loads a material file by asset path ("materials/floor.json"):
    /// {"shader": "Toon", "colors": {"_BaseColor": [r, g, b, a]}, "floats": {...},
    ///  "textures": {"_MainTex": "textures/floor.png"}}. A bad file gives a null
    /// `asset` and one line naming the file and what is wrong.
    [[nodiscard]] static std::string LoadAsset(std::string_view path,
                                               std::shared_ptr<Material>& asset);
};

/// Property names the built-in shaders read.
namespace MaterialProperty {
inline constexpr const char* kBaseColor = "_BaseColor";
inline constexpr const char* kMainTexture = "_MainTex";
inline constexpr const char* kOutlineColor = "_OutlineColor";
inline constexpr const char* kOutlineWidth = "_OutlineWidth";
inline constexpr const char* kShadeSteps = "_ShadeSteps";
}  // namespace MaterialProperty

}  // namespace engine
