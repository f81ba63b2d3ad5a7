/*
 * Hands a behaviour's requests on to whoever carries them out: switching it on or off goes to
 * Lifecycle, which decides what hooks run, while routines and delayed calls are kept by the
 * current World with this component as their owner. Changes made here to who gets per-frame hooks
 * are announced through RunnableList::Changed().
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/ReflectionHooks.h"
#include "engine/core/Routine.h"
#include "engine/core/RunnableList.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() {
    RunnableList::Changed();
}

void Component::LeftAsIs(std::uint8_t hook) {
    // The bits add up: once kUpdate (2) and kLateUpdate (4) are both noted, emptyHooks is 6.
    emptyHooks |= hook;
    RunnableList::Changed();  // this component drops out of that hook's list
}

Transform& Component::transform() const {
    return owner->transform();
}

void Component::SetEnabled(bool value) {
    if (enabledFlag == value) return;
    // Stored before Lifecycle runs, because EnableComponent reads it. On an inactive object no
    // hook runs now; the flag counts when the object is next activated.
    enabledFlag = value;
    if (value)
        Lifecycle::EnableComponent(*this);
    else
        Lifecycle::DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabledFlag && owner && owner->activeInHierarchy();
}

std::string_view Component::TypeName() const {
    const std::string* name = RegisteredTypeName(*this);
    return name ? std::string_view(*name) : std::string_view("Component");
}

void Component::StartCoroutine(Routine routine) {
    World::Current().routines.Start(this, std::move(routine));
}

void Component::StopAllCoroutines() {
    World::Current().routines.StopAll(this);
}

void Component::Invoke(std::string_view operation, float delay) {
    World::Current().delayedCalls.Add(this, std::string(operation), delay);
}

void Component::CancelInvoke() {
    World::Current().delayedCalls.Cancel(this);
}

}  // namespace engine
