#include "game/player/CameraTouchRotator.h"

#include <algorithm>

#include <glm/vec2.hpp>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiSystem.h"
#include "game/core/DataManager.h"

namespace encore {

namespace {

/// How much one pixel of drag turns each look delta for the player's settings.
/// The player's "invert look" and look sensitivity act here, on the deltas,
/// and nowhere else: the controller's `mouseSensitivity` and `invertCamera`
/// stay the level designer's tuning and apply on top, so "invert look" turns
/// the view round whatever the designer chose.
glm::vec2 PlayerLookScale(float sensitivity, PlayerSettings player) {
    FixLookSensitivity(player.lookSensitivity);
    const float scale = sensitivity * player.lookSensitivity;
    return {scale, player.invertLook ? -scale : scale};
}

}  // namespace

void CameraTouchRotator::Reflect(engine::TypeInfo<CameraTouchRotator>& t) {
    t.State("touchArea", &CameraTouchRotator::touchArea)
        .Field("sensitivity", &CameraTouchRotator::sensitivity)
        .State("horizontalDelta", &CameraTouchRotator::horizontalDeltaValue)
        .State("verticalDelta", &CameraTouchRotator::verticalDeltaValue)
        .Operation("SampleTouches", &CameraTouchRotator::SampleTouches)
        .Operation("Reset", &CameraTouchRotator::Reset);
}

void CameraTouchRotator::Awake() {
    touchArea = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    if (!touchArea)
        engine::Log::Warningf("CameraTouchRotator on '{}': no RectTransform here, so no look area",
                              gameObject().name);
}

void CameraTouchRotator::Update() {
    SampleTouches();
}

void CameraTouchRotator::SampleTouches() {
    engine::RectTransform* area = touchArea.Get();
    const float frameTime = engine::Time().deltaTime;
    // A paused game turns nothing: the smoothing would hold the last drag's
    // delta, and the controller applies it every frame, spinning the view.
    if (frameTime <= 0.0f) {
        Reset();
        return;
    }
    // The player's settings are read every frame, so a change applies at once;
    // without a data manager (a bare test scene) the look is the designed one.
    PlayerSettings player;
    if (const DataManager* data = DataManager::Instance()) player = data->settings;
    const glm::vec2 scale = PlayerLookScale(sensitivity, player);
    const std::vector<engine::Touch>& touches = engine::Input::touches();
    const engine::UiSystem* ui = engine::UiSystem::Current();
    for (size_t i = 0; area && i < touches.size(); ++i) {
        const engine::Touch& touch = touches[i];
        if (!area->RectangleContainsScreenPoint(touch.position)) continue;
        // A finger that went down on a control (the stick, a button, a panel)
        // is that control's wherever it slides: the area is what they leave.
        if (ui && ui->TookTouch(touch.fingerId)) continue;
        // The first touch inside decides; only a moving one turns the view.
        bool moved = touch.phase == engine::TouchPhase::Moved;
        float rawHorizontal = moved ? touch.deltaPosition.x * scale.x : 0.0f;
        float rawVertical = moved ? touch.deltaPosition.y * scale.y : 0.0f;
        float t = std::clamp(frameTime * kSmoothingRate, 0.0f, 1.0f);
        horizontalDeltaValue += (rawHorizontal - horizontalDeltaValue) * t;
        t = std::clamp(frameTime * kSmoothingRate, 0.0f, 1.0f);
        verticalDeltaValue += (rawVertical - verticalDeltaValue) * t;
        return;
    }
    Reset();
}

void CameraTouchRotator::Reset() {
    horizontalDeltaValue = 0.0f;
    verticalDeltaValue = 0.0f;
}

}  // namespace encore
