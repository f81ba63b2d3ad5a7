// Project-wide settings from assets/project.json: the build list of scenes,
// the layer and tag names, and physics settings.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct ProjectSettings {
    std::vector<std::string> build;      ///< scene names by build index
    std::array<std::string, 32> layers;  ///< layer names by number ("" = unused)
    std::vector<std::string> tags{"Untagged"};
    bool queriesHitTriggers = true;

    /// Reads `assetsPath`/project.json; returns "" or the one-line error.
    [[nodiscard]] std::string Load(const std::string& assetsPath);
    /// Takes the settings from a parsed project.json named `file` in errors.
    [[nodiscard]] std::string Read(const nlohmann::json& doc, const std::string& file);
    /// The layer number of a name, or -1.
    int LayerIndex(std::string_view name) const;
    bool HasTag(std::string_view tag) const;
};

/// The running game's project settings, or nullptr when no game is running.
ProjectSettings* CurrentProject();

}  // namespace engine
