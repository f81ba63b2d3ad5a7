// Turns finger drags inside its own UI rectangle (the look area) into two
// smoothed per-frame look deltas, which the first-person controller adds to
// its yaw and pitch. A finger elsewhere, or one that went down on a control
// over the area (the joystick, a button), never turns the view, so the area
// may cover the whole screen.
// The player's look settings apply to the deltas from the frame they are
// changed (see PlayerLookScale).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace encore {

class CameraTouchRotator : public engine::Component {
  public:
    /// The smoothing rate: deltas follow the raw drag fully at 10 ms frames or longer.
    static constexpr float kSmoothingRate = 100.0f;

    float horizontalDelta() const { return horizontalDeltaValue; }
    float verticalDelta() const { return verticalDeltaValue; }

    /// Reads the touches and updates both deltas; runs once every frame.
    void SampleTouches();
    /// Both deltas to 0 at once.
    void Reset();

    static void Reflect(engine::TypeInfo<CameraTouchRotator>& t);

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Ref<engine::RectTransform> touchArea;
    float sensitivity = 0.5f;
    float horizontalDeltaValue = 0.0f;
    float verticalDeltaValue = 0.0f;
};

}  // namespace encore
