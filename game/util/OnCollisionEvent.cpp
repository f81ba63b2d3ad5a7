#include "game/util/OnCollisionEvent.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/TypeRegistry.h"

namespace encore {

void OnCollisionEvent::Reflect(engine::TypeInfo<OnCollisionEvent>& t) {
    t.Field("tag", &OnCollisionEvent::tag)
        .Field("myEvent", &OnCollisionEvent::myEvent)
        .Operation("DestroySelf", &OnCollisionEvent::DestroySelf);
}

void OnCollisionEvent::OnCollisionEnter(const engine::Collision& collision) {
    // The other party as the contact reports it: its body's object when it has one.
    if (collision.gameObject && collision.gameObject->CompareTag(tag)) myEvent.Invoke();
}

void OnCollisionEvent::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(tag)) myEvent.Invoke();
}

void OnCollisionEvent::DestroySelf() {
    engine::Destroy(&gameObject());
}

}  // namespace encore
