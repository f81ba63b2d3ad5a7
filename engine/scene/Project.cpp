/*
 * Reads project.json into the settings that scene files are checked against, such as layer and tag
 * names. Reading fills a separate copy and assigns it only after the last check, so after an error
 * the earlier settings still stand. The build list is required and must not be empty; layers, tags
 * and physics may be left out and then keep their defaults. The running game's settings are found
 * through the current World.
 */
#include "engine/scene/Project.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"

namespace engine {

std::string ProjectSettings::Load(const std::string& assetsPath) {
    const std::string file = "project.json";
    Json doc;
    // Named with its folder: the asset folder itself may be what is wrong.
    std::string error = ReadJsonFile(assetsPath, file, doc);
    if (!error.empty()) return assetsPath + "/" + error;
    return Read(doc, assetsPath + "/" + file);
}

std::string ProjectSettings::Read(const nlohmann::json& doc, const std::string& file) {
    auto fail = [&](const std::string& what) { return file + ": " + what; };
    if (!doc.is_object()) return fail("expected an object");
    if (!doc.contains("build") || !doc["build"].is_array() || doc["build"].empty())
        return fail("'build' must list the scenes");
    ProjectSettings out;
    for (auto& s : doc["build"]) {
        if (!s.is_string()) return fail("'build' must hold scene names");
        out.build.push_back(s.get<std::string>());
    }
    out.layers[0] = "Default";
    if (doc.contains("layers")) {
        auto& names = doc["layers"];
        if (!names.is_array() || names.size() > 32)
            return fail("'layers' must list up to 32 names");
        // The position in the list is the layer number: ["Default", "", "Water"] puts Water at 2
        // and leaves 1 unused.
        for (size_t i = 0; i < names.size(); ++i) {
            if (!names[i].is_string()) return fail("'layers' must hold names");
            out.layers[i] = names[i].get<std::string>();
        }
    }
    if (doc.contains("tags")) {
        if (!doc["tags"].is_array()) return fail("'tags' must list names");
        for (auto& t : doc["tags"]) {
            if (!t.is_string()) return fail("'tags' must hold names");
            // Duplicates are dropped; "Untagged" is there from the start, so listing it adds
            // nothing.
            if (!out.HasTag(t.get<std::string>())) out.tags.push_back(t.get<std::string>());
        }
    }
    if (doc.contains("physics")) {
        auto& p = doc["physics"];
        if (p.contains("queriesHitTriggers")) {
            if (!p["queriesHitTriggers"].is_boolean())
                return fail("'physics.queriesHitTriggers' must be true or false");
            out.queriesHitTriggers = p["queriesHitTriggers"].get<bool>();
        }
    }
    *this = std::move(out);
    return {};
}

int ProjectSettings::LayerIndex(std::string_view name) const {
    // Unused slots are skipped, so an empty name gives -1 instead of the first free number; of two
    // equal names the lower number wins.
    for (size_t i = 0; i < layers.size(); ++i)
        if (!layers[i].empty() && layers[i] == name) return static_cast<int>(i);
    return -1;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

ProjectSettings* CurrentProject() {
    return World::HasCurrent() ? World::Current().Find<ProjectSettings>() : nullptr;
}

}  // namespace engine
