/*
 * Listens to the UI system's button presses from Awake on and answers them with a click and a
 * haptic tick. The two are independent: without a source or a clip the tick still comes, and with
 * haptics off the click does. Each counter moves only with its own answer.
 */
#include "game/ui/ButtonFeedback.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace encore {

void ButtonFeedback::Reflect(engine::TypeInfo<ButtonFeedback>& t) {
    t.Field("clickSource", &ButtonFeedback::clickSource)
        .Field("haptics", &ButtonFeedback::haptics)
        .State("clicks", &ButtonFeedback::clicks)
        .State("hapticTicks", &ButtonFeedback::hapticTicks)
        .ReadOnly("hapticDevice",
                  [](const ButtonFeedback&) {
                      // Looked up on each read; with no platform the name is empty.
                      const auto* platform = engine::World::Current().Find<engine::Platform>();
                      return platform ? platform->hapticDevice() : std::string();
                  })
        .Operation("Answer", &ButtonFeedback::Answer);
}

void ButtonFeedback::Awake() {
    if (!clickSource)
        engine::Log::Warningf("ButtonFeedback on '{}': no click source, so presses are silent",
                              gameObject().name);
    engine::UiSystem* ui = engine::UiSystem::Current();
    if (!ui) return;  // no UI, no buttons to answer
    ui->buttonPressed.Add(this, [this](engine::Button&) {
        // Disabling the component doesn't remove the listener, so each press checks whether it
        // should answer.
        if (isActiveAndEnabled()) Answer();
    });
}

void ButtonFeedback::Answer() {
    // A source without a clip would play nothing, so it isn't counted.
    if (engine::AudioSource* source = clickSource.Get(); source && source->clip) {
        // A quick second press starts the click again rather than layering it.
        source->Play();
        ++clicks;
    }
    if (!haptics) return;
    // Counted only when the platform reports that it took the tick.
    if (auto* platform = engine::World::Current().Find<engine::Platform>();
        platform && platform->HapticTick())
        ++hapticTicks;
}

}  // namespace encore
