// Which loop a walking character shows, chosen by its speed over the ground:
// the walk above a start speed, the idle below a lower stop speed, and between
// the two whatever it shows already, so a speed hovering round one threshold
// never flickers between the two loops.
#pragma once

namespace encore {

enum class Gait { Idle, Walk };

struct GaitSpeeds {
    float start = 0.6f;  ///< metres a second at which the walk begins
    float stop = 0.3f;   ///< metres a second under which it ends
};

/// The loop to show at `speed`, given the one shown now.
Gait PickGait(Gait shown, float speed, const GaitSpeeds& speeds = {});

/// How fast the walk clip plays at `speed`, for a clip whose steps keep up
/// with the ground at `clipSpeed` metres a second: in proportion, but within
/// a range where a cycle still reads as a walk (a crawl or a sprint would not).
float WalkPlaybackSpeed(float speed, float clipSpeed);

}  // namespace encore
