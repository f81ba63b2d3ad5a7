// Answers every press of a button, the moment the finger lands: a short click
// through a sound source of its own, so a performance on the shared source is
// never stopped, restarted or turned down by it, and a light haptic tick
// where the device has a motor. One lives with the game's systems, so every
// scene's buttons answer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class Button;
}  // namespace engine

namespace encore {

class ButtonFeedback : public engine::Component {
  public:
    /// The source the click plays through: its own clip and volume (set in the scene).
    engine::Ref<engine::AudioSource> clickSource;
    /// Whether a press also ticks the haptic motor.
    bool haptics = true;

    /// Clicks played and haptic ticks a device took, since the game started
    /// (automation reads them: a machine without a motor counts clicks alone).
    int clicks = 0;
    int hapticTicks = 0;

    /// Clicks and ticks for one press.
    void Answer();

    static void Reflect(engine::TypeInfo<ButtonFeedback>& t);

  protected:
    void Awake() override;
};

}  // namespace encore
