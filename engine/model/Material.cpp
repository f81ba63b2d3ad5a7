/*
 * Keeps a material's properties in maps by name, and builds materials from JSON files. LoadAsset
 * goes through AssetCache, giving it a loader that reads the bytes, parses them and has
 * ReadMaterial check and store each field through the same setters that code uses. Errors travel
 * back as text, gaining the property's name and then the file's path on the way. The getters never
 * add an entry: a missing property yields the fallback or null.
 */
#include "engine/model/Material.h"

#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCache.h"
#include "engine/reflect/JsonText.h"

namespace engine {
namespace {

using Json = nlohmann::json;

/// Reads one material file; returns "" or what is wrong (without the file name).
[[nodiscard]] std::string ReadMaterial(const Json& doc, Material& m) {
    // Fields are stored as they are read, so an error can leave `m` half filled; LoadAsset then
    // drops it. A field that is absent keeps the default from Material.
    if (!doc.is_object()) return "expected an object";
    for (auto& [key, value] : doc.items()) {
        if (key == "shader") {
            if (!value.is_string()) return "'shader': expected a name";
            m.shader = value.get<std::string>();
            if (m.shader != "Toon" && m.shader != "Unlit")
                return "'shader': unknown shader '" + m.shader + "' (Toon or Unlit)";
        } else if (key == "name") {
            if (!value.is_string()) return "'name': expected a string";
            m.name = value.get<std::string>();
        } else if (key == "colors") {
            if (!value.is_object()) return "'colors': expected an object";
            for (auto& [prop, c] : value.items()) {
                // Starting from ones gives a three-number colour full alpha: [0.2, 0.4, 0.6]
                // becomes (0.2, 0.4, 0.6, 1).
                glm::vec4 color(1.0f);
                bool ok = c.is_array() && (c.size() == 3 || c.size() == 4);
                // `ok` is part of the loop condition, so the first bad number ends it, and a value
                // that is no array is never indexed.
                for (size_t i = 0; ok && i < c.size(); ++i)
                    ok = detail::ReadNumber(c[i], color[static_cast<int>(i)]).empty();
                if (!ok) return "colour '" + prop + "': expected [r, g, b] or [r, g, b, a]";
                m.SetColor(prop, color);
            }
        } else if (key == "floats") {
            if (!value.is_object()) return "'floats': expected an object";
            for (auto& [prop, f] : value.items()) {
                float v = 0.0f;
                if (std::string e = detail::ReadNumber(f, v); !e.empty())
                    return "float '" + prop + "': " + e;
                m.SetFloat(prop, v);
            }
        } else if (key == "textures") {
            if (!value.is_object()) return "'textures': expected an object";
            for (auto& [prop, t] : value.items()) {
                // A null leaves the property unset, so GetTexture returns null for it.
                if (t.is_null()) continue;
                if (!t.is_string()) return "texture '" + prop + "': expected an asset path";
                std::shared_ptr<Texture> texture;
                // One texture that fails to load fails the whole material.
                if (std::string e = Texture::LoadAsset(t.get<std::string>(), texture); !e.empty())
                    return "texture '" + prop + "': " + e;
                m.SetTexture(prop, std::move(texture));
            }
        } else {
            // Refusing unknown keys brings a misspelt field to light instead of silently ignoring
            // it.
            return "unknown field '" + key + "'";
        }
    }
    return {};
}

}  // namespace

void Material::SetColor(std::string_view property, const glm::vec4& value) {
    // Replaces an existing value, where emplace would keep the old one.
    colors.insert_or_assign(std::string(property), value);
}

glm::vec4 Material::GetColor(std::string_view property, glm::vec4 fallback) const {
    // The maps compare with std::less<>, so the lookup takes a string_view without building a
    // string.
    auto it = colors.find(property);
    return it == colors.end() ? fallback : it->second;
}

bool Material::HasColor(std::string_view property) const {
    return colors.find(property) != colors.end();
}

void Material::SetFloat(std::string_view property, float value) {
    floats.insert_or_assign(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = floats.find(property);
    return it == floats.end() ? fallback : it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    textures.insert_or_assign(std::string(property), std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    auto it = textures.find(property);
    return it == textures.end() ? nullptr : it->second;
}

// The maps are copied, so setting a property on the copy leaves this material alone. Textures are
// held by shared_ptr, so both point at the same ones.
std::shared_ptr<Material> Material::Instance() const {
    auto copy = std::make_shared<Material>(*this);
    copy->assetPath.clear();
    // The suffix is added once: "Floor" becomes "Floor (Instance)", and an instance of that keeps
    // the name. A nameless material stays nameless.
    if (!name.empty() && name.find(" (Instance)") == std::string::npos) copy->name += " (Instance)";
    return copy;
}

std::string Material::LoadAsset(std::string_view path, std::shared_ptr<Material>& asset) {
    return AssetCache::Get<Material>(
        path, asset, [&](std::shared_ptr<Material>& out) -> std::string {
            std::vector<unsigned char> bytes;
            Json doc;
            std::string e = ReadAssetBytes(path, bytes);
            // Parsing is skipped after a failed read, so the read error is the one reported.
            if (e.empty())
                e = ParseJsonText(
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    doc);
            if (!e.empty()) return std::string(path) + ": " + e;
            auto material = std::make_shared<Material>();
            std::string what = ReadMaterial(doc, *material);
            if (!what.empty()) return std::string(path) + ": " + what;
            material->assetPath = std::string(path);
            // The file name up to its first dot serves as the name: "materials/floor.json" gives
            // "floor". Without a slash, npos + 1 wraps to 0 and the whole path is used.
            if (material->name.empty()) {
                std::string_view stem = path.substr(path.find_last_of('/') + 1);
                material->name = std::string(stem.substr(0, stem.find('.')));
            }
            // Set only once everything has succeeded, so a half-read material never gets out.
            out = std::move(material);
            return {};
        });
}

}  // namespace engine
