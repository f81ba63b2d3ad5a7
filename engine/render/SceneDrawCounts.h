// What the last 3D pass drew and left out: read by tests and benchmarks to
// see the culling and the sorted draws at work.
#pragma once

namespace engine {

struct SceneDrawCounts {
    int renderers = 0;       ///< renderers with a mesh that can be drawn
    int culled = 0;          ///< of those, left out whole as outside the view
    int draws = 0;           ///< draw calls, outlines included
    int outlines = 0;        ///< outline draw calls
    int programChanges = 0;  ///< programs switched to
};

}  // namespace engine
