// The crash-safe way the game keeps its small files (the save, the settings):
// written whole through a temporary file under a lock, read whole, and moved
// aside rather than lost when they cannot be used.
#pragma once

#include <string>

namespace encore {

/// Writes `text` to `path` through a temporary file of its own in the same
/// folder (the file's name, ".tmp" and six random characters), flushed and
/// synced, then renamed over the old file, so a crash or power loss leaves
/// either the old file or the new one, never half. A link at `path` is written
/// through: its target is replaced, in the target's folder, and the link stays.
/// Two copies of the game take turns by an advisory lock on `<file>.lock`,
/// waiting up to half a second. Returns "" on success, else what went wrong
/// (the old file is then left as it was).
[[nodiscard]] std::string WriteFileSafely(const std::string& path, const std::string& text);

/// Reads the whole file at `path` into `text`; false when it cannot be read.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& text);

/// Renames `path` to `<path>.bad` (then `.bad1`, `.bad2`, ... where those are
/// taken), so an unusable file is kept for a look later. Returns the new name,
/// or "" when it could not be moved.
std::string MoveFileAside(const std::string& path);

}  // namespace encore
