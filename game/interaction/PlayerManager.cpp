/*
 * Turns what the camera faces into interaction state. Start finds the camera and switches casting
 * on, Update casts while the switch is on, and each cast ends in a SetState and a SetTarget call
 * on the InteractionManager, whether it hit or not.
 */
#include "game/interaction/PlayerManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/interaction/Character.h"
#include "game/interaction/InteractionManager.h"

namespace encore {

void PlayerManager::Reflect(engine::TypeInfo<PlayerManager>& t) {
    t.Field("interactionRayDistance", &PlayerManager::interactionRayDistance)
        .Field("charactersMask", &PlayerManager::charactersMask)
        .State("cameraTransform", &PlayerManager::cameraTransform)
        .State("canCastRay", &PlayerManager::canCastRay)
        .Operation("SetCanCastRay", &PlayerManager::SetCanCastRay)
        .Operation("CastInteractionRay", &PlayerManager::CastInteractionRay);
}

void PlayerManager::Start() {
    canCastRay = true;
    // The camera is looked up just this once; a main camera that appears later is not picked up
    // here.
    if (engine::Camera* camera = engine::Camera::main())
        cameraTransform = engine::Ref<engine::Transform>(&camera->transform());
}

void PlayerManager::Update() {
    if (canCastRay) CastInteractionRay();
}

void PlayerManager::SetCanCastRay(bool value) {
    // Switching off leaves the manager's last state and target in place. The flag is tested in
    // Update alone, so a direct CastInteractionRay call still casts.
    canCastRay = value;
}

void PlayerManager::CastInteractionRay() {
    engine::Transform* eye = cameraTransform.Get();
    if (!eye) {
        // This runs every frame, so the flag keeps a missing camera to a single log line.
        if (!warnedNoCamera)
            engine::Log::Warning("PlayerManager: no main camera to cast the interaction ray from");
        warnedNoCamera = true;
        return;
    }
    InteractionManager* interaction =
        InteractionManager::InstanceFor("PlayerManager", &warnedNoManager);
    if (!interaction) return;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(eye->position(), eye->forward(), interactionRayDistance,
                                 charactersMask, hit)) {
        // Listeners of the state event run before SetTarget, so CurrentTarget still gives them the
        // previous target.
        interaction->SetState(InteractionState::CanInteract);
        // A hit without a Character passes null: the state stays CanInteract while the held
        // character loses its highlight.
        interaction->SetTarget(hit.gameObject ? hit.gameObject->GetComponent<Character>()
                                              : nullptr);
    } else {
        interaction->SetState(InteractionState::None);
        interaction->SetTarget(nullptr);
        engine::Log::Info("PlayerManager: the interaction ray hit nothing");
    }
}

}  // namespace encore
