// Runs the node tweens (engine/tween/Tween.h): advances each one by the frame's
// scaled time after the timed routines, writes its value, ends it and calls its
// completion. The game starts tweens through Tween::ScaleTo and its siblings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenSystem : public Subsystem {
  public:
    /// Writes a tween's value at a progress in [0, 1]; at 1 it writes the target exactly.
    using Apply = std::function<void(Transform& node, float progress)>;

    void AfterUpdate() override;

    /// Starts a tween on `node` that lasts `seconds` of scaled time.
    TweenHandle Start(Transform& node, float seconds, Apply apply,
                      std::function<void()> onComplete);
    /// Ends a tween without its completion; false when it was not running.
    bool Kill(std::uint64_t id);
    /// Ends every tween on `node` without their completions; returns how many ran.
    int KillAll(const Transform& node);
    bool IsRunning(std::uint64_t id) const;
    /// Tweens running on live nodes.
    std::size_t Count() const;

  private:
    struct Running {
        std::uint64_t id = 0;
        Ref<Transform> node;
        float duration = 0.0f;
        double elapsed = 0.0;
        Apply apply;
        std::function<void()> onComplete;
        bool ended = false;
    };

    std::vector<Running> tweens;  // in the order they were started
};

}  // namespace engine
