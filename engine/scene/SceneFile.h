// Reading scene and prefab files: a list of objects, each with its parent, its
// components and their field values. A file that is wrong in any way is
// refused whole with one line naming the file, the object and the field.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Codec.h"

namespace engine {

struct ProjectSettings;

/// Reads and parses `assetsPath`/`file`; returns "" or "file: what is wrong".
[[nodiscard]] std::string ReadJsonFile(const std::string& assetsPath, const std::string& file,
                                       Json& out);

/// Builds the objects a scene or prefab document describes, detached from any
/// scene and not yet live. Returns "" or the one-line error, leaving `roots` empty.
[[nodiscard]] std::string BuildObjects(const Json& document, const std::string& file,
                                       const ProjectSettings& project,
                                       std::vector<std::unique_ptr<GameObject>>& roots);

}  // namespace engine
